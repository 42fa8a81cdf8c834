// hud.h: the fight HUD: the fight file's record (bars, faces, names, timer, combo, round
// announcements, win icons and the resources it names), its loader and its three draw passes.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "deffile/deffile.h"

struct RoundRecord;

constexpr size_t HudTextWidth = 199;
constexpr int HudFontCount = 9;   // font1 to font9
constexpr int HudRoundCount = 9;  // round1 to round9

// ---------------------------------------------------------------------------
// hud_load.cpp: the record and the fight file

// One drawn item. The HUD itself uses spr, offset, facing, layerno and the font's
// alignment; the round announcements use the rest.
struct HudElement {
    int32_t anim = -1;               // action number, -1 none
    int32_t spr[2] = {-1, -1};       // group, image number
    int32_t font[3] = {-1, 0, 0};    // number, bank, alignment (-1 left, 0 centred, 1 right)
    int32_t snd[2] = {-1, -1};       // group, number
    uint8_t sndcancel = 0;
    std::string text;                // as written, quotes included; up to 199 characters
    int32_t offset[2] = {0, 0};      // added to the position of the element's group
    int32_t displaytime = 1;
    int32_t facing = 1;              // -1 mirrored
    int32_t vfacing = 1;
    int32_t layerno = 0;             // the draw pass (0, 1 or 2) that shows it
    float scale[2] = {0.0f, 0.0f};
    int32_t time = 0;
    int32_t sndtime = 0;
    int32_t run_state[2] = {0, 0};   // the round flow's own
};

// One fighter's group in [LifeBar], [PowerBar], [Face], [Name] and [WinIcon]; each section
// uses some of the fields.
struct HudSide {
    int32_t pos[2] = {0, 0};
    HudElement face;
    HudElement bg;
    HudElement bg0;
    HudElement bg1;
    HudElement mid;
    HudElement front;
    HudElement name;
    int32_t range[2] = {0, 0};       // only [1] is used: the bar's full length, signed
    HudElement counter;
    int32_t iconoffset[2] = {0, 0};  // step between two win icons
    HudElement n;                    // win icons by round kind, 100 to 107 in this order
    HudElement s;
    HudElement h;
    HudElement throw_;               // the file's "throw"
    HudElement c;
    HudElement t;
    HudElement suicide;
    HudElement teammate;
    HudElement perfect;
};

struct HudLifeBar {
    int32_t shown[2] = {0, 0};  // lengths drawn, sliding one step per pass toward the life
    HudSide side[2];
};

struct HudPowerBar {
    int32_t shown[2] = {0, 0};
    HudSide side[2];
    HudElement level1;  // kept; not drawn
    HudElement level2;
    HudElement level3;
};

struct HudFaces {
    HudSide side[2];
};

struct HudNames {
    HudSide side[2];
};

struct HudTime {
    int32_t pos[2] = {0, 0};
    HudElement bg;  // kept; not drawn
    HudElement counter;
    int32_t framespercount = 0;  // ticks per count of the round timer
};

// Kept; not drawn.
struct HudCombo {
    int32_t pos[2] = {0, 0};
    int32_t start_x = 0;
    HudElement counter;
    uint8_t counter_shake = 0;
    HudElement text;
    int32_t displaytime = 0;
};

// The round announcements and timings, read by the round flow.
struct HudRound {
    HudElement round;
    HudElement round_default;
    int32_t match_wins = 0;
    int32_t match_maxdrawgames = 0;
    int32_t start_waittime = 0;
    int32_t pos[2] = {0, 0};
    HudElement round_n[HudRoundCount];  // round1 to round9
    HudElement fight;
    HudElement ctrl;
    HudElement KO;
    HudElement DKO;
    HudElement TO;
    HudElement slow;
    int32_t over_waittime = 0;
    int32_t over_hittime = 0;
    int32_t over_wintime = 0;
    int32_t over_time = 0;
    HudElement win;
    HudElement win2;
    HudElement draw;
};

struct HudWinIcon {
    HudSide side[2];
    int32_t useiconupto = 0;  // more rounds won than this: the number instead of icons
};

struct FightHudRecord {
    // [Files]
    FileName sff;
    FileName snd;
    FileName font[HudFontCount];  // font1 to font9, kept as written, not loaded
    FileName fightfx_sff;
    FileName fightfx_air;
    FileName common_snd;

    HudLifeBar lifebar;
    HudPowerBar powerbar;
    HudFaces face;
    HudNames name;
    HudTime time;
    HudCombo combo;
    HudRound round;
    HudWinIcon winicon;

    // Loaded resources, kept to the end of the run.
    std::unique_ptr<Action> actions;  // the file's own "[Begin Action" sections
    SpriteArchive sprites;            // sff
    SoundArchive sounds;              // snd
    std::unique_ptr<Action> fightfx_actions;
    SpriteArchive fightfx_sprites;
    SoundArchive common_sounds;
};

// The one HUD of the run, loaded at start-up.
extern FightHudRecord FightHud;

// Reads the fight file into hud (which should be fresh: its defaults are the file's
// defaults), then loads the resources in this order: sff, fightfx.sff, fightfx.air, snd,
// common.snd. A missing file is reported and leaves every element at its default.
void load_fight_hud(FightHudRecord& hud, const FileName& file);
// Makes this HUD's fight effects (hit sparks, F explods) and common sounds the ones the
// fights use, and names its sound archive "fight" in the sound log. For the loaded global.
void use_fight_hud(const FightHudRecord& hud);
// Only the text part and the file's own actions, without loading any archive. The action
// lines of file are trimmed in place; path names the file in their messages.
void read_fight_hud(FightHudRecord& hud, DefFile& file, std::string_view path = {});

// ---------------------------------------------------------------------------
// hud_draw.cpp: drawing elements, bars, faces, names, win icons and the time

// What the HUD reads of one side of the fight in progress.
struct HudFighter {
    int32_t life = 0;
    int32_t life_max = 0;
    int32_t power = 0;
    int32_t power_max = 0;
    const SpriteArchive* face_sprites = nullptr;  // the fighter's own archive; none: no face
    const char* displayname = nullptr;            // none: no name
    int32_t wins = 0;                                  // rounds won in this match
    const std::vector<RoundRecord>* rounds = nullptr;  // this match's records, in filing order
};

struct HudView {
    HudFighter side[2];
    int32_t fight_timer = 0;  // ticks of the round's fight phase
    int32_t time_limit = 0;   // the configured Time, negative: no limit
};

// Draws the element's sprite at (x, y) + offset, only in its own layer.
void draw_element(const HudElement& element, BITMAP* target, int layer, int32_t x, int32_t y,
                  const SpriteArchive& archive);
// A bar's target length: range_y x value / maximum, truncated toward zero.
int32_t bar_target(int32_t range_y, int32_t value, int32_t maximum);
// One step of a shown length toward its target.
void bar_step(int32_t& shown, int32_t target);
// The number the time counter shows: -1 without a limit, else the limit minus the counts
// elapsed.
int32_t time_counter_value(int32_t time_limit, int32_t fight_timer, int32_t framespercount);
// The win icon of a round kind (100 to 107), or null (a lost round, 108, or an unknown kind).
const HudElement* win_icon_of_kind(const HudSide& side, int32_t kind);
// One pass: life bars, power bars, faces, names, win icons, time. The bars' shown lengths
// slide one step in every pass.
void draw_hud(FightHudRecord& hud, BITMAP* target, int layer, const HudView& view);
// The bars' step of one pass alone, for a frame that is not drawn.
void hud_bars_step(FightHudRecord& hud, const HudView& view);
