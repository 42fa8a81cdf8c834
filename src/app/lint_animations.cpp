// lint_animations.cpp: the frames of a file's actions against the sprite archive they are
// drawn from. A missing sprite draws nothing (a fighter shows "image N M vide" instead).
#include "app/lint.h"

void lint_animations(std::string_view file, const Action* actions, const SpriteArchive& sprites,
                     std::string_view archive) {
    for (const Action* action = actions; action; action = action->next.get()) {
        if (action->number == -1) continue;  // a node that holds no action
        for (const AnimFrame& frame : action->frames) {
            if (find_sprite(sprites, frame.group, frame.number)) continue;
            lint_error(file, frame.line, "sprite " + std::to_string(frame.group) + "," + std::to_string(frame.number) +
                                             " of action " + std::to_string(action->number) + " is not in " +
                                             std::string(archive));
        }
    }
}
