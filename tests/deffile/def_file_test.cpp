// Line splitting and file loading: the rules every text file of the game is read by.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "deffile/deffile.h"
#include "error_capture.h"
#include "temp_files.h"

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// The text field is a std::string so that the "s" literal keeps an embedded zero byte. expected is
// the list of lines after cleaning.
struct SplitCase {
    const char* label;
    std::string text;
    Lines expected;
};

// The rules the cases pin down are these. Lines split at LF. One CR is dropped only when it stands
// right before an LF or at the end of the text. Everything from the first ';' is cut, even inside
// quotes. Trailing spaces are trimmed, but tabs are not. Leading blanks are kept. A zero byte ends
// the rest of its line, but the following lines still come through.
TEST(LineSplitting, CleansEveryLineByTheSharedRules) {
    const std::vector<SplitCase> cases = {
        {"empty text is one empty line", "", {""}},
        {"no final line feed", "a\nb", {"a", "b"}},
        {"final line feed adds an empty line", "a\nb\n", {"a", "b", ""}},
        {"CR LF ends a line like LF", "a\r\nb\r\n", {"a", "b", ""}},
        {"lone CR stays inside the line", "a\rb\nc", {"a\rb", "c"}},
        {"CR-only file is one line", "a\rb\rc", {"a\rb\rc"}},
        {"only the CR next to the end goes", "x\r\r\n", {"x\r", ""}},
        {"CR before the end of the text goes", "a\r", {"a"}},
        {"comment and trailing blanks", "key = value ; comment   ", {"key = value"}},
        {"line that is only a comment", "; only a comment", {""}},
        {"comment cuts a value", "key = a;b", {"key = a"}},
        {"comment cuts inside quotes", "name = \"x;y\"", {"name = \"x"}},
        {"trailing tab stays", "key = 1  \t", {"key = 1  \t"}},
        {"tab before = stays in the key", "key\t= 1  ", {"key\t= 1"}},
        {"blank line becomes empty", "   ", {""}},
        {"leading blanks are kept", "  [Options]", {"  [Options]"}},
        {"comment after CR LF split", "x ;c\r\ny", {"x", "y"}},
        {"zero byte ends the text, not the line numbering", "a\0b\nc"s, {"a", "c"}},
        {"blank lines", "\n\n", {"", "", ""}},
    };
    // Each case checks both the lines and count, which must equal the number of lines as an int32.
    for (const SplitCase& c : cases) {
        const DefFile def = def_file_from_text(c.text);
        EXPECT_EQ(def.lines, c.expected) << c.label;
        EXPECT_EQ(def.count, std::int32_t(c.expected.size())) << c.label;
    }
}

// Only LF bytes count; CR and zero bytes do not. So "a\0\n\0" holds one LF and gives 2, and
// "\r\r\r" gives 1.
TEST(LineSplitting, CountIsLineFeedsPlusOne) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"", 1}, {"abc", 1}, {"\n", 2}, {"a\r\nb\r\nc", 3}, {"\r\r\r", 1}, {"a\0\n\0"s, 2},
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(count_lines(text.data(), text.size()), count) << text;
    }
}

TEST(LineSplitting, CrLfFileReadsLikeLfFile) {
    const std::string lf = "[Options]\nTime = 99 ; round\n\n  indented\nlast";
    std::string crlf;
    // A CR is inserted before each LF, which turns the LF text into its CR LF twin.
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(def_file_from_text(crlf).lines, def_file_from_text(lf).lines);
}

TEST(LineSplitting, SplitLinesNeverReadsPastTheGivenSize) {
    // The text goes on past size; nothing after it may appear in the lines.
    const std::string text = "ab\ncd\nSECRET";
    // A size of 5 covers "ab\ncd", and count_lines over those same 5 bytes gives 2, so the line
    // after the size is never reached.
    const Lines lines = split_lines(text.data(), 5, count_lines(text.data(), 5));
    EXPECT_EQ(lines, (Lines{"ab", "cd"}));
    // A count larger than the text can hold is bounded by the text.
    EXPECT_EQ(split_lines(text.data(), 2, 1000).size(), 3u);
    // A negative count yields no lines at all.
    EXPECT_TRUE(split_lines(text.data(), 2, -5).empty());
}

// The file goes through set_file_name and is split by the same rules as text. The ErrorCapture
// proves that no message is reported on success.
TEST(LoadDefFile, ReadsAFileWithLinesAsSplit) {
    ErrorCapture errors;
    FileName file;
    set_file_name(file, write_scratch_file("plain.def", "[Info]\r\nname = \"Hero\" ; shown\r\nend"));
    DefFile def;
    load_def_file(def, file);
    EXPECT_EQ(def.lines, (Lines{"[Info]", "name = \"Hero\"", "end"}));
    EXPECT_EQ(def.count, 3);
    EXPECT_TRUE(errors.messages.empty());
}

// Each failure leaves count at 0 and lines empty, and reports exactly one message that includes
// the path. An empty file is reported like a missing one. A directory and a file one byte over
// MaxDefFileSize both give the "Can't read completely" message.
TEST(LoadDefFile, FailuresReportTheirMessageWithTheFileAndGiveNoLines) {
    std::error_code ec;
    const std::string dir = scratch_dir() + "/a_directory";
    std::filesystem::create_directories(dir + "/inside", ec);
    const std::string huge = write_scratch_file("huge.def", "");
    std::filesystem::resize_file(huge, MaxDefFileSize + 1, ec);  // sparse, takes no disk
    ASSERT_FALSE(ec);

    struct Case {
        const char* label;
        std::string path;
        std::string message;  // each names the file
    };
    const std::string missing = scratch_dir() + "/no_such_file.def";
    const std::string empty = write_scratch_file("empty.def", "");
    const std::vector<Case> cases = {
        {"missing file", missing, "Can't find file: " + missing},
        {"empty file", empty, "Can't find file: " + empty},
        {"empty name", "", "Can't find file: no file name given"},
        {"a directory cannot be read", dir, "Can't read completely file " + dir},
        {"file too large to hold", huge, "Can't read completely file " + huge},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case means each message list holds only that case's report.
        ErrorCapture errors;
        FileName file;
        // Setting fullname directly passes the empty name and the directory path to the loader
        // exactly as given.
        file.fullname = c.path;
        DefFile def;
        load_def_file(def, file);
        EXPECT_EQ(def.count, 0) << c.label;
        EXPECT_TRUE(def.lines.empty()) << c.label;
        EXPECT_EQ(errors.messages, (Lines{c.message})) << c.label;
    }
}

// Whatever the bytes, the load must report nothing, produce count_lines' number of lines, and
// leave no LF or zero byte inside any line.
TEST(LoadDefFile, HostileContentLoadsWithoutHarm) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += char((i * 7919) & 0xFF);
    const std::string megabyte_line(1 << 20, 'x');

    struct Case {
        const char* label;
        std::string content;
        std::int32_t count;
        std::size_t first_length;
    };
    // Worked values: 2^20 line feeds give 2^20 + 1 empty lines. The CR-only text is 19 bytes in
    // one line, and dropping its final CR leaves 18. The bytes that are all zero give one empty
    // line. npos means the first line's length is not checked.
    const std::vector<Case> cases = {
        {"binary garbage", binary, count_lines(binary.data(), binary.size()), std::string::npos},
        {"one megabyte line", megabyte_line, 1, megabyte_line.size()},
        {"megabyte of line feeds", std::string(1 << 20, '\n'), (1 << 20) + 1, 0},
        {"CR only", "[Options]\rTime = 5\r", 1, 18},
        {"only NUL bytes", std::string(100, '\0'), 1, 0},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        FileName file;
        file.fullname = write_scratch_file("hostile.def", c.content);
        DefFile def;
        load_def_file(def, file);
        EXPECT_TRUE(errors.messages.empty()) << c.label;
        EXPECT_EQ(def.count, c.count) << c.label;
        ASSERT_EQ(def.lines.size(), std::size_t(c.count)) << c.label;
        if (c.first_length != std::string::npos) {
            EXPECT_EQ(def.lines[0].size(), c.first_length) << c.label;
        }
        for (const std::string& line : def.lines) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << c.label;
            EXPECT_EQ(line.find('\0'), std::string::npos) << c.label;
        }
    }
}
