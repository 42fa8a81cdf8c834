// expr_fixture.h: a prepared pair of fighters with a small character, for
// evaluating parsed texts.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match/scene.h"
#include "character/character.h"
#include "expr/expr.h"
#include "fight/expr_eval.h"
#include "fight/explod.h"
#include "fight/player.h"
#include "input/input.h"

// Action `number` with one frame per time.
inline std::unique_ptr<Action> make_action(int number, std::initializer_list<int> times) {
    // Builds an action with the given number, one frame per time, and its total time and frame
    // count set to match.
    auto action = std::make_unique<Action>();
    action->number = number;
    for (int t : times) {
        AnimFrame frame;
        frame.time = t;
        action->frames.push_back(frame);
        // Negative times add their absolute value, so a frame time of -1 adds 1 to the total.
        action->total_time += t < 0 ? -t : t;
    }
    action->frame_count = int(action->frames.size());
    return action;
}

// Two players set as each other's enemy, with self using one small character data. Tests parse a
// text and evaluate it against self.
class ExprFixture : public testing::Test {
protected:
    CharacterData data;
    Player self;
    Player other;

    // The fixed values let tests expect exact numbers; for example, velocity[i] is 0.5 + i, giving
    // 0.5, 1.5, 2.5 and so on.
    void SetUp() override {
        data.life = 1000;
        data.power = 3000;
        data.ground_back = 15;
        data.ground_front = 16;
        data.air_back = 12;
        data.air_front = 13;
        data.height = 60;
        data.head_pos_x = -5;
        data.head_pos_y = -90;
        data.mid_pos_x = -4;
        data.mid_pos_y = -60;
        data.yaccel = 0.44f;
        for (int i = 0; i < VelocityCount; ++i) data.velocity[i] = 0.5f + float(i);
        data.actions = make_action(0, {3, 4, 5});
        // Actions form a list through next: action 0 with times 3, 4, 5, then action 10 with a
        // single frame.
        data.actions->next = make_action(10, {2});

        Command x;
        x.name = "x";
        x.steps = compile_command("x");
        data.commands.push_back(std::move(x));

        self.chardata = &data;
        self.enemy = &other;
        other.enemy = &self;
        self.anim_owner_actions = data.actions.get();
        self.action = data.actions.get();
        // One zeroed command-time slot per command, so the command list must be complete before
        // this line.
        self.command_time.assign(data.commands.size(), 0);
    }

    // Each helper parses the text anew and evaluates it for self: as an int, as a float, or as a
    // trigger.
    int32_t ival(const std::string& text) { return exec_btree(self, parse_expression(text)); }
    float fval(const std::string& text) { return exec_fbtree(self, parse_expression(text)); }
    bool holds(const std::string& text) { return trigger_holds(self, parse_expression(text)); }
};
