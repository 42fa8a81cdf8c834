// ai_data.cpp: a side's learning data taken from, and written to, its pairing's file.
#include <limits>
#include <utility>

#include "character/character.h"
#include "fight/ai.h"
#include "fight/player.h"
#include "input/input.h"

bool ai_load(Player& player, const FileName& file) {
    // Without a character there is no command count to cut to.
    const int commands =
        player.chardata ? static_cast<int>(player.chardata->commands.size()) : std::numeric_limits<int>::max();
    AiTree tree;
    if (ai_load_file(tree, file, commands) != AiReadResult::Loaded || tree.nodes.empty()) return false;
    // A window still open was deciding from a node of the earlier tree, so it
    // closes and a new one opens on the next tick.
    player.ai_tree = std::move(tree);
    ai_close_window(player);
    return true;
}

void ai_save(Player& player, const FileName& file) { ai_save_file(player.ai_tree, file); }
