// game.cpp: the shared game record and buffers; the shell fills them at start-up.
#include "screens/game.h"

Game game;
BITMAP* frame_buffer = nullptr;
BITMAP* scene_buffer = nullptr;
int mask_colour = 0;
