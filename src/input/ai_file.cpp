// ai_file.cpp: the learning opponent's data file of one ordered pairing: name, bytes, load and save.
#include <allegro.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "input/input.h"

namespace {

constexpr char AiHeaderText[] = "Vostri60701.exe";  // 15 characters and the zero
constexpr std::string_view AiHeaderTag = "Vostri";    // all that is checked when reading
constexpr int64_t NodeFixedBytes = 4 * 4;
constexpr int64_t SituationFixedBytes = 2 * 4;
constexpr int64_t BytesPerCommand = 4 + 4 + 1;    // good, bad, use

void put_int(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

int32_t get_int(const uint8_t* in) {
    return static_cast<int32_t>(uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 |
                                uint32_t{in[3]} << 24);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads one node onto the end of `tree`; false, the tree as it was, when the file holds no
// further complete node. `remaining` bounds every count before it sizes an array; scores
// beyond `command_limit` are read past and dropped, so a swollen count cannot grow.
bool read_node(std::FILE* f, int64_t& remaining, int command_limit, AiTree& tree) {
    uint8_t fixed[NodeFixedBytes];
    if (remaining < NodeFixedBytes || std::fread(fixed, 1, sizeof fixed, f) != sizeof fixed) return false;
    remaining -= NodeFixedBytes;
    AiNode node;
    node.key = get_int(fixed);
    node.time_threshold = get_int(fixed + 4);
    node.distance_threshold = get_int(fixed + 8);
    node.reserved = get_int(fixed + 12);

    const size_t slots_before = tree.use.size();
    const size_t scores_before = tree.scores.size();
    const auto give_up = [&] {
        tree.use.resize(slots_before);
        tree.scores.resize(scores_before);
        return false;
    };
    std::vector<uint8_t> body;
    for (AiSituation& situation : node.situations) {
        uint8_t head[SituationFixedBytes];
        if (remaining < SituationFixedBytes || std::fread(head, 1, sizeof head, f) != sizeof head) return give_up();
        remaining -= SituationFixedBytes;
        const int32_t count = get_int(head);
        if (count < 0 || count * BytesPerCommand > remaining) return give_up();
        const size_t bytes = static_cast<size_t>(count * BytesPerCommand);
        body.resize(bytes);
        if (std::fread(body.data(), 1, bytes, f) != bytes) return give_up();
        remaining -= static_cast<int64_t>(bytes);

        ai_add_slots(tree, situation, std::min(count, command_limit));
        situation.reserved = get_int(head + 4);
        const AiScores scores = ai_scores(tree, situation);
        for (size_t i = 0; i < scores.use.size(); ++i) {
            scores.good[i] = get_int(&body[4 * i]);
            scores.bad[i] = get_int(&body[4 * (size_t(count) + i)]);
            scores.use[i] = body[8 * size_t(count) + i];
        }
    }
    tree.nodes.push_back(node);
    return true;
}

// Directory up to the last '/', bare name up to the last '.' after it.
void split_base(std::string_view base, std::string_view& dir, std::string_view& bare, std::string_view& ext) {
    const size_t slash = base.rfind('/');
    const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    dir = base.substr(0, name_start);
    const std::string_view rest = base.substr(name_start);
    const size_t dot = rest.rfind('.');
    bare = rest.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
}

// Paths whose file exists but failed to load: saving over them would replace
// everything they learned with what this run learned from nothing.
std::vector<std::string>& unreadable_files() {
    static std::vector<std::string> paths;
    return paths;
}

bool known_unreadable(const std::string& path) {
    const auto& paths = unreadable_files();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The mode a new file would get: what the process's umask leaves of 0666.
mode_t new_file_mode() {
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string ai_file_name(std::string_view ai_fullname, std::string_view entry_fullname,
                         std::string_view enemy_bare_name) {
    std::string_view dir, bare, ext;
    if (!ai_fullname.empty()) {
        split_base(ai_fullname, dir, bare, ext);
    } else {
        split_base(entry_fullname, dir, bare, ext);
        ext = "ai";
    }
    std::string name;
    name.reserve(dir.size() + bare.size() + enemy_bare_name.size() + ext.size() + 5);
    name.append(dir).append(bare).append("_vs_").append(enemy_bare_name).append(".").append(ext);
    return name;
}

std::vector<uint8_t> ai_serialise(const AiTree& tree) {
    std::vector<uint8_t> out(AiHeaderSize, 0);
    std::memcpy(out.data(), AiHeaderText, sizeof AiHeaderText);
    for (const AiNode& node : tree.nodes) {
        put_int(out, node.key);
        put_int(out, node.time_threshold);
        put_int(out, node.distance_threshold);
        put_int(out, node.reserved);
        for (const AiSituation& situation : node.situations) {
            const AiConstScores scores = ai_scores(tree, situation);
            const int count = std::max(situation.count, 0);
            put_int(out, count);
            put_int(out, situation.reserved);
            for (int i = 0; i < count; ++i) put_int(out, ai_good(scores, i));
            for (int i = 0; i < count; ++i) put_int(out, ai_bad(scores, i));
            for (int i = 0; i < count; ++i) out.push_back(i < static_cast<int>(scores.use.size()) ? scores.use[size_t(i)] : 0);
        }
    }
    return out;
}

// Truncating the target first would lose the learned scores on a full disk or a
// crash; the new bytes go to a file beside it that replaces it only when whole.
// The temporary name is unique and created exclusively, so a link planted there
// is not followed and two processes saving the same pairing never share it. A
// target the player may not write is kept, and a replaced file keeps its mode.
bool ai_write_file(const AiTree& tree, const FileName& file) {
    const std::string& path = file.fullname;
    mode_t mode = new_file_mode();
    const int existing = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (existing >= 0) {
        struct stat st {};
        const bool regular = fstat(existing, &st) == 0 && S_ISREG(st.st_mode);
        close(existing);
        if (!regular) return false;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }

    const std::vector<uint8_t> bytes = ai_serialise(tree);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

namespace {

// The nodes of a learning file of `size` bytes open in `f`.
AiReadResult read_tree(std::FILE* f, int64_t size, AiTree& tree, int command_limit) {
    char header[AiHeaderSize];
    if (std::fread(header, 1, sizeof header, f) != sizeof header)
        return std::ferror(f) ? AiReadResult::CantOpen : AiReadResult::Invalid;
    if (!same_word(std::string_view(header, AiHeaderTag.size()), AiHeaderTag)) return AiReadResult::Invalid;

    int64_t remaining = size - AiHeaderSize;
    for (int nodes = 0; nodes < MaxAiNodes; ++nodes)
        if (!read_node(f, remaining, std::max(command_limit, 0), tree)) break;
    return AiReadResult::Loaded;
}

}  // namespace

AiReadResult ai_read_file(AiTree& tree, const FileName& file, int command_limit) {
    tree = AiTree{};
    std::vector<uint8_t> bytes;
    switch (read_file(file.fullname, MaxAiFileSize, bytes)) {
        case ReadResult::Ok: return ai_read_bytes(bytes, tree, command_limit);
        case ReadResult::Missing:
        case ReadResult::Empty: return AiReadResult::NoFile;
        case ReadResult::TooLarge: return AiReadResult::TooLarge;
        default: return AiReadResult::CantOpen;
    }
}

AiReadResult ai_read_bytes(const std::vector<uint8_t>& bytes, AiTree& tree, int command_limit) {
    tree = AiTree{};
    if (bytes.empty()) return AiReadResult::NoFile;
    if (bytes.size() > MaxAiFileSize) return AiReadResult::TooLarge;
    // fmemopen only reads the buffer, whatever its mode's type says.
    FilePtr f(fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb"));
    if (!f) return AiReadResult::CantOpen;
    return read_tree(f.get(), static_cast<int64_t>(bytes.size()), tree, command_limit);
}

AiReadResult ai_load_file(AiTree& tree, const FileName& file, int command_limit) {
    const std::string& path = file.fullname;
    const AiReadResult result = ai_read_file(tree, file, command_limit);
    auto& unreadable = unreadable_files();
    const auto known = std::find(unreadable.begin(), unreadable.end(), path);
    const bool readable = result == AiReadResult::NoFile || result == AiReadResult::Loaded;
    // A file mended or removed since a later match's load holds nothing a save could lose.
    if (readable && known != unreadable.end()) unreadable.erase(known);
    if (!readable && known == unreadable.end()) unreadable.push_back(path);
    switch (result) {
        case AiReadResult::NoFile: break;
        case AiReadResult::CantOpen: report_error("can't load AI data"); break;
        case AiReadResult::TooLarge:
            report_error(fill_message("can't load AI data: %s is larger than %s bytes",
                                      {path, std::to_string(MaxAiFileSize)}));
            break;
        case AiReadResult::Invalid: report_error("invalid AI data"); break;
        case AiReadResult::Loaded: break;
    }
    return result;
}

void ai_save_file(const AiTree& tree, const FileName& file) {
    const std::string& path = file.fullname;
    if (known_unreadable(path)) {
        report_error(fill_message("can't save AI data: %s could not be loaded, it is kept as it is", {path}));
        return;
    }
    if (!ai_write_file(tree, file)) report_error("can't save AI data, disk full?");
}
