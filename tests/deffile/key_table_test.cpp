// The keyed-field reader: each kind, bounds and their messages, first match, the dotted
// grammar with groups, and the lint's nearest key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deffile/deffile.h"
#include "deffile/key_table.h"

namespace {

// SoundPair fills group and number. cancel can only be reached through the dotted grammar, as in
// "p1.snd.cancel".
struct Sound {
    int32_t group = -1;
    int32_t number = -1;
    uint8_t cancel = 0;
};

// The MusicFile kind writes the name into file. No row in this document sets loop.
struct Music {
    FileName file;
    uint8_t loop = 0;
};

// The struct a Group row's member table writes into. value starts at 7, so a member that was never
// written stays visible.
struct Member {
    int32_t value = 7;
    Sound snd;
};

// Each field starts at its own value, so a test can tell a kept field from a written one. For
// example, bounded stays 2 when a value is out of range.
struct Record {
    int32_t i = 5;
    int32_t none = 3;
    float f = 1.0f;
    int32_t bounded = 2;
    int32_t checked = 4;
    uint8_t byte = 9;
    float number = 0.5f;
    uint8_t flag = 0;
    int32_t four[4] = {1, 2, 3, 4};
    int32_t kept[2] = {8, 9};
    float kept_f[2] = {1.5f, 2.5f};
    int32_t spr[2] = {-1, -1};
    float scale[2] = {1.0f, 1.0f};
    int32_t font[3] = {-1, 0, 0};
    Sound snd;
    Music bgm;
    int32_t word = 0;
    QuotedText quoted;
    FileName file;
    FileName in_dir;
    FileName after_equals;
    std::string text;
    std::string raw;
    int32_t first = 0;
    Member group;
    Member other;
};

// Words compares words regardless of letter case ("HIGH" gives 2). An unknown word reports the
// row's message and leaves the field at 0.
constexpr KeyWord Words[] = {{"low", 1}, {"high", 2}};

using K = KeyKind;
// Rows are searched in order, and the first row whose key matches takes the line, so the second
// "dup" row (writing i) is never reached. KeyReference picks rows by index, so inserting a row
// shifts the rows it expects.
const KeyRow Rows[] = {
    key_row<&Record::i>("int", K::Int),
    key_row<&Record::none>("none", K::IntOrNone),
    key_row<&Record::f>("float", K::Float),
    key_row<&Record::bounded>("bounded", K::BoundedInt, {.min = 0, .max = 10, .message = "bad bounded %s"}),
    key_row<&Record::checked>("checked", K::CheckedInt, {.min = -1, .max = 100, .message = "CHECKED"}),
    key_row<&Record::byte>("byte", K::CheckedByte, {.min = 0, .max = 255}),
    key_row<&Record::number>("number", K::CheckedNumber),
    key_row<&Record::flag>("flag", K::Flag, {.message = "no boolean value in %s"}),
    key_row<&Record::four>("four", K::Ints, {.count = 4}),
    key_row<&Record::kept>("kept", K::IntsKept, {.count = 2}),
    key_row<&Record::kept_f>("keptf", K::FloatsKept, {.count = 2}),
    key_row<&Record::spr>("spr", K::SpritePair),
    key_row<&Record::scale>("scale", K::ScalePair),
    key_row<&Record::font>("font", K::FontTriple),
    key_row<&Record::snd>("snd", K::SoundPair),
    key_row<&Record::bgm>("bgm", K::MusicFile),
    key_row<&Record::word>("word", K::Words, {.message = "unknown word %s", .words = Words}),
    key_row<&Record::quoted>("quoted", K::Quoted),
    key_row<&Record::file>("file", K::File),
    key_row<&Record::in_dir>("indir", K::FileInDir),
    key_row<&Record::after_equals>("aftereq", K::FileAfterEquals),
    key_row<&Record::text>("text", K::Text, {.max = 5}),
    key_row<&Record::raw>("raw", K::TextAfterEquals, {.max = 5}),
    key_row<&Record::first>("dup", K::Int),
    key_row<&Record::i>("dup", K::Int),
};

class KeyTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages are collected into messages_ for the whole test, and TearDown puts back the
        // sink that was there before.
        previous_ = set_error_sink([this](const std::string& m) { messages_.push_back(m); });
    }
    void TearDown() override { set_error_sink(previous_); }

    // It expects true, meaning the line's key named a row. The bounds cases show that true comes
    // back even when the value is refused.
    void read(std::string_view line, const KeyContext& context = {}) {
        EXPECT_TRUE(read_key_line(Rows, &record_, line, context)) << line;
    }

    Record record_;
    std::vector<std::string> messages_;
    ErrorSink previous_;
};

// IntOrNone reads an empty value as -1. Ints zero-fills the slots not written, while IntsKept and
// FloatsKept leave theirs as they were. ScalePair sets a missing second value to 0.0, not keeping
// 1.0.
TEST_F(KeyTableTest, NumberKinds) {
    read("int = -12");
    read("none =");
    read("float = 2.25");
    read("spr = 3, 4");
    read("four = 10,20");  // the ones not written become 0
    read("kept = 1");      // the second keeps its value
    read("keptf = 4.5");
    read("scale = 0.5");
    read("font = 2, 1");
    read("snd = 5,6");
    EXPECT_EQ(record_.i, -12);
    EXPECT_EQ(record_.none, -1);
    EXPECT_FLOAT_EQ(record_.f, 2.25f);
    EXPECT_EQ(record_.spr[0], 3);
    EXPECT_EQ(record_.spr[1], 4);
    EXPECT_EQ(std::vector<int32_t>(record_.four, record_.four + 4), (std::vector<int32_t>{10, 20, 0, 0}));
    EXPECT_EQ(record_.kept[0], 1);
    EXPECT_EQ(record_.kept[1], 9);
    EXPECT_FLOAT_EQ(record_.kept_f[0], 4.5f);
    EXPECT_FLOAT_EQ(record_.kept_f[1], 2.5f);
    EXPECT_FLOAT_EQ(record_.scale[0], 0.5f);
    EXPECT_FLOAT_EQ(record_.scale[1], 0.0f);
    EXPECT_EQ(std::vector<int32_t>(record_.font, record_.font + 3), (std::vector<int32_t>{2, 1, 0}));
    // "snd.cancel" is one word for the flat grammar: it names no row.
    EXPECT_FALSE(read_key_line(Rows, &record_, "snd.cancel = 1"));
    EXPECT_EQ(record_.snd.cancel, 0);
    EXPECT_EQ(record_.snd.group, 5);
    EXPECT_EQ(record_.snd.number, 6);
    EXPECT_TRUE(messages_.empty());
}

// The max is inclusive: 10 is accepted and 11 is not. An out-of-range value keeps the field at 2
// and reports the row's message, with %s filled by the value as written. Flag accepts 1; a 2 or an
// empty value leaves the flag at 0 and reports.
TEST_F(KeyTableTest, BoundsKeepTheFieldAndReportTheRowMessage) {
    struct Case {
        std::string_view line;
        int32_t bounded;
        uint8_t flag;
        int32_t word;
        std::string message;  // empty: none
    };
    const Case cases[] = {
        {"bounded = 10", 10, 0, 0, ""},
        {"bounded = 11", 2, 0, 0, "bad bounded 11"},
        {"bounded = -1", 2, 0, 0, "bad bounded -1"},
        {"flag = 1", 2, 1, 0, ""},
        {"flag = 2", 2, 0, 0, "no boolean value in 2"},
        {"flag =", 2, 0, 0, "no boolean value in "},
        {"word = HIGH", 2, 0, 2, ""},
        {"word = middle", 2, 0, 0, "unknown word middle"},
    };
    for (const Case& c : cases) {
        record_ = Record{};
        messages_.clear();
        read(c.line);
        EXPECT_EQ(record_.bounded, c.bounded) << c.line;
        EXPECT_EQ(record_.flag, c.flag) << c.line;
        EXPECT_EQ(record_.word, c.word) << c.line;
        EXPECT_EQ(messages_, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.line;
    }
}

// Checked kinds build their messages from the context's patterns. The first %s is the row's
// message if it has one ("CHECKED"), otherwise the key ("byte", "number"); the second %s is the
// section. value_width 6 accepts "000001", which reads as 1, and rejects ten digits. "1e3" is
// refused as a number.
TEST_F(KeyTableTest, CheckedKindsUseTheContextsPatterns) {
    const KeyContext context{.section = "SEC",
                             .not_integer = "%s in [%s] is not an integer",
                             .not_number = "%s in [%s] is not a number",
                             .illegal = "illegal %s in [%s]",
                             .value_width = 6};
    struct Case {
        std::string_view line;
        int32_t checked;
        uint8_t byte;
        float number;
        std::string message;
    };
    const Case cases[] = {
        {"checked = 100", 100, 9, 0.5f, ""},
        {"checked = 101", 4, 9, 0.5f, "illegal CHECKED in [SEC]"},
        {"checked = 1x", 4, 9, 0.5f, "CHECKED in [SEC] is not an integer"},
        {"checked = 9999999999", 4, 9, 0.5f, "CHECKED in [SEC] is not an integer"},  // longer than the width
        {"checked = 000001", 1, 9, 0.5f, ""},
        {"byte = 255", 4, 255, 0.5f, ""},
        {"byte = 256", 4, 9, 0.5f, "illegal byte in [SEC]"},
        {"number = -1.5", 4, 9, -1.5f, ""},
        {"number = 1e3", 4, 9, 0.5f, "number in [SEC] is not a number"},
    };
    for (const Case& c : cases) {
        record_ = Record{};
        messages_.clear();
        read(c.line, context);
        EXPECT_EQ(record_.checked, c.checked) << c.line;
        EXPECT_EQ(record_.byte, c.byte) << c.line;
        EXPECT_FLOAT_EQ(record_.number, c.number) << c.line;
        EXPECT_EQ(messages_, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.line;
    }
}

TEST_F(KeyTableTest, TextKinds) {
    // With context.dir set, FileInDir puts "base/" in front of its value. Quoted keeps only the
    // text between the quotes and marks it present. File skips the extra '=' and blanks. Text
    // skips blanks before cutting to 5 characters ("abcde"). TextAfterEquals cuts right after '=',
    // so it keeps the space (" abcd").
    const KeyContext context{.dir = "base/"};
    read("quoted = \"Hello\" trailing", context);
    read("file = = dir/a.def", context);
    read("indir = b.snd", context);
    read("aftereq c.txt", context);  // no '=': not read
    read("text = abcdefgh", context);
    read("raw = abcdefgh", context);
    read("bgm = music/x.ogg", context);
    EXPECT_EQ(record_.quoted.text, "Hello");
    EXPECT_TRUE(record_.quoted.present);
    EXPECT_EQ(record_.file.fullname, "dir/a.def");
    EXPECT_EQ(record_.in_dir.fullname, "base/b.snd");
    EXPECT_EQ(record_.after_equals.fullname, "");
    EXPECT_EQ(record_.text, "abcde");
    EXPECT_EQ(record_.raw, " abcd");  // the spaces after '=' are kept
    EXPECT_EQ(record_.bgm.file.fullname, "music/x.ogg");
}

TEST_F(KeyTableTest, FirstMatchAndUnknownKeys) {
    // Keys are compared regardless of letter case and the first match wins, so "DUP" writes first
    // and i keeps 5. Unknown keys and empty keys return false. find_key needs the whole key:
    // "floa" finds nothing.
    EXPECT_TRUE(read_key_line(Rows, &record_, "DUP = 4"));
    EXPECT_EQ(record_.first, 4);
    EXPECT_EQ(record_.i, 5);
    EXPECT_FALSE(read_key_line(Rows, &record_, "nothing = 4"));
    EXPECT_FALSE(read_key_line(Rows, &record_, " = 4"));
    EXPECT_EQ(find_key(Rows, "Float"), &Rows[2]);
    EXPECT_EQ(find_key(Rows, "floa"), nullptr);
}

// The dotted grammar: groups, prefix first words, members compared whole, and a group
// whose members do not match letting a later row take the line.
const KeyRow MemberRows[] = {
    key_row<&Member::value>(".value", K::Int),
    key_row<&Member::snd>(".snd", K::SoundPair),
};
// Group rows hand the part of a dotted key after their own word to this table of members.
constexpr KeyTable MemberTable = key_table(MemberRows);
// Row order matters here. "p1" comes first, and when none of its members matches, the later
// "p1.other" row still gets the line. Only the prefix row "fade.time" lets its first word just
// start the key's first word. "whole.member" is a group whose own key contains a dot.
const KeyRow DottedRows[] = {
    key_row<&Record::group>("p1", K::Group, {.group = &MemberTable}),
    key_row<&Record::i>("p1.other", K::Int),
    key_row<&Record::f>("fade.time", K::Float, {.prefix = true}),
    key_row<&Record::other>("whole.member", K::Group, {.group = &MemberTable}),
};

// Each case says whether some row took the key. A taken key writes its field, as the checks after
// the loop show. "p2" and "wholeX" match no row, and "valueX" matches no member.
TEST_F(KeyTableTest, DottedKeys) {
    struct Case {
        std::string_view key;
        bool taken;
    };
    const Case cases[] = {
        {"p1.value = 3", true},
        {"P1.Snd = 4, 5", true},
        {"p1.snd.cancel = 1", true},
        {"p1.other = 11", true},        // not a member of the group: the next row takes it
        {"p1.valueX = 9", false},       // a member is compared whole
        {"fadein.time = 2.5", true},    // a prefix row's first word need only start the key's
        {"whole.member.value = 6", true},
        {"wholeX.member.value = 1", false},
        {"p2.value = 1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(read_dotted_key(DottedRows, &record_, c.key), c.taken) << c.key;
    EXPECT_EQ(record_.group.value, 3);
    EXPECT_EQ(record_.group.snd.group, 4);
    EXPECT_EQ(record_.group.snd.number, 5);
    EXPECT_EQ(record_.group.snd.cancel, 1);
    EXPECT_EQ(record_.i, 11);
    EXPECT_FLOAT_EQ(record_.f, 2.5f);
    EXPECT_EQ(record_.other.value, 6);
    EXPECT_TRUE(messages_.empty());
}

// Matching ignores letter case. The cases show that a suggestion needs an edit distance of at most
// two and at most a third of the name's length. "lfe" (3 letters) allows one edit, which reaches
// "Life". "gamespede" (9 letters) allows two. "y" to "x" is one edit, over a third of one letter,
// so nothing is suggested.
TEST(NearestKey, SuggestsOnlyCloseKeys) {
    static const KeyRow rows[] = {
        key_only("Life", K::Int),           key_only("Power", K::Int),     key_only("GameSpeed", K::Int),
        key_only("airjump.height", K::Int), key_only("airjump.num", K::Int), key_only("x", K::Int),
    };
    struct Case {
        std::string_view name;
        const char* nearest;  // null: nothing close
    };
    const Case cases[] = {
        {"life", "Life"},             // letter case ignored
        {"lfe", "Life"},              // one letter missing
        {"Powr", "Power"},
        {"gamespede", "GameSpeed"},   // two edits
        {"gamspd", nullptr},          // three edits
        {"airjump.nun", "airjump.num"},
        {"li", nullptr},              // one edit but more than a third of the length
        {"y", nullptr},
        {"", nullptr},
        {"height", nullptr},
    };
    for (const Case& c : cases) {
        const KeyRow* found = nearest_key(c.name, rows);
        if (!c.nearest) {
            EXPECT_EQ(found, nullptr) << c.name << " gave " << (found ? found->key : "");
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->key, c.nearest) << c.name;
        }
    }
}

// key_kind_name shows a bounded row's range, a count before "ints", and the words of a Words row
// joined by " | ". key_value_text prints floats with two decimals and arrays joined by commas
// without blanks. It gives empty text for a word value of 0, which is in no word list, and for an
// empty file name.
TEST(KeyReference, KindNamesAndDefaults) {
    Record record;
    struct Case {
        const KeyRow& row;
        const char* kind;
        const char* value;
    };
    const Case cases[] = {
        {Rows[0], "int", "5"},
        {Rows[3], "int 0 to 10", "2"},
        {Rows[2], "float", "1.00"},
        {Rows[8], "4 ints", "1,2,3,4"},
        {Rows[11], "sprite pair", "-1,-1"},
        {Rows[13], "font triple", "-1,0,0"},
        {Rows[16], "low | high", ""},
        {Rows[18], "file name", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_kind_name(c.row), c.kind) << c.row.key;
        EXPECT_EQ(key_value_text(c.row, &record), c.value) << c.row.key;
    }
}

}  // namespace
