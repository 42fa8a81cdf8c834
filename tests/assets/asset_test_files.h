// asset_test_files.h: scratch files and small generated images for the asset and tool tests.
#pragma once
#include <allegro.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "deffile/deffile.h"
#include "toolkit.h"

// A fresh directory under the build tree, removed when the test ends. The process id keeps
// the tests of one fixture apart when CTest runs them side by side.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::path(VOSTRI_BINARY_DIR) / "test-scratch" / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const Bytes& bytes) const {
        std::string p = file(name);
        write_file(p, bytes);
        return p;
    }
    std::string write_text(const std::string& name, const std::string& text) const {
        return write(name, Bytes(text.begin(), text.end()));
    }

private:
    std::filesystem::path path_;
};

inline FileName file_name(const std::string& path) {
    FileName f;
    set_file_name(f, path);
    return f;
}

// A palette whose every entry differs from the others: (i, 255 - i, 7 * i mod 256),
// with a seed to tell two palettes apart.
inline std::vector<uint8_t> test_palette(int seed = 0) {
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 256; ++i) {
        pal[3 * i] = static_cast<uint8_t>(i + seed);
        pal[3 * i + 1] = static_cast<uint8_t>(255 - i);
        pal[3 * i + 2] = static_cast<uint8_t>(7 * i + 3 * seed);
    }
    return pal;
}

// width x height indices with long runs, single pixels and values >= 0xC0.
inline std::vector<uint8_t> test_indices(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v = (x / 7 + y / 5) % 3 == 0 ? 0 : (x * 13 + y * 29) % 256;
            px[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(v);
        }
    }
    return px;
}

// The colour an index gives after the library converts a loaded image: 6-bit
// components scaled back to 8 bits.
inline int converted_colour(const uint8_t* rgb8) {
    return makecol(_rgb_scale_6[rgb8[0] >> 2], _rgb_scale_6[rgb8[1] >> 2], _rgb_scale_6[rgb8[2] >> 2]);
}

// Offsets of an archive's subfiles in the order they are stored, following the
// forward chain the archive writers make from the first subfile.
inline std::vector<size_t> stored_subfile_offsets(const Bytes& archive, size_t first) {
    std::vector<size_t> offsets;
    for (size_t at = first; at != 0 && at + 4 <= archive.size();) {
        offsets.push_back(at);
        at = static_cast<size_t>(archive[at] | archive[at + 1] << 8 | archive[at + 2] << 16 |
                                 uint32_t(archive[at + 3]) << 24);
    }
    return offsets;
}

// The archive with its chain rewritten to visit the stored subfiles in the order
// given (positions in storage order); the last one visited ends the chain.
inline Bytes rechained(Bytes archive, size_t first, const std::vector<int>& visit) {
    const std::vector<size_t> offsets = stored_subfile_offsets(archive, first);
    for (size_t i = 0; i < visit.size(); ++i) {
        const uint32_t next = i + 1 < visit.size() ? static_cast<uint32_t>(offsets[size_t(visit[i + 1])]) : 0;
        for (int b = 0; b < 4; ++b) archive[offsets[size_t(visit[i])] + b] = static_cast<uint8_t>(next >> (8 * b));
    }
    return archive;
}

// Storage orders for chain tests: the number of each subfile in storage order (the first
// always at the start); a chain that visits them by number points back in all but the first.
struct StorageOrder {
    const char* name;
    std::vector<int> stored;
};
inline const std::vector<StorageOrder>& storage_orders() {
    static const std::vector<StorageOrder> orders = {
        {"stored in chain order", {0, 1, 2}},
        {"stored 0, 2, 1", {0, 2, 1}},
        {"stored 0, 3, 2, 1", {0, 3, 2, 1}},
        {"stored 0, 2, 3, 1", {0, 2, 3, 1}},
    };
    return orders;
}
// The storage positions a chain by number visits: the inverse of the storage order.
inline std::vector<int> visit_by_number(const std::vector<int>& stored) {
    std::vector<int> visit(stored.size());
    for (size_t k = 0; k < stored.size(); ++k) visit[size_t(stored[k])] = static_cast<int>(k);
    return visit;
}
