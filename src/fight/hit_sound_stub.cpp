// hit_sound_stub.cpp: where hit resolution hands over its hit and guard sounds. Sound playback
// replaces this file with the player that looks the sound up and plays it; until then the
// fight runs silent.
#include "fight/fight.h"

void play_hit_sound(const Player&, const LetteredSound&) {}
