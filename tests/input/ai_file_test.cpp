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

#include "fight/ai.h"
#include "character/character.h"
#include "error_capture.h"
#include "fight/player.h"
#include "input/input.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch_dir(const char* name) {
    const fs::path dir = fs::path(VOSTRI_BINARY_DIR) / "test_scratch" / "input" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void put_int(std::vector<uint8_t>& out, int32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
}

std::vector<uint8_t> header_bytes(const char* tag = "Vostri60701.exe") {
    std::vector<uint8_t> h(32, 0);
    for (size_t i = 0; tag[i] && i < 16; ++i) h[i] = static_cast<uint8_t>(tag[i]);
    return h;
}

struct TreeGuard {
    AiNode* tree = nullptr;
    ~TreeGuard() { ai_release_tree(tree); }
};

// Three nodes with distinct scores in every situation.
AiNode* sample_tree(AiNode*& tree, int count) {
    for (int key : {200, 0, 5000}) ai_find_node(tree, key, count);
    int v = 1;
    for (AiNode* n = const_cast<AiNode*>(ai_lowest(tree)); n; n = n->higher) {
        n->time_threshold = 10 + n->key;
        n->distance_threshold = 90 - n->key;
        n->reserved = 0;
        for (AiSituation& s : n->situations)
            for (int i = 0; i < count; ++i) {
                s.good[i] = v++;
                s.bad[i] = -v++;
                s.use[i] = static_cast<uint8_t>(v % 2);
            }
    }
    return tree;
}

void expect_same_nodes(const AiNode* a, const AiNode* b) {
    a = ai_lowest(a);
    b = ai_lowest(b);
    for (; a && b; a = a->higher, b = b->higher) {
        EXPECT_EQ(a->key, b->key);
        EXPECT_EQ(a->time_threshold, b->time_threshold);
        EXPECT_EQ(a->distance_threshold, b->distance_threshold);
        EXPECT_EQ(a->reserved, b->reserved);
        for (int k = 0; k < AiSituationCount; ++k) {
            EXPECT_EQ(a->situations[k].count, b->situations[k].count);
            EXPECT_EQ(a->situations[k].reserved, b->situations[k].reserved);
            EXPECT_EQ(a->situations[k].good, b->situations[k].good);
            EXPECT_EQ(a->situations[k].bad, b->situations[k].bad);
            EXPECT_EQ(a->situations[k].use, b->situations[k].use);
        }
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

TEST(AiFile, BytesAreTheHeaderThenEachNodeLittleEndianFromTheLowestKey) {
    TreeGuard g;
    AiNode* n7 = ai_find_node(g.tree, 7, 1);
    AiNode* n3 = ai_find_node(g.tree, 3, 1);
    n7->situations[1].good = {0x01020304};
    n7->situations[1].bad = {-2};
    n7->situations[1].use = {1};
    n3->situations[3].reserved = 5;

    std::vector<uint8_t> expected = header_bytes();
    for (const AiNode* n : {n3, n7}) {
        put_int(expected, n->key);
        put_int(expected, 10);
        put_int(expected, 90);
        put_int(expected, 0);
        for (int k = 0; k < 4; ++k) {
            put_int(expected, 1);
            put_int(expected, n == n3 && k == 3 ? 5 : 0);
            put_int(expected, n == n7 && k == 1 ? 0x01020304 : 0);
            put_int(expected, n == n7 && k == 1 ? -2 : 0);
            expected.push_back(n == n7 && k == 1 ? 1 : 0);
        }
    }
    EXPECT_EQ(ai_serialise(g.tree), expected);
    EXPECT_EQ(expected.size(), 32u + 2 * (16 + 4 * (8 + 9)));
}

TEST(AiFile, EmptyTreeWritesTheHeaderAlone) {
    const fs::path file = scratch_dir("empty") / "a_vs_b.ai";
    ASSERT_TRUE(ai_write_file(file.string(), nullptr));
    EXPECT_EQ(read_bytes(file), header_bytes());
    AiNode* loaded = reinterpret_cast<AiNode*>(&loaded);  // must be overwritten
    EXPECT_EQ(ai_read_file(file.string(), loaded), AiReadResult::Loaded);
    EXPECT_EQ(loaded, nullptr);
}

TEST(AiFile, SaveThenLoadGivesTheSameNodesAndASecondSaveTheSameFile) {
    const fs::path dir = scratch_dir("round_trip");
    TreeGuard original, loaded;
    sample_tree(original.tree, 6);
    ASSERT_TRUE(ai_write_file((dir / "first.ai").string(), original.tree));
    ASSERT_EQ(ai_read_file((dir / "first.ai").string(), loaded.tree), AiReadResult::Loaded);
    ASSERT_NE(loaded.tree, nullptr);
    EXPECT_EQ(loaded.tree->key, 0);  // the first node read
    expect_same_nodes(original.tree, loaded.tree);
    ASSERT_TRUE(ai_write_file((dir / "second.ai").string(), loaded.tree));
    EXPECT_EQ(read_bytes(dir / "first.ai"), read_bytes(dir / "second.ai"));
    EXPECT_FALSE(fs::exists(dir / "first.ai.tmp"));
}

TEST(AiFile, BadFilesAreRejectedOrReadUpToTheLastCompleteNode) {
    const fs::path dir = scratch_dir("bad");
    TreeGuard source;
    sample_tree(source.tree, 2);
    const std::vector<uint8_t> good = ai_serialise(source.tree);
    const size_t node_size = 16 + 4 * (8 + 2 * 9);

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
    for (int i = 0; i < 6; ++i) lower_case_tag[i] = static_cast<uint8_t>(std::tolower(lower_case_tag[i]));
    std::vector<uint8_t> other_tag = good;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = dir / "case.ai";
        write_bytes(file, c.bytes);
        TreeGuard loaded;
        EXPECT_EQ(ai_read_file(file.string(), loaded.tree), c.result);
        size_t nodes = 0;
        for (const AiNode* n = loaded.tree; n; n = n->higher) ++nodes;
        EXPECT_EQ(nodes, c.nodes);
    }
    TreeGuard none;
    EXPECT_EQ(ai_read_file((dir / "missing.ai").string(), none.tree), AiReadResult::NoFile);
}

TEST(AiFile, AFailedSaveLeavesThePreviousFileAsItWas) {
    const fs::path dir = scratch_dir("atomic");
    const fs::path file = dir / "alpha_vs_beta.ai";
    TreeGuard old_tree, new_tree;
    sample_tree(old_tree.tree, 1);
    ASSERT_TRUE(ai_write_file(file.string(), old_tree.tree));
    const std::vector<uint8_t> before = read_bytes(file);
    sample_tree(new_tree.tree, 2000);

    // The disk fills up part way through the write.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ai_write_file(file.string(), new_tree.tree);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(read_bytes(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "a temporary file was left";

    // The folder is gone.
    EXPECT_FALSE(ai_write_file((dir / "no_such_dir" / "x.ai").string(), new_tree.tree));
}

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

TEST(AiLoadSave, MessagesAndWhatHappensToTheSidesTree) {
    const fs::path dir = scratch_dir("load_save");
    Player side;
    AiNode* own = ai_find_node(side.ai_tree, 5, 2);
    side.ai_node = own;
    side.ai_window_start = 40;
    side.ai_window_end = 130;
    side.ai_life_at_start = 900;

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;  // empty: no file
        std::vector<std::string> messages;
        bool tree_kept;
    };
    TreeGuard other;
    ai_find_node(other.tree, 77, 3);
    const std::vector<Case> cases = {
        {"no file", {}, {}, true},
        {"wrong tag", [] { auto h = header_bytes("Nostri"); put_int(h, 1); return h; }(), {"invalid AI data"}, true},
        {"header alone", header_bytes(), {}, true},
        {"nodes", ai_serialise(other.tree), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = dir / "pair.ai";
        fs::remove(file);
        if (!c.bytes.empty()) write_bytes(file, c.bytes);
        ErrorCapture errors;
        ai_load(side, file.string());
        EXPECT_EQ(errors.messages, c.messages);
        if (c.tree_kept) {
            EXPECT_EQ(side.ai_tree, own);
            EXPECT_EQ(side.ai_node, own);
            EXPECT_EQ(side.ai_window_start, 40);
        } else {
            ASSERT_NE(side.ai_tree, nullptr);
            EXPECT_EQ(side.ai_tree->key, 77);
            EXPECT_EQ(side.ai_tree->situations[0].count, 3);
            // The open window decided from the released tree: it is closed.
            EXPECT_EQ(side.ai_node, nullptr);
            EXPECT_EQ(side.ai_window_start, -1);
            EXPECT_EQ(side.ai_window_end, -1);
            EXPECT_EQ(side.ai_life_at_start, 0);
        }
    }

    {
        ErrorCapture errors;
        // Its folder is gone: no temporary file can be made beside it.
        const fs::path blocked = dir / "gone" / "blocked.ai";
        ai_save(side, blocked.string());
        EXPECT_EQ(errors.messages, (std::vector<std::string>{"can't save AI data, disk full?"}));
        EXPECT_FALSE(fs::exists(blocked));
    }
    {
        ErrorCapture errors;
        ai_save(side, (dir / "saved.ai").string());
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_EQ(read_bytes(dir / "saved.ai"), ai_serialise(side.ai_tree));
    }
    {
        ErrorCapture errors;
        AiNode* before = side.ai_tree;
        ai_load(side, dir.string());  // a folder: there, but not readable as a file
        EXPECT_EQ(errors.messages, (std::vector<std::string>{"can't load AI data"}));
        EXPECT_EQ(side.ai_tree, before);
    }
    ai_release_tree(side.ai_tree);
}

}  // namespace

namespace {

// Runs `body` in a child process without root's rights, where file modes bind;
// its result is the child's exit code (0 = every check held).
int as_unprivileged(const fs::path& dir, int (*body)(const fs::path&)) {
    fs::permissions(dir, fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(body(dir));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(AiFile, ASaveKeepsTheReplacedFilesModeAndNeverReplacesOneThePlayerMayNotWrite) {
    const fs::path dir = scratch_dir("modes");
    const int result = as_unprivileged(dir, [](const fs::path& d) {
        TreeGuard old_tree, new_tree;
        sample_tree(old_tree.tree, 1);
        sample_tree(new_tree.tree, 3);
        const fs::path kept = d / "kept_vs_b.ai";
        if (!ai_write_file(kept.string(), old_tree.tree) || chmod(kept.c_str(), 0640) != 0) return 1;
        if (!ai_write_file(kept.string(), new_tree.tree)) return 2;
        if (mode_of(kept) != 0640 || read_bytes(kept) != ai_serialise(new_tree.tree)) return 3;

        const fs::path read_only = d / "ro_vs_b.ai";
        if (!ai_write_file(read_only.string(), old_tree.tree) || chmod(read_only.c_str(), 0444) != 0) return 4;
        if (ai_write_file(read_only.string(), new_tree.tree)) return 5;
        if (mode_of(read_only) != 0444 || read_bytes(read_only) != ai_serialise(old_tree.tree)) return 6;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(AiFile, ALinkPlantedWhereTheTemporaryFileWouldGoIsNotFollowed) {
    const fs::path dir = scratch_dir("planted_link");
    const fs::path file = dir / "alpha_vs_beta.ai";
    const fs::path victim = dir / "victim.txt";
    write_bytes(victim, {'k', 'e', 'e', 'p'});
    for (const char* suffix : {".tmp", ".XXXXXX"}) fs::create_symlink(victim, fs::path(file.string() + suffix));
    TreeGuard tree;
    sample_tree(tree.tree, 2);
    ASSERT_TRUE(ai_write_file(file.string(), tree.tree));
    EXPECT_EQ(read_bytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(read_bytes(file), ai_serialise(tree.tree));
}

TEST(AiFile, TwoProcessesSavingOnePairingLeaveOneWholeFile) {
    const fs::path dir = scratch_dir("two_writers");
    const fs::path file = dir / "alpha_vs_beta.ai";
    TreeGuard small, large;
    sample_tree(small.tree, 1);
    sample_tree(large.tree, 400);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            for (int i = 0; i < 150; ++i)
                if (!ai_write_file(file.string(), w == 0 ? small.tree : large.tree)) _exit(1);
            _exit(0);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed on a disk with room";
    }
    const std::vector<uint8_t> bytes = read_bytes(file);
    EXPECT_TRUE(bytes == ai_serialise(small.tree) || bytes == ai_serialise(large.tree));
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
        if (c.bytes.empty()) fs::resize_file(file, MaxAiFileSize + 1);
        const auto size_before = fs::file_size(file);
        CharacterData data;
        data.commands.resize(2);
        Player cpu;
        cpu.chardata = &data;
        sample_tree(cpu.ai_tree, 2);
        ErrorCapture errors;
        ai_load(cpu, file.string());
        ai_save(cpu, file.string());
        ai_release_tree(cpu.ai_tree);
        ASSERT_EQ(errors.messages.size(), 2u);
        EXPECT_EQ(errors.messages[0].rfind(c.load_message, 0), 0u) << errors.messages[0];
        EXPECT_EQ(errors.messages[1].rfind("can't save AI data", 0), 0u) << errors.messages[1];
        EXPECT_EQ(fs::file_size(file), size_before);

        // Mended before a later match: that load takes what it holds, so its save may replace it.
        TreeGuard mended;
        sample_tree(mended.tree, 2);
        ASSERT_TRUE(ai_write_file(file.string(), mended.tree));
        ai_load(cpu, file.string());
        ai_save(cpu, file.string());
        ai_release_tree(cpu.ai_tree);
        EXPECT_EQ(errors.messages.size(), 2u) << errors.messages.back();
        EXPECT_EQ(read_bytes(file), ai_serialise(mended.tree));
    }

    // Unreadable through its mode: only binds without root's rights.
    const int result = as_unprivileged(dir, [](const fs::path& d) {
        const fs::path file = d / "locked_vs_b.ai";
        TreeGuard tree;
        sample_tree(tree.tree, 2);
        if (!ai_write_file(file.string(), tree.tree) || chmod(file.c_str(), 0) != 0) return 1;
        CharacterData data;
        data.commands.resize(2);
        Player cpu;
        cpu.chardata = &data;
        ErrorCapture errors;
        ai_load(cpu, file.string());
        ai_save(cpu, file.string());
        ai_release_tree(cpu.ai_tree);
        if (errors.messages.size() != 2 || errors.messages[0] != "can't load AI data") return 2;
        if (chmod(file.c_str(), 0600) != 0 || read_bytes(file) != ai_serialise(tree.tree)) return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(AiFile, ReadingIsBoundedByTheCharactersCommandsAndANodeCount) {
    const fs::path dir = scratch_dir("bounds");
    // One node whose situations claim far more commands than the character has.
    TreeGuard swollen;
    sample_tree(swollen.tree, 3000);
    const fs::path file = dir / "swollen_vs_b.ai";
    ASSERT_TRUE(ai_write_file(file.string(), swollen.tree));
    TreeGuard cut;
    ASSERT_EQ(ai_read_file(file.string(), cut.tree, 5), AiReadResult::Loaded);
    int nodes = 0;
    for (const AiNode* n = ai_lowest(cut.tree); n; n = n->higher, ++nodes) {
        for (const AiSituation& s : n->situations) {
            EXPECT_EQ(s.count, 5);
            EXPECT_EQ(s.good.size(), 5u);
            EXPECT_EQ(s.use.size(), 5u);
        }
    }
    EXPECT_EQ(nodes, 3);
    // The kept scores are the first ones of each situation, in order.
    const AiNode* first_cut = ai_lowest(cut.tree);
    const AiNode* first_source = ai_lowest(swollen.tree);
    for (int k = 0; k < AiSituationCount; ++k) {
        EXPECT_EQ(first_cut->situations[k].good,
                  std::vector<int>(first_source->situations[k].good.begin(), first_source->situations[k].good.begin() + 5));
        EXPECT_EQ(first_cut->situations[k].use,
                  std::vector<uint8_t>(first_source->situations[k].use.begin(), first_source->situations[k].use.begin() + 5));
    }

    // Zeros after the header read as empty nodes: no more than the node bound.
    std::vector<uint8_t> zeros = header_bytes();
    zeros.resize(32 + size_t(MaxAiNodes + 500) * (16 + 4 * 8), 0);
    write_bytes(dir / "zeros_vs_b.ai", zeros);
    TreeGuard empty_nodes;
    ASSERT_EQ(ai_read_file((dir / "zeros_vs_b.ai").string(), empty_nodes.tree, 5), AiReadResult::Loaded);
    nodes = 0;
    for (const AiNode* n = ai_lowest(empty_nodes.tree); n; n = n->higher) ++nodes;
    EXPECT_EQ(nodes, MaxAiNodes);
}
