// explod_create.cpp: the Explod controller: a new effect from its parameters, and its placement.
#include "stage/camera.h"
#include "fight/controller_params.h"
#include "fight/fight.h"

// Both start null and are read at each create_explod call, so explods created after they are set
// use the loaded effects.
const Action* fight_effect_actions = nullptr;
const SpriteArchive* fight_effect_sprites = nullptr;

namespace {

void byte_value(const Player& player, const ExprNode* tree, uint8_t& out) {
    int32_t value;
    // The target keeps its earlier value when the parameter is absent or fails; any non-zero
    // value, such as 5 or -1, becomes 1.
    if (int_param(player, tree, value)) out = value != 0 ? 1 : 0;
}

// Symbols such as p2 or Front have no value when evaluated; their code is read from the node.
bool symbol_value(const Player& player, const ExprNode* tree, int32_t& out) {
    if (int_param(player, tree, out)) return true;
    // Only a name node gets this fallback; any other failure leaves out unchanged and returns
    // false.
    if (tree && tree->kind == NodeName) {
        out = tree->code;
        return true;
    }
    return false;
}

}  // namespace

void place_explod(Explod& e, const Player& p) {
    const float cam_x = static_cast<float>(camera.x);
    const float top = static_cast<float>(camera.y) - 120.0f;
    const float left_margin = camera.stage ? static_cast<float>(camera.stage->screenleft) : 0.0f;
    const float right_margin = camera.stage ? static_cast<float>(camera.stage->screenright) : 0.0f;
    // Edges 160 units either side of cam_x, moved inward by the stage margins, with pos_x pushing
    // outward: cam_x 0, screenright 15 and pos_x 10 give a right_side of 155.
    const float right_side = cam_x - right_margin + 160.0f + e.pos_x;
    const float left_side = cam_x + left_margin - 160.0f - e.pos_x;
    switch (e.postype) {
    case PosP1:
        // pos_x is mirrored by the player's facing: x_pos 100, facing -1 and pos_x 30 give 70.
        e.x = p.x_pos + p.facing * e.pos_x;
        e.y = p.y_pos + e.pos_y;
        break;
    case PosP2:
        // Without an enemy the position is left as it was.
        if (!p.enemy) break;
        e.x = p.enemy->x_pos + p.enemy->facing * e.pos_x;
        e.y = p.enemy->y_pos + e.pos_y;
        break;
    case PosFront:
        // Any facing other than 1 counts as facing left, so Front is then the left side and Back
        // the right.
        e.x = p.facing == 1 ? right_side : left_side;
        e.y = top + e.pos_y;
        break;
    case PosBack:
        e.x = p.facing == 1 ? left_side : right_side;
        e.y = top + e.pos_y;
        break;
    case PosLeft:
        e.x = cam_x - 160.0f + e.pos_x;
        e.y = top + e.pos_y;
        break;
    case PosRight:
        e.x = cam_x + 160.0f - e.pos_x;
        e.y = top + e.pos_y;
        break;
    default:
        break;  // any other postype leaves the position as it was
    }
}

void create_explod(Player& p, const StateController& c) {
    // The slots are read by index below, so a controller with fewer than ExplodSlotCount
    // parameters creates nothing.
    if (c.params.size() < ExplodSlotCount) return;
    // Built in a local and copied in only at the end, so every early return leaves the player's
    // list unchanged.
    Explod made;
    Explod* const e = &made;
    const ExprNode* anim = param(c, ExplodAnim);
    // Two codes are a prefix letter and the animation number; a single code is the number alone.
    if (code_count(anim) == 2) {
        // Only F (the common fight effects) means anything; any other letter is the fighter's own.
        int32_t letter = 0;
        if (int_param(p, code_item(1, anim), letter) && letter == TypeF) e->anim_prefix = TypeF;
        int_param(p, code_item(2, anim), e->anim);
    } else {
        int_param(p, anim, e->anim);
    }
    // Each parameter that is absent or fails to evaluate leaves the Explod's default in place.
    int_param(p, param(c, ExplodId), e->id);
    const ExprNode* pos = param(c, ExplodPos);
    float_param(p, list_item(1, pos), e->pos_x);
    float_param(p, list_item(2, pos), e->pos_y);
    symbol_value(p, param(c, ExplodPostype), e->postype);
    place_explod(*e, p);
    int_param(p, param(c, ExplodFacing), e->facing);
    int_param(p, param(c, ExplodVfacing), e->vfacing);
    int_param(p, param(c, ExplodBindtime), e->bindtime);
    // An unbound explod fixes its facing relative to the player's current one: facing 1 from a
    // player facing -1 becomes -1.
    if (e->bindtime == 0) e->facing = whole_units(static_cast<double>(p.facing) * e->facing);
    float_param(p, list_item(1, param(c, ExplodVel)), e->vel_x);
    float_param(p, list_item(2, param(c, ExplodVel)), e->vel_y);
    float_param(p, list_item(1, param(c, ExplodAccel)), e->accel_x);
    float_param(p, list_item(2, param(c, ExplodAccel)), e->accel_y);
    int_param(p, list_item(1, param(c, ExplodRandom)), e->random_x);
    int_param(p, list_item(2, param(c, ExplodRandom)), e->random_y);
    int_param(p, param(c, ExplodRemovetime), e->removetime);
    byte_value(p, param(c, ExplodSupermove), e->supermove);
    int_param(p, param(c, ExplodSupermovetime), e->supermovetime);
    int_param(p, param(c, ExplodPausemovetime), e->pausemovetime);
    float_param(p, list_item(1, param(c, ExplodScale)), e->scale_x);
    float_param(p, list_item(2, param(c, ExplodScale)), e->scale_y);
    int_param(p, param(c, ExplodSprpriority), e->sprpriority);
    byte_value(p, param(c, ExplodOntop), e->ontop);
    for (int k = 0; k < 3; ++k) int_param(p, list_item(k + 1, param(c, ExplodShadow)), e->shadow[k]);
    byte_value(p, param(c, ExplodOwnpal), e->ownpal);
    byte_value(p, param(c, ExplodRemoveongethit), e->removeongethit);
    byte_value(p, param(c, ExplodIgnorehitpause), e->ignorehitpause);
    int_param(p, param(c, ExplodTrans), e->trans);
    int_param(p, param(c, ExplodAlpha), e->alpha);

    if (e->anim >= 0) {
        if (e->anim_prefix == TypeF) {
            e->action = find_action(fight_effect_actions, e->anim);
            e->sprites = fight_effect_sprites;
        } else {
            // Other animations come from the player's anim_owner_actions, drawn with its
            // chardata's sprites when it has chardata.
            e->action = find_action(p.anim_owner_actions, e->anim);
            e->sprites = p.chardata ? &p.chardata->sprites : nullptr;
        }
    }
    // An explod without an action could neither animate nor be drawn: it is not kept.
    if (!e->action || e->action->frames.empty()) return;
    // Play starts at the first frame with that frame's time as the countdown, and the default
    // removetime becomes the action's total time.
    e->elemno = 0;
    e->duree = e->action->frames[0].time;
    if (e->removetime == ExplodRemoveAtActionEnd) e->removetime = e->action->total_time;

    // Checked last: the parameters are evaluated (and draw their random numbers) either way.
    if (static_cast<int>(p.explods.size()) >= MaxLiveExplods) return;
    // Appended at the end, so a player's explods stay in creation order.
    p.explods.push_back(made);
}

int explod_count(const Player& player) { return static_cast<int>(player.explods.size()); }
