// camera.cpp: the fight camera's moves: following the fighters within the stage's limits,
// and the keypad nudges.
#include <cstdint>

#include "fight/player.h"
#include "fight/player_input.h"
#include "match/scene.h"

// A stage's bounds may reach the ends of an int; a nudge there stops instead of wrapping.
void debug_camera_keys() {
    if (!fight_keyboard_live) return;
    if (key[KEY_6_PAD] && camera.x < INT32_MAX) camera.x += 1;
    if (key[KEY_4_PAD] && camera.x > INT32_MIN) camera.x -= 1;
    if (key[KEY_8_PAD] && camera.y > INT32_MIN) camera.y -= 1;
    if (key[KEY_2_PAD] && camera.y < INT32_MAX) camera.y += 1;
}

void camera_update() {
    // On equal positions P2 counts as the left fighter.
    const Player& left = P1.x_pos < P2.x_pos ? P1 : P2;
    const Player& right = &left == &P1 ? P2 : P1;
    camera.x = camera_follow(camera.x, camera.stage ? camera.stage->tension : 0, left.x_pos,
                             left.facing * left.x_speed, right.x_pos, right.facing * right.x_speed);
    if (!camera.stage) return;
    const Stage& s = *camera.stage;
    if (camera.x < s.boundleft)
        camera.x = s.boundleft;
    else if (camera.x > s.boundright)
        camera.x = s.boundright;
    if (camera.y < s.boundhigh)
        camera.y = s.boundhigh;
    else if (camera.y > s.boundlow)
        camera.y = s.boundlow;
}
