// action_lookup_test.cpp: looking actions up by number in a list the loader filled.
#include <gtest/gtest.h>

#include <string>

#include "asset_test_files.h"
#include "error_capture.h"

namespace {

// Every "[Begin Action" section of the text, read in order into one list.
std::unique_ptr<Action> actions_from_text(const std::string& text) {
    DefFile def = def_file_from_text(text);
    auto head = std::make_unique<Action>();
    int32_t start = -1;
    for (int32_t i = 0; i <= def.count; ++i) {
        const bool header = i < def.count && section_code(def.lines[size_t(i)]) == SectionBeginAction;
        if ((header || i == def.count) && start >= 0) load_action_block(*head, &def.lines[size_t(start)], i - start);
        if (header) start = i;
    }
    return head;
}

TEST(FindAction, FindsWhatAWalkFromTheHeadFinds) {
    // Numbers written twice, a section dropped for its short line (its node is filled by the
    // next one), an action numbered -1 (the free mark) and a last section dropped.
    std::string text = "[Begin Action 5]\n0,0, 0,0, 1\n[Begin Action 5]\n0,0, 0,0, 2\n[Begin Action]\n"
                       "[Begin Action 9]\n0,0, 0,0, 3\n[Begin Action -1]\n0,0, 0,0, 4\n[Begin Action 2]\n"
                       "0,0, 0,0, 5\n";
    for (int n = 30; n > 0; n -= 4) text += "[Begin Action " + std::to_string(n) + "]\n0,0, 0,0, 6\n";
    text += "[Begin Action -1]\n0,0, 0,0, 7\n[Begin Action 5]\n0,0, 0,0, 8\n[Begin Action x\n";
    ErrorCapture errors;
    std::unique_ptr<Action> head = actions_from_text(text);

    int nodes = 0;
    for (const Action* a = head.get(); a; a = a->next.get()) ++nodes;
    EXPECT_EQ(nodes, 14);
    for (int number = -3; number <= 35; ++number) {
        const Action* walked = nullptr;
        for (const Action* a = head.get(); a && !walked; a = a->next.get())
            if (a->number == number) walked = a;
        EXPECT_EQ(find_action(head.get(), number), walked) << number;
    }
    ASSERT_NE(find_action(head.get(), 5), nullptr);
    EXPECT_EQ(find_action(head.get(), 5)->frames[0].time, 1);
}

}  // namespace
