// ai_data.cpp: a side's learning data taken from, and written to, its pairing's file.
#include <limits>

#include "character/character.h"
#include "fight/ai.h"
#include "fight/player.h"
#include "input/input.h"

void ai_load(Player& player, const std::string& path) {
    // Without a character there is no command count to cut to.
    const int commands =
        player.chardata ? static_cast<int>(player.chardata->commands.size()) : std::numeric_limits<int>::max();
    AiNode* tree = nullptr;
    if (ai_load_file(path, tree, commands) != AiReadResult::Loaded || !tree) return;
    // The earlier tree is released; a window still open was deciding from one
    // of its nodes, so it closes and a new one opens on the next tick.
    ai_release_tree(player.ai_tree);
    player.ai_tree = tree;
    ai_close_window(player);
}

void ai_save(Player& player, const std::string& path) { ai_save_file(path, player.ai_tree); }
