// physics.cpp: the engine's own movement: friction, gravity, landing, widths, the engine-driven
// state changes, horizontal motion within the screen and stage, and turning.
#include "fight/fight.h"

// Until the engine's physics are built, fighters move only by their own controllers.
void physics_step(Player& player) {}

void engine_transitions(Player& player) {}

// Horizontal motion and its limits. player_tick follows it with the vertical step, the action
// clocks and the animation advance.
void move_step(Player& player) {}

void auto_turn(Player& player) {}
