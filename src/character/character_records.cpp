// character_records.cpp: construction and teardown of the character records, kept out of the
// header so that it can name the expression and command records without including them.
#include "character/character.h"
#include "expr/expr.h"
#include "input/input.h"

namespace {

// Long chains are unlinked one node at a time instead of by one recursion per node.
template <typename Node>
void unlink_chain(std::unique_ptr<Node>& head) {
    std::unique_ptr<Node> rest = std::move(head);
    while (rest) rest = std::move(rest->next);
}

}  // namespace

TriggerGroup::TriggerGroup() = default;
TriggerGroup::~TriggerGroup() { unlink_chain(next); }

StateController::StateController() = default;
StateController::~StateController() { unlink_chain(next); }

Statedef::Statedef() = default;
Statedef::~Statedef() {
    unlink_chain(controllers);
    unlink_chain(next);
}

CharacterData::CharacterData() = default;
CharacterData::~CharacterData() { unlink_chain(states); }
