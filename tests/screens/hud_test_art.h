// hud_test_art.h: solid-colour sprites and archives for the HUD drawing tests, and a working
// directory switch for the tests that load files by relative paths.
#pragma once
#include <allegro.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../assets/asset_test_files.h"
#include "assets/assets.h"
#include "screens/hud.h"

// Palette indices of the test art; index 0 is the transparent one.
enum : uint8_t { ArtClear = 0, ArtRed, ArtGreen, ArtBlue, ArtYellow, ArtCyan, ArtWhite, ArtGrey };

// Pure colours survive the library's 6-bit palette conversion unchanged.
inline std::vector<uint8_t> art_palette() {
    std::vector<uint8_t> pal(768, 0);
    const uint8_t rgb[][3] = {{255, 0, 255}, {255, 0, 0},   {0, 255, 0},     {0, 0, 255},
                              {255, 255, 0}, {0, 255, 255}, {255, 255, 255}, {128, 128, 128}};
    for (size_t i = 0; i < std::size(rgb); ++i)
        for (int c = 0; c < 3; ++c) pal[3 * i + size_t(c)] = rgb[i][c];
    return pal;
}

inline int art_colour(uint8_t index) {
    const std::vector<uint8_t> pal = art_palette();
    return makecol(pal[3 * index], pal[3 * index + 1], pal[3 * index + 2]);
}

// A width x height sprite of one index, or of `left` in its left half and `right` in the rest.
inline SffEntry solid_sprite(int group, int number, int width, int height, uint8_t left, uint8_t right,
                             int axis_x = 0, int axis_y = 0) {
    std::vector<uint8_t> px(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) px[size_t(y) * size_t(width) + size_t(x)] = x < width / 2 ? left : right;
    SffEntry e;
    e.group = group;
    e.number = number;
    e.axis_x = axis_x;
    e.axis_y = axis_y;
    e.pcx = encode_pcx8(width, height, px.data(), art_palette().data());
    return e;
}

inline SffEntry solid_sprite(int group, int number, int width, int height, uint8_t index, int axis_x = 0,
                             int axis_y = 0) {
    return solid_sprite(group, number, width, height, index, index, axis_x, axis_y);
}

inline void fill_archive(SpriteArchive& archive, const std::vector<SffEntry>& entries) {
    const Bytes bytes = encode_sff(entries);
    load_sprite_archive_bytes(archive, bytes.data(), bytes.size());
}

// Moves the working directory for one test and puts it back.
class WorkingDir {
public:
    explicit WorkingDir(const std::filesystem::path& dir) {
        std::error_code ec;
        saved_ = std::filesystem::current_path(ec);
        std::filesystem::current_path(dir, ec);
        moved = !ec;
    }
    ~WorkingDir() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

    bool moved = false;

private:
    std::filesystem::path saved_;
};

// A memory bitmap of the scene's size, cleared to black.
inline BitmapPtr hud_target() {
    BitmapPtr bmp(create_bitmap(320, 240));
    clear_to_color(bmp.get(), makecol(0, 0, 0));
    return bmp;
}

// The columns of row y whose pixel has the colour, as [first, last], or {-1, -1}.
inline std::pair<int, int> colour_span(BITMAP* bmp, int y, int colour) {
    int first = -1, last = -1;
    for (int x = 0; x < bmp->w; ++x) {
        if (getpixel(bmp, x, y) != colour) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}
