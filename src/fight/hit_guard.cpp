// hit_guard.cpp: when a fighter guards, and the automatic entry into and exit from the guard
// states while an attacker is near.
#include <cstdlib>

#include "fight/fight.h"
#include "fight/player_input.h"

namespace {

constexpr int GuardStart = 120;  // entered when an attack comes near a guarding fighter
constexpr int GuardEnd = 140;    // left for standing, crouching or falling once its action ends

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

// 120 to 132: guard start and the guarding poses; 150 to 155: shaking from a guarded hit.
bool in_guard_pose(int stateno) { return in_range(stateno, 120, 132); }
bool in_guard_hit(int stateno) { return in_range(stateno, 150, 155); }

// The enemy attacks from within the player's own attack.dist.
bool under_attack(const Player& player) {
    const Player* enemy = player.enemy;
    if (!enemy || enemy->movetype != TypeA) return false;
    const int64_t distance = std::llabs(static_cast<int64_t>(whole_units(player.x_pos - enemy->x_pos)));
    const int attack_dist = player.chardata ? player.chardata->attack_dist : 0;
    return distance <= attack_dist;
}

// The state that follows the guard end, by state type.
struct GuardExit {
    int type;
    int stateno;
};
constexpr GuardExit guard_exits[] = {{TypeS, 0}, {TypeC, 11}, {TypeA, 51}};

}  // namespace

bool is_guarding(Player& player) {
    if (in_guard_pose(player.stateno) || in_guard_hit(player.stateno)) return true;
    return player.movetype == TypeI && player.ctrl == 1 && command_test(player, HoldBack);
}

void guard_step(Player& player) {
    if (is_guarding(player) && under_attack(player)) {
        if (!in_guard_hit(player.stateno) && !in_guard_pose(player.stateno)) change_state(player, GuardStart);
        // Holding back must not walk away from the attack this tick.
        set_special_flag(player, FlagNoWalk, true);
    }
    const bool guarding_pose = in_guard_hit(player.stateno) || in_range(player.stateno, 130, 132);
    if (guarding_pose && !under_attack(player)) change_state(player, GuardEnd);
    if (player.stateno == GuardEnd && player.actiontime == player.curlooptime) {
        for (const GuardExit& exit : guard_exits) {
            if (exit.type == player.type) {
                change_state(player, exit.stateno);
                break;
            }
        }
    }
}
