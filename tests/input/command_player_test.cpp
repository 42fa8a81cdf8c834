// The recognizer on a fighter: command windows, names, hold commands, the computer side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/player_input.h"
#include "character/character.h"
#include "fight/player.h"
#include "input/input.h"
#include "key_script.h"

namespace {

// One fighter tied to its character data and to an enemy that points back at it; command_time
// holds one counter per entry in data.commands.
struct Side {
    CharacterData data;
    Player player;
    Player enemy;

    explicit Side(std::initializer_list<std::tuple<const char*, const char*, int>> commands) {
        for (const auto& [name, text, time] : commands) {
            Command c;
            c.name = name;
            c.steps = compile_command(text);
            c.time = time;
            data.commands.push_back(c);
        }
        player.chardata = &data;
        // command_time must match the size of the command list; a test that reloads the commands
        // must resize it again.
        player.command_time.assign(data.commands.size(), 0);
        player.enemy = &enemy;
        enemy.enemy = &player;
    }
    // Steps 3 and 4 of a fighter's tick.
    void tick(std::string_view keys) {
        // The keys are written into the next ring slot first, so tick_command_times sees the new
        // entry.
        player.keybuf_pos = ring_next(player.keybuf_pos);
        player.keybuf[player.keybuf_pos] = keys_of(keys);
        tick_command_times(player);
    }
    // Returns one character per tick, from command_test after that tick.
    std::string run(std::string_view name, const std::vector<std::string>& script) {
        std::string out;
        for (const std::string& keys : script) {
            tick(keys);
            out += command_test(player, name) ? '1' : '0';
        }
        return out;
    }
};

// Expands runs of (keys, count); for example, {"v",2},{"a",1} gives v, v, a.
std::vector<std::string> script(std::initializer_list<std::pair<const char*, int>> runs) {
    std::vector<std::string> out;
    for (const auto& [keys, n] : runs) out.insert(out.end(), n, keys);
    return out;
}

TEST(CommandOnPlayer, ARecognisedCommandStaysActiveForTheRestOfItsWindow) {
    Side side({{"a", "a", 15}});
    // 22 ticks: the press shows on the third tick, and the command stays active through 15 ticks
    // in all.
    const std::string got = side.run("a", script({{"", 1}, {"a", 1}, {"", 20}}));
    // Seen the tick after the press, then 14 more ticks from command_time.
    EXPECT_EQ(got, "00" + std::string(15, '1') + std::string(5, '0'));
    // last_command holds the index of the recognised command in data.commands.
    EXPECT_EQ(side.player.last_command, 0);
}

TEST(CommandOnPlayer, MotionIsRecognisedOnlyWithinItsTime) {
    struct Case {
        const char* label;
        std::vector<std::string> keys;
        int facing;
        char last;
    };
    // The slow script spreads each motion key over 8 ticks, beyond the window of 15; the mirrored
    // case needs < keys when facing left.
    const std::vector<Case> cases = {
        {"quick motion", script({{"", 1}, {"v", 2}, {"v>", 2}, {">", 2}, {"a", 1}, {"", 1}}), 1, '1'},
        {"slow motion", script({{"", 1}, {"v", 8}, {"v>", 8}, {">", 8}, {"a", 1}, {"", 1}}), 1, '0'},
        {"mirrored", script({{"", 1}, {"v", 2}, {"v>", 2}, {">", 2}, {"a", 1}, {"", 1}}), -1, '0'},
        {"mirrored keys facing left", script({{"", 1}, {"v", 2}, {"v<", 2}, {"<", 2}, {"a", 1}, {"", 1}}), -1, '1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Side side({{"QCF_a", "~D, DF, F, a", 15}});
        side.player.facing = static_cast<int8_t>(c.facing);
        const std::string got = side.run("QCF_a", c.keys);
        EXPECT_EQ(got.back(), c.last);
        EXPECT_EQ(got.substr(0, got.size() - 1), std::string(got.size() - 1, '0'));  // never before the button
    }
}

TEST(CommandOnPlayer, HoldCommandsFollowTheKeys) {
    // Time 1 ties each answer to a single entry; the loose $ on D and U lets diagonals count, so
    // v< counts as down but not as back.
    Side side({{HoldFwd, "/F", 1}, {HoldBack, "/B", 1}, {HoldDown, "/$D", 1}, {HoldUp, "/$U", 1}});
    const auto keys = script({{">", 3}, {"", 2}, {"<", 2}, {"v<", 2}, {"^", 2}});
    std::string fwd, back, down, up;
    for (const std::string& k : keys) {
        side.tick(k);
        fwd += command_test(side.player, HoldFwd) ? '1' : '0';
        back += command_test(side.player, HoldBack) ? '1' : '0';
        down += command_test(side.player, HoldDown) ? '1' : '0';
        up += command_test(side.player, HoldUp) ? '1' : '0';
    }
    // Each answers from the entry before the newest: one tick behind the keys.
    EXPECT_EQ(fwd, "01110000000");
    EXPECT_EQ(back, "00000011000");  // Left with Down is not back alone
    EXPECT_EQ(down, "00000000110");
    EXPECT_EQ(up, "00000000001");
}

TEST(CommandOnPlayer, NamesAreSharedAndComparedIgnoringCase) {
    // x and X are two commands under one name when case is ignored; pressing c recognises X, so
    // last_command becomes 2.
    Side side({{"x", "a", 15}, {"y", "b", 15}, {"X", "c", 15}});
    EXPECT_EQ(side.run("x", {"", "c", ""}), "001");
    EXPECT_EQ(side.player.last_command, 2);
    EXPECT_FALSE(command_test(side.player, "nothing"));
    // An index past the last command, or a negative one, is never recognised.
    EXPECT_FALSE(tester_commande(side.player, 3));
    EXPECT_FALSE(tester_commande(side.player, -1));
}

TEST(CommandOnPlayer, FailedFileSectionsAreNeverRecognised) {
    Side side({});
    // The second section has no name, so it and the third load blank. Neither the blank name on b
    // nor c, whose text 30 would always match, is recognised.
    const bool ok = load_commands(side.data.commands,
                                  def_file_from_text("[command]\nname=\"a\"\ncommand=a\n[command]\ncommand=b\n"
                                                     "[command]\nname=\"c\"\ncommand=30\n"));
    ASSERT_FALSE(ok);
    // Resized because load_commands replaced the command list.
    side.player.command_time.assign(side.data.commands.size(), 0);
    EXPECT_EQ(side.run("", {"", "b", "", ""}), "0000");
    EXPECT_EQ(side.run("c", {"", ""}), "00");
}

TEST(CommandOnPlayer, ComputerSideAnswersFromItsDecisionsOnly) {
    Side side({{"a", "a", 15}, {"b", "b", 15}, {"c", "c", 15}});
    side.player.is_computer = 1;
    // A node from an older file: two commands only.
    side.player.ai_node = ai_find_node(side.player.ai_tree, 0, 2);
    ai_scores(side.player.ai_tree, side.player.ai_tree.nodes[0].situations[0]).use[1] = 1;
    // A marker value that shows the computer path leaves last_command and command_time alone.
    side.player.last_command = -7;

    EXPECT_EQ(side.run("a", {"", "a", ""}), "000");  // the keys play no part
    EXPECT_EQ(side.run("b", {""}), "1");
    EXPECT_EQ(side.run("c", {""}), "0");              // beyond the node's count
    EXPECT_EQ(side.player.last_command, -7);
    EXPECT_EQ(side.player.command_time, (std::vector<int>{0, 0, 0}));

    side.enemy.statetime = 11;                         // now situation 2, whose bytes are 0
    EXPECT_EQ(side.run("b", {""}), "0");
    // With ai_node set to -1 there is no node to read, so nothing is recognised.
    side.player.ai_node = -1;
    side.enemy.statetime = 0;
    EXPECT_EQ(side.run("b", {""}), "0");
}

}  // namespace
