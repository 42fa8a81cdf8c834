// The opponent's data file: exact bytes, round trip, bad files, atomic saving, the name rule.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ai_scores_test.h"
#include "fight/ai.h"
#include "character/character.h"
#include "error_capture.h"
#include "fight/player.h"
#include "input/input.h"
#include "path_file.h"

namespace fs = std::filesystem;

namespace {

// Each call wipes and recreates its own folder, so a test starts empty; the tests that count
// directory entries to catch leftover temporary files rely on this.
fs::path scratch_dir(const char* name) {
    const fs::path dir = fs::path(VOSTRI_BINARY_DIR) / "test_scratch" / "input" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Creates or truncates the file, so an empty vector leaves an empty file behind, which the reader
// treats as no file at all.
void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends the value low byte first as four bytes: 0x01020304 becomes 04 03 02 01 and -2 becomes FE
// FF FF FF.
void put_int(std::vector<uint8_t>& out, int32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
}

// The header is 32 bytes, the tag copied into at most the first 16 and every other byte zero; the
// loop stops at the tag's terminating zero or after 16 bytes.
std::vector<uint8_t> header_bytes(const char* tag = "Vostri60701.exe") {
    std::vector<uint8_t> h(32, 0);
    for (size_t i = 0; tag[i] && i < 16; ++i) h[i] = static_cast<uint8_t>(tag[i]);
    return h;
}

// Three nodes with distinct scores in every situation.
void sample_tree(AiTree& tree, int count) {
    // Keys are created out of order so that the file's lowest-key-first order is exercised; count
    // is the number of scores in every situation of every node.
    for (int key : {200, 0, 5000}) ai_find_node(tree, key, count);
    for (AiNode& n : tree.nodes) {
        // Thresholds are derived from the key so nodes differ: key 0 gives 10 and 90, key 200
        // gives 210 and -110, key 5000 gives 5010 and -4910.
        n.time_threshold = 10 + n.key;
        n.distance_threshold = 90 - n.key;
        n.reserved = 0;
    }
    fill_distinct_scores(tree);
}

// Fields are checked one by one so a failure names the field; the scores are compared through
// ai_scores views rather than as raw arrays, since the same situation can sit at different offsets
// of the tree-wide slot arrays in two trees.
void expect_same_nodes(const AiTree& a, const AiTree& b) {
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (size_t n = 0; n < a.nodes.size(); ++n) {
        const AiNode& x = a.nodes[n];
        const AiNode& y = b.nodes[n];
        EXPECT_EQ(x.key, y.key);
        EXPECT_EQ(x.time_threshold, y.time_threshold);
        EXPECT_EQ(x.distance_threshold, y.distance_threshold);
        EXPECT_EQ(x.reserved, y.reserved);
        for (int k = 0; k < AiSituationCount; ++k) {
            EXPECT_EQ(x.situations[k].count, y.situations[k].count);
            EXPECT_EQ(x.situations[k].reserved, y.situations[k].reserved);
            const AiConstScores sx = ai_scores(a, x.situations[k]);
            const AiConstScores sy = ai_scores(b, y.situations[k]);
            EXPECT_EQ(as_vector(sx.good), as_vector(sy.good));
            EXPECT_EQ(as_vector(sx.bad), as_vector(sy.bad));
            EXPECT_EQ(as_vector(sx.use), as_vector(sy.use));
        }
    }
    // The whole-tree equality must agree with the field checks above.
    EXPECT_TRUE(a == b);
}

// The file layout this test pins down is a 32-byte header, then per node its key, time threshold,
// distance threshold and reserved word (16 bytes), then for each of the 4 situations its count,
// its reserved word, count good ints, count bad ints and count use bytes. With count 1 a situation
// is 8 + 4 + 4 + 1 = 17 bytes, so a node is 16 + 4 * 17 = 84 and two nodes make 32 + 168 = 200
// bytes.
TEST(AiFile, BytesAreTheHeaderThenEachNodeLittleEndianFromTheLowestKey) {
    AiTree tree;
    ai_find_node(tree, 7, 1);
    // Nodes are kept ordered by key, so key 3 becomes node 0 and key 7 node 1, while key 3's score
    // slots follow key 7's in the slot arrays.
    ai_find_node(tree, 3, 1);  // placed first, its slots after 7's
    // Node index 1 (key 7), situation 1; the returned view writes straight into the tree's slots.
    const AiScores n7 = scores_at(tree, 1, 1);
    n7.good[0] = 0x01020304;
    n7.bad[0] = -2;
    n7.use[0] = 1;
    tree.nodes[0].situations[3].reserved = 5;

    std::vector<uint8_t> expected = header_bytes();
    for (const int key : {3, 7}) {
        put_int(expected, key);
        put_int(expected, 10);
        put_int(expected, 90);
        put_int(expected, 0);
        // Each situation's order is count, reserved, good, bad, then use as a single byte.
        for (int k = 0; k < 4; ++k) {
            put_int(expected, 1);
            put_int(expected, key == 3 && k == 3 ? 5 : 0);
            put_int(expected, key == 7 && k == 1 ? 0x01020304 : 0);
            put_int(expected, key == 7 && k == 1 ? -2 : 0);
            expected.push_back(key == 7 && k == 1 ? 1 : 0);
        }
    }
    EXPECT_EQ(ai_serialise(tree), expected);
    EXPECT_EQ(expected.size(), 32u + 2 * (16 + 4 * (8 + 9)));
}

TEST(AiFile, EmptyTreeWritesTheHeaderAlone) {
    const fs::path file = scratch_dir("empty") / "a_vs_b.ai";
    // An empty tree still writes the full 32-byte header.
    ASSERT_TRUE(ai_write_file(AiTree{}, path_file(file.string())));
    EXPECT_EQ(read_bytes(file), header_bytes());
    // A node is created first so the test shows that a load clears what the tree held before.
    AiTree loaded;  // what it held before must go
    ai_find_node(loaded, 4, 2);
    EXPECT_EQ(ai_read_file(loaded, path_file(file.string())), AiReadResult::Loaded);
    EXPECT_TRUE(loaded.nodes.empty());
    EXPECT_TRUE(loaded.use.empty());
}

TEST(AiFile, SaveThenLoadGivesTheSameNodesAndASecondSaveTheSameFile) {
    const fs::path dir = scratch_dir("round_trip");
    AiTree original, loaded;
    sample_tree(original, 6);
    ASSERT_TRUE(ai_write_file(original, path_file((dir / "first.ai").string())));
    ASSERT_EQ(ai_read_file(loaded, path_file((dir / "first.ai").string())), AiReadResult::Loaded);
    ASSERT_FALSE(loaded.nodes.empty());
    EXPECT_EQ(loaded.nodes[0].key, 0);  // the first node read
    expect_same_nodes(original, loaded);
    ASSERT_TRUE(ai_write_file(loaded, path_file((dir / "second.ai").string())));
    EXPECT_EQ(read_bytes(dir / "first.ai"), read_bytes(dir / "second.ai"));
    // A successful save leaves no ".tmp" file beside the target.
    EXPECT_FALSE(fs::exists(dir / "first.ai.tmp"));
}

TEST(AiFile, BadFilesAreRejectedOrReadUpToTheLastCompleteNode) {
    const fs::path dir = scratch_dir("bad");
    AiTree source;
    sample_tree(source, 2);
    const std::vector<uint8_t> good = ai_serialise(source);
    // With count 2 a situation is 8 + 2 * 9 = 26 bytes and a node 16 + 4 * 26 = 120, so the good
    // file is 32 + 3 * 120 = 392 bytes.
    const size_t node_size = 16 + 4 * (8 + 2 * 9);

    // Keeps the header and the first whole node, then appends a second node (key 42) whose first
    // situation claims count and which then ends; for a huge or a negative count the read keeps
    // only the first node.
    auto with_count = [&](int32_t count) {
        std::vector<uint8_t> b(good.begin(), good.begin() + 32 + node_size);
        put_int(b, 42);
        put_int(b, 10);
        put_int(b, 90);
        put_int(b, 0);
        put_int(b, count);
        put_int(b, 0);
        return b;
    };
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        AiReadResult result;
        size_t nodes;
    };
    std::vector<uint8_t> lower_case_tag = good;
    // Lower-cases the first six tag bytes; the reader still loads the file.
    for (int i = 0; i < 6; ++i) lower_case_tag[i] = static_cast<uint8_t>(std::tolower(lower_case_tag[i]));
    std::vector<uint8_t> other_tag = good;
    // Changing the first tag byte makes the header invalid, and no node is read.
    other_tag[0] = 'X';
    const std::vector<Case> cases = {
        {"whole file", good, AiReadResult::Loaded, 3},
        {"tag letter case is ignored", lower_case_tag, AiReadResult::Loaded, 3},
        {"wrong tag", other_tag, AiReadResult::Invalid, 0},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20), AiReadResult::Invalid, 0},
        {"last node cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), AiReadResult::Loaded, 2},
        {"a node cut inside its fixed words", std::vector<uint8_t>(good.begin(), good.begin() + 32 + node_size + 7),
         AiReadResult::Loaded, 1},
        {"absurd count", with_count(0x7fffffff), AiReadResult::Loaded, 1},
        {"negative count", with_count(-5), AiReadResult::Loaded, 1},
        {"empty file", {}, AiReadResult::NoFile, 0},
    };
    // The cases run in turn on the same file path; a load into a fresh tree shows exactly what one
    // file yields: 20 bytes is a short header and invalid, one byte short keeps 2 nodes, 7 bytes
    // into the second node's fixed words keeps 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = dir / "case.ai";
        write_bytes(file, c.bytes);
        AiTree loaded;
        EXPECT_EQ(ai_read_file(loaded, path_file(file.string())), c.result);
        EXPECT_EQ(loaded.nodes.size(), c.nodes);
        // A node given up part way leaves no slots behind.
        EXPECT_EQ(loaded.use.size(), c.nodes * AiSituationCount * 2);
    }
    AiTree none;
    // A missing file reports the same result as an empty one.
    EXPECT_EQ(ai_read_file(none, path_file((dir / "missing.ai").string())), AiReadResult::NoFile);
}

TEST(AiFile, AFailedSaveLeavesThePreviousFileAsItWas) {
    const fs::path dir = scratch_dir("atomic");
    const fs::path file = dir / "alpha_vs_beta.ai";
    AiTree old_tree, new_tree;
    sample_tree(old_tree, 1);
    ASSERT_TRUE(ai_write_file(old_tree, path_file(file.string())));
    const std::vector<uint8_t> before = read_bytes(file);
    // With count 2000 a situation alone is 8 + 2000 * 9 = 18008 bytes, far beyond the 4096-byte
    // limit set below, so the write must fail part way.
    sample_tree(new_tree, 2000);

    // The disk fills up part way through the write.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that exceeding the size limit makes the write return an error instead
    // of killing the test process; limit and handler are restored before any check, so a failed
    // check cannot leave them in place.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ai_write_file(new_tree, path_file(file.string()));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(read_bytes(file), before);
    // Exactly one entry means the old file is still there and the partial temporary file was
    // removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "a temporary file was left";

    // The folder is gone.
    EXPECT_FALSE(ai_write_file(new_tree, path_file((dir / "no_such_dir" / "x.ai").string())));
}

// The first name's stem gets "_vs_" and the enemy name, keeping its extension; an empty first name
// falls back to the entry file with ".ai"; a dot inside a folder name is not taken as the start of
// the extension.
TEST(AiFile, NameIsBothCharactersBesideTheFirstOnesFiles) {
    struct Case {
        const char* ai;
        const char* entry;
        const char* enemy;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"chars/alpha/alpha.ai", "chars/alpha/alpha.def", "beta", "chars/alpha/alpha_vs_beta.ai"},
        {"chars/alpha/brain.dat", "chars/alpha/alpha.def", "beta", "chars/alpha/brain_vs_beta.dat"},
        {"", "chars/alpha/alpha.def", "beta", "chars/alpha/alpha_vs_beta.ai"},
        {"", "chars/alpha/alpha", "alpha", "chars/alpha/alpha_vs_alpha.ai"},
        {"chars/al.pha/alpha.", "x", "beta", "chars/al.pha/alpha_vs_beta."},
        {"chars/al.pha/alpha", "x", "beta", "chars/al.pha/alpha_vs_beta."},
        {"alpha.ai", "", "beta", "alpha_vs_beta.ai"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ai_file_name(c.ai, c.entry, c.enemy), c.expected);
    }
}

}  // namespace

#include "error_capture.h"
#include "fight/player.h"

namespace {

// The cases share one side and run in order; the one that replaces the tree is last, so each
// earlier case still sees the original tree and window.
TEST(AiLoadSave, MessagesAndWhatHappensToTheSidesTree) {
    const fs::path dir = scratch_dir("load_save");
    Player side;
    // The first node created gets index 0, the value checked below while the tree is kept.
    side.ai_node = ai_find_node(side.ai_tree, 5, 2);
    const AiTree own = side.ai_tree;
    side.ai_window_start = 40;
    side.ai_window_end = 130;
    side.ai_life_at_start = 900;

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;  // empty: no file
        std::vector<std::string> messages;
        bool tree_kept;
    };
    AiTree other;
    ai_find_node(other, 77, 3);
    // A file holding only a header loads without a message yet leaves the side's own tree in
    // place; only a file with nodes replaces it.
    const std::vector<Case> cases = {
        {"no file", {}, {}, true},
        {"wrong tag", [] { auto h = header_bytes("Nostri"); put_int(h, 1); return h; }(), {"invalid AI data"}, true},
        {"header alone", header_bytes(), {}, true},
        {"nodes", ai_serialise(other), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = dir / "pair.ai";
        // Removing the previous case's file makes an empty byte list mean that no file exists.
        fs::remove(file);
        if (!c.bytes.empty()) write_bytes(file, c.bytes);
        ErrorCapture errors;
        ai_load(side, path_file(file.string()));
        EXPECT_EQ(errors.messages, c.messages);
        if (c.tree_kept) {
            EXPECT_TRUE(side.ai_tree == own);
            EXPECT_EQ(side.ai_node, 0);
            EXPECT_EQ(side.ai_window_start, 40);
        } else {
            EXPECT_TRUE(side.ai_tree == other);
            // The open window decided from the replaced tree: it is closed.
            EXPECT_EQ(side.ai_node, -1);
            EXPECT_EQ(side.ai_window_start, -1);
            EXPECT_EQ(side.ai_window_end, -1);
            EXPECT_EQ(side.ai_life_at_start, 0);
        }
    }

    {
        ErrorCapture errors;
        // Its folder is gone: no temporary file can be made beside it.
        const fs::path blocked = dir / "gone" / "blocked.ai";
        // The folder is missing, so the save reports the disk-full message and creates nothing.
        ai_save(side, path_file(blocked.string()));
        EXPECT_EQ(errors.messages, (std::vector<std::string>{"can't save AI data, disk full?"}));
        EXPECT_FALSE(fs::exists(blocked));
    }
    {
        ErrorCapture errors;
        ai_save(side, path_file((dir / "saved.ai").string()));
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_EQ(read_bytes(dir / "saved.ai"), ai_serialise(side.ai_tree));
    }
    {
        ErrorCapture errors;
        const AiTree before = side.ai_tree;
        // A folder exists but cannot be read as a file, so this is a load failure with a message,
        // unlike a missing file, and the tree stays as it was.
        ai_load(side, path_file(dir.string()));  // a folder: there, but not readable as a file
        EXPECT_EQ(errors.messages, (std::vector<std::string>{"can't load AI data"}));
        EXPECT_TRUE(side.ai_tree == before);
    }
}

}  // namespace

namespace {

// Runs `body` in a child process without root's rights, where file modes bind;
// its result is the child's exit code (0 = every check held).
int as_unprivileged(const fs::path& dir, int (*body)(const fs::path&)) {
    // Opens the folder to everyone so the child can still write in it after giving up root.
    fs::permissions(dir, fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped before the user, since once the user id is gone the group can no
        // longer be changed; exit code 90 marks a failed drop.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // _exit skips the parent's exit handlers and stdio flushing, which the forked copy would
        // otherwise run a second time.
        _exit(body(dir));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal reports 100 plus the signal number, so it can never pass for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    // Keeps the permission bits together with the setuid, setgid and sticky bits; gives 0 when
    // stat fails.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(AiFile, ASaveKeepsTheReplacedFilesModeAndNeverReplacesOneThePlayerMayNotWrite) {
    const fs::path dir = scratch_dir("modes");
    // Each return code names the step that failed; the parent checks only for 0.
    const int result = as_unprivileged(dir, [](const fs::path& d) {
        AiTree old_tree, new_tree;
        sample_tree(old_tree, 1);
        sample_tree(new_tree, 3);
        const fs::path kept = d / "kept_vs_b.ai";
        if (!ai_write_file(old_tree, path_file(kept.string())) || chmod(kept.c_str(), 0640) != 0) return 1;
        if (!ai_write_file(new_tree, path_file(kept.string()))) return 2;
        // Replacing a file keeps its 0640 mode and writes the new contents.
        if (mode_of(kept) != 0640 || read_bytes(kept) != ai_serialise(new_tree)) return 3;

        const fs::path read_only = d / "ro_vs_b.ai";
        if (!ai_write_file(old_tree, path_file(read_only.string())) || chmod(read_only.c_str(), 0444) != 0) return 4;
        // A 0444 file must not be replaced, and both its mode and its bytes must stay.
        if (ai_write_file(new_tree, path_file(read_only.string()))) return 5;
        if (mode_of(read_only) != 0444 || read_bytes(read_only) != ai_serialise(old_tree)) return 6;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(AiFile, ALinkPlantedWhereTheTemporaryFileWouldGoIsNotFollowed) {
    const fs::path dir = scratch_dir("planted_link");
    const fs::path file = dir / "alpha_vs_beta.ai";
    const fs::path victim = dir / "victim.txt";
    write_bytes(victim, {'k', 'e', 'e', 'p'});
    // Links at both a ".tmp" and a ".XXXXXX" name point at the victim file; the save must still
    // succeed without writing through them.
    for (const char* suffix : {".tmp", ".XXXXXX"}) fs::create_symlink(victim, fs::path(file.string() + suffix));
    AiTree tree;
    sample_tree(tree, 2);
    ASSERT_TRUE(ai_write_file(tree, path_file(file.string())));
    EXPECT_EQ(read_bytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    // The saved file must be a regular file holding the tree, not one of the links.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(read_bytes(file), ai_serialise(tree));
}

TEST(AiFile, TwoProcessesSavingOnePairingLeaveOneWholeFile) {
    const fs::path dir = scratch_dir("two_writers");
    const fs::path file = dir / "alpha_vs_beta.ai";
    AiTree small, large;
    sample_tree(small, 1);
    sample_tree(large, 400);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            // Each writer saves its own tree 150 times; any failed save exits with 1, which counts
            // as a failed save on a disk with room.
            for (int i = 0; i < 150; ++i)
                if (!ai_write_file(w == 0 ? small : large, path_file(file.string()))) _exit(1);
            _exit(0);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed on a disk with room";
    }
    const std::vector<uint8_t> bytes = read_bytes(file);
    // The result must be one writer's whole file, never bytes from both; one directory entry means
    // no temporary file was left.
    EXPECT_TRUE(bytes == ai_serialise(small) || bytes == ai_serialise(large));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "a temporary file was left";
}

TEST(AiFile, AFileThatExistsButFailedToLoadIsNeverSavedOver) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* load_message;
    };
    const std::vector<Case> cases = {
        {"wrong tag", header_bytes("Other"), "invalid AI data"},
        {"larger than the cap", {}, "can't load AI data: "},
    };
    const fs::path dir = scratch_dir("unreadable");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = dir / ("case" + std::to_string(n++) + "_vs_b.ai");
        write_bytes(file, c.bytes);
        // The oversize case is made by growing an empty file to one byte past MaxAiFileSize.
        if (c.bytes.empty()) fs::resize_file(file, MaxAiFileSize + 1);
        const auto size_before = fs::file_size(file);
        CharacterData data;
        // Two commands, the same as the per-situation count that sample_tree gives this tree.
        data.commands.resize(2);
        Player cpu;
        cpu.chardata = &data;
        sample_tree(cpu.ai_tree, 2);
        ErrorCapture errors;
        ai_load(cpu, path_file(file.string()));
        ai_save(cpu, path_file(file.string()));
        // Emptying the tree means that what the later save writes can only come from the mended
        // file's load.
        cpu.ai_tree = AiTree{};
        ASSERT_EQ(errors.messages.size(), 2u);
        // rfind with position 0 tests that the message starts with the expected text.
        EXPECT_EQ(errors.messages[0].rfind(c.load_message, 0), 0u) << errors.messages[0];
        EXPECT_EQ(errors.messages[1].rfind("can't save AI data", 0), 0u) << errors.messages[1];
        EXPECT_EQ(fs::file_size(file), size_before);

        // Mended before a later match: that load takes what it holds, so its save may replace it.
        AiTree mended;
        sample_tree(mended, 2);
        ASSERT_TRUE(ai_write_file(mended, path_file(file.string())));
        ai_load(cpu, path_file(file.string()));
        ai_save(cpu, path_file(file.string()));
        // Still two messages: the mended file loaded and was saved back without any.
        EXPECT_EQ(errors.messages.size(), 2u) << errors.messages.back();
        EXPECT_EQ(read_bytes(file), ai_serialise(mended));
    }

    // Unreadable through its mode: only binds without root's rights.
    const int result = as_unprivileged(dir, [](const fs::path& d) {
        const fs::path file = d / "locked_vs_b.ai";
        AiTree tree;
        sample_tree(tree, 2);
        // Mode 0 makes the file unreadable; the child runs without root, which would ignore the
        // mode.
        if (!ai_write_file(tree, path_file(file.string())) || chmod(file.c_str(), 0) != 0) return 1;
        CharacterData data;
        data.commands.resize(2);
        Player cpu;
        cpu.chardata = &data;
        ErrorCapture errors;
        ai_load(cpu, path_file(file.string()));
        ai_save(cpu, path_file(file.string()));
        if (errors.messages.size() != 2 || errors.messages[0] != "can't load AI data") return 2;
        // Read access is restored to show that the failed load was not followed by a save over the
        // file.
        if (chmod(file.c_str(), 0600) != 0 || read_bytes(file) != ai_serialise(tree)) return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(AiFile, ReadingIsBoundedByTheCharactersCommandsAndANodeCount) {
    const fs::path dir = scratch_dir("bounds");
    // One node whose situations claim far more commands than the character has.
    AiTree swollen;
    sample_tree(swollen, 3000);
    const fs::path file = dir / "swollen_vs_b.ai";
    ASSERT_TRUE(ai_write_file(swollen, path_file(file.string())));
    AiTree cut;
    // The third argument caps each situation's count at 5, so a count of 3000 is cut to 5 on
    // reading.
    ASSERT_EQ(ai_read_file(cut, path_file(file.string()), 5), AiReadResult::Loaded);
    ASSERT_EQ(cut.nodes.size(), 3u);
    for (const AiNode& n : cut.nodes)
        for (const AiSituation& s : n.situations) {
            EXPECT_EQ(s.count, 5);
            EXPECT_EQ(ai_scores(cut, s).good.size(), 5u);
            EXPECT_EQ(ai_scores(cut, s).use.size(), 5u);
        }
    EXPECT_EQ(cut.use.size(), 3u * AiSituationCount * 5);
    // The kept scores are the first ones of each situation, in order.
    for (int k = 0; k < AiSituationCount; ++k) {
        // std::as_const selects the const overload, which gives read-only views.
        const AiConstScores kept = scores_at(std::as_const(cut), 0, k);
        const AiConstScores source = scores_at(std::as_const(swollen), 0, k);
        EXPECT_EQ(as_vector(kept.good), as_vector(source.good.first(5)));
        EXPECT_EQ(as_vector(kept.bad), as_vector(source.bad.first(5)));
        EXPECT_EQ(as_vector(kept.use), as_vector(source.use.first(5)));
    }

    // Zeros after the header read as empty nodes: no more than the node bound.
    std::vector<uint8_t> zeros = header_bytes();
    // Each all-zero node is 16 fixed bytes plus 4 situations of 8 bytes with count 0; the file
    // holds 500 more such nodes than MaxAiNodes.
    zeros.resize(32 + size_t(MaxAiNodes + 500) * (16 + 4 * 8), 0);
    write_bytes(dir / "zeros_vs_b.ai", zeros);
    AiTree empty_nodes;
    ASSERT_EQ(ai_read_file(empty_nodes, path_file((dir / "zeros_vs_b.ai").string()), 5), AiReadResult::Loaded);
    EXPECT_EQ(empty_nodes.nodes.size(), size_t(MaxAiNodes));
}
