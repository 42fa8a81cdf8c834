// motif_load.cpp: the motif file: one table of keys per section, the shared member groups
// (cursor, random, menu item, team menu, screen side), the four backgrounds and the motif's
// own actions.
#include <filesystem>
#include <iterator>
#include <string_view>

#include "audio/audio.h"
#include "screens/screens.h"

// The program's one motif record; load_motif clears whatever record it is handed before reading
// into it, so nothing from an earlier motif carries over.
MotifRecord Motif;

namespace {

using K = KeyKind;

// A field of the record (or group record) at base, by its path written out.
#define FIELD(Type, member) \
    [](void* base, int part) -> void* { return key_detail::part_of(static_cast<Type*>(base)->member, part); }

// One message shared by every move.wrapping flag row: the cursor, random and team menu groups, and
// the select screen's stage.move.wrapping.
constexpr const char* MoveWrapping = "invalid value for move.wrapping";

// Rows that begin with a dot are members of a group: a Group row elsewhere names this table, and
// each FIELD lambda turns the group's base pointer into the address of one CursorStyle member,
// with part handed to key_detail::part_of. The same cursor table serves menu items, screen sides,
// the title menu and the options screen. .anim is refused below 0; .offset and .startcell take two
// integers each.
constexpr KeyRow CursorRows[] = {
    key_at(".offset", K::Ints, FIELD(CursorStyle, offset), {.count = 2}),
    key_at(".move.snd", K::SoundPair, FIELD(CursorStyle, move_snd)),
    key_at(".move.wrapping", K::Flag, FIELD(CursorStyle, move_wrapping), {.message = MoveWrapping}),
    key_at(".done.snd", K::SoundPair, FIELD(CursorStyle, done_snd)),
    key_at(".done.spr", K::SpritePair, FIELD(CursorStyle, done_spr)),
    key_at(".done.font", K::FontTriple, FIELD(CursorStyle, done_font)),
    key_at(".startcell", K::Ints, FIELD(CursorStyle, startcell), {.count = 2}),
    key_at(".active.spr", K::SpritePair, FIELD(CursorStyle, active_spr)),
    key_at(".active.font", K::FontTriple, FIELD(CursorStyle, active_font)),
    key_at(".anim", K::BoundedInt, FIELD(CursorStyle, anim), {.min = 0, .message = "invalid value for cursor.anim"}),
    key_at(".blink", K::Flag, FIELD(CursorStyle, blink), {.message = "invalid value for cursor.blink"}),
};
// A table has to be defined before any Group row takes its address, so CursorTable comes ahead of
// the menu item, screen side and section tables that nest it.
constexpr KeyTable CursorTable = key_table(CursorRows);

// The random-pick style, used for a screen side's random member and for the select screen's
// cell.random and random keys. .switchtime is refused below 1.
constexpr KeyRow RandomRows[] = {
    key_at(".spr", K::SpritePair, FIELD(RandomStyle, spr)),
    key_at(".move.snd", K::SoundPair, FIELD(RandomStyle, move_snd)),
    key_at(".move.wrapping", K::Flag, FIELD(RandomStyle, move_wrapping), {.message = MoveWrapping}),
    key_at(".switchtime", K::BoundedInt, FIELD(RandomStyle, switchtime), {.min = 1, .message = "invalid value for random.switchtime"}),
};
constexpr KeyTable RandomTable = key_table(RandomRows);

// A menu item carries its own cursor style through the .cursor group. That makes the nesting three
// deep from the title menu (menu.item, then .cursor, then a cursor member) and four deep from a
// team menu's .item.
constexpr KeyRow MenuItemRows[] = {
    key_at(".font", K::FontTriple, FIELD(MenuItemStyle, font)),
    key_at(".active.spr", K::SpritePair, FIELD(MenuItemStyle, active_spr)),
    key_at(".active.font", K::FontTriple, FIELD(MenuItemStyle, active_font)),
    key_at(".active2.spr", K::SpritePair, FIELD(MenuItemStyle, active2_spr)),
    key_at(".active2.font", K::FontTriple, FIELD(MenuItemStyle, active2_font)),
    key_at(".spacing", K::Ints, FIELD(MenuItemStyle, spacing), {.count = 2}),
    key_at(".offset", K::Ints, FIELD(MenuItemStyle, offset), {.count = 2}),
    key_at(".cursor", K::Group, FIELD(MenuItemStyle, cursor), {.group = &CursorTable}),
};
constexpr KeyTable MenuItemTable = key_table(MenuItemRows);

// The two title texts are cut to MotifTextWidth. The .item group nests the whole menu item table,
// cursor included, so a team menu has its own item and cursor styles.
constexpr KeyRow TeamMenuRows[] = {
    key_at(".pos", K::Ints, FIELD(TeamMenuStyle, pos), {.count = 2}),
    key_at(".selftitle.font", K::FontTriple, FIELD(TeamMenuStyle, selftitle_font)),
    key_at(".enemytitle.font", K::FontTriple, FIELD(TeamMenuStyle, enemytitle_font)),
    key_at(".selftitle.text", K::TextAfterEquals, FIELD(TeamMenuStyle, selftitle_text), {.max = MotifTextWidth}),
    key_at(".enemytitle.text", K::TextAfterEquals, FIELD(TeamMenuStyle, enemytitle_text), {.max = MotifTextWidth}),
    key_at(".move.snd", K::SoundPair, FIELD(TeamMenuStyle, move_snd)),
    key_at(".move.wrapping", K::Flag, FIELD(TeamMenuStyle, move_wrapping), {.message = MoveWrapping}),
    key_at(".value.snd", K::SoundPair, FIELD(TeamMenuStyle, value_snd)),
    key_at(".value.icon.offset", K::Ints, FIELD(TeamMenuStyle, value_icon_offset), {.count = 2}),
    key_at(".value.icon.spr", K::SpritePair, FIELD(TeamMenuStyle, value_icon_spr)),
    key_at(".value.empty.icon.offset", K::Ints, FIELD(TeamMenuStyle, value_empty_icon_offset), {.count = 2}),
    key_at(".value.empty.icon.spr", K::SpritePair, FIELD(TeamMenuStyle, value_empty_icon_spr)),
    key_at(".value.spacing", K::Ints, FIELD(TeamMenuStyle, value_spacing), {.count = 2}),
    key_at(".done.spr", K::SpritePair, FIELD(TeamMenuStyle, done_spr)),
    key_at(".done.snd", K::SoundPair, FIELD(TeamMenuStyle, done_snd)),
    key_at(".done.font", K::FontTriple, FIELD(TeamMenuStyle, done_font)),
    key_at(".item", K::Group, FIELD(TeamMenuStyle, item), {.group = &MenuItemTable}),
};
constexpr KeyTable TeamMenuTable = key_table(TeamMenuRows);

// One side of the select or versus screen. It gathers the cursor, random and team menu groups
// beside its own face, name and placement values.
constexpr KeyRow ScreenSideRows[] = {
    key_at(".cursor", K::Group, FIELD(ScreenSide, cursor), {.group = &CursorTable}),
    key_at(".random", K::Group, FIELD(ScreenSide, random), {.group = &RandomTable}),
    key_at(".face.offset", K::Ints, FIELD(ScreenSide, face_offset), {.count = 2}),
    key_at(".face.scale", K::ScalePair, FIELD(ScreenSide, face_scale)),
    key_at(".face.facing", K::Int, FIELD(ScreenSide, face_facing)),
    key_at(".name.offset", K::Ints, FIELD(ScreenSide, name_offset), {.count = 2}),
    key_at(".name.font", K::FontTriple, FIELD(ScreenSide, name_font)),
    key_at(".name.pos", K::Ints, FIELD(ScreenSide, name_pos), {.count = 2}),
    key_at(".teammenu", K::Group, FIELD(ScreenSide, teammenu), {.group = &TeamMenuTable}),
    key_at(".pos", K::Ints, FIELD(ScreenSide, pos), {.count = 2}),
    key_at(".scale", K::ScalePair, FIELD(ScreenSide, scale)),
    key_at(".facing", K::Int, FIELD(ScreenSide, facing)),
};
constexpr KeyTable ScreenSideTable = key_table(ScreenSideRows);

// Three sections write into the same title_shared record through this table: [Music] title,
// [Select Info] title and [Demo Mode] title. Whichever line is read last holds the value.
constexpr KeyRow TitleSharedRows[] = {
    key_at(".bgm", K::MusicFile, FIELD(MotifTitleShared, bgm)),
    key_at(".offset", K::Ints, FIELD(MotifTitleShared, offset), {.count = 2}),
    key_at(".font", K::FontTriple, FIELD(MotifTitleShared, font)),
    key_at(".waittime", K::Int, FIELD(MotifTitleShared, waittime)),
};
constexpr KeyTable TitleSharedTable = key_table(TitleSharedRows);

// Reached from both [Music] select and [Demo Mode] select, which share one select_shared record in
// the same way.
constexpr KeyRow SelectSharedRows[] = {
    key_at(".bgm", K::MusicFile, FIELD(MotifSelectShared, bgm)),
    key_at(".enabled", K::Flag, FIELD(MotifSelectShared, enabled), {.message = "incorrect value for select.enabled"}),
};
constexpr KeyTable SelectSharedTable = key_table(SelectSharedRows);

// The style of the highlighted stage, read twice: into stage.active and into stage.active2.
constexpr KeyRow StageStyleRows[] = {
    key_at(".spr", K::SpritePair, FIELD(MotifStageStyle, spr)),
    key_at(".font", K::FontTriple, FIELD(MotifStageStyle, font)),
};
constexpr KeyTable StageStyleTable = key_table(StageStyleRows);

// Shared by the win screen's wintext and the survival results' winstext. .displaytime accepts -1
// or more; lower values are refused with the message.
constexpr KeyRow WinTextRows[] = {
    key_at(".text", K::Quoted, FIELD(MotifWinText, text)),
    key_at(".font", K::FontTriple, FIELD(MotifWinText, font)),
    key_at(".offset", K::Ints, FIELD(MotifWinText, offset), {.count = 2}),
    key_at(".displaytime", K::BoundedInt, FIELD(MotifWinText, displaytime), {.min = -1, .message = "invalid value for wintext.displaytime"}),
    key_at(".layerno", K::Int, FIELD(MotifWinText, layerno)),
};
constexpr KeyTable WinTextTable = key_table(WinTextRows);

// The section tables; their base is the MotifRecord.
constexpr KeyRow InfoRows[] = {
    key_at("name", K::Quoted, FIELD(MotifRecord, info.name)),
    key_at("author", K::Quoted, FIELD(MotifRecord, info.author)),
};

// FileInDir rows take the directory from the KeyContext that read_motif builds from the motif's
// own folder. The fonts fill files.font[0] to [8] in order. intro.waitcycles accepts -1 or more.
constexpr KeyRow FilesRows[] = {
    key_at("spr", K::FileInDir, FIELD(MotifRecord, files.spr)),
    key_at("snd", K::FileInDir, FIELD(MotifRecord, files.snd)),
    key_at("select", K::FileInDir, FIELD(MotifRecord, files.select)),
    key_at("fight", K::FileInDir, FIELD(MotifRecord, files.fight)),
    key_at("font1", K::FileInDir, FIELD(MotifRecord, files.font[0])),
    key_at("font2", K::FileInDir, FIELD(MotifRecord, files.font[1])),
    key_at("font3", K::FileInDir, FIELD(MotifRecord, files.font[2])),
    key_at("font4", K::FileInDir, FIELD(MotifRecord, files.font[3])),
    key_at("font5", K::FileInDir, FIELD(MotifRecord, files.font[4])),
    key_at("font6", K::FileInDir, FIELD(MotifRecord, files.font[5])),
    key_at("font7", K::FileInDir, FIELD(MotifRecord, files.font[6])),
    key_at("font8", K::FileInDir, FIELD(MotifRecord, files.font[7])),
    key_at("font9", K::FileInDir, FIELD(MotifRecord, files.font[8])),
    key_at("logo.storyboard", K::FileAfterEquals, FIELD(MotifRecord, files.logo_storyboard), {.prefix = true}),
    key_at("intro.storyboard", K::FileAfterEquals, FIELD(MotifRecord, files.intro_storyboard), {.prefix = true}),
    key_at("intro.waitcycles", K::BoundedInt, FIELD(MotifRecord, files.intro_waitcycles), {.min = -1, .message = "invalid value for intro.waitcycles", .prefix = true}),
};

// The title and select entries are groups, so keys such as title.bgm land in the shared records
// rather than in a [Music] field of their own.
constexpr KeyRow MusicRows[] = {
    key_at("title", K::Group, FIELD(MotifRecord, title_shared), {.prefix = true, .group = &TitleSharedTable}),
    key_at("select", K::Group, FIELD(MotifRecord, select_shared), {.prefix = true, .group = &SelectSharedTable}),
    key_at("vs.bgm", K::MusicFile, FIELD(MotifRecord, music.vs_bgm), {.prefix = true}),
    key_at("victory.bgm", K::MusicFile, FIELD(MotifRecord, music.victory_bgm), {.prefix = true}),
};

// Each menu.itemname key fills the slot of menu_itemname named by its Item constant, so the table
// and those constants must stay paired. Both fade times are refused below 0. The box cursor takes
// four coordinates and each margin takes two.
constexpr KeyRow TitleInfoRows[] = {
    key_at("fadein.time", K::BoundedInt, FIELD(MotifRecord, title.fadein_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("fadeout.time", K::BoundedInt, FIELD(MotifRecord, title.fadeout_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("menu.pos", K::Ints, FIELD(MotifRecord, title.menu_pos), {.count = 2, .prefix = true}),
    key_at("menu.item", K::Group, FIELD(MotifRecord, title.menu_item), {.prefix = true, .group = &MenuItemTable}),
    key_at("menu.itemname.arcade", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemArcade]), {.prefix = true}),
    key_at("menu.itemname.versus", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemVersus]), {.prefix = true}),
    key_at("menu.itemname.teamarcade", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTeamArcade]), {.prefix = true}),
    key_at("menu.itemname.teamversus", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTeamVersus]), {.prefix = true}),
    key_at("menu.itemname.teamcoop", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTeamCoop]), {.prefix = true}),
    key_at("menu.itemname.survival", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemSurvival]), {.prefix = true}),
    key_at("menu.itemname.survivalcoop", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemSurvivalCoop]), {.prefix = true}),
    key_at("menu.itemname.training", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTraining]), {.prefix = true}),
    key_at("menu.itemname.watch", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemWatch]), {.prefix = true}),
    key_at("menu.itemname.options", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemOptions]), {.prefix = true}),
    key_at("menu.itemname.exit", K::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemExit]), {.prefix = true}),
    key_at("menu.window.margins.x", K::Ints, FIELD(MotifRecord, title.menu_window_margins_x), {.count = 2, .prefix = true}),
    key_at("menu.window.margins.y", K::Ints, FIELD(MotifRecord, title.menu_window_margins_y), {.count = 2, .prefix = true}),
    key_at("menu.window.visibleitems", K::BoundedInt, FIELD(MotifRecord, title.menu_window_visibleitems), {.min = 0, .prefix = true}),
    key_at("menu.boxcursor.visible", K::Flag, FIELD(MotifRecord, title.menu_boxcursor_visible), {.message = "Invalid value for boxcursor.visible", .prefix = true}),
    key_at("menu.boxcursor.coords", K::Ints, FIELD(MotifRecord, title.menu_boxcursor_coords), {.count = 4, .prefix = true}),
    key_at("cursor", K::Group, FIELD(MotifRecord, title.cursor), {.prefix = true, .group = &CursorTable}),
    key_at("cancel.snd", K::SoundPair, FIELD(MotifRecord, title.cancel_snd), {.prefix = true}),
};

// p1 and p2 go through the screen side table into select.p[0] and select.p[1]. The title group
// here writes the same title_shared record as [Music] and [Demo Mode].
constexpr KeyRow SelectInfoRows[] = {
    key_at("fadein.time", K::BoundedInt, FIELD(MotifRecord, select.fadein_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("fadeout.time", K::BoundedInt, FIELD(MotifRecord, select.fadeout_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("rows", K::Int, FIELD(MotifRecord, select.rows), {.prefix = true}),
    key_at("columns", K::Int, FIELD(MotifRecord, select.columns), {.prefix = true}),
    key_at("wrapping", K::Int, FIELD(MotifRecord, select.wrapping), {.prefix = true}),
    key_at("pos", K::Ints, FIELD(MotifRecord, select.pos), {.count = 2, .prefix = true}),
    key_at("showemptyboxes", K::Int, FIELD(MotifRecord, select.showemptyboxes), {.prefix = true}),
    key_at("moveoveremptyboxes", K::Int, FIELD(MotifRecord, select.moveoveremptyboxes), {.prefix = true}),
    key_at("cell.size", K::Ints, FIELD(MotifRecord, select.cell_size), {.count = 2, .prefix = true}),
    key_at("cell.spacing", K::Ints, FIELD(MotifRecord, select.cell_spacing), {.count = 2, .prefix = true}),
    key_at("cell.bg.spr", K::SpritePair, FIELD(MotifRecord, select.cell_bg_spr), {.prefix = true}),
    key_at("cell.random", K::Group, FIELD(MotifRecord, select.cell_random), {.prefix = true, .group = &RandomTable}),
    key_at("p1", K::Group, FIELD(MotifRecord, select.p[0]), {.prefix = true, .group = &ScreenSideTable}),
    key_at("p2", K::Group, FIELD(MotifRecord, select.p[1]), {.prefix = true, .group = &ScreenSideTable}),
    key_at("random", K::Group, FIELD(MotifRecord, select.random), {.prefix = true, .group = &RandomTable}),
    key_at("stage.move.snd", K::SoundPair, FIELD(MotifRecord, select.stage_move_snd), {.prefix = true}),
    key_at("stage.done.snd", K::SoundPair, FIELD(MotifRecord, select.stage_done_snd), {.prefix = true}),
    key_at("stage.pos", K::Ints, FIELD(MotifRecord, select.stage_pos), {.count = 2, .prefix = true}),
    key_at("stage.move.wrapping", K::Flag, FIELD(MotifRecord, select.stage_move_wrapping), {.message = MoveWrapping, .prefix = true}),
    key_at("stage.done.spr", K::SpritePair, FIELD(MotifRecord, select.stage_done_spr), {.prefix = true}),
    key_at("stage.done.font", K::FontTriple, FIELD(MotifRecord, select.stage_done_font), {.prefix = true}),
    key_at("stage.active", K::Group, FIELD(MotifRecord, select.stage_active), {.prefix = true, .group = &StageStyleTable}),
    key_at("stage.active2", K::Group, FIELD(MotifRecord, select.stage_active2), {.prefix = true, .group = &StageStyleTable}),
    key_at("cancel.snd", K::SoundPair, FIELD(MotifRecord, select.cancel_snd), {.prefix = true}),
    key_at("portrait.offset", K::Ints, FIELD(MotifRecord, select.portrait_offset), {.count = 2, .prefix = true}),
    key_at("portrait.scale", K::ScalePair, FIELD(MotifRecord, select.portrait_scale), {.prefix = true}),
    key_at("teammenu", K::Group, FIELD(MotifRecord, select.teammenu), {.prefix = true, .group = &TeamMenuTable}),
    key_at("title", K::Group, FIELD(MotifRecord, title_shared), {.prefix = true, .group = &TitleSharedTable}),
};

// vs.time is also written by [Demo Mode] vsscreen.time, so the two sections overwrite one another
// in file order.
constexpr KeyRow VsScreenRows[] = {
    key_at("time", K::Int, FIELD(MotifRecord, vs.time), {.prefix = true}),
    key_at("fadein.time", K::BoundedInt, FIELD(MotifRecord, vs.fadein_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("fadeout.time", K::BoundedInt, FIELD(MotifRecord, vs.fadeout_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("p1", K::Group, FIELD(MotifRecord, vs.p[0]), {.prefix = true, .group = &ScreenSideTable}),
    key_at("p2", K::Group, FIELD(MotifRecord, vs.p[1]), {.prefix = true, .group = &ScreenSideTable}),
};

// Shared by every enabled flag in the screen sections below.
constexpr const char* EnabledMessage = "invalid value for enabled";

// Most rows fill demo's own fields, but select, title and vsscreen.time write records that other
// sections also fill. intro.storyboard here is read as a plain File, unlike the FileAfterEquals
// row in [Files].
constexpr KeyRow DemoModeRows[] = {
    key_at("enabled", K::Flag, FIELD(MotifRecord, demo.enabled), {.message = EnabledMessage, .prefix = true}),
    key_at("select", K::Group, FIELD(MotifRecord, select_shared), {.prefix = true, .group = &SelectSharedTable}),
    key_at("vsscreen.time", K::Int, FIELD(MotifRecord, vs.time), {.prefix = true}),
    key_at("vsscreen.enabled", K::Flag, FIELD(MotifRecord, demo.vsscreen_enabled), {.message = "invalid value for vsscreen.enabled", .prefix = true}),
    key_at("title", K::Group, FIELD(MotifRecord, title_shared), {.prefix = true, .group = &TitleSharedTable}),
    key_at("fight.bars.display", K::Flag, FIELD(MotifRecord, demo.fight_bars_display), {.message = "invalid value for bars.display", .prefix = true}),
    key_at("fight.endtime", K::Int, FIELD(MotifRecord, demo.fight_endtime), {.prefix = true}),
    key_at("fight.playbgm", K::Flag, FIELD(MotifRecord, demo.fight_playbgm), {.message = "invalid value for fight.playbgm", .prefix = true}),
    key_at("intro.storyboard", K::File, FIELD(MotifRecord, demo.intro_storyboard), {.prefix = true}),
    key_at("intro.waitcycles", K::BoundedInt, FIELD(MotifRecord, demo.intro_waitcycles), {.min = -1, .message = "invalid value for intro.waitcycles", .prefix = true}),
    key_at("debuginfo", K::Flag, FIELD(MotifRecord, demo.debuginfo), {.message = "invalid value for debuginfo", .prefix = true}),
};

// The continue screen has a single flag, kept directly on the record.
constexpr KeyRow ContinueRows[] = {
    key_at("enabled", K::Flag, FIELD(MotifRecord, continue_enabled), {.message = EnabledMessage, .prefix = true}),
};

// The game over screen's flag and its storyboard file.
constexpr KeyRow GameOverRows[] = {
    key_at("enabled", K::Flag, FIELD(MotifRecord, game_over.enabled), {.message = EnabledMessage, .prefix = true}),
    key_at("storyboard", K::File, FIELD(MotifRecord, game_over.storyboard), {.prefix = true}),
};

// The win screen nests the win text table for its wintext keys; its fade times are refused below
// 0.
constexpr KeyRow WinScreenRows[] = {
    key_at("enabled", K::Flag, FIELD(MotifRecord, win.enabled), {.message = EnabledMessage, .prefix = true}),
    key_at("wintext", K::Group, FIELD(MotifRecord, win.wintext), {.prefix = true, .group = &WinTextTable}),
    key_at("fadein.time", K::BoundedInt, FIELD(MotifRecord, win.fadein_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("fadeout.time", K::BoundedInt, FIELD(MotifRecord, win.fadeout_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("pose.time", K::Int, FIELD(MotifRecord, win.pose_time), {.prefix = true}),
};

// The default ending's flag and storyboard file.
constexpr KeyRow DefaultEndingRows[] = {
    key_at("enabled", K::Flag, FIELD(MotifRecord, default_ending.enabled), {.message = EnabledMessage, .prefix = true}),
    key_at("storyboard", K::File, FIELD(MotifRecord, default_ending.storyboard), {.prefix = true}),
};

// The end credits' flag and storyboard file.
constexpr KeyRow EndCreditsRows[] = {
    key_at("enabled", K::Flag, FIELD(MotifRecord, end_credits.enabled), {.message = EnabledMessage, .prefix = true}),
    key_at("storyboard", K::File, FIELD(MotifRecord, end_credits.storyboard), {.prefix = true}),
};

// Survival results nest the same win text table, but under the key winstext.
constexpr KeyRow SurvivalResultsRows[] = {
    key_at("enabled", K::Flag, FIELD(MotifRecord, survival_results.enabled), {.message = EnabledMessage, .prefix = true}),
    key_at("winstext", K::Group, FIELD(MotifRecord, survival_results.winstext), {.prefix = true, .group = &WinTextTable}),
    key_at("fadein.time", K::BoundedInt, FIELD(MotifRecord, survival_results.fadein_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("fadeout.time", K::BoundedInt, FIELD(MotifRecord, survival_results.fadeout_time), {.min = 0, .message = "incorrect value for fade**.time", .prefix = true}),
    key_at("show.time", K::Int, FIELD(MotifRecord, survival_results.show_time), {.prefix = true}),
    key_at("roundstowin", K::Int, FIELD(MotifRecord, survival_results.roundstowin), {.prefix = true}),
};

// The options screen's cursor group and cancel sound; its background is read separately as a
// bg-def section.
constexpr KeyRow OptionInfoRows[] = {
    key_at("cursor", K::Group, FIELD(MotifRecord, option.cursor), {.prefix = true, .group = &CursorTable}),
    key_at("cancel.snd", K::SoundPair, FIELD(MotifRecord, option.cancel_snd), {.prefix = true}),
};

#undef FIELD

}  // namespace

// Pairs each section code with its key table. read_motif finds a section's rows here through
// keys_of, which stops at the first matching code. A section missing from this list, and that is
// neither a background nor an action block, is stepped over.
const MotifSection MotifSections[MotifSectionCount] = {
    {SectionInfo, InfoRows},
    {SectionFiles, FilesRows},
    {SectionMusic, MusicRows},
    {SectionTitleInfo, TitleInfoRows},
    {SectionSelectInfo, SelectInfoRows},
    {SectionVsScreen, VsScreenRows},
    {SectionDemoMode, DemoModeRows},
    {SectionContinueScreen, ContinueRows},
    {SectionGameOverScreen, GameOverRows},
    {SectionWinScreen, WinScreenRows},
    {SectionDefaultEnding, DefaultEndingRows},
    {SectionEndCredits, EndCreditsRows},
    {SectionSurvivalResultsScreen, SurvivalResultsRows},
    {SectionOptionInfo, OptionInfoRows},
};

namespace {

// A linear scan of MotifSections; nullptr for any code it does not list.
const MotifSection* keys_of(SectionCode section) {
    // Returns on the first match, so a code listed twice would only ever use its first table.
    for (const MotifSection& s : MotifSections)
        if (s.code == section) return &s;
    return nullptr;
}

// The four bg-def sections map to the four Background members; every other code gives nullptr and
// goes on to the later checks in read_motif.
Background* background_of(MotifRecord& motif, SectionCode section) {
    switch (section) {
        case SectionTitleBgDef: return &motif.title_bg;
        case SectionSelectBgDef: return &motif.select_bg;
        case SectionVersusBgDef: return &motif.versus_bg;
        case SectionOptionBgDef: return &motif.option_bg;
        default: return nullptr;
    }
}

}  // namespace

// walk_sections calls the lambda once per section, with first at the header line and last at the
// section's final line (inclusive), which is why count adds one. Each section is tried in turn as
// a background, as an action block, then as a key table. Every branch returns true.
void read_motif(MotifRecord& motif, DefFile& file, const std::string& motif_dir, std::string_view path) {
    walk_sections(file.lines, file.count, [&](int32_t first, int32_t last) {
        const SectionCode section = section_code(file.lines[size_t(first)]);
        // count includes the header line itself; bg_load and load_action_block are both given the
        // block starting at the header.
        const int32_t count = last - first + 1;
        if (Background* bg = background_of(motif, section)) {
            bg_load(*bg, file.lines, first, count);
            return true;
        }
        if (section == SectionBeginAction) {
            // All action blocks in the file load into one Action, created on the first block;
            // later blocks add to that same object.
            if (!motif.actions) motif.actions = std::make_unique<Action>();
            // The pointer into file.lines lets load_action_block see count consecutive lines
            // starting at the header; first + 1 is passed as the block's line position.
            load_action_block(*motif.actions, &file.lines[size_t(first)], count, path, first + 1);
            return true;
        }
        const MotifSection* keys = keys_of(section);
        // An unknown section is skipped without any report.
        if (!keys) return true;
        // The context gives FileInDir keys the motif's directory, just as the fight HUD's [Files]
        // resolves against data/.
        const KeyContext context{.dir = motif_dir};
        // Only the lines after the header are keys; blank lines are left out before
        // read_dotted_key sees them.
        for (int32_t i = first + 1; i <= last; ++i) {
            const std::string& line = file.lines[size_t(i)];
            if (!line.empty()) read_dotted_key(keys->keys, &motif, line, context);
        }
        return true;
    });
}

// The order matters here. The record is reset, the text is read, and only then are the sprite and
// sound archives loaded, because their file names come from [Files].
void load_motif(MotifRecord& motif, const FileName& file) {
    // Resetting releases any previous action set and background state. A file that later fails to
    // load therefore leaves a default record, not a mix of two motifs.
    motif = MotifRecord{};
    std::error_code ec;
    // The error_code overload never throws; a missing file sets ec, and an empty file is treated
    // the same way.
    const auto size = std::filesystem::file_size(file.fullname, ec);
    if (ec || size == 0) {
        report_error("Can't find motif file");
        return;
    }
    FileBytes bytes;
    read_archive_file(bytes, file);
    // A read that yields no bytes returns quietly, after the size check has already passed.
    if (bytes.empty()) return;
    DefFile def = def_file_from_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    read_motif(motif, def, file.dir, file.fullname);

    load_sprite_archive(motif.sprites, motif.files.spr);
    load_sound_archive(motif.sounds, motif.files.snd);
    // The motif's sounds are registered under the name motif, as the fight HUD registers its own
    // under fight.
    name_sound_archive(&motif.sounds, "motif");
    // A screen background that names no sprite file of its own draws from the motif's.
    for (Background* bg : {&motif.title_bg, &motif.select_bg, &motif.versus_bg, &motif.option_bg}) {
        // An archive count of 0 means bg_load found no sprite file for this background, so it
        // falls back to the motif's sprites.
        if (bg->archive.count == 0) bg->sprites = &motif.sprites;
        // Every background gets the motif's actions; this is nullptr when the file had no action
        // block.
        bg->actions = motif.actions.get();
    }
}
