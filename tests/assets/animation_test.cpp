// Animations: splitting a file into actions, frame lines, loops, flips,
// transparency and the collision box lists.
#include <gtest/gtest.h>

#include "asset_test_files.h"
#include "error_capture.h"

namespace {

// Reads one action from text whose first line is its "[Begin Action" line.
std::unique_ptr<Action> action_from(const std::string& text) {
    DefFile def = def_file_from_text(text);
    auto head = std::make_unique<Action>();
    // The whole text goes in as one block, so its first line must be the section header; the first
    // block loaded into a fresh head fills that node in place.
    load_action_block(*head, def.lines.data(), def.count);
    return head;
}

// Builds an expected box list from four-int arrays in the order given, for comparing against a
// frame's clsn1 or clsn2 vector.
std::vector<ClsnBox> boxes(std::initializer_list<std::array<int, 4>> list) {
    std::vector<ClsnBox> out;
    for (auto& b : list) out.push_back({b[0], b[1], b[2], b[3]});
    return out;
}

TEST(LoadAnimations, SplitsTheFileAtKnownSectionHeaders) {
    ErrorCapture errors;
    std::unique_ptr<Action> head;
    // The head is an out-parameter; it stays null when the file yields no action.
    load_animations(head, file_name(VOSTRI_FIXTURES "/assets/actions.air"));
    ASSERT_NE(head, nullptr);

    // An unknown bracketed line does not end action 0.
    const Action* a0 = find_action(head.get(), 0);
    ASSERT_NE(a0, nullptr);
    EXPECT_EQ(a0->frame_count, 3);
    EXPECT_EQ(a0->total_time, 15);
    EXPECT_EQ(a0->frames[2].clsn2_count, 1);

    // "[Info]" ends action 20; the first of two actions 20 is found.
    const Action* a20 = find_action(head.get(), 20);
    ASSERT_NE(a20, nullptr);
    ASSERT_EQ(a20->frame_count, 1);
    EXPECT_EQ(a20->frames[0].group, 20);
    EXPECT_EQ(a20->frames[0].offset_x, 3);
    EXPECT_EQ(a20->frames[0].offset_y, -4);
    EXPECT_EQ(a20->frames[0].flip_h, 1);
    EXPECT_EQ(a20->frames[0].trans, TransAdd);

    // Negative action numbers are looked up like any other.
    const Action* a5 = find_action(head.get(), -5);
    ASSERT_NE(a5, nullptr);
    // A time of -1 adds its magnitude, 1, to the total.
    EXPECT_EQ(a5->frames[0].time, -1);
    EXPECT_EQ(a5->total_time, 1);

    // "[Begin Action]" is too short: dropped, its node reused by the next action.
    std::vector<int> numbers;
    // Walking the list in stored order shows both actions 20 kept, and that the dropped section
    // left no node of its own.
    for (const Action* a = head.get(); a; a = a->next.get()) numbers.push_back(a->number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 20, 20, -5}));
    EXPECT_EQ(find_action(head.get(), 9), nullptr);
    EXPECT_EQ(find_action(nullptr, 0), nullptr);
    // Reading the fixture must report nothing.
    EXPECT_TRUE(errors.messages.empty());
}

// Lines that do not read are told with the file and their line in it, counted from 1 over
// every line of the file, comments and blank lines included.
TEST(LoadAnimations, BadLinesNameTheirFileAndLine) {
    struct Case {
        const char* text;
        std::vector<std::string> messages;  // "@" stands for the file's name
    };
    const std::vector<Case> cases = {
        {"[Begin Action 0]\nClsn2: 1\n Clsn2[0] = -22, -47, x, 3\n0,0,0,0,1\n",
         {"error: bad collision box in @ line 3: Clsn2[0] = -22, -47, x, 3"}},
        {"; header\n\n[Begin Action 0]\n0,0,0,0,1\n\n[Begin Action 1] ; second\nClsn1: 2\n"
         "Clsn1[0] = 1,2,3,4\nClsn1[1] = 1,2,3\n-2,0,0,0,1\n",
         {"error: bad collision box in @ line 9: Clsn1[1] = 1,2,3", "erreur: bad frame in @ line 10: -2,0,0,0,1"}},
        {"\r\n[Begin Action 5]\r\n0,-2,0,0,1\r\n", {"erreur: bad frame in @ line 3: 0,-2,0,0,1"}},
    };
    ScratchDir dir("anim_messages");
    for (const Case& c : cases) {
        // Every case rewrites the same file, so the path and the name in each message stay the
        // same.
        const std::string path = dir.write_text("bad.air", c.text);
        // A fresh capture per case keeps each case's messages apart.
        ErrorCapture errors;
        std::unique_ptr<Action> head;
        load_animations(head, file_name(path));
        std::vector<std::string> expected;
        // Each expected message must hold one '@'. std::string::replace throws if find returns
        // npos.
        for (std::string m : c.messages) expected.push_back(m.replace(m.find('@'), 1, path));
        EXPECT_EQ(errors.messages, expected) << c.text;
    }
}

TEST(LoadAnimations, FileWithoutActionsGivesNoList) {
    ScratchDir dir("air_none");
    std::unique_ptr<Action> none;
    // A file with only an [Info] section holds no action, so no list is made.
    load_animations(none, file_name(dir.write_text("none.air", "[Info]\nname = x\n")));
    EXPECT_EQ(none, nullptr);
    // Capture starts only here, so the single expected message comes from the missing file alone.
    ErrorCapture errors;
    std::unique_ptr<Action> missing;
    load_animations(missing, file_name(dir.file("missing.air")));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(errors.messages.size(), 1u);
}

TEST(LoadActionBlock, LoopStartCountsTheFramesBeforeIt) {
    struct Case {
        const char* name;
        std::string body;
        int loop_start;
    };
    const std::string f = "0,0, 0,0, 1\n";
    // LoopStart is matched in any case and with surrounding spaces. Its value is the index of the
    // frame after it: three frames, then loopstart, then one more gives 3.
    const std::vector<Case> cases = {
        {"no loopstart", f + f + f + f, 0},
        {"before the first frame", "LoopStart\n" + f + f, 0},
        {"after the third frame", f + f + f + "loopstart\n" + f, 3},
        {"a second loopstart replaces the first", f + "loopstart\n" + f + f + "  LOOPSTART  \n" + f, 3},
        {"after the last frame would leave the action: it loops to 0", f + f + "loopstart\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The action number comes from the header for every case.
        auto a = action_from("[Begin Action 7]\n" + c.body);
        EXPECT_EQ(a->number, 7);
        EXPECT_EQ(a->loop_start, c.loop_start);
    }
}

TEST(LoadActionBlock, FrameLinesGiveSpriteOffsetTimeFlipsAndTransparency) {
    struct Case {
        const char* line;
        int group, number, ox, oy, time, flip_h, flip_v, trans;
    };
    // Field six holds the flips and field seven the transparency, and only upper-case letters
    // count: "h, a" changes nothing. In AS and SA the later letter decides, giving Sub and Add.
    const std::vector<Case> cases = {
        {"200,3, -5,12, 6", 200, 3, -5, 12, 6, 0, 0, TransNone},
        {"1,2,3,4,-1", 1, 2, 3, 4, -1, 0, 0, TransNone},
        {"1,2,3,4,5,H", 1, 2, 3, 4, 5, 1, 0, TransNone},
        {"1,2,3,4,5, V", 1, 2, 3, 4, 5, 0, 1, TransNone},
        {"1,2,3,4,5, VH", 1, 2, 3, 4, 5, 1, 1, TransNone},
        {"1,2,3,4,5, h, a", 1, 2, 3, 4, 5, 0, 0, TransNone},
        {"1,2,3,4,5, , A", 1, 2, 3, 4, 5, 0, 0, TransAdd},
        {"1,2,3,4,5, , A1", 1, 2, 3, 4, 5, 0, 0, TransAdd1},
        {"1,2,3,4,5, , S", 1, 2, 3, 4, 5, 0, 0, TransSub},
        {"1,2,3,4,5, , AS", 1, 2, 3, 4, 5, 0, 0, TransSub},
        {"1,2,3,4,5, , SA", 1, 2, 3, 4, 5, 0, 0, TransAdd},
        {"1,2,3,4,5, H, A, S", 1, 2, 3, 4, 5, 1, 0, TransAdd},  // past field 7: ignored
        {"1,2,3,4,, H", 1, 2, 3, 4, 0, 0, 0, TransNone},        // empty time: the next number is taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto a = action_from(std::string("[Begin Action 1]\n") + c.line);
        // Each line must give exactly one frame, so every field check below reads frames[0].
        ASSERT_EQ(a->frame_count, 1);
        const AnimFrame& fr = a->frames[0];
        EXPECT_EQ(fr.group, c.group);
        EXPECT_EQ(fr.number, c.number);
        EXPECT_EQ(fr.offset_x, c.ox);
        EXPECT_EQ(fr.offset_y, c.oy);
        EXPECT_EQ(fr.time, c.time);
        EXPECT_EQ(fr.flip_h, c.flip_h);
        EXPECT_EQ(fr.flip_v, c.flip_v);
        EXPECT_EQ(fr.trans, c.trans);
    }
}

// Traced: 4 + |-1| + 10 = 15. The last line does not read as a frame, so it adds neither a frame
// nor time.
TEST(LoadActionBlock, TotalTimeAddsEachTimeByItsMagnitude) {
    auto a = action_from("[Begin Action 1]\n0,0,0,0,4\n0,1,0,0,-1\n0,2,0,0,10\nnot a frame, 1, 2\n");
    EXPECT_EQ(a->frame_count, 3);
    EXPECT_EQ(a->total_time, 15);
}

// Each title is rejected: no number, no closing bracket, "Actions", or a double space. The node
// keeps number -1 and gains no next node.
TEST(LoadActionBlock, BadSectionLinesDropTheAction) {
    for (const char* title : {"[Begin Action]", "[Begin Action 1", "[Begin Actions 1]", "[Begin  Action 1]"}) {
        SCOPED_TRACE(title);
        auto a = action_from(std::string(title) + "\n0,0,0,0,1\n");
        EXPECT_EQ(a->number, -1);
        EXPECT_EQ(a->next, nullptr);
    }
    // The header words themselves are matched in any case.
    auto lower = action_from("[begin action 12]\n0,0,0,0,1\n");
    EXPECT_EQ(lower->number, 12);
}

// The bad frame is reported but still counted, so both frames stay.
TEST(LoadActionBlock, FrameWithGroupMinusTwoSaysErreurAndIsKept) {
    ErrorCapture errors;
    auto a = action_from("[Begin Action 1]\n-2,0,0,0,1\n0,0,0,0,1\n");
    EXPECT_EQ(a->frame_count, 2);
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"erreur: bad frame: -2,0,0,0,1"}));
}

// The size of clsn1 sets how many frames each case expects. Each inner list is the boxes of one
// frame.
struct BoxCase {
    const char* name;
    std::string body;
    std::vector<std::vector<ClsnBox>> clsn1;  // per frame
    std::vector<std::vector<ClsnBox>> clsn2;
    std::vector<std::string> messages;
};

// Default lists carry to every later frame until a per-frame list of the same kind replaces them.
// A per-frame list applies only to the next frame. Lines that do not parse are reported, yet the
// declared box stays there as zeros.
TEST(LoadActionBlock, CollisionBoxListsFollowTheDefaultRules) {
    const std::string f = "0,0, 0,0, 1\n";
    const auto none = boxes({});
    const auto body = boxes({{-10, 0, 10, -60}});
    const std::vector<BoxCase> cases = {
        {"a default list reaches every later frame",
         "Clsn2Default: 1\n Clsn2[0] = -10, 0, 10, -60\n" + f + f + f,
         {none, none, none},
         {body, body, body},
         {}},
        {"a per-frame list is only for the next frame",
         f + "Clsn1: 1\nClsn1[0] = 5,-50, 40,-40\n" + f + f,
         {none, boxes({{5, -50, 40, -40}}), none},
         {none, none, none},
         {}},
        {"a per-frame list after a default overwrites it for good",
         "Clsn2Default: 1\nClsn2[0] = -10,0,10,-60\n" + f + "Clsn2: 2\nClsn2[0] = 1,2,3,4\nClsn2[1] = 5,6,7,8\n" + f + f,
         {none, none, none},
         {body, boxes({{1, 2, 3, 4}, {5, 6, 7, 8}}), none},
         {}},
        {"both kinds side by side",
         "Clsn2Default: 1\nClsn2[0] = -10,0,10,-60\nClsn1: 1\nClsn1[0]=0,-1,2,-3\n" + f + f,
         {boxes({{0, -1, 2, -3}}), none},
         {body, body},
         {}},
        {"a header without a number declares no boxes", "Clsn1:\nClsn1[0] = 1,2,3,4\n" + f, {none}, {none}, {}},
        {"an index beyond the declared count is ignored",
         "Clsn1: 1\nClsn1[0] = 1,2,3,4\nClsn1[1] = 9,9,9,9\n" + f,
         {boxes({{1, 2, 3, 4}})},
         {none},
         {}},
        {"a box line before any header is ignored", "Clsn1[0] = 1,2,3,4\n" + f, {none}, {none}, {}},
        {"box lines that do not parse say error",
         "Clsn1: 1\nClsn1[x] = 1,2,3,4\nClsn1[0] = 1,2,3\nClsn1[0] 1,2,3,4\nClsn1[0] = 1, +, 3, 4\n" + f,
         {boxes({{0, 0, 0, 0}})},
         {none},
         {"error: bad collision box: Clsn1[x] = 1,2,3,4", "error: bad collision box: Clsn1[0] = 1,2,3",
          "error: bad collision box: Clsn1[0] 1,2,3,4", "error: bad collision box: Clsn1[0] = 1, +, 3, 4"}},
        {"spaces and extra commas between values",
         "Clsn2: 1\nclsn2[0]=  -3 ,, -4 , 5,6\n" + f,
         {none},
         {boxes({{-3, -4, 5, 6}})},
         {}},
        {"a box line with five values is still a box line",
         "Clsn2: 1\nClsn2[0] = 1, 2, 3, 4, 5\n" + f,
         {none},
         {boxes({{1, 2, 3, 4}})},
         {}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorCapture errors;
        auto a = action_from("[Begin Action 3]\n" + c.body);
        // The frame count must match before the per-frame lists are indexed, or frames[i] could
        // run past the end.
        ASSERT_EQ(a->frame_count, static_cast<int>(c.clsn1.size()));
        for (size_t i = 0; i < c.clsn1.size(); ++i) {
            const AnimFrame& fr = a->frames[i];
            EXPECT_EQ(fr.clsn1, c.clsn1[i]) << "frame " << i;
            EXPECT_EQ(fr.clsn2, c.clsn2[i]) << "frame " << i;
            // The count fields must agree with the vectors they describe.
            EXPECT_EQ(fr.clsn1_count, static_cast<int>(fr.clsn1.size()));
            EXPECT_EQ(fr.clsn2_count, static_cast<int>(fr.clsn2.size()));
        }
        EXPECT_EQ(errors.messages, c.messages);
    }
}

TEST(LoadActionBlock, HugeBoxCountsAreCut) {
    // The declared count of 2000000000 is clamped, so only the count field and the list size are
    // checked, not the box line.
    auto a = action_from("[Begin Action 3]\nClsn2Default: 2000000000\nClsn2[1999999999] = 1,2,3,4\n0,0,0,0,1\n");
    ASSERT_EQ(a->frame_count, 1);
    EXPECT_EQ(a->frames[0].clsn2_count, MaxClsnBoxes);
    EXPECT_EQ(a->frames[0].clsn2.size(), static_cast<size_t>(MaxClsnBoxes));
}

TEST(LoadActionBlock, ActionsAppendToTheList) {
    DefFile def = def_file_from_text("[Begin Action 1]\n0,0,0,0,1\n[Begin Action 2]\n0,0,0,0,2\n");
    Action head;
    // Two blocks of two lines each: the first fills the head and the second is appended after it.
    load_action_block(head, def.lines.data(), 2);
    load_action_block(head, def.lines.data() + 2, 2);
    // The first action is the head node itself, not a copy.
    EXPECT_EQ(find_action(&head, 1), &head);
    const Action* second = find_action(&head, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frames[0].time, 2);
}

}  // namespace
