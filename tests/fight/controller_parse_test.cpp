// controller_parse_test.cpp: reading "[State " sections: triggers, types and parameter blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_capture.h"
#include "rig.h"

namespace {

using rig::controller;

// Walks the TriggerGroup list from c.triggers through each `next`, returning the group numbers in
// list order. Returns an empty vector when there are no groups.
std::vector<int> group_numbers(const StateController& c) {
    std::vector<int> numbers;
    for (const TriggerGroup* g = c.triggers.get(); g; g = g->next.get()) numbers.push_back(g->number);
    return numbers;
}

// trigger2 appears before trigger1, so group 2 comes first. The second trigger2 line joins the
// existing group instead of adding one. triggerall is stored apart with number -1 and is not in
// the list.
TEST(ControllerParse, GroupsKeepTheOrderTheirNumbersFirstAppear) {
    ErrorCapture errors;
    auto c = controller("type = Null\ntrigger2 = 1\ntrigger1 = 1\ntrigger2 = 0\nTRIGGER 3 = 1\ntriggerall = 1\n");
    EXPECT_EQ(group_numbers(*c), (std::vector<int>{2, 1}));
    // The key ends at the first blank, so "TRIGGER 3" is the key "TRIGGER" without a number.
    EXPECT_EQ(errors.messages, std::vector<std::string>{"invalid trigger : TRIGGER = 3 = 1"});
    ASSERT_NE(c->triggerall, nullptr);
    EXPECT_EQ(c->triggerall->number, -1);
    // The two lines of group 2 are kept in file order.
    const std::vector<ExprTree>& lines = c->triggers->lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->code, 1);
    EXPECT_EQ(lines[1]->code, 0);
}

// "triggerx" and a bare "trigger" are both rejected. The message holds the key and everything
// after the first "=", so "Time = 3" keeps its own "=". Neither line makes a group or a
// triggerall.
TEST(ControllerParse, UnknownTriggerKeysAreReportedWithKeyAndValue) {
    ErrorCapture errors;
    auto c = controller("type = Null\ntriggerx = Time = 3\ntrigger = 1\ntrigger1 = 1\n");
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"invalid trigger : triggerx = Time = 3", "invalid trigger : trigger = 1"}));
    EXPECT_EQ(group_numbers(*c), std::vector<int>{1});
    EXPECT_EQ(c->triggerall, nullptr);
}

// Each row gives the type code and the number of parameter slots the parsed controller must get.
// Both spellings of DefenceMulSet reach one code. An unknown or empty type gives ControllerNone
// with no slots, so "value = 5" is not kept.
TEST(ControllerParse, TypeNamesAreFoundIgnoringCaseAndUnknownOnesKeep999) {
    struct Case {
        const char* type;
        int code;
        size_t slots;
    };
    const Case cases[] = {
        {"ChangeState", CtrlChangeState, 3}, {"changestate", CtrlChangeState, 3},
        {"DefenseMulSet", CtrlDefenceMulSet, 1}, {"DefenceMulSet", CtrlDefenceMulSet, 1},
        {"HitDef", CtrlHitDef, 81}, {"Explod", CtrlExplod, 23}, {"PlaySnd", CtrlPlaySnd, 8},
        {"VarSet", CtrlVarSet, VarSlotCount}, {"Turn", CtrlTurn, 0}, {"Width", CtrlWidth, 3},
        {"AssertSpecial", CtrlAssertSpecial, 3}, {"VarRangeSet", CtrlVarRangeSet, 4},
        {"Teleport", ControllerNone, 0}, {"", ControllerNone, 0},
    };
    for (const Case& c : cases) {
        auto parsed = controller(std::string("type = ") + c.type + "\ntrigger1 = 1\nvalue = 5\n");
        EXPECT_EQ(parsed->type, c.code) << c.type;
        EXPECT_EQ(parsed->params.size(), c.slots) << c.type;
    }
    // A section with no type line at all also stays ControllerNone.
    auto missing = controller("trigger1 = 1\nvalue = 5\n");
    EXPECT_EQ(missing->type, ControllerNone);
}

// Keys match their slots without regard to case (VALUE). The later "value = 30" replaces 20, and
// the unknown key foo is dropped. ChangeState's three slots hold value, ctrl and anim.
// ignorehitpause and persistent are kept outside params.
TEST(ControllerParse, ParameterKeysMatchTheirSlotsAndTheLastLineWins) {
    auto c = controller("type = ChangeState\nVALUE = 20\nctrl = 0\nanim = 5\nvalue = 30\nfoo = 9\n"
                        "ignorehitpause = 1\npersistent = 0\n");
    Player player;
    ASSERT_EQ(c->params.size(), 3u);
    EXPECT_EQ(exec_btree(player, c->params[0].get()), 30);
    EXPECT_EQ(exec_btree(player, c->params[1].get()), 0);
    EXPECT_EQ(exec_btree(player, c->params[2].get()), 5);
    ASSERT_NE(c->ignorehitpause, nullptr);
    ASSERT_NE(c->persistent, nullptr);
    EXPECT_EQ(exec_btree(player, c->persistent.get()), 0);
}

// A "var(3) = 7" key puts 3 in the index slot and 7 in the value slot. The fvar, sysvar and
// sysfvar forms work the same way. The value slot stays null because no "value" key is given.
TEST(ControllerParse, VariableFormsTakeTheIndexFromTheKey) {
    auto c = controller("type = VarSet\nvar(3) = 7\nfvar(2) = 1.5\nsysvar(4) = 2\nsysfvar(1) = .5\nv = 9\n");
    Player player;
    EXPECT_EQ(exec_btree(player, c->params[VarSlotVarIndex].get()), 3);
    EXPECT_EQ(exec_btree(player, c->params[VarSlotVarValue].get()), 7);
    EXPECT_EQ(exec_btree(player, c->params[VarSlotFvarIndex].get()), 2);
    EXPECT_FLOAT_EQ(exec_fbtree(player, c->params[VarSlotFvarValue].get()), 1.5f);
    EXPECT_EQ(exec_btree(player, c->params[VarSlotSysvarIndex].get()), 4);
    EXPECT_EQ(exec_btree(player, c->params[VarSlotSysfvarIndex].get()), 1);
    EXPECT_EQ(exec_btree(player, c->params[VarSlotV].get()), 9);
    EXPECT_EQ(c->params[VarSlotValue], nullptr);
}

// Each row gives the letters and the bits they must make, for example MAF = 1|2 + 4 + 8 = 15.
// Lower-case letters count nothing ("maf" is 0). Other characters are skipped, so "H x A" gives
// 1|4 = 5.
TEST(ControllerParse, HitFlagLettersBecomeBits) {
    struct Case {
        const char* letters;
        int bits;
    };
    const Case cases[] = {
        {"H", 1}, {"L", 2}, {"M", 3}, {"MAF", 15}, {"HLAFD", 31}, {"MA+", 3 | 4 | 32},
        {"D-", 64}, {"M+-", 3 | 64}, {"maf", 0}, {"H x A", 5}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit_flag_bits(c.letters), c.bits) << c.letters;
        // The parsed hitflag slot must agree with hit_flag_bits. The guardflag "M" must read 3
        // every time, so the two flag keys do not share a slot.
        auto parsed = controller(std::string("type = HitDef\nhitflag = ") + c.letters + "\nguardflag = M\n");
        Player player;
        EXPECT_EQ(exec_btree(player, parsed->params[HdHitflag].get()), c.bits) << c.letters;
        EXPECT_EQ(exec_btree(player, parsed->params[HdGuardflag].get()), 3);
    }
}

// attr is a two-item list. list_item(2, ...) reads damage's second item 5, so items count from 1.
// "S2" compiles to 2 codes. envshake.phase and fall.envshake.phase land in different slots.
// HdUnnamed70 has no key and stays null.
TEST(ControllerParse, HitDefSlotsAreAllReachable) {
    auto c = controller("type = HitDef\nattr = S, NA\ndamage = 20, 5\nenvshake.phase = 45\nfall.envshake.phase = 1\n"
                        "p2stateno = 5070\nnumhits = 2\nsparkno = S2\n");
    Player player;
    ASSERT_EQ(c->params.size(), static_cast<size_t>(HitDefSlotCount));
    EXPECT_EQ(list_count(c->params[HdAttr].get()), 2);
    EXPECT_EQ(exec_btree(player, list_item(2, c->params[HdDamage].get())), 5);
    EXPECT_FLOAT_EQ(exec_fbtree(player, c->params[HdEnvshakePhase].get()), 45.0f);
    EXPECT_EQ(exec_btree(player, c->params[HdP2stateno].get()), 5070);
    EXPECT_EQ(exec_btree(player, c->params[HdNumhits].get()), 2);
    EXPECT_EQ(code_count(c->params[HdSparkno].get()), 2);
    EXPECT_EQ(c->params[HdUnnamed70], nullptr);
}


// Every named parameter of every controller lands in the slot its row names, and only there.
TEST(ControllerParse, EveryCataloguedKeyReachesItsOwnSlot) {
    // Each named catalogue key is written alone as "= 7". Its slot must evaluate to 7, and every
    // other slot of that controller must stay null. HitDef is skipped here because its flag keys
    // read letters, not numbers.
    Player player;
    for (const ControllerDef& def : controller_catalogue) {
        for (const ParamDef& row : def.params) {
            if (!row.name || def.reading == ParamReading::HitDef) continue;  // flag keys: below
            auto c = controller(std::string("type = ") + def.name + "\n" + row.name + " = 7\n");
            ASSERT_EQ(c->params.size(), def.params.size()) << def.name;
            for (const ParamDef& other : def.params) {
                const ExprNode* tree = c->params[size_t(other.slot)].get();
                if (other.slot == row.slot) EXPECT_TRUE(tree && exec_btree(player, tree) == 7) << def.name << " " << row.name;
                else EXPECT_EQ(tree, nullptr) << def.name << " " << row.name << " also set " << other.slot;
            }
        }
    }
    const ControllerDef* hitdef = find_controller("hitdef");
    ASSERT_NE(hitdef, nullptr);
    // The HitDef keys get the same check, except that flag-kind slots must read 0.
    for (const ParamDef& row : hitdef->params) {
        if (!row.name) continue;
        auto c = controller(std::string("type = HitDef\n") + row.name + " = 7\n");
        const bool flags = row.kind == ParamKind::Flags;  // "7" has no flag letter: bits 0
        EXPECT_EQ(exec_btree(player, c->params[size_t(row.slot)].get()), flags ? 0 : 7) << row.name;
    }
}

}  // namespace
