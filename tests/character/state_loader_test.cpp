// state_loader_test.cpp: splitting state files into states and controllers, and merging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/character.h"
#include "fight/fight.h"

namespace {

// Wraps the text as a definition file and passes it to load_states. Calling this twice on the same
// data is how the tests below merge one file into what an earlier file already loaded.
void load(CharacterData& data, const char* text) { load_states(data, def_file_from_text(text)); }

// Follows the next links from the head of data.states and collects each number in list order. The
// tests compare whole vectors, so they check both which states exist and their order.
std::vector<int> state_numbers(const CharacterData& data) {
    std::vector<int> numbers;
    for (const Statedef* s = data.states.get(); s; s = s->next.get()) numbers.push_back(s->number);
    return numbers;
}

// The value of each controller's first parameter, as written by "value = n" lines.
std::vector<int> controller_values(const CharacterData& data, int number) {
    std::vector<int> values;
    // Returns an empty vector when no state has that number. A controller with no parameters shows
    // as -1.
    const Statedef* state = find_statedef(data.states.get(), number);
    if (!state) return values;
    // Every expression is evaluated against a freshly built Player, so the values come from the
    // written constants and not from any fight state.
    Player player;
    for (const StateController* c = state->controllers.get(); c; c = c->next.get())
        values.push_back(c->params.empty() ? -1 : exec_btree(player, c->params[0].get()));
    return values;
}

// An absent header key has a null tree and shows as -1. A written key is evaluated against a fresh
// Player, the same way controller_values does it.
int header_value(const ExprTree& tree) {
    Player player;
    return tree ? exec_btree(player, tree) : -1;
}

// The number inside a [State n, ...] header does not choose the owner. Controller 2 says 999 but
// still joins state 200, and no state 999 is created.
TEST(StateLoader, ControllersBelongToTheLastStatedefWhateverTheirHeaderSays) {
    CharacterData data;
    load(data,
         "[Statedef 200]\n"
         "[State 200, 1]\ntype = CtrlSet\nvalue = 1\n"
         "[State 999, 2]\ntype = CtrlSet\nvalue = 2\n");
    EXPECT_EQ(state_numbers(data), std::vector<int>{200});
    EXPECT_EQ(controller_values(data, 200), (std::vector<int>{1, 2}));
}

// Matching the header word ignores case, as "[statedef 0]" shows, and negative numbers are
// accepted. The repeated 5 adds no second entry and does not move 5 from the front.
TEST(StateLoader, StatesKeepTheOrderOfFirstAppearance) {
    CharacterData data;
    load(data, "[Statedef 5]\n[Statedef -1]\n[statedef 0]\n[Statedef 5]\n");
    EXPECT_EQ(state_numbers(data), (std::vector<int>{5, -1, 0}));
}

// The second file writes only type for state 0. So type becomes C, while physics S and sprpriority
// 3 from the first file stay. Its one controller replaces the first file's controller rather than
// adding to it.
TEST(StateLoader, CommonStateIsMergedWithTheCharactersOwn) {
    CharacterData data;
    load(data,
         "[Statedef 0]\ntype = S\nphysics = S\nsprpriority = 3\n"
         "[State 0, common]\ntype = CtrlSet\nvalue = 7\n");
    load(data,
         "[Statedef 0]\ntype = C\n"
         "[State 0, own]\ntype = CtrlSet\nvalue = 8\n");
    const Statedef* state = find_statedef(data.states.get(), 0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(header_value(state->type), TypeC);
    EXPECT_EQ(header_value(state->physics), TypeS);
    EXPECT_EQ(header_value(state->sprpriority), 3);
    EXPECT_EQ(controller_values(data, 0), std::vector<int>{8});
    EXPECT_EQ(state_numbers(data), std::vector<int>{0});
}

// The second [Statedef 5] in the same file drops controllers a and b and keeps only c. It writes
// no anim, so anim = 1 from the first header survives. The [Statedef 6] between them does not stop
// the merge.
TEST(StateLoader, SecondStatedefInOneFileReplacesTheControllers) {
    CharacterData data;
    load(data,
         "[Statedef 5]\nanim = 1\n[State 5, a]\ntype = CtrlSet\nvalue = 1\n[State 5, b]\ntype = CtrlSet\nvalue = 2\n"
         "[Statedef 6]\n"
         "[Statedef 5]\n[State 5, c]\ntype = CtrlSet\nvalue = 3\n");
    EXPECT_EQ(controller_values(data, 5), std::vector<int>{3});
    EXPECT_EQ(header_value(find_statedef(data.states.get(), 5)->anim), 1);
}

// The second file has no header before controller b, so b is appended to state 10, the last state
// of the first load, ahead of [Statedef 11].
TEST(StateLoader, AFileStartingWithControllersAddsToThePreviousFilesLastState) {
    CharacterData data;
    load(data, "[Statedef 10]\n[State 10, a]\ntype = CtrlSet\nvalue = 1\n");
    load(data, "[State 10, b]\ntype = CtrlSet\nvalue = 2\n[Statedef 11]\n");
    EXPECT_EQ(controller_values(data, 10), (std::vector<int>{1, 2}));
}

// The orphan controller is attached to no state, and its header number 1 does not create a state
// either.
TEST(StateLoader, ControllersBeforeAnyStatedefAreDroppedByTheFirstState) {
    CharacterData data;
    load(data, "[State 1, orphan]\ntype = CtrlSet\nvalue = 9\n[Statedef 3]\n[State 3, a]\ntype = CtrlSet\nvalue = 4\n");
    EXPECT_EQ(state_numbers(data), std::vector<int>{3});
    EXPECT_EQ(controller_values(data, 3), std::vector<int>{4});
}

// Only a line that begins with "[Statedef " or "[State " in the first column opens a section. The
// other bracket lines stay inside the controller above them, so state 20 keeps exactly two
// controllers and anim = 9 never reaches its header.
TEST(StateLoader, HeadersMustStartInTheFirstColumnAndHaveTheirSpace) {
    CharacterData data;
    load(data,
         "[Statedef 20]\n"
         "[State 20, a]\ntype = CtrlSet\nvalue = 1\n"
         " [Statedef 30]\n"        // leading space: part of the controller above
         "[StateDef30]\nanim = 9\n"  // no space: ignored, changes nothing
         "[State 20, b]\ntype = CtrlSet\nvalue = 2\n"
         "[Statex]\n"
         "[Begin Action 5]\n");
    EXPECT_EQ(state_numbers(data), std::vector<int>{20});
    EXPECT_EQ(controller_values(data, 20), (std::vector<int>{1, 2}));
    EXPECT_EQ(find_statedef(data.states.get(), 20)->anim, nullptr);
}

// The word STATEDEF matches in upper case too, and "anim 20" compiles without an equals sign.
// VelSet keeps both of its values, and the unknown key foo is ignored. The letter A for movetype
// compiles to TypeA. Keys that are not written, here type and physics, stay null.
TEST(StateLoader, HeaderKeysAreCompiledWithOrWithoutEquals) {
    CharacterData data;
    load(data,
         "[STATEDEF -1]\n"
         "[Statedef 7]\nanim 20\nVelSet = 2, -3\nctrl = 1\nfoo = 5\njuggle = 4\nhitcountpersist = 1\n"
         "movehitpersist=1\nhitdefpersist = 0\nfacep2 = 1\npoweradd = -10\nmovetype = A\n");
    ASSERT_NE(find_statedef(data.states.get(), -1), nullptr);
    const Statedef* s = find_statedef(data.states.get(), 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(header_value(s->anim), 20);
    EXPECT_EQ(list_count(s->velset.get()), 2);
    EXPECT_EQ(header_value(s->ctrl), 1);
    EXPECT_EQ(header_value(s->juggle), 4);
    EXPECT_EQ(header_value(s->hitcountpersist), 1);
    EXPECT_EQ(header_value(s->movehitpersist), 1);
    EXPECT_EQ(header_value(s->hitdefpersist), 0);
    EXPECT_EQ(header_value(s->facep2), 1);
    EXPECT_EQ(header_value(s->poweradd), -10);
    EXPECT_EQ(header_value(s->movetype), TypeA);
    EXPECT_EQ(s->type, nullptr);
    EXPECT_EQ(s->physics, nullptr);
}

TEST(StateLoader, LookupsByNumberFindWhatAWalkFromTheHeadFinds) {
    // Controllers before any state, a state -4 (the free mark), states written twice within a
    // file and across files, and a file that starts with a controller.
    CharacterData data;
    load(data, "[State 0, early]\ntype = Null\n[Statedef -4]\n[Statedef 7]\n[Statedef 3]\n[Statedef 7]\n"
               "[State 7, 1]\ntype = Null\n[Statedef -1]\n");
    // This file starts with controller "late", which attaches to state -1, the first file's last
    // state. The check at the end of the test relies on this.
    load(data, "[State 1, late]\ntype = Null\n[Statedef 3]\n[Statedef 12]\n[Statedef -4]\n[Statedef 5]\n");
    std::string many;
    // The headers run 40, 37, ... down to 1, which is fourteen of them. Among them, 7 repeats a
    // number already loaded by the first file.
    for (int n = 40; n > 0; n -= 3) many += "[Statedef " + std::to_string(n) + "]\n[State 0, 1]\ntype = Null\n";
    load(data, many.c_str());
    EXPECT_EQ(state_numbers(data).size(), 18u);

    // The loop also tries numbers that no state has. There both the lookup and the walk must give
    // null.
    for (int number = -6; number <= 45; ++number) {
        const Statedef* walked = nullptr;
        for (const Statedef* s = data.states.get(); s && !walked; s = s->next.get())
            if (s->number == number) walked = s;
        EXPECT_EQ(find_statedef(data.states.get(), number), walked) << number;
    }
    EXPECT_EQ(controller_values(data, -1).size(), 1u);  // the late one, after the file's end
}

// Freeing a list one recursion per node would run out of stack on lists this long.
TEST(StateLoader, LongListsAreFreedWithoutDeepRecursion) {
    // 300,000 states and as many controllers: freeing them one recursion per node would
    // run out of stack.
    auto data = std::make_unique<CharacterData>();
    data->states = std::make_unique<Statedef>();
    Statedef* last = data->states.get();
    // slot always points at the tail link of the head state's controller chain. So the states form
    // one list of 300,000, while all 299,999 controllers hang off the first state as a second long
    // list.
    std::unique_ptr<StateController>* slot = &last->controllers;
    for (int n = 1; n < 300000; ++n) {
        last->next = std::make_unique<Statedef>();
        last = last->next.get();
        *slot = std::make_unique<StateController>();
        slot = &(*slot)->next;
    }
    // Destroying the record frees both chains. The test passes just by getting past this line
    // without a stack overflow.
    data.reset();
    SUCCEED();
}

}  // namespace
