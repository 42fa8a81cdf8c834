// motif_load.cpp: the motif file: one table of keys per section, the shared member groups
// (cursor, random, menu item, team menu, screen side), the value forms, the four backgrounds
// and the motif's own actions.
#include <filesystem>
#include <iterator>
#include <string_view>

#include "audio/audio.h"
#include "screens/screens.h"

MotifRecord Motif;

namespace {

enum class Form : uint8_t {
    Group,       // the members of a group follow
    Pair,        // x, y
    Scale,       // two floats
    Spr,         // group, number
    Snd,         // group, number, and the .cancel member
    Font,        // number, bank, alignment
    Bgm,         // a path and the .loop member
    Fade,        // 0 or more
    Quoted,      // "text"
    Flag,        // 0 or 1
    Int,
    IntAfterEquals,
    IntFromMinus1,  // -1 or more
    IntFrom0,       // 0 or more
    IntFrom1,       // 1 or more
    VisibleItems,   // 0 or more, other values ignored without a message
    Coords,         // four integers
    FilesPath,      // put in the motif's directory when written without one
    FilesStoryboard,  // a FilesPath read only when '=' follows the member
    Path,           // used as written
    LineText,       // the rest of the line after '=', read only when '=' follows the member
};

struct KeyTable;

// One key or member group. The path's first word is compared with the line's first word over
// the length written here, so a longer first word in the file still matches; its dotted
// members are compared whole with the line's members.
struct KeyRow {
    const char* path;
    Form form;
    void* (*field)(void* base);  // the field (or group record) inside base
    const char* message = nullptr;  // for flags and bounded integers
    const KeyTable* group = nullptr;
    bool exact_word = false;  // the first word is compared whole ([Info], most of [Files])
};

struct KeyTable {
    const KeyRow* rows;
    size_t count;
};

template <size_t N>
constexpr KeyTable table_of(const KeyRow (&rows)[N]) {
    return {rows, N};
}

#define FIELD(Type, member) [](void* base) -> void* { return &static_cast<Type*>(base)->member; }

constexpr const char* MoveWrapping = "invalid value for move.wrapping";

constexpr KeyRow CursorRows[] = {
    {".offset", Form::Pair, FIELD(CursorStyle, offset)},
    {".move.snd", Form::Snd, FIELD(CursorStyle, move_snd)},
    {".move.wrapping", Form::Flag, FIELD(CursorStyle, move_wrapping), MoveWrapping},
    {".done.snd", Form::Snd, FIELD(CursorStyle, done_snd)},
    {".done.spr", Form::Spr, FIELD(CursorStyle, done_spr)},
    {".done.font", Form::Font, FIELD(CursorStyle, done_font)},
    {".startcell", Form::Pair, FIELD(CursorStyle, startcell)},
    {".active.spr", Form::Spr, FIELD(CursorStyle, active_spr)},
    {".active.font", Form::Font, FIELD(CursorStyle, active_font)},
    {".anim", Form::IntFrom0, FIELD(CursorStyle, anim), "invalid value for cursor.anim"},
    {".blink", Form::Flag, FIELD(CursorStyle, blink), "invalid value for cursor.blink"},
};
constexpr KeyTable CursorTable = table_of(CursorRows);

constexpr KeyRow RandomRows[] = {
    {".spr", Form::Spr, FIELD(RandomStyle, spr)},
    {".move.snd", Form::Snd, FIELD(RandomStyle, move_snd)},
    {".move.wrapping", Form::Flag, FIELD(RandomStyle, move_wrapping), MoveWrapping},
    {".switchtime", Form::IntFrom1, FIELD(RandomStyle, switchtime), "invalid value for random.switchtime"},
};
constexpr KeyTable RandomTable = table_of(RandomRows);

constexpr KeyRow MenuItemRows[] = {
    {".font", Form::Font, FIELD(MenuItemStyle, font)},
    {".active.spr", Form::Spr, FIELD(MenuItemStyle, active_spr)},
    {".active.font", Form::Font, FIELD(MenuItemStyle, active_font)},
    {".active2.spr", Form::Spr, FIELD(MenuItemStyle, active2_spr)},
    {".active2.font", Form::Font, FIELD(MenuItemStyle, active2_font)},
    {".spacing", Form::Pair, FIELD(MenuItemStyle, spacing)},
    {".offset", Form::Pair, FIELD(MenuItemStyle, offset)},
    {".cursor", Form::Group, FIELD(MenuItemStyle, cursor), nullptr, &CursorTable},
};
constexpr KeyTable MenuItemTable = table_of(MenuItemRows);

constexpr KeyRow TeamMenuRows[] = {
    {".pos", Form::Pair, FIELD(TeamMenuStyle, pos)},
    {".selftitle.font", Form::Font, FIELD(TeamMenuStyle, selftitle_font)},
    {".enemytitle.font", Form::Font, FIELD(TeamMenuStyle, enemytitle_font)},
    {".selftitle.text", Form::LineText, FIELD(TeamMenuStyle, selftitle_text)},
    {".enemytitle.text", Form::LineText, FIELD(TeamMenuStyle, enemytitle_text)},
    {".move.snd", Form::Snd, FIELD(TeamMenuStyle, move_snd)},
    {".move.wrapping", Form::Flag, FIELD(TeamMenuStyle, move_wrapping), MoveWrapping},
    {".value.snd", Form::Snd, FIELD(TeamMenuStyle, value_snd)},
    {".value.icon.offset", Form::Pair, FIELD(TeamMenuStyle, value_icon_offset)},
    {".value.icon.spr", Form::Spr, FIELD(TeamMenuStyle, value_icon_spr)},
    {".value.empty.icon.offset", Form::Pair, FIELD(TeamMenuStyle, value_empty_icon_offset)},
    {".value.empty.icon.spr", Form::Spr, FIELD(TeamMenuStyle, value_empty_icon_spr)},
    {".value.spacing", Form::Pair, FIELD(TeamMenuStyle, value_spacing)},
    {".done.spr", Form::Spr, FIELD(TeamMenuStyle, done_spr)},
    {".done.snd", Form::Snd, FIELD(TeamMenuStyle, done_snd)},
    {".done.font", Form::Font, FIELD(TeamMenuStyle, done_font)},
    {".item", Form::Group, FIELD(TeamMenuStyle, item), nullptr, &MenuItemTable},
};
constexpr KeyTable TeamMenuTable = table_of(TeamMenuRows);

constexpr KeyRow ScreenSideRows[] = {
    {".cursor", Form::Group, FIELD(ScreenSide, cursor), nullptr, &CursorTable},
    {".random", Form::Group, FIELD(ScreenSide, random), nullptr, &RandomTable},
    {".face.offset", Form::Pair, FIELD(ScreenSide, face_offset)},
    {".face.scale", Form::Scale, FIELD(ScreenSide, face_scale)},
    {".face.facing", Form::Int, FIELD(ScreenSide, face_facing)},
    {".name.offset", Form::Pair, FIELD(ScreenSide, name_offset)},
    {".name.font", Form::Font, FIELD(ScreenSide, name_font)},
    {".name.pos", Form::Pair, FIELD(ScreenSide, name_pos)},
    {".teammenu", Form::Group, FIELD(ScreenSide, teammenu), nullptr, &TeamMenuTable},
    {".pos", Form::Pair, FIELD(ScreenSide, pos)},
    {".scale", Form::Scale, FIELD(ScreenSide, scale)},
    {".facing", Form::Int, FIELD(ScreenSide, facing)},
};
constexpr KeyTable ScreenSideTable = table_of(ScreenSideRows);

constexpr KeyRow TitleSharedRows[] = {
    {".bgm", Form::Bgm, FIELD(MotifTitleShared, bgm)},
    {".offset", Form::Pair, FIELD(MotifTitleShared, offset)},
    {".font", Form::Font, FIELD(MotifTitleShared, font)},
    {".waittime", Form::Int, FIELD(MotifTitleShared, waittime)},
};
constexpr KeyTable TitleSharedTable = table_of(TitleSharedRows);

constexpr KeyRow SelectSharedRows[] = {
    {".bgm", Form::Bgm, FIELD(MotifSelectShared, bgm)},
    {".enabled", Form::Flag, FIELD(MotifSelectShared, enabled), "incorrect value for select.enabled"},
};
constexpr KeyTable SelectSharedTable = table_of(SelectSharedRows);

constexpr KeyRow StageStyleRows[] = {
    {".spr", Form::Spr, FIELD(MotifStageStyle, spr)},
    {".font", Form::Font, FIELD(MotifStageStyle, font)},
};
constexpr KeyTable StageStyleTable = table_of(StageStyleRows);

constexpr KeyRow WinTextRows[] = {
    {".text", Form::Quoted, FIELD(MotifWinText, text)},
    {".font", Form::Font, FIELD(MotifWinText, font)},
    {".offset", Form::Pair, FIELD(MotifWinText, offset)},
    {".displaytime", Form::IntFromMinus1, FIELD(MotifWinText, displaytime), "invalid value for wintext.displaytime"},
    {".layerno", Form::Int, FIELD(MotifWinText, layerno)},
};
constexpr KeyTable WinTextTable = table_of(WinTextRows);

// The section tables; their base is the MotifRecord.
constexpr KeyRow InfoRows[] = {
    {"name", Form::Quoted, FIELD(MotifRecord, info.name), nullptr, nullptr, true},
    {"author", Form::Quoted, FIELD(MotifRecord, info.author), nullptr, nullptr, true},
};

constexpr KeyRow FilesRows[] = {
    {"spr", Form::FilesPath, FIELD(MotifRecord, files.spr), nullptr, nullptr, true},
    {"snd", Form::FilesPath, FIELD(MotifRecord, files.snd), nullptr, nullptr, true},
    {"select", Form::FilesPath, FIELD(MotifRecord, files.select), nullptr, nullptr, true},
    {"fight", Form::FilesPath, FIELD(MotifRecord, files.fight), nullptr, nullptr, true},
    {"font1", Form::FilesPath, FIELD(MotifRecord, files.font[0]), nullptr, nullptr, true},
    {"font2", Form::FilesPath, FIELD(MotifRecord, files.font[1]), nullptr, nullptr, true},
    {"font3", Form::FilesPath, FIELD(MotifRecord, files.font[2]), nullptr, nullptr, true},
    {"font4", Form::FilesPath, FIELD(MotifRecord, files.font[3]), nullptr, nullptr, true},
    {"font5", Form::FilesPath, FIELD(MotifRecord, files.font[4]), nullptr, nullptr, true},
    {"font6", Form::FilesPath, FIELD(MotifRecord, files.font[5]), nullptr, nullptr, true},
    {"font7", Form::FilesPath, FIELD(MotifRecord, files.font[6]), nullptr, nullptr, true},
    {"font8", Form::FilesPath, FIELD(MotifRecord, files.font[7]), nullptr, nullptr, true},
    {"font9", Form::FilesPath, FIELD(MotifRecord, files.font[8]), nullptr, nullptr, true},
    {"logo.storyboard", Form::FilesStoryboard, FIELD(MotifRecord, files.logo_storyboard)},
    {"intro.storyboard", Form::FilesStoryboard, FIELD(MotifRecord, files.intro_storyboard)},
    {"intro.waitcycles", Form::IntFromMinus1, FIELD(MotifRecord, files.intro_waitcycles),
     "invalid value for intro.waitcycles"},
};

constexpr KeyRow MusicRows[] = {
    {"title", Form::Group, FIELD(MotifRecord, title_shared), nullptr, &TitleSharedTable},
    {"select", Form::Group, FIELD(MotifRecord, select_shared), nullptr, &SelectSharedTable},
    {"vs.bgm", Form::Bgm, FIELD(MotifRecord, music.vs_bgm)},
};

constexpr KeyRow TitleInfoRows[] = {
    {"fadein.time", Form::Fade, FIELD(MotifRecord, title.fadein_time)},
    {"fadeout.time", Form::Fade, FIELD(MotifRecord, title.fadeout_time)},
    {"menu.pos", Form::Pair, FIELD(MotifRecord, title.menu_pos)},
    {"menu.item", Form::Group, FIELD(MotifRecord, title.menu_item), nullptr, &MenuItemTable},
    {"menu.itemname.arcade", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemArcade])},
    {"menu.itemname.versus", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemVersus])},
    {"menu.itemname.teamarcade", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTeamArcade])},
    {"menu.itemname.teamversus", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTeamVersus])},
    {"menu.itemname.teamcoop", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTeamCoop])},
    {"menu.itemname.survival", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemSurvival])},
    {"menu.itemname.survivalcoop", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemSurvivalCoop])},
    {"menu.itemname.training", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemTraining])},
    {"menu.itemname.watch", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemWatch])},
    {"menu.itemname.options", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemOptions])},
    {"menu.itemname.exit", Form::Quoted, FIELD(MotifRecord, title.menu_itemname[ItemExit])},
    {"menu.window.margins.x", Form::Pair, FIELD(MotifRecord, title.menu_window_margins_x)},
    {"menu.window.margins.y", Form::Pair, FIELD(MotifRecord, title.menu_window_margins_y)},
    {"menu.window.visibleitems", Form::VisibleItems, FIELD(MotifRecord, title.menu_window_visibleitems)},
    {"menu.boxcursor.visible", Form::Flag, FIELD(MotifRecord, title.menu_boxcursor_visible),
     "Invalid value for boxcursor.visible"},
    {"menu.boxcursor.coords", Form::Coords, FIELD(MotifRecord, title.menu_boxcursor_coords)},
    {"cursor", Form::Group, FIELD(MotifRecord, title.cursor), nullptr, &CursorTable},
    {"cancel.snd", Form::Snd, FIELD(MotifRecord, title.cancel_snd)},
};

constexpr KeyRow SelectInfoRows[] = {
    {"fadein.time", Form::Fade, FIELD(MotifRecord, select.fadein_time)},
    {"fadeout.time", Form::Fade, FIELD(MotifRecord, select.fadeout_time)},
    {"rows", Form::IntAfterEquals, FIELD(MotifRecord, select.rows)},
    {"columns", Form::IntAfterEquals, FIELD(MotifRecord, select.columns)},
    {"wrapping", Form::Int, FIELD(MotifRecord, select.wrapping)},
    {"pos", Form::Pair, FIELD(MotifRecord, select.pos)},
    {"showemptyboxes", Form::Int, FIELD(MotifRecord, select.showemptyboxes)},
    {"moveoveremptyboxes", Form::Int, FIELD(MotifRecord, select.moveoveremptyboxes)},
    {"cell.size", Form::Pair, FIELD(MotifRecord, select.cell_size)},
    {"cell.spacing", Form::Pair, FIELD(MotifRecord, select.cell_spacing)},
    {"cell.bg.spr", Form::Spr, FIELD(MotifRecord, select.cell_bg_spr)},
    {"cell.random", Form::Group, FIELD(MotifRecord, select.cell_random), nullptr, &RandomTable},
    {"p1", Form::Group, FIELD(MotifRecord, select.p[0]), nullptr, &ScreenSideTable},
    {"p2", Form::Group, FIELD(MotifRecord, select.p[1]), nullptr, &ScreenSideTable},
    {"random", Form::Group, FIELD(MotifRecord, select.random), nullptr, &RandomTable},
    {"stage.move.snd", Form::Snd, FIELD(MotifRecord, select.stage_move_snd)},
    {"stage.done.snd", Form::Snd, FIELD(MotifRecord, select.stage_done_snd)},
    {"stage.pos", Form::Pair, FIELD(MotifRecord, select.stage_pos)},
    {"stage.move.wrapping", Form::Flag, FIELD(MotifRecord, select.stage_move_wrapping), MoveWrapping},
    {"stage.done.spr", Form::Spr, FIELD(MotifRecord, select.stage_done_spr)},
    {"stage.done.font", Form::Font, FIELD(MotifRecord, select.stage_done_font)},
    {"stage.active", Form::Group, FIELD(MotifRecord, select.stage_active), nullptr, &StageStyleTable},
    {"stage.active2", Form::Group, FIELD(MotifRecord, select.stage_active2), nullptr, &StageStyleTable},
    {"cancel.snd", Form::Snd, FIELD(MotifRecord, select.cancel_snd)},
    {"portrait.offset", Form::Pair, FIELD(MotifRecord, select.portrait_offset)},
    {"portrait.scale", Form::Scale, FIELD(MotifRecord, select.portrait_scale)},
    {"teammenu", Form::Group, FIELD(MotifRecord, select.teammenu), nullptr, &TeamMenuTable},
    {"title", Form::Group, FIELD(MotifRecord, title_shared), nullptr, &TitleSharedTable},
};

constexpr KeyRow VsScreenRows[] = {
    {"time", Form::Int, FIELD(MotifRecord, vs.time)},
    {"fadein.time", Form::Fade, FIELD(MotifRecord, vs.fadein_time)},
    {"fadeout.time", Form::Fade, FIELD(MotifRecord, vs.fadeout_time)},
    {"p1", Form::Group, FIELD(MotifRecord, vs.p[0]), nullptr, &ScreenSideTable},
    {"p2", Form::Group, FIELD(MotifRecord, vs.p[1]), nullptr, &ScreenSideTable},
};

constexpr const char* EnabledMessage = "invalid value for enabled";

constexpr KeyRow DemoModeRows[] = {
    {"enabled", Form::Flag, FIELD(MotifRecord, demo.enabled), EnabledMessage},
    {"select", Form::Group, FIELD(MotifRecord, select_shared), nullptr, &SelectSharedTable},
    {"vsscreen.time", Form::Int, FIELD(MotifRecord, vs.time)},
    {"vsscreen.enabled", Form::Flag, FIELD(MotifRecord, demo.vsscreen_enabled), "invalid value for vsscreen.enabled"},
    {"title", Form::Group, FIELD(MotifRecord, title_shared), nullptr, &TitleSharedTable},
    {"fight.bars.display", Form::Flag, FIELD(MotifRecord, demo.fight_bars_display), "invalid value for bars.display"},
    {"fight.endtime", Form::Int, FIELD(MotifRecord, demo.fight_endtime)},
    {"fight.playbgm", Form::Flag, FIELD(MotifRecord, demo.fight_playbgm), "invalid value for fight.playbgm"},
    {"intro.storyboard", Form::Path, FIELD(MotifRecord, demo.intro_storyboard)},
    {"intro.waitcycles", Form::IntFromMinus1, FIELD(MotifRecord, demo.intro_waitcycles),
     "invalid value for intro.waitcycles"},
    {"debuginfo", Form::Flag, FIELD(MotifRecord, demo.debuginfo), "invalid value for debuginfo"},
};

constexpr KeyRow ContinueRows[] = {
    {"enabled", Form::Flag, FIELD(MotifRecord, continue_enabled), EnabledMessage},
};

constexpr KeyRow GameOverRows[] = {
    {"enabled", Form::Flag, FIELD(MotifRecord, game_over.enabled), EnabledMessage},
    {"storyboard", Form::Path, FIELD(MotifRecord, game_over.storyboard)},
};

constexpr KeyRow WinScreenRows[] = {
    {"enabled", Form::Flag, FIELD(MotifRecord, win.enabled), EnabledMessage},
    {"wintext", Form::Group, FIELD(MotifRecord, win.wintext), nullptr, &WinTextTable},
    {"fadein.time", Form::Fade, FIELD(MotifRecord, win.fadein_time)},
    {"fadeout.time", Form::Fade, FIELD(MotifRecord, win.fadeout_time)},
    {"pose.time", Form::Int, FIELD(MotifRecord, win.pose_time)},
};

constexpr KeyRow DefaultEndingRows[] = {
    {"enabled", Form::Flag, FIELD(MotifRecord, default_ending.enabled), EnabledMessage},
    {"storyboard", Form::Path, FIELD(MotifRecord, default_ending.storyboard)},
};

constexpr KeyRow EndCreditsRows[] = {
    {"enabled", Form::Flag, FIELD(MotifRecord, end_credits.enabled), EnabledMessage},
    {"storyboard", Form::Path, FIELD(MotifRecord, end_credits.storyboard)},
};

constexpr KeyRow SurvivalResultsRows[] = {
    {"enabled", Form::Flag, FIELD(MotifRecord, survival_results.enabled), EnabledMessage},
    {"winstext", Form::Group, FIELD(MotifRecord, survival_results.winstext), nullptr, &WinTextTable},
    {"fadein.time", Form::Fade, FIELD(MotifRecord, survival_results.fadein_time)},
    {"fadeout.time", Form::Fade, FIELD(MotifRecord, survival_results.fadeout_time)},
    {"show.time", Form::Int, FIELD(MotifRecord, survival_results.show_time)},
    {"roundstowin", Form::Int, FIELD(MotifRecord, survival_results.roundstowin)},
};

constexpr KeyRow OptionInfoRows[] = {
    {"cursor", Form::Group, FIELD(MotifRecord, option.cursor), nullptr, &CursorTable},
    {"cancel.snd", Form::Snd, FIELD(MotifRecord, option.cancel_snd)},
};

#undef FIELD

struct SectionKeys {
    SectionCode section;
    KeyTable table;
};

constexpr SectionKeys MotifSections[] = {
    {SectionInfo, table_of(InfoRows)},
    {SectionFiles, table_of(FilesRows)},
    {SectionMusic, table_of(MusicRows)},
    {SectionTitleInfo, table_of(TitleInfoRows)},
    {SectionSelectInfo, table_of(SelectInfoRows)},
    {SectionVsScreen, table_of(VsScreenRows)},
    {SectionDemoMode, table_of(DemoModeRows)},
    {SectionContinueScreen, table_of(ContinueRows)},
    {SectionGameOverScreen, table_of(GameOverRows)},
    {SectionWinScreen, table_of(WinScreenRows)},
    {SectionDefaultEnding, table_of(DefaultEndingRows)},
    {SectionEndCredits, table_of(EndCreditsRows)},
    {SectionSurvivalResultsScreen, table_of(SurvivalResultsRows)},
    {SectionOptionInfo, table_of(OptionInfoRows)},
};

const KeyTable* keys_of(SectionCode section) {
    for (const SectionKeys& s : MotifSections)
        if (s.section == section) return &s.table;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Value forms. Each reader gets what follows the last matched member: " = value", or a
// further member such as ".cancel = 1" for the forms that have one.

// The position just after the n-th comma (1-based), or npos when there is no such comma.
size_t after_comma(std::string_view text, int n) {
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = text.find(',', pos);
        if (pos == std::string_view::npos) return pos;
        ++pos;
    }
    return pos;
}

int32_t int_after_comma(std::string_view value, int n, int32_t missing) {
    size_t pos = after_comma(value, n);
    return pos == std::string_view::npos ? missing : read_int_at(value, int(pos));
}

void read_pair(int32_t& x, int32_t& y, std::string_view rest) {
    std::string_view v = skip_equals(rest);
    x = read_int_at(v, 0);
    y = int_after_comma(v, 1, 0);
}

// A 0 or 1 value; anything else reports message and keeps the flag.
void read_flag(uint8_t& flag, std::string_view rest, const char* message) {
    int32_t n = read_int_or(skip_equals(rest), 0, -1);
    if (n == 0 || n == 1)
        flag = uint8_t(n);
    else if (message)
        report_error(message);
}

// The member must end where the text's member ends: .survival does not take .survivalcoop, nor
// .active take .active2.
bool member_is(std::string_view& rest, std::string_view member) {
    if (!starts_with_word(rest, member, int(member.size()))) return false;
    if (rest.size() > member.size()) {
        const char next = rest[member.size()];
        if (is_letter(next) || is_digit(next) || next == '_') return false;
    }
    rest.remove_prefix(member.size());
    return true;
}

// '=' right after the member, spaces aside.
bool equals_follows(std::string_view rest) { return first_nonspace(rest) == '='; }

void set_path(FileName& file, std::string_view rest) {
    std::string path(skip_equals(rest));
    trim_spaces(path);
    set_file_name(file, path);
}

void read_value(const KeyRow& row, void* field, std::string_view rest, const std::string& motif_dir) {
    switch (row.form) {
        case Form::Group:
            break;
        case Form::Pair: {
            auto& p = *static_cast<MotifPair*>(field);
            read_pair(p.x, p.y, rest);
            break;
        }
        case Form::Scale: {
            auto& s = *static_cast<MotifScale*>(field);
            std::string_view v = skip_equals(rest);
            s.x = read_float_at(v, 0);
            size_t pos = after_comma(v, 1);
            s.y = pos == std::string_view::npos ? 0.0f : read_float_at(v, int(skip_spaces(v, pos)));
            break;
        }
        case Form::Spr: {
            auto& s = *static_cast<MotifSpr*>(field);
            read_pair(s.group, s.number, rest);
            break;
        }
        case Form::Snd: {
            auto& s = *static_cast<MotifSnd*>(field);
            if (member_is(rest, ".cancel"))
                read_flag(s.cancel, rest, "incorrect value for snd.cancel");
            else
                read_pair(s.group, s.number, rest);
            break;
        }
        case Form::Font: {
            auto& f = *static_cast<MotifFont*>(field);
            std::string_view v = skip_equals(rest);
            f.number = read_int_or(v, 0, -1);
            size_t first = after_comma(v, 1), second = after_comma(v, 2);
            f.bank = first == std::string_view::npos ? 0 : read_int_or(v, int(first), 0);
            f.align = second == std::string_view::npos ? 0 : read_int_or(v, int(second), 0);
            break;
        }
        case Form::Bgm: {
            auto& b = *static_cast<MotifBgm*>(field);
            if (member_is(rest, ".loop"))
                read_flag(b.loop, rest, "invalid value for bgm.loop");
            else
                set_path(b.file, rest);
            break;
        }
        case Form::Fade: {
            int32_t n = read_int_at(skip_equals(rest), 0);
            if (n < 0)
                report_error("incorrect value for fade**.time");
            else
                *static_cast<int32_t*>(field) = n;
            break;
        }
        case Form::Quoted:
            read_quoted_text(*static_cast<QuotedText*>(field), rest);
            break;
        case Form::Flag:
            read_flag(*static_cast<uint8_t*>(field), rest, row.message);
            break;
        case Form::Int:
            *static_cast<int32_t*>(field) = read_int_at(skip_equals(rest), 0);
            break;
        case Form::IntAfterEquals:
            *static_cast<int32_t*>(field) = read_int_after_equals(rest, 0);
            break;
        case Form::IntFromMinus1:
        case Form::IntFrom0:
        case Form::IntFrom1:
        case Form::VisibleItems: {
            const int32_t low = row.form == Form::IntFromMinus1 ? -1 : row.form == Form::IntFrom1 ? 1 : 0;
            int32_t n = read_int_at(skip_equals(rest), 0);
            if (n >= low)
                *static_cast<int32_t*>(field) = n;
            else if (row.message)
                report_error(row.message);
            break;
        }
        case Form::Coords: {
            auto* c = static_cast<int32_t*>(field);
            std::string_view v = skip_equals(rest);
            c[0] = read_int_at(v, 0);
            for (int i = 1; i < 4; ++i) c[i] = int_after_comma(v, i, 0);
            break;
        }
        case Form::FilesStoryboard:
            if (!equals_follows(rest)) break;
            [[fallthrough]];
        case Form::FilesPath: {
            auto& file = *static_cast<FileName*>(field);
            set_path(file, rest);
            // A bare name sits beside the motif; a name with a directory is taken as written.
            if (file.dir.empty() && !file.fullname.empty()) set_file_name(file, motif_dir + file.fullname);
            break;
        }
        case Form::Path:
            set_path(*static_cast<FileName*>(field), rest);
            break;
        case Form::LineText: {
            if (!equals_follows(rest)) break;
            std::string_view text = rest.substr(rest.find('=') + 1);
            static_cast<std::string*>(field)->assign(text.substr(0, MotifTextWidth));
            break;
        }
    }
}

// Matches a row's path against the key text; rest receives what follows the last member.
bool match_path(const KeyRow& row, std::string_view key, std::string_view& rest) {
    std::string_view path = row.path;
    if (path.front() == '.') {
        rest = key;
        return member_is(rest, path);
    }
    const size_t word_end = key.find_first_of(" =.");
    const std::string_view word = key.substr(0, word_end == std::string_view::npos ? key.size() : word_end);
    const size_t dot = path.find('.');
    const std::string_view path_word = path.substr(0, dot == std::string_view::npos ? path.size() : dot);
    if (row.exact_word ? !same_word(word, path_word) : !starts_with_word(word, path_word, int(path_word.size())))
        return false;
    rest = key.substr(word.size());
    if (dot == std::string_view::npos) return true;
    return member_is(rest, path.substr(dot));
}

// Walks the table for the key text; a group whose members do not match lets the walk go on,
// so a later row can still take the line.
bool read_key(const KeyTable& table, void* base, std::string_view key, const std::string& motif_dir) {
    for (size_t i = 0; i < table.count; ++i) {
        const KeyRow& row = table.rows[i];
        std::string_view rest;
        if (!match_path(row, key, rest)) continue;
        void* field = row.field(base);
        if (row.form == Form::Group) {
            if (read_key(*row.group, field, rest, motif_dir)) return true;
            continue;
        }
        read_value(row, field, rest, motif_dir);
        return true;
    }
    return false;
}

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

void read_motif(MotifRecord& motif, DefFile& file, const std::string& motif_dir, std::string_view path) {
    walk_sections(file.lines, file.count, [&](int32_t first, int32_t last) {
        const SectionCode section = section_code(file.lines[size_t(first)]);
        const int32_t count = last - first + 1;
        if (Background* bg = background_of(motif, section)) {
            bg_load(*bg, file.lines, first, count);
            return true;
        }
        if (section == SectionBeginAction) {
            if (!motif.actions) motif.actions = std::make_unique<Action>();
            load_action_block(*motif.actions, &file.lines[size_t(first)], count, path, first + 1);
            return true;
        }
        const KeyTable* table = keys_of(section);
        if (!table) return true;
        for (int32_t i = first + 1; i <= last; ++i) {
            const std::string& line = file.lines[size_t(i)];
            if (!line.empty()) read_key(*table, &motif, line, motif_dir);
        }
        return true;
    });
}

void load_motif(MotifRecord& motif, const FileName& file) {
    motif = MotifRecord{};
    std::error_code ec;
    const auto size = std::filesystem::file_size(file.fullname, ec);
    if (ec || size == 0) {
        report_error("Can't find motif file");
        return;
    }
    const FileBytes bytes = read_archive_file(file);
    if (bytes.empty()) return;
    DefFile def = def_file_from_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    read_motif(motif, def, file.dir, file.fullname);

    load_sprite_archive(motif.sprites, motif.files.spr);
    load_sound_archive(motif.sounds, motif.files.snd);
    name_sound_archive(&motif.sounds, "motif");
    // A screen background that names no sprite file of its own draws from the motif's.
    for (Background* bg : {&motif.title_bg, &motif.select_bg, &motif.versus_bg, &motif.option_bg}) {
        if (bg->archive.count == 0) bg->sprites = &motif.sprites;
        bg->actions = motif.actions.get();
    }
}
