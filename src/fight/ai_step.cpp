// ai_step.cpp: the computer side's decision windows, what it learns from them, and its answers.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "fight/ai.h"
#include "fight/fight_random.h"
#include "character/character.h"
#include "fight/player.h"
#include "input/input.h"

namespace {

// Without character data there are no commands to score, so the count is 0.
int command_count(const Player& player) {
    return player.chardata ? static_cast<int>(player.chardata->commands.size()) : 0;
}

// Reads the enemy's position and statetime, so it is only called once an enemy is known; ai_step
// and ai_command_active both return early without one.
int situation_now(const Player& player, const AiNode& node) {
    return ai_situation_index(node, player.x_pos, player.enemy->x_pos, player.enemy->statetime);
}

// Scores only grow during long training runs; they stop at the int limits
// instead of wrapping round to the opposite sign.
int saturating_add(int score, int64_t amount) {
    // Example: a score of INT_MAX - 5 plus 10 stays at INT_MAX rather than turning negative.
    const int64_t sum = int64_t{score} + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void open_window(Player& player, int now) {
    const Player& enemy = *player.enemy;
    // The snapshots of both lives and both powers taken here are what learn_and_close later
    // measures the window's outcome against.
    player.ai_window_start = now;
    player.ai_window_end = now + AiWindowTicks;
    player.ai_life_at_start = player.life;
    player.ai_enemy_life_at_start = enemy.life;
    player.ai_power_at_start = player.power;
    player.ai_enemy_power_at_start = enemy.power;

    const int index = ai_find_node(player.ai_tree, enemy.stateno, command_count(player));
    const AiNode& node = player.ai_tree.nodes[size_t(index)];
    const AiScores scores = ai_scores(player.ai_tree, node.situations[situation_now(player, node)]);
    for (size_t i = 0; i < scores.use.size(); ++i) {
        const int r = fight_rand() % 100 + 1;
        const bool better = scores.good[i] > scores.bad[i];
        // A command is switched on for the window when its good score beats its bad one and r is
        // below 70. Any command is switched on when r is below 3, so weaker commands still get
        // tried now and then.
        scores.use[i] = (better && r < 70) || r < 3 ? 1 : 0;
    }
    player.ai_node = index;
}

void learn_and_close(Player& player, int now) {
    const Player& enemy = *player.enemy;
    int64_t good = 0;
    int64_t bad = 0;
    const int64_t own_life = int64_t{player.life} - player.ai_life_at_start;
    const int64_t enemy_life = int64_t{enemy.life} - player.ai_enemy_life_at_start;
    const int64_t own_power = int64_t{player.power} - player.ai_power_at_start;
    const int64_t enemy_power = int64_t{enemy.power} - player.ai_enemy_power_at_start;
    // Example: own life going from 100 to 70 adds 30 to bad, enemy life going from 100 to 50 adds
    // 50 to good, and own power rising by 100 adds 25 to good. Power changes count a quarter as
    // much as life.
    if (own_life < 0) bad -= own_life; else good += own_life;
    if (enemy_life > 0) bad += enemy_life; else good -= enemy_life;
    if (own_power < 0) bad += -own_power / 4; else good += own_power / 4;
    if (enemy_power > 0) bad += enemy_power / 4; else good += -enemy_power / 4;
    // Only a window that ran its full length and ended with the fighter behind in life is charged
    // the remaining life gap.
    if (now == player.ai_window_end && player.life < enemy.life) bad += int64_t{enemy.life} - player.life;

    const AiNode& node = *ai_node_at(player.ai_tree, player.ai_node);
    const AiScores scores = ai_scores(player.ai_tree, node.situations[situation_now(player, node)]);
    for (size_t i = 0; i < scores.use.size(); ++i) {
        // Only commands in use during the window take the credit or the blame.
        if (!scores.use[i]) continue;
        scores.good[i] = saturating_add(scores.good[i], good);
        scores.bad[i] = saturating_add(scores.bad[i], bad);
    }

    ai_close_window(player);
}

}  // namespace

void ai_close_window(Player& player) {
    // A start of -1 is what ai_step reads as no window being open.
    player.ai_window_start = -1;
    player.ai_window_end = -1;
    player.ai_life_at_start = 0;
    player.ai_enemy_life_at_start = 0;
    player.ai_power_at_start = 0;
    player.ai_enemy_power_at_start = 0;
    player.ai_node = -1;
}

void ai_step(Player& player, int now) {
    if (!player.is_computer || !player.enemy) return;
    // The opening tick only opens a window; learning starts on later ticks.
    if (player.ai_window_start == -1) {
        open_window(player, now);
        return;
    }
    const Player& enemy = *player.enemy;
    // A window closes early as soon as either life moves, so a hit is credited to the commands in
    // use when it landed.
    if (ai_node_at(player.ai_tree, player.ai_node) &&
        (now == player.ai_window_end || player.life != player.ai_life_at_start ||
         enemy.life != player.ai_enemy_life_at_start))
        learn_and_close(player, now);
}

bool ai_command_active(const Player& player, int index) {
    const AiNode* node = ai_node_at(player.ai_tree, player.ai_node);
    if (!node || !player.enemy) return false;
    // A node read from an older file may cover fewer commands than the character has now.
    const AiConstScores scores = ai_scores(player.ai_tree, node->situations[situation_now(player, *node)]);
    // An index outside the scored range counts as inactive.
    return index >= 0 && index < static_cast<int>(scores.use.size()) && scores.use[size_t(index)] != 0;
}
