// stage.cpp: the stage DEF file: its keys at start-up, its background and
// actions on first choice.
#include <algorithm>

#include "stage/stage.h"

namespace {

enum class StageValue : uint8_t { Int, Float, Bool };

struct StageKey {
    SectionCode section;
    const char* key;
    StageValue kind;
    int32_t Stage::*int_field;
    float Stage::*float_field;
    uint8_t Stage::*bool_field;
};

constexpr StageKey int_key(SectionCode s, const char* k, int32_t Stage::*f) {
    return {s, k, StageValue::Int, f, nullptr, nullptr};
}
constexpr StageKey float_key(SectionCode s, const char* k, float Stage::*f) {
    return {s, k, StageValue::Float, nullptr, f, nullptr};
}
constexpr StageKey bool_key(SectionCode s, const char* k, uint8_t Stage::*f) {
    return {s, k, StageValue::Bool, nullptr, nullptr, f};
}

// [Info] name and [Music] bgmusic have readers of their own.
constexpr StageKey StageKeys[] = {
    int_key(SectionCamera, "startx", &Stage::startx),
    int_key(SectionCamera, "starty", &Stage::starty),
    int_key(SectionCamera, "boundleft", &Stage::boundleft),
    int_key(SectionCamera, "boundright", &Stage::boundright),
    int_key(SectionCamera, "boundhigh", &Stage::boundhigh),
    int_key(SectionCamera, "boundlow", &Stage::boundlow),
    float_key(SectionCamera, "verticalfollow", &Stage::verticalfollow),
    int_key(SectionCamera, "floortension", &Stage::floortension),
    int_key(SectionCamera, "tension", &Stage::tension),
    float_key(SectionPlayerInfo, "p1startx", &Stage::p1startx),
    float_key(SectionPlayerInfo, "p1starty", &Stage::p1starty),
    float_key(SectionPlayerInfo, "p1startz", &Stage::p1startz),
    int_key(SectionPlayerInfo, "p1facing", &Stage::p1facing),
    float_key(SectionPlayerInfo, "p2startx", &Stage::p2startx),
    float_key(SectionPlayerInfo, "p2starty", &Stage::p2starty),
    float_key(SectionPlayerInfo, "p2startz", &Stage::p2startz),
    int_key(SectionPlayerInfo, "p2facing", &Stage::p2facing),
    int_key(SectionPlayerInfo, "leftbound", &Stage::leftbound),
    int_key(SectionPlayerInfo, "rightbound", &Stage::rightbound),
    int_key(SectionPlayerInfo, "topbound", &Stage::topbound),
    int_key(SectionPlayerInfo, "botbound", &Stage::botbound),
    int_key(SectionBound, "screenleft", &Stage::screenleft),
    int_key(SectionBound, "screenright", &Stage::screenright),
    int_key(SectionStageInfo, "zoffset", &Stage::zoffset),
    int_key(SectionStageInfo, "zoffsetlink", &Stage::zoffsetlink),
    bool_key(SectionStageInfo, "autoturn", &Stage::autoturn),
    bool_key(SectionStageInfo, "resetBG", &Stage::resetBG),
};

void read_stage_name(Stage& stage, const std::string& value) {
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

void read_bgmusic(Stage& stage, const std::string& value) {
    if (starts_with_word(value, ".loop", 5)) {
        int32_t loop = read_int_or(skip_equals(std::string_view(value).substr(5)), 0, -1);
        if (loop == 0 || loop == 1)
            stage.bgm_loop = static_cast<uint8_t>(loop);
        else
            report_error("invalid value for bgm.loop");
        return;
    }
    std::string path = value;
    trim_spaces(path);
    set_file_name(stage.bgmusic, path);
}

void read_stage_line(Stage& stage, SectionCode section, const std::string& line) {
    KeyLine kl;
    split_key_value(kl, line);
    if (section == SectionInfo && same_word(kl.mot1, "name")) {
        read_stage_name(stage, kl.mot2);
        return;
    }
    if (section == SectionMusic && same_word(kl.mot1, "bgmusic")) {
        read_bgmusic(stage, kl.mot2);
        return;
    }
    for (const StageKey& k : StageKeys) {
        if (k.section != section || !same_word(kl.mot1, k.key)) continue;
        switch (k.kind) {
            case StageValue::Int:
                stage.*k.int_field = read_int_at(kl.mot2, 0);
                break;
            case StageValue::Float:
                stage.*k.float_field = read_float_at(kl.mot2, 0);
                break;
            case StageValue::Bool: {
                bool on = stage.*k.bool_field != 0;
                read_bool(on, kl.mot2);
                stage.*k.bool_field = on ? 1 : 0;
                break;
            }
        }
        if (k.int_field == &Stage::zoffsetlink) stage.zoffset_linked = 1;
        return;
    }
}

// The end (exclusive) of the section that starts at first: the next
// recognised header, or the end of the file.
int32_t section_end(const DefFile& file, int32_t first) {
    int32_t i = first + 1;
    while (i < file.count && section_code(file.lines[i]) == SectionNone) ++i;
    return i;
}

}  // namespace

void load_stage(std::unique_ptr<Stage>& slot, const FileName& file) {
    if (slot) return;
    slot = std::make_unique<Stage>();
    Stage& stage = *slot;
    DefFile def = load_def_file(file);
    SectionCode section = SectionNone;
    for (int32_t i = 0; i < def.count; ++i) {
        SectionCode code = section_code(def.lines[i]);
        if (code != SectionNone) {
            section = code;
            continue;
        }
        read_stage_line(stage, section, def.lines[i]);
    }
}

void load_stage_background(Stage& stage, const FileName& file) {
    if (stage.background_loaded) return;
    stage.background_loaded = 1;
    DefFile def = load_def_file(file);
    for (int32_t i = 0; i < def.count; ++i) {
        SectionCode code = section_code(def.lines[i]);
        if (code != SectionBgDef && code != SectionBeginAction) continue;
        int32_t end = section_end(def, i);
        if (code == SectionBgDef) {
            bg_load(stage.background, def.lines, i, end - i);
        } else {
            if (!stage.stage_actions) stage.stage_actions = std::make_unique<Action>();
            load_action_block(*stage.stage_actions, &def.lines[i], end - i, file.fullname, i + 1);
        }
        i = end - 1;
    }
    stage.background.actions = stage.stage_actions.get();
}
