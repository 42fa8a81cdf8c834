// screens.h: the screens around the fight as the rest of the engine sees them: the motif that
// lays them out, the roster, the title menu, the character select and the versus screen, and
// (through hud.h) the fight HUD.
#pragma once
#include <allegro.h>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "character/character.h"
#include "deffile/deffile.h"
#include "screens/game.h"
#include "screens/hud.h"
#include "stage/stage.h"

struct Player;

// ---------------------------------------------------------------------------
// motif_load.cpp: the motif file, one record loaded at start-up and read-only afterwards.
// Value forms are shared by many keys; the defaults are the file's defaults.

constexpr size_t MotifTextWidth = 99;  // texts taken from the rest of a line

struct MotifPair {
    int32_t x = 0;
    int32_t y = 0;
};

struct MotifScale {
    float x = 0.0f;
    float y = 0.0f;
};

struct MotifSpr {
    int32_t group = -1;
    int32_t number = -1;
};

struct MotifSnd {
    int32_t group = -1;
    int32_t number = -1;
    uint8_t cancel = 0;  // snd.cancel
};

struct MotifFont {
    int32_t number = -1;
    int32_t bank = 0;
    int32_t align = 0;
};

struct MotifBgm {
    FileName file;     // used as written
    uint8_t loop = 0;  // bgm.loop
};

// The members of a cursor: p1.cursor, p2.cursor, the title's cursor and menu.item.cursor.
struct CursorStyle {
    MotifPair offset;
    MotifSnd move_snd;        // played when the cursor moves
    uint8_t move_wrapping = 0;
    MotifSnd done_snd;        // played on a choice
    MotifSpr done_spr;        // the cursor's sprite once its side has chosen
    MotifFont done_font;
    MotifPair startcell;      // row, column
    MotifSpr active_spr;      // the cursor's sprite while choosing
    MotifFont active_font;
    int32_t anim = 0;
    uint8_t blink = 0;
};

struct RandomStyle {
    MotifSpr spr;
    MotifSnd move_snd;
    uint8_t move_wrapping = 0;
    int32_t switchtime = 1;
};

// menu.item and the team menus' item.
struct MenuItemStyle {
    MotifFont font;
    MotifSpr active_spr;
    MotifFont active_font;
    MotifSpr active2_spr;
    MotifFont active2_font;
    MotifPair spacing;
    MotifPair offset;
    CursorStyle cursor;
};

struct TeamMenuStyle {
    MotifPair pos;
    MotifFont selftitle_font;
    MotifFont enemytitle_font;
    std::string selftitle_text;   // the rest of the line after '=', up to 99 characters
    std::string enemytitle_text;
    MotifSnd move_snd;
    uint8_t move_wrapping = 0;
    MotifSnd value_snd;
    MotifPair value_icon_offset;
    MotifSpr value_icon_spr;
    MotifPair value_empty_icon_offset;
    MotifSpr value_empty_icon_spr;
    MotifPair value_spacing;
    MotifSpr done_spr;
    MotifSnd done_snd;
    MotifFont done_font;
    MenuItemStyle item;
};

// One side's keys of [Select Info] and [VS Screen] (p1.* or p2.*).
struct ScreenSide {
    CursorStyle cursor;
    RandomStyle random{MotifSpr{}, MotifSnd{}, 0, 0};  // switchtime 0 here, 1 elsewhere
    MotifPair face_offset;  // where the select screen draws the big portrait
    MotifScale face_scale;
    int32_t face_facing = 0;  // 1 as it is, -1 mirrored
    MotifPair name_offset;    // where the select screen writes the name
    MotifFont name_font;
    MotifPair name_pos;       // where the versus screen writes the name
    TeamMenuStyle teammenu;
    MotifPair pos;            // where the versus screen draws the big portrait
    MotifScale scale;
    int32_t facing = 0;       // the versus screen's mirroring of the portrait
};

// The members shared by [Music], [Select Info] and [Demo Mode]: the line read last wins.
struct MotifTitleShared {
    MotifBgm bgm;
    MotifPair offset;  // the select screen's title text
    MotifFont font;    // the title text is written only when font.number is 0 or more
    int32_t waittime = 900;
};

struct MotifSelectShared {
    MotifBgm bgm;
    uint8_t enabled = 0;
};

struct MotifInfo {
    QuotedText name;
    QuotedText author;
};

constexpr int MotifFontFiles = 9;

struct MotifFiles {
    FileName spr;
    FileName snd;
    FileName select;  // the roster file
    FileName fight;   // the fight HUD's file
    FileName font[MotifFontFiles];
    FileName logo_storyboard;
    FileName intro_storyboard;
    int32_t intro_waitcycles = 1;
};

struct MotifMusic {
    MotifBgm vs_bgm;  // title.bgm and select.bgm are the shared fields
    MotifBgm victory_bgm;  // from a match's decision to the next screen
};

// The title menu's items in their fixed order; the index is the item's row.
enum : int {
    ItemArcade, ItemVersus, ItemTeamArcade, ItemTeamVersus, ItemTeamCoop, ItemSurvival,
    ItemSurvivalCoop, ItemTraining, ItemWatch, ItemOptions, ItemExit,
    MenuItemCount
};

struct MotifTitleInfo {
    int32_t fadein_time = 0;
    int32_t fadeout_time = 0;
    MotifPair menu_pos;
    MenuItemStyle menu_item;
    QuotedText menu_itemname[MenuItemCount];  // an item is shown only when its name is given
    MotifPair menu_window_margins_x;
    MotifPair menu_window_margins_y;  // top, bottom
    int32_t menu_window_visibleitems = 0;
    uint8_t menu_boxcursor_visible = 0;
    int32_t menu_boxcursor_coords[4] = {0, 0, 0, 0};  // x1, y1, x2, y2
    CursorStyle cursor;
    MotifSnd cancel_snd;
};

struct MotifStageStyle {
    MotifSpr spr;
    MotifFont font;
};

struct MotifSelectInfo {
    int32_t fadein_time = 0;
    int32_t fadeout_time = 0;
    int32_t rows = 1;
    int32_t columns = 1;
    int32_t wrapping = 0;
    MotifPair pos;  // the grid's top-left corner
    int32_t showemptyboxes = 0;
    int32_t moveoveremptyboxes = 0;
    MotifPair cell_size;
    MotifPair cell_spacing;  // x serves both directions
    MotifSpr cell_bg_spr;
    RandomStyle cell_random;
    ScreenSide p[2];
    RandomStyle random;
    MotifSnd stage_move_snd;
    MotifSnd stage_done_snd;
    MotifPair stage_pos;
    uint8_t stage_move_wrapping = 0;
    MotifSpr stage_done_spr;
    MotifFont stage_done_font;
    MotifStageStyle stage_active;
    MotifStageStyle stage_active2;
    MotifSnd cancel_snd;
    MotifPair portrait_offset;
    MotifScale portrait_scale;
    TeamMenuStyle teammenu;
};

struct MotifVsScreen {
    int32_t time = 0;  // ticks the screen stays; also [Demo Mode] vsscreen.time
    int32_t fadein_time = 0;
    int32_t fadeout_time = 0;
    ScreenSide p[2];
};

struct MotifDemoMode {
    uint8_t enabled = 0;
    uint8_t vsscreen_enabled = 0;
    uint8_t fight_bars_display = 0;
    int32_t fight_endtime = 1500;
    uint8_t fight_playbgm = 0;
    FileName intro_storyboard;
    int32_t intro_waitcycles = 1;
    uint8_t debuginfo = 0;
};

struct MotifStoryScreen {
    uint8_t enabled = 0;
    FileName storyboard;
};

struct MotifWinText {
    QuotedText text;
    MotifFont font;
    MotifPair offset;
    int32_t displaytime = 0;
    int32_t layerno = 0;
};

struct MotifWinScreen {
    uint8_t enabled = 0;
    MotifWinText wintext;
    int32_t fadein_time = 0;
    int32_t fadeout_time = 0;
    int32_t pose_time = 0;
};

struct MotifSurvivalResults {
    uint8_t enabled = 0;
    MotifWinText winstext;
    int32_t fadein_time = 0;
    int32_t fadeout_time = 0;
    int32_t show_time = 0;
    int32_t roundstowin = 0;
};

struct MotifOptionInfo {
    CursorStyle cursor;
    MotifSnd cancel_snd;
};

struct MotifRecord {
    SpriteArchive sprites;  // [Files] spr
    SoundArchive sounds;    // [Files] snd
    MotifFiles files;
    MotifInfo info;
    MotifMusic music;
    MotifTitleShared title_shared;
    MotifSelectShared select_shared;
    MotifTitleInfo title;
    MotifSelectInfo select;
    MotifVsScreen vs;
    MotifDemoMode demo;
    uint8_t continue_enabled = 0;
    MotifStoryScreen game_over;
    MotifWinScreen win;
    MotifStoryScreen default_ending;
    MotifStoryScreen end_credits;
    MotifSurvivalResults survival_results;
    MotifOptionInfo option;
    Background title_bg;
    Background select_bg;
    Background versus_bg;
    Background option_bg;
    std::unique_ptr<Action> actions;  // every "[Begin Action" section of the file

    MotifRecord() = default;
    MotifRecord(const MotifRecord&) = delete;
    MotifRecord& operator=(const MotifRecord&) = delete;
    // Only a fresh record may be moved in: a loaded one's backgrounds point at its archive.
    MotifRecord& operator=(MotifRecord&&) = default;
};

// The motif of the run.
extern MotifRecord Motif;

// Fills motif from the file (its defaults first) and loads its archives. A missing file
// reports "Can't find motif file" and leaves the record at its defaults.
void load_motif(MotifRecord& motif, const FileName& file);
// The text part alone, from lines already in memory (tests); no archive is loaded. motif_dir
// is put before the [Files] paths that have no directory; path names the file in the
// messages of its actions' lines.
void read_motif(MotifRecord& motif, DefFile& file, const std::string& motif_dir, std::string_view path = {});
// The keys of the motif's keyed sections, dotted keys and member groups included.
struct MotifSection {
    SectionCode code;
    std::span<const KeyRow> keys;
};
constexpr int MotifSectionCount = 14;
extern const MotifSection MotifSections[MotifSectionCount];

// ---------------------------------------------------------------------------
// roster_load.cpp: the roster file: characters, stages, options

constexpr size_t RosterNameWidth = 99;
constexpr int32_t MaxRosterCapacity = 1000;
constexpr int RosterMaxMatches = 10;

// One roster cell's character.
struct RosterEntry {
    CharacterEntry* info = nullptr;  // the character's definition; none for an empty cell
    std::string displayname;         // copied from info, up to 99 characters
    Sprite smallportrait;            // sprite 9000,0, axis 0, 0
    Sprite bigportrait;              // sprite 9000,1, axis 0, 0
    FileName def;                    // the character's DEF file
    FileName stage;                  // kept only
    FileName music;                  // kept only
    uint8_t music_loop = 1;
    uint8_t includestage = 1;        // kept only
    int32_t order = 1;               // kept only
};

// One selectable stage. The list is kept in a vector: a slot's previous and next are its
// neighbours, the ends wrapping round.
struct StageSlot {
    FileName file;
    std::unique_ptr<Stage> stage;  // loaded after the roster file is read
};

struct RosterRecord {
    int32_t capacity = 0;              // the motif's columns x rows
    std::vector<RosterEntry> entries;  // capacity cells
    int32_t count = 0;                 // [Characters] lines taken, at most capacity
    std::vector<StageSlot> stages;     // in file order, no two with the same file
    int32_t arcade_maxmatches[RosterMaxMatches] = {};  // kept only
    int32_t team_maxmatches[RosterMaxMatches] = {};    // kept only
    std::vector<std::unique_ptr<CharacterEntry>> characters;  // what the entries' info point at
};

// The roster of the run.
extern RosterRecord Roster;

// What loading found; the two faults end the program (load_roster does it).
enum class RosterStatus { Loaded, TooManyCells, BadCharacterName };

// Reads the roster file into roster (emptied first) with capacity cells, loads every character's DEF
// and portraits and every stage's keys. The faults are reported before they are returned:
// "Can't load so many characters, check columns and rows in your motif file" and
// "check select.def".
RosterStatus read_roster(RosterRecord& roster, const FileName& file, int32_t capacity);
// The motif's columns x rows, 0 when either is below 1, at most INT32_MAX.
int32_t roster_capacity(const MotifSelectInfo& select);
// Start-up's load: read_roster, and the program ends (exit code 0) on either fault.
void load_roster(RosterRecord& roster, const FileName& file, int32_t capacity);
// A [Characters] name into its DEF file: 'hero' and 'hero/hero.def' both give
// 'chars/hero/hero.def'. False for 'hero.def' or 'hero/hero', which name no DEF file.
bool roster_def_file(FileName& def, std::string_view name);
// "Can't find character file %s" for a cell whose DEF file is missing, with what to write
// instead when the roster line named the chars/ folder itself.
std::string missing_character_message(const FileName& def);
// One [Characters] line into entry. False when the name breaks the rule above (reported).
bool parse_roster_line(RosterRecord& roster, RosterEntry& entry, std::string_view line);

// ---------------------------------------------------------------------------
// screen_sprites.cpp: drawing the motif's and the roster's sprites

// Draws the sprite with its axis at (x, y); nothing for none.
void draw_motif_sprite(BITMAP* target, const Sprite* sprite, int32_t x, int32_t y);
// Draws a portrait with its top-left corner at (x, y), mirrored in place when mirror is set.
void draw_portrait(BITMAP* target, const Sprite& portrait, int32_t x, int32_t y, bool mirror);
// Text in Allegro's built-in font, colour -1, with its lower edge at y: align -1 starts at
// x, 0 is centred on it, 1 ends at it.
void write_screen_text(BITMAP* target, const std::string& text, int32_t x, int32_t y, int align);
// A motif sound from the motif's archive (nothing for a pair it lacks).
void play_motif_sound(const MotifSnd& snd);
// Stretches the 320x240 scene_buffer over the whole frame_buffer.
void present_scene();
// A position or length computed from file values, kept within +-65536: anything beyond is off
// the screen, and sums of such values cannot overflow.
constexpr int32_t ScreenClampLimit = 65536;
int32_t screen_clamp(int64_t value);

// ---------------------------------------------------------------------------
// title_menu.cpp: the title menu (mode 30)

// Mode codes of the menu items, in their fixed order.
extern const int MenuItemModes[MenuItemCount];

struct TitleMenu {
    int32_t blink = 0;     // 0 .. 33, one step per tick; the box cursor's translucency
    int32_t count = 0;     // items shown
    int32_t selected = 1;  // 1-based among the shown items
    int32_t first = 1;     // the first and last item inside the visible band, 1-based
    int32_t last = 0;
    int32_t item_modes[MenuItemCount] = {};  // the mode of each shown item, by its number - 1
    BITMAP* items = nullptr;  // the names on the mask colour; owned by the title's file
};

extern TitleMenu title_menu;

constexpr int32_t TitleBlinkPeriod = 34;

void title_init();
// Once per tick in mode 30: the next mode (30 to stay).
int title_tick(Game& g);
void title_draw();
// The box cursor's alpha for a blink value: 32 up to 48, then back down to 31.
int32_t title_box_alpha(int32_t blink);
// The menu's band movement alone, for Up and Down; count is at least 1.
void title_move_up(TitleMenu& menu, int32_t visible);
void title_move_down(TitleMenu& menu, int32_t visible);

// ---------------------------------------------------------------------------
// select_screen.cpp: the character select screen (arcade step 600)

struct SelectScreen {
    int32_t current = -1;  // index of the StageSlot shown, -1: none
    int32_t chosen = -1;   // index of the picked StageSlot, -1: none yet
    // Online each machine has its own keyboard: a side's Start, which travels with its keys,
    // takes the stage instead of the keyboard's Enter.
    bool enter_by_start = false;
};

extern SelectScreen select_screen;

void select_init();
// The select screen as it starts: no stage chosen, and the cursors on their start cells
// unless `keep_cursors` (versus players pick again from where they were).
void select_reset(bool keep_cursors = false);
// Watch's R: both sides and the stage drawn from the fight's seeded generator; false (nothing
// picked) when the roster has no character or no stage.
bool select_at_random();
void select_clear_side(Player& player);
// Once per tick in step 600: 600 to stay, 700 when both sides and a stage are chosen, 200
// to leave.
int select_tick(Game& g);
// A stage chosen for a match: its background read (once) and linked, and the camera's stage
// from now on.
void choose_stage(Stage& stage, const FileName& file);
// One side's cursor: moves, and a choice with X, Y, Z, A, B or C (palettes 1 to 6).
void cursor_tick(Player& player);
// One side's turn at the stage choice, once it has chosen its character.
void stage_tick(Player& player);
// The cell's top-left corner.
MotifPair select_cell_corner(int32_t row, int32_t col);
void select_draw();

// ---------------------------------------------------------------------------
// versus_screen.cpp: the versus screen (arcade step 700; the arcade runs its timer)

struct VersusScreen {
    int32_t wait = 0;  // ticks left on the versus screen
};

extern VersusScreen versus_screen;

void versus_init();
void versus_reset();
void versus_draw();

// ---------------------------------------------------------------------------
// options_screen.cpp: the OPTIONS screen (mode 130)

// Its rows: five settings, each player's sixteen keys, each player's thirteen pad buttons, and
// the two ways out.
constexpr int OptionKeyRows = 16;
constexpr int OptionPadRows = ConfigJoystickCount;
enum : int {
    OptionTime, OptionWindow, OptionFullScreen, OptionWavVolume, OptionMidiVolume,
    OptionFirstKey,  // player 1's keys, then player 2's, in the configuration's order
    OptionFirstPad = OptionFirstKey + 2 * OptionKeyRows,  // player 1's pad buttons, then player 2's
    OptionSave = OptionFirstPad + 2 * OptionPadRows,
    OptionBack,
    OptionCount
};

struct OptionsScreen {
    bool open = false;       // set on the first tick after the title chose the screen
    int32_t selected = 0;    // row
    int32_t first = 0;       // first row shown
    bool waiting = false;    // the selected key or pad row takes the next key or button pressed
    bool full_screen = false;        // as chosen; applied when saved
    bool entry_full_screen = false;  // as it was when the screen opened
    ConfigRecord entry;      // the configuration when the screen opened: "back" restores it
    ConfigRecord on_disk;    // what the file holds, as far as this run knows
    bool on_disk_known = false;
    std::string note;        // a line about the last key chosen
    char held[KEY_MAX] = {};  // the keys down at the previous tick
    uint32_t pad_held[2] = {};  // each side's pad buttons down at the previous tick
};

extern OptionsScreen options_screen;

// What the program shell lends the screen to switch the window when a new size or full screen
// is saved; either may be null (nothing to switch).
struct ScreenModeControl {
    bool (*is_full)() = nullptr;
    bool (*set)(bool full_screen) = nullptr;  // at the configured size; false when it could not
};

// Once per tick in mode 130: 130 to stay, 30 to go back to the title. Settings apply as they
// change (the window when saved); Esc and "Save and back" save them into data/vostri.cfg,
// "Back without saving" restores what was there when the screen opened.
int options_tick(Game& g, const ScreenModeControl& control);
void options_draw();
// The next round time up (direction 1) or down (-1) among the offered ones, -1 (no limit) last.
int32_t option_round_time_step(int32_t time, int direction);
// The next window size up or down among the offered ones, by width.
void option_window_step(int32_t& width, int32_t& height, int direction);
// Whether the key of a key row is bound to another key row of either player too; whether the
// button of a pad row is another game button of the same player's pad too.
bool option_key_conflict(const ConfigRecord& config, int row);
std::string option_row_label(int row);
std::string option_row_value(const OptionsScreen& screen, const ConfigRecord& config, int row);
