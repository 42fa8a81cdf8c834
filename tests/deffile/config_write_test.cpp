// Writing changed values back into the configuration file: only those values change, every
// other byte stays; the file is replaced whole or not at all.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "deffile/deffile.h"
#include "error_capture.h"
#include "path_file.h"
#include "temp_files.h"

namespace {

// One table row: the label printed on failure, the text before, the changes applied in order, and
// the exact text expected after. The comparison is of whole strings, so any byte that differs,
// such as a lost CR or a moved blank, fails the row.
struct RewriteCase {
    const char* what;
    const char* before;
    std::vector<ConfigChange> changes;
    const char* after;
};

// The change most rows share: key Time in [Options] set to the text "60", which the rewriter
// writes exactly as given.
const ConfigChange Time60{SectionOptions, "Time", "60"};

// Every row goes through rewrite_config_text alone, with no file involved. In the first row the
// value 99 becomes 120 and the blanks after it shrink from six to five, so the ';' stays in the
// same column (2+6 = 3+5). In the second row "9 ; s" has only one blank to give up, so "-1" pushes
// the comment one column right and one blank is kept.
std::vector<RewriteCase> rewrite_cases() {
    // A value the reader refused keeps the column too: "abc ; x" becomes "60  ; x" (3+1 = 2+2). A
    // bare key such as "Time" gets " = 60". "Life=" keeps its spacing and only gains " 5". An
    // empty file gets a header with no leading blank line. A case that matches no key of its
    // section adds a new line rather than editing one.
    return {
        {"a trailing comment keeps its column", "[Options]\nTime = 99      ; seconds\n", {{SectionOptions, "Time", "120"}},
         "[Options]\nTime = 120     ; seconds\n"},
        {"a longer value keeps one blank before the comment", "[Options]\nTime = 9 ; s\n",
         {{SectionOptions, "Time", "-1"}}, "[Options]\nTime = -1 ; s\n"},
        {"key=value without blanks", "[Options]\ntime=99\n", {Time60}, "[Options]\ntime=60\n"},
        {"odd spacing around the equals sign", "[Options]\nTime   =    99\n", {Time60}, "[Options]\nTime   =    60\n"},
        {"a value the reader refused is replaced", "[Options]\nTime = abc ; x\n", {Time60}, "[Options]\nTime = 60  ; x\n"},
        {"a key written without a value", "[Options]\nTime\nLife=\n",
         {Time60, {SectionOptions, "Life", "5"}}, "[Options]\nTime = 60\nLife= 5\n"},
        {"of a duplicate key the last one changes (the reader keeps the last)",
         "[Options]\nTime = 10\nTime = 20\n", {Time60}, "[Options]\nTime = 10\nTime = 60\n"},
        {"a section given twice, in another letter case: its last key changes",
         "[Options]\nTime = 10\n[Video]\nWidth = 1\n[OPTIONS]\nTime = 20\n[options]\nLife = 3\n", {Time60},
         "[Options]\nTime = 10\n[Video]\nWidth = 1\n[OPTIONS]\nTime = 60\n[options]\nLife = 3\n"},
        {"the same key in another section is left alone", "[Options]\nWavVolume = 50\n[Sound]\nWavVolume = 128\n",
         {{SectionSound, "WavVolume", "200"}}, "[Options]\nWavVolume = 50\n[Sound]\nWavVolume = 200\n"},
        {"CR LF lines stay CR LF, added lines too", "[Options]\r\nTime = 99\r\nLife = 1\r\n\r\n[Video]\r\n",
         {Time60, {SectionOptions, "Difficulty", "2"}},
         "[Options]\r\nTime = 60\r\nLife = 1\r\nDifficulty = 2\r\n\r\n[Video]\r\n"},
        {"a missing key goes after the section's last key, before its trailing comments",
         "; top\n[Options]\nLife = 100\n; video next\n\n[Video]\nWidth = 640\n", {Time60},
         "; top\n[Options]\nLife = 100\nTime = 60\n; video next\n\n[Video]\nWidth = 640\n"},
        {"a key missing from an empty section follows its header", "[Options] ; none yet\n\n[Video]\n", {Time60},
         "[Options] ; none yet\nTime = 60\n\n[Video]\n"},
        {"a missing section is added at the end after a blank line",
         "[Options]\nTime = 99\n", {{SectionP1Keys, "Jump", "72"}, {SectionP1Keys, "Crouch", "80"}},
         "[Options]\nTime = 99\n\n[P1 Keys]\nJump = 72\nCrouch = 80\n"},
        {"no extra blank line when the file ends with one", "[Options]\nTime = 99\n\n", {{SectionVideo, "Width", "800"}},
         "[Options]\nTime = 99\n\n[Video]\nWidth = 800\n"},
        {"a file without a last line feed keeps it so", "[Options]\nLife = 1", {Time60},
         "[Options]\nLife = 1\nTime = 60"},
        {"an added section after a last line without a line feed", "[Options]\nTime = 1", {{SectionSound, "MidiVolume", "0"}},
         "[Options]\nTime = 1\n\n[Sound]\nMidiVolume = 0\n"},
        {"an empty file", "", {Time60}, "[Options]\nTime = 60\n"},
        {"unknown keys and lines before the first header are kept",
         "Time = 5\n[Options]\nmy.own = x\nTime = 99 ;\n", {Time60}, "Time = 5\n[Options]\nmy.own = x\nTime = 60 ;\n"},
        {"an unknown header does not end the section: the reader takes its keys too",
         "[Options]\nTime = 99\n[Mine]\nTime = 5\n", {Time60}, "[Options]\nTime = 99\n[Mine]\nTime = 60\n"},
        {"a key indented by a blank is no key to the reader", "[Options]\n Time = 5\n", {Time60},
         "[Options]\n Time = 5\nTime = 60\n"},
        {"a commented-out key is not changed", "[Options]\n;Time = 5\nLife = 1\n", {Time60},
         "[Options]\n;Time = 5\nLife = 1\nTime = 60\n"},
        {"no change, no difference", "[Options]\r\nTime = 99 ; x\n", {}, "[Options]\r\nTime = 99 ; x\n"},
    };
}

// EXPECT_EQ does not stop the loop, so every failing row is reported, each with its label.
TEST(ConfigRewrite, ChangesOnlyTheValuesItIsGiven) {
    for (const RewriteCase& c : rewrite_cases()) {
        EXPECT_EQ(rewrite_config_text(c.before, c.changes), c.after) << c.what;
    }
}

// Binary mode keeps the CR LF bytes exactly as stored, which the CR LF comparisons depend on. If
// the file cannot be opened, nothing is streamed and the result is an empty string. The
// shipped-file test checks for that case with ASSERT_FALSE.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// getline splits at '\n' only, so a CR stays at the end of its line and a final line feed adds no
// empty element. The shipped-file test relies on this to compare the lines one by one.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The shipped file, with the keys the OPTIONS screen changes: it reads back as the record
// that was written, and only the lines of those keys differ.
TEST(ConfigRewrite, TheShippedFileReadsBackWithOnlyTheChangedLinesDifferent) {
    // The path comes from the source-tree macro, so the test reads the configuration file that is
    // kept in the repository.
    const std::string shipped = read_text(std::string(VOSTRI_SOURCE_DIR) + "/game/data/vostri.cfg");
    ASSERT_FALSE(shipped.empty());
    // The loader reads a scratch copy, so the repository file is never opened for writing.
    const std::string source = write_scratch_file("shipped.cfg", shipped);
    ConfigRecord before;
    {
        // The inner block limits the working-directory change to the load call.
        ScopedWorkingDir in_game(std::string(VOSTRI_SOURCE_DIR) + "/game");
        load_config(before, path_file(source));
    }
    // The copy starts equal to the loaded record, so the changes list holds only the six fields
    // assigned below.
    ConfigRecord after = before;
    after.Time = -1;
    after.Width = 960;
    after.SoundWavVolume = 200;
    after.SoundMidiVolume = 0;
    after.P1Keys[ConfigKeyX] = 7;
    after.P2Keys[ConfigKeyTurn] = 55;
    // Six assigned fields give six changes. The test pins only the first (Options Time, with -1
    // formatted as "-1") and the last (P2Keys Turn).
    const std::vector<ConfigChange> changes = config_changes(before, after);
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[0].section, SectionOptions);
    EXPECT_EQ(changes[0].key, "Time");
    EXPECT_EQ(changes[0].value, "-1");
    EXPECT_EQ(changes[5].section, SectionP2Keys);
    EXPECT_EQ(changes[5].key, "Turn");

    // The rewritten text is loaded again. An empty change list between the intended record and the
    // reread one means every written value reads back as it was set.
    const std::string written = rewrite_config_text(shipped, changes);
    const std::string path = write_scratch_file("rewritten.cfg", written);
    ConfigRecord reread;
    {
        ScopedWorkingDir in_game(std::string(VOSTRI_SOURCE_DIR) + "/game");
        load_config(reread, path_file(path));
    }
    EXPECT_TRUE(config_changes(after, reread).empty());

    // The line counts must match, so no line was added or removed. Exactly the six changed lines
    // differ, and each keeps its trailing comment in its old column, e.g. "X = 7         ; Q".
    const std::vector<std::string> a = text_lines(shipped), b = text_lines(written);
    ASSERT_EQ(a.size(), b.size());
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) differing.push_back(b[i]);
    EXPECT_EQ(differing, (std::vector<std::string>{"Time = -1             ; round time in seconds, -1 for no limit",
                                                   "Width = 960", "WavVolume = 200", "MidiVolume = 0",
                                                   "X = 7         ; Q", "Turn = 55     ; B"}));
}

// Two default records give no changes. WavVolume exists both in [Options] and in [Sound]. The
// record keeps the two as separate fields, and each change carries its own section under the same
// key name. The expected order here is Options, then Sound, then P2Keys.
TEST(ConfigChanges, NamesTheSectionOfEachFieldAndSkipsEqualOnes) {
    ConfigRecord before, after;
    EXPECT_TRUE(config_changes(before, after).empty());
    after.WavVolume = 10;       // [Options]
    after.SoundWavVolume = 20;  // [Sound], the same key name
    after.P2Keys[ConfigKeyJump] = 72;
    const std::vector<ConfigChange> changes = config_changes(before, after);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].section, SectionOptions);
    EXPECT_EQ(changes[0].value, "10");
    EXPECT_EQ(changes[1].section, SectionSound);
    EXPECT_EQ(changes[1].key, "WavVolume");
    EXPECT_EQ(changes[1].value, "20");
    EXPECT_EQ(changes[2].section, SectionP2Keys);
    EXPECT_EQ(changes[2].key, "Jump");
}

// Each test gets its own directory, holding a CR LF configuration file. Some tests make that file
// read-only. TearDown first gives the owner full permissions back and then removes the directory.
// It uses the error_code overloads, so cleanup never throws.
class ConfigSave : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the directory after the running test keeps tests from seeing each other's files.
        dir = scratch_dir() + "/save-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        path = dir + "/vostri.cfg";
        // The file is written in binary mode, so the CR LF endings in original reach the disk
        // unchanged.
        std::ofstream(path, std::ios::binary) << original;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    // The sorted names of all entries in the test directory. A list holding only the configuration
    // file shows that no temporary file was left behind.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A leading comment and CR LF endings let the save tests check that both survive the rewrite.
    const std::string original = "; mine\r\n[Options]\r\nTime = 99 ; s\r\n";
    const std::vector<ConfigChange> changes = {Time60};
    // error receives the message from save_config_changes when it returns false.
    std::string dir, path, error;
};

TEST_F(ConfigSave, ReplacesTheFileAndLeavesNoTemporaryFile) {
    // The mode 0604 is set before saving so that the test can check the replaced file ends up with
    // the same mode.
    chmod(path.c_str(), 0604);
    EXPECT_TRUE(save_config_changes(path, changes, error)) << error;
    EXPECT_EQ(read_text(path), "; mine\r\n[Options]\r\nTime = 60 ; s\r\n");
    EXPECT_EQ(files(), std::vector<std::string>{"vostri.cfg"});
    // st_mode & 07777 drops the file-type bits and keeps the permission and special bits, so 0604
    // is compared alone.
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u) << "the file keeps its permissions";
}

// With no file to start from, the output is the same as the empty-text rewrite case: LF endings
// and a new [Options] header.
TEST_F(ConfigSave, AMissingFileIsWrittenWithTheChangedKeys) {
    std::filesystem::remove(path);
    EXPECT_TRUE(save_config_changes(path, changes, error)) << error;
    EXPECT_EQ(read_text(path), "[Options]\nTime = 60\n");
}

// A read-only file makes the save return false with this exact message. The content is unchanged
// and no temporary file is left beside it.
TEST_F(ConfigSave, AReadOnlyFileIsLeftAsItIs) {
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(save_config_changes(path, changes, error));
    EXPECT_EQ(error, "the file is read-only");
    EXPECT_EQ(read_text(path), original);
    EXPECT_EQ(files(), std::vector<std::string>{"vostri.cfg"});
}

// Even where permissions do not stop the program (as root), a temporary file that cannot be
// made fails the save before the file is touched.
TEST_F(ConfigSave, ATemporaryFileThatCannotBeWrittenLeavesTheFileAsItIs) {
    // The temporary file would be created at path + ".new". A directory of that name blocks its
    // creation whatever the permissions allow. The test checks only that some message is given.
    std::filesystem::create_directory(path + ".new");
    EXPECT_FALSE(save_config_changes(path, changes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read_text(path), original);
}

TEST_F(ConfigSave, NothingChangedWritesNothing) {
    chmod(path.c_str(), 0444);  // would fail any write
    // An empty change list succeeds without writing anything, so the 0444 mode never comes into
    // play.
    EXPECT_TRUE(save_config_changes(path, {}, error)) << error;
    EXPECT_EQ(read_text(path), original);
}

}  // namespace
