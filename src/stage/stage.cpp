// stage.cpp: the stage DEF file: its keys at start-up, its background and
// actions on first choice.
#include <algorithm>

#include "stage/stage.h"

namespace {

// Clears the name and name_set first, so a value that is not quoted leaves both empty. The first
// non-space character must be a double quote. The text after it, up to the closing quote or to the
// end of the value when there is none, is kept and cut to StageNameWidth (99) characters. So
// `"Harbour` gives "Harbour", and `""` gives an empty name with name_set still 0.
void read_stage_name(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    Stage& stage = *static_cast<Stage*>(record);
    const std::string_view value = key_value(rest);
    stage.name.clear();
    stage.name_set = 0;
    size_t pos = value.find_first_not_of(' ');
    if (pos == std::string::npos || value[pos] != '"') return;
    ++pos;
    size_t close = value.find('"', pos);
    size_t len = (close == std::string::npos ? value.size() : close) - pos;
    stage.name = value.substr(pos, std::min(len, StageNameWidth));
    stage.name_set = stage.name.empty() ? 0 : 1;
}

// The loop member is taken only when written apart from the key ("bgmusic .loop = 1").
void read_bgmusic(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    Stage& stage = *static_cast<Stage*>(record);
    const std::string_view value = key_value(rest);
    // A value starting with the .loop word sets only bgm_loop, and never the file name. Only 0 and
    // 1 are stored; any other result is reported, and bgm_loop keeps its earlier value.
    if (starts_with_word(value, ".loop", 5)) {
        int32_t loop = read_int_or(skip_equals(value.substr(5)), 0, -1);
        if (loop == 0 || loop == 1)
            stage.bgm_loop = static_cast<uint8_t>(loop);
        else
            report_error("invalid value for bgm.loop");
        return;
    }
    // Any other value, trimmed of spaces, becomes the music file name.
    std::string path(value);
    trim_spaces(path);
    set_file_name(stage.bgmusic, path);
}

void read_zoffsetlink(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    Stage& stage = *static_cast<Stage*>(record);
    // zoffset_linked is set whenever the key appears, whatever number is read, so a link value of
    // 0 can still be told apart from no key at all.
    stage.zoffsetlink = read_int_at(skip_equals(rest), 0);
    stage.zoffset_linked = 1;
}

constexpr KeyKind Int = KeyKind::Int;
constexpr KeyKind Float = KeyKind::Float;
// One row shared by the Flag keys autoturn and resetBG, carrying the message used when their value
// is not a boolean.
constexpr KeyRow Boolean = {.kind = KeyKind::Flag, .message = "no boolean value in %s"};

// One key table per section read at start-up. StageSections below pairs each table with its header
// code.
constexpr KeyRow InfoKeys[] = {
    key_only("name", KeyKind::Custom, {.custom = read_stage_name, .kind_name = "quoted text"}),
};

constexpr KeyRow CameraKeys[] = {
    key_row<&Stage::startx>("startx", Int),
    key_row<&Stage::starty>("starty", Int),
    key_row<&Stage::boundleft>("boundleft", Int),
    key_row<&Stage::boundright>("boundright", Int),
    key_row<&Stage::boundhigh>("boundhigh", Int),
    key_row<&Stage::boundlow>("boundlow", Int),
    key_row<&Stage::verticalfollow>("verticalfollow", Float),
    key_row<&Stage::floortension>("floortension", Int),
    key_row<&Stage::tension>("tension", Int),
};

constexpr KeyRow PlayerInfoKeys[] = {
    key_row<&Stage::p1startx>("p1startx", Float),
    key_row<&Stage::p1starty>("p1starty", Float),
    key_row<&Stage::p1startz>("p1startz", Float),
    key_row<&Stage::p1facing>("p1facing", Int),
    key_row<&Stage::p2startx>("p2startx", Float),
    key_row<&Stage::p2starty>("p2starty", Float),
    key_row<&Stage::p2startz>("p2startz", Float),
    key_row<&Stage::p2facing>("p2facing", Int),
    key_row<&Stage::leftbound>("leftbound", Int),
    key_row<&Stage::rightbound>("rightbound", Int),
    key_row<&Stage::topbound>("topbound", Int),
    key_row<&Stage::botbound>("botbound", Int),
};

constexpr KeyRow BoundKeys[] = {
    key_row<&Stage::screenleft>("screenleft", Int),
    key_row<&Stage::screenright>("screenright", Int),
};

constexpr KeyRow StageInfoKeys[] = {
    key_row<&Stage::zoffset>("zoffset", Int),
    key_only("zoffsetlink", KeyKind::Custom, {.custom = read_zoffsetlink, .kind_name = "int"}),
    key_row<&Stage::autoturn>("autoturn", KeyKind::Flag, Boolean),
    key_row<&Stage::resetBG>("resetBG", KeyKind::Flag, Boolean),
};

constexpr KeyRow MusicKeys[] = {
    key_only("bgmusic", KeyKind::Custom, {.custom = read_bgmusic, .kind_name = "music file"}),
};

}  // namespace

// The stage's sections as its file lists them; [BGDef] and the actions are read on first choice.
const StageSection StageSections[StageSectionCount] = {
    {SectionInfo, InfoKeys},       {SectionCamera, CameraKeys},       {SectionPlayerInfo, PlayerInfoKeys},
    {SectionBound, BoundKeys},     {SectionStageInfo, StageInfoKeys}, {SectionMusic, MusicKeys},
};

namespace {

// The end (exclusive) of the section that starts at first: the next
// recognised header, or the end of the file.
int32_t section_end(const DefFile& file, int32_t first) {
    int32_t i = first + 1;
    while (i < file.count && section_code(file.lines[i]) == SectionNone) ++i;
    return i;
}

}  // namespace

void load_stage(std::unique_ptr<Stage>& slot, const FileName& file) {
    // A filled slot returns at once, so a stage is parsed at most once per slot, and its later
    // state, such as a loaded background, is not thrown away.
    if (slot) return;
    slot = std::make_unique<Stage>();
    Stage& stage = *slot;
    DefFile def;
    load_def_file(def, file);
    // Lines before the first recognised header are read under SectionNone, which matches none of
    // the tables, so they are skipped. Lines of [BGDef] and action sections are skipped the same
    // way here and read by load_stage_background.
    SectionCode section = SectionNone;
    for (int32_t i = 0; i < def.count; ++i) {
        SectionCode code = section_code(def.lines[i]);
        if (code != SectionNone) {
            section = code;
            continue;
        }
        // Each key line goes only to the table whose code matches the section in force.
        for (const StageSection& keys : StageSections)
            if (keys.code == section) read_key_line(keys.keys, &stage, def.lines[i], {.equals = KeyEquals::One});
    }
}

void load_stage_background(Stage& stage, const FileName& file) {
    if (stage.background_loaded) return;
    // The flag is set before the file is read, so a second call does nothing even if this read
    // found nothing.
    stage.background_loaded = 1;
    DefFile def;
    load_def_file(def, file);
    for (int32_t i = 0; i < def.count; ++i) {
        SectionCode code = section_code(def.lines[i]);
        // Only [BGDef] and action headers start a slice. Every other line is stepped over.
        if (code != SectionBgDef && code != SectionBeginAction) continue;
        int32_t end = section_end(def, i);
        if (code == SectionBgDef) {
            bg_load(stage.background, def.lines, i, end - i);
        } else {
            // Every action block in the file goes into this one Action. It is created at the first
            // block.
            if (!stage.stage_actions) stage.stage_actions = std::make_unique<Action>();
            // i + 1 is the header's 1-based line number in the file.
            load_action_block(*stage.stage_actions, &def.lines[i], end - i, file.fullname, i + 1);
        }
        // The loop's ++i then lands on the header that ended this slice, so no line is read twice.
        i = end - 1;
    }
    // Linked after every block is read. With no action blocks in the file, stage_actions stays
    // null, and so do the background's actions.
    stage.background.actions = stage.stage_actions.get();
}
