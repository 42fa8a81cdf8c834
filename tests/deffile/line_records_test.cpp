// Key lines, comma lists, paths, quoted texts and the case-folded comparisons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deffile/deffile.h"

using Lines = std::vector<std::string>;

struct KeyCase {
    std::string line;
    std::string key;
    std::string value;
    bool equals;
};

// The cases show how split_key_value reads a line. The key ends at the first space or '=', and
// spaces around the '=' are skipped. Only one '=' is consumed, so "key == 3" leaves "= 3" as the
// value. Without '=' the value still follows the spaces, with equals false. A leading space gives
// an empty key and the rest as the value. A tab is not a space, so it stays in the key. Spacing
// inside the value is kept.
TEST(SplitKeyValue, SplitsKeyEqualsAndValue) {
    const std::vector<KeyCase> cases = {
        {"sprpriority = 2", "sprpriority", "2", true},
        {"Time=99", "Time", "99", true},
        {"Time = 99", "Time", "99", true},
        {"Time   =   99", "Time", "99", true},
        {"Time 99", "Time", "99", false},
        {"value", "value", "", false},
        {"", "", "", false},
        {"name = \"Big Hero\"", "name", "\"Big Hero\"", true},
        {"key = a  b", "key", "a  b", true},
        {"key =", "key", "", true},
        {"key == 3", "key", "= 3", true},
        {"=5", "", "5", true},
        {"  indented = 1", "", "indented = 1", false},
        {"key\t= 1", "key\t", "1", true},
        {"title.font = 1", "title.font", "1", true},
    };
    // Every field is preset to something other than its expected result, so a split that leaves
    // any field untouched fails.
    for (const KeyCase& c : cases) {
        KeyLine k;
        k.mot1 = "stale";
        k.mot2 = "stale";
        // equals starts as the opposite of the expected flag, so the split must write it in both
        // directions.
        k.equals = !c.equals;
        split_key_value(k, c.line);
        EXPECT_EQ(k.mot1, c.key) << c.line;
        EXPECT_EQ(k.mot2, c.value) << c.line;
        EXPECT_EQ(k.equals, c.equals) << c.line;
    }
}

// Both 5000-character words are cut to KeyWordWidth, and the '=' is still found. So the rest of an
// overlong key is passed over before the '=' is looked for.
TEST(SplitKeyValue, OverlongWordsAreCutToTheirWidth) {
    KeyLine k;
    split_key_value(k, std::string(5000, 'k') + " = " + std::string(5000, 'v'));
    EXPECT_EQ(k.mot1, std::string(KeyWordWidth, 'k'));
    EXPECT_EQ(k.mot2, std::string(KeyWordWidth, 'v'));
    EXPECT_TRUE(k.equals);
}

// Only the first five comma fields are kept ("1,...,7" drops 6 and 7), and missing fields come
// back empty. Spaces are trimmed but tabs are not, as "x\t" shows.
TEST(SplitParams, FiveTrimmedFieldsAtCommas) {
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"hero, stages/hero.def", {"hero", "stages/hero.def", "", "", ""}},
        {"a,,b", {"a", "", "b", "", ""}},
        {"", {"", "", "", "", ""}},
        {" 1 , 2 ,3,4 , 5 ", {"1", "2", "3", "4", "5"}},
        {"1,2,3,4,5,6,7", {"1", "2", "3", "4", "5"}},
        {"a,", {"a", "", "", "", ""}},
        {",", {"", "", "", "", ""}},
        {"x\t, y", {"x\t", "y", "", "", ""}},
    };
    for (const auto& [line, expected] : cases) {
        ligne l;
        // Filling every slot with "stale" checks that the fields after the last comma are also
        // reset to empty.
        l.param.fill("stale");
        split_params(l, line);
        EXPECT_EQ(Lines(l.param.begin(), l.param.end()), expected) << line;
    }
}

// Trimming comes before the width cut, so three leading spaces do not use up any of the ParamWidth
// characters kept.
TEST(SplitParams, OverlongFieldIsCutAfterTrimming) {
    ligne l;
    split_params(l, "   " + std::string(300, 'a') + " , b");
    EXPECT_EQ(l.param[0], std::string(ParamWidth, 'a'));
    EXPECT_EQ(l.param[1], "b");
}

struct PathCase {
    std::string path;
    std::string dir, name, ext;
};

// Only '/' separates the directory, which runs through the last slash, so "dir\\file.sff" has no
// directory. The extension follows the last dot of the file part, so the dot in "a.b/c" does not
// count. A bare ".cfg" is all name, while "data/.cfg" gives an empty name and extension "cfg". The
// extension keeps at most nine characters ("verylonge").
TEST(SetFileName, TakesAPathApart) {
    const std::vector<PathCase> cases = {
        {"data/motif/screens.def", "data/motif/", "screens", "def"},
        {"chars/hero/", "chars/hero/", "", ""},
        {"hud.def", "", "hud", "def"},
        {"data/.cfg", "data/", "", "cfg"},
        {".cfg", "", ".cfg", ""},
        {"", "", "", ""},
        {"noext", "", "noext", ""},
        {"a.b/c", "a.b/", "c", ""},
        {"dir\\file.sff", "", "dir\\file", "sff"},
        {"/abs/x.tar.gz", "/abs/", "x.tar", "gz"},
        {"x.", "", "x", ""},
        {"/", "/", "", ""},
        {"file.verylongextension", "", "file", "verylonge"},
    };
    for (const PathCase& c : cases) {
        FileName f;
        // fullname is not preset because each case also checks it against the whole input.
        f.name = f.dir = f.ext = "stale";
        set_file_name(f, c.path);
        EXPECT_EQ(f.fullname, c.path) << c.path;
        EXPECT_EQ(f.dir, c.dir) << c.path;
        EXPECT_EQ(f.name, c.name) << c.path;
        EXPECT_EQ(f.ext, c.ext) << c.path;
    }
}

// The path is cut to PathWidth before it is split. With 200 n's the ".def" falls outside the cut,
// so no dot remains and the extension is empty. The name is PathWidth minus the four characters of
// "dir/".
TEST(SetFileName, OverlongPathIsCutToTheFieldWidth) {
    FileName f;
    set_file_name(f, "dir/" + std::string(200, 'n') + ".def");
    EXPECT_EQ(f.fullname.size(), PathWidth);
    EXPECT_EQ(f.dir, "dir/");
    EXPECT_EQ(f.name, std::string(PathWidth - 4, 'n'));
    EXPECT_EQ(f.ext, "");
}

// WholePath lifts the PathWidth cut, so a 200-character directory is kept whole and the path is
// still split at its last slash and dot.
TEST(SetFileName, WholePathKeepsAPathGivenOnTheCommandLine) {
    const std::string path = "deep/" + std::string(200, 'd') + "/keys.txt";
    FileName f;
    set_file_name(f, path, WholePath);
    EXPECT_EQ(f.fullname, path);
    EXPECT_EQ(f.dir, "deep/" + std::string(200, 'd') + "/");
    EXPECT_EQ(f.name, "keys");
    EXPECT_EQ(f.ext, "txt");
}

// read_quoted needs a '"' as the very first character; a leading space fails. When there is no
// opening quote, dest is left untouched. An opening quote with no close gives false but clears
// dest. Anything after the closing quote is ignored.
TEST(ReadQuoted, TakesTheTextBetweenTheQuotes) {
    struct Case {
        std::string text;
        bool result;
        std::string dest;  // "stale" when untouched
    };
    const std::vector<Case> cases = {
        {"\"Hero\"", true, "Hero"},
        {"\"Big Hero\" tail", true, "Big Hero"},
        {"\"\"", true, ""},
        {"\"open", false, ""},
        {"Hero", false, "stale"},
        {" \"Hero\"", false, "stale"},
        {"", false, "stale"},
    };
    for (const Case& c : cases) {
        std::string dest = "stale";
        EXPECT_EQ(read_quoted(dest, c.text), c.result) << c.text;
        EXPECT_EQ(dest, c.dest) << c.text;
    }
    std::string dest;
    // An overlong quoted text still counts as read and is cut to QuotedWidth.
    EXPECT_TRUE(read_quoted(dest, "\"" + std::string(500, 'q') + "\""));
    EXPECT_EQ(dest, std::string(QuotedWidth, 'q'));
}

// read_quoted_text skips spaces and any number of '=' before the quote. present is set only for a
// closed, non-empty quoted text. Every failure leaves text empty rather than stale.
TEST(ReadQuotedText, SkipsEqualsAndNeedsANonEmptyText) {
    struct Case {
        std::string text;
        bool present;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"= \"Kung Fu Man\"", true, "Kung Fu Man"},
        {"\"Hero\"", true, "Hero"},
        {"  ==  \"x\" rest", true, "x"},
        {"= \"\"", false, ""},
        {"= \"unterminated", false, ""},
        {"= Hero", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        QuotedText q;
        q.text = "stale";
        // present starts true so each failing case must clear it.
        q.present = true;
        read_quoted_text(q, c.text);
        EXPECT_EQ(q.present, c.present) << c.text;
        EXPECT_EQ(q.text, c.value) << c.text;
    }
}

// unquote strips only when the first and last characters are both quotes and there are at least
// two characters. A lone '"' or an unclosed quote leaves the text as it was, and inner quotes such
// as in "a\"b" are kept.
TEST(Unquote, StripsOneSurroundingPair) {
    const std::vector<std::tuple<std::string, bool, std::string>> cases = {
        {"\"Hero\"", true, "Hero"},
        {"\"\"", true, ""},
        {"\"", false, "\""},
        {"\"open", false, "\"open"},
        {"plain", false, "plain"},
        {"\"a\"b\"", true, "a\"b"},
        {"", false, ""},
    };
    for (const auto& [text, result, after] : cases) {
        std::string t = text;
        EXPECT_EQ(unquote(t), result) << text;
        EXPECT_EQ(t, after) << text;
    }
}

// same_word needs equal length and folds case only for ASCII letters. '@' and '`', like '[' and
// '{', differ only in the same bit as a letter pair, so these cases check that folding stays
// inside the letter ranges.
TEST(TextCompare, SameWordFoldsOnlyAsciiLetters) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"Difficulty", "DIFFICULTY", true},
        {"difficulty", "Difficulty", true},
        {"Time", "Time ", false},
        {"Time", "Tim", false},
        {"", "", true},
        {"[p1 keys]", "[P1 KEYS]", true},
        {"\xE9", "\xC9", false},  // 8-bit letters are not folded
        {"a_b", "A_B", true},
        {"@", "`", false},  // neighbours of the letter ranges
        {"[", "{", false},
    };
    for (const auto& [a, b, same] : cases) EXPECT_EQ(same_word(a, b), same) << a << " / " << b;
}

// starts_with_word compares the first n characters with case folded, and both texts must have at
// least n characters. n of zero or below always matches.
TEST(TextCompare, StartsWithWordNeedsNCharactersInBoth) {
    EXPECT_TRUE(starts_with_word("[Statedef 200]", "[StateDef", 9));
    EXPECT_FALSE(starts_with_word("[State 200, 1]", "[StateDef", 9));
    EXPECT_FALSE(starts_with_word("[State", "[StateDef", 9));
    EXPECT_FALSE(starts_with_word("[StateDef", "[State", 9));
    EXPECT_TRUE(starts_with_word("abc", "ABX", 2));
    EXPECT_TRUE(starts_with_word("", "", 0));
    EXPECT_TRUE(starts_with_word("x", "y", -3));
}

// Spaces are dropped from both sides before the case-folded prefix test, so "P2 Dist   X > 5"
// starts with "P2DistX". An empty prefix always matches, but a text shorter than the prefix never
// does ("Anim" vs "AnimTime").
TEST(TextCompare, StartsWithNospaceIgnoresBlanksAndCase) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"P2Dist X", "p2dist x", true},
        {"P2 Dist   X > 5", "P2DistX", true},
        {"p2distx", "P2 Dist X", true},
        {"P2Dist", "P2DistX", false},
        {"anything", "", true},
        {"", "", true},
        {"   ", "a", false},
        {"Anim", "AnimTime", false},
    };
    for (const auto& [text, prefix, result] : cases) {
        EXPECT_EQ(starts_with_nospace(text, prefix), result) << text << " / " << prefix;
    }
}

// to_upper changes only ASCII letters and returns the string. trim_spaces removes spaces but keeps
// tabs. first_nonspace treats a tab as non-space and gives '\0' when nothing is left. skip_equals
// skips leading spaces and '=' signs and keeps the rest, including trailing spaces.
TEST(TextCompare, SmallTextHelpers) {
    std::string s = "abc Zy-9\xE9";
    EXPECT_EQ(to_upper(s), "ABC ZY-9\xE9");

    const std::vector<std::pair<std::string, std::string>> trims = {
        {"  a b  ", "a b"}, {"", ""}, {"    ", ""}, {"\tx\t", "\tx\t"}, {"x", "x"},
    };
    for (const auto& [in, out] : trims) {
        std::string t = in;
        EXPECT_EQ(trim_spaces(t), out) << '"' << in << '"';
    }

    EXPECT_EQ(first_nonspace("   x y"), 'x');
    EXPECT_EQ(first_nonspace("    "), '\0');
    EXPECT_EQ(first_nonspace(""), '\0');
    EXPECT_EQ(first_nonspace("\tx"), '\t');

    EXPECT_EQ(skip_equals(" = = 5 "), "5 ");
    EXPECT_EQ(skip_equals("=="), "");
    EXPECT_EQ(skip_equals("x=1"), "x=1");

    // All 256 byte values are checked, so bytes above 127 are never digits or letters.
    for (int c = 0; c < 256; ++c) {
        const char ch = char(c);
        EXPECT_EQ(is_digit(ch), c >= '0' && c <= '9') << c;
        EXPECT_EQ(is_letter(ch), (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    }
}
