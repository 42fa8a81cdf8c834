// reference_blocks.cpp: the generated blocks of the authors' reference, each made from the table
// the engine itself reads, and the filling of a document's blocks.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include <memory>

#include "character/controller_catalogue.h"
#include "deffile/config.h"
#include "deffile/key_table.h"
#include "expr/trigger_catalogue.h"
#include "reference.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {

// An opening marker is a line reading "<!-- generated: NAME -->" and its block runs to the next
// BlockEnd line. Both are matched after trim_line.
constexpr std::string_view BlockOpen = "<!-- generated: ";
constexpr std::string_view BlockOpenEnd = " -->";
constexpr std::string_view BlockEnd = "<!-- end generated -->";

// render_reference reports each of these that the document lacks. Every name needs a branch in
// generated_block, or a document block carrying that name is reported as unknown.
constexpr std::array<std::string_view, 12> BlockNames = {
    "controllers", "triggers", "gethitvar-fields", "symbols", "constants", "def-keys",
    "config-keys", "constants-keys", "state-header-keys", "stage-keys", "background-keys", "motif-keys",
};

// How the reference writes the sections the key tables belong to. Each is checked against the
// engine's own header reading when a block is made, so a renamed section cannot go unnoticed.
struct SectionTitle {
    SectionCode code;
    std::string_view header;
};
constexpr SectionTitle SectionTitles[] = {
    {SectionData, "[Data]"}, {SectionSize, "[Size]"}, {SectionVelocity, "[Velocity]"},
    {SectionMovement, "[Movement]"}, {SectionOptions, "[Options]"}, {SectionRules, "[Rules]"},
    {SectionConfig, "[Config]"}, {SectionDebug, "[Debug]"}, {SectionVideo, "[Video]"},
    {SectionSound, "[Sound]"}, {SectionMisc, "[Misc]"}, {SectionArcade, "[Arcade]"},
    {SectionInput, "[Input]"}, {SectionP1Keys, "[P1 Keys]"}, {SectionP2Keys, "[P2 Keys]"},
    {SectionP1Joystick, "[P1 Joystick]"}, {SectionP2Joystick, "[P2 Joystick]"}, {SectionInfo, "[Info]"},
    {SectionFiles, "[Files]"}, {SectionMusic, "[Music]"}, {SectionTitleInfo, "[Title Info]"},
    {SectionSelectInfo, "[Select Info]"}, {SectionVsScreen, "[VS Screen]"},
    {SectionDemoMode, "[Demo Mode]"}, {SectionContinueScreen, "[Continue Screen]"},
    {SectionGameOverScreen, "[Game Over Screen]"}, {SectionWinScreen, "[Win Screen]"},
    {SectionDefaultEnding, "[Default Ending]"}, {SectionEndCredits, "[End Credits]"},
    {SectionSurvivalResultsScreen, "[Survival Results Screen]"}, {SectionOptionInfo, "[Option Info]"},
    {SectionCamera, "[Camera]"}, {SectionPlayerInfo, "[PlayerInfo]"}, {SectionBound, "[Bound]"},
    {SectionStageInfo, "[StageInfo]"}, {SectionBgDef, "[BGDef]"},
    {SectionNetplay, "[Netplay]"},
};

// The title is used only when section_code reads it back as the same code. Otherwise a
// parenthesised note, such as "(section 7 has no title in the reference tool)", becomes the
// table's heading; it is not added to the problems list.
std::string section_title(SectionCode code) {
    for (const SectionTitle& title : SectionTitles)
        if (title.code == code && section_code(title.header) == code) return std::string(title.header);
    return "(section " + std::to_string(int(code)) + " has no title in the reference tool)";
}

// Backticks inside the text are not escaped.
std::string code(std::string_view text) { return "`" + std::string(text) + "`"; }

// Any type code other than the three listed reads as "its argument's".
const char* value_type_name(int type) {
    switch (type) {
    case ExprInt: return "int";
    case ExprFloat: return "float";
    case ExprText: return "text";
    default: return "its argument's";
    }
}

// Linear search by exact name. The first note with that name wins.
const TriggerNote* find_note(std::string_view name) {
    for (const TriggerNote& note : trigger_notes())
        if (name == note.name) return &note;
    return nullptr;
}

// A named slot gives its key, its kind and the text for when it is absent. An unnamed Index slot
// shows its absent text as the key and takes its value kind from the slot that follows it. An
// Index slot in last place is skipped.
void append_param_rows(std::string& out, std::span<const ParamDef> params) {
    for (size_t i = 0; i < params.size(); ++i) {
        const ParamDef& param = params[i];
        if (param.name) {
            out += "| " + code(param.name) + " | " + param_kind_name(param.kind) + " | " + param.absent + " |\n";
        } else if (param.kind == ParamKind::Index && i + 1 < params.size()) {
            // An indexed form: the key holds the index, the value the new value.
            out += "| " + code(param.absent) + " | index n, then " + param_kind_name(params[i + 1].kind) +
                   " | (another form) |\n";
        }
        // Any other unnamed slot is the engine's own: no key reaches it.
    }
}

// Controllers are separated by a blank line. The description gets a capital first letter and a
// full stop, so "changes state" becomes "Changes state.". With no parameters, the table is
// replaced by "No parameters.".
std::string controllers_block() {
    std::string out;
    for (const ControllerDef& def : controller_catalogue) {
        if (!out.empty()) out += "\n";
        out += "#### " + std::string(def.name) + "\n\n";
        std::string what = def.what;
        if (!what.empty()) what[0] = char(std::toupper(static_cast<unsigned char>(what[0])));
        out += what + ".";
        if (def.needs) out += " Does nothing without " + code(def.needs) + ".";
        out += "\n\n";
        if (def.params.empty()) {
            out += "No parameters.\n";
            continue;
        }
        out += "| key | value | when not given |\n|---|---|---|\n";
        append_param_rows(out, def.params);
    }
    return out;
}

// Rows go in catalogue order. A row whose note is missing or belongs to another group is left out
// here; note_problems reports the missing ones.
std::string names_block(NoteGroup group) {
    std::string out;
    switch (group) {
    case NoteGroup::Trigger: out = "| name | argument | value | what it gives |\n|---|---|---|---|\n"; break;
    case NoteGroup::Field: out = "| field | value | what it gives |\n|---|---|---|\n"; break;
    case NoteGroup::Symbol: out = "| symbol | code | meaning |\n|---|---|---|\n"; break;
    }
    for (const TriggerDef& row : TriggerCatalogue) {
        const TriggerNote* note = find_note(row.name);
        if (!note || note->group != group) continue;
        switch (group) {
        case NoteGroup::Trigger:
            out += "| " + code(row.name) + " | " + (note->argument ? code(note->argument) : "") + " | " +
                   value_type_name(row.value_type) + " | " + note->meaning + " |\n";
            break;
        case NoteGroup::Field:
            out += "| " + code(row.name) + " | " + value_type_name(row.value_type) + " | " + note->meaning + " |\n";
            break;
        case NoteGroup::Symbol:
            // A symbol without its own value shows "no value" instead of its code.
            out += "| " + code(row.name) + " | " + (row.own_value ? std::to_string(row.code) : "no value") + " | " +
                   note->meaning + " |\n";
            break;
        }
    }
    return out;
}

// "const(size.head.pos.x)" reads [Size] head.pos, its x; a name sharing an earlier name's code
// reads the same constant.
std::string constant_source(const ConstantDef& def, std::span<const ConstantDef> all) {
    // The loop stops at def itself by address, so only names listed before it count. The first
    // earlier name with the same code is the one named.
    for (const ConstantDef& earlier : all) {
        if (&earlier == &def) break;
        if (earlier.code == def.code) return "the same as " + code(earlier.name);
    }
    // Strips "const(" and the closing parenthesis. "const(size.head.pos.x)" gives inner
    // "size.head.pos.x", section "size", which becomes "Size", and key "head.pos.x". The x is then
    // split off, giving "[Size] `head.pos`, its x".
    std::string_view inner = def.name;
    inner.remove_prefix(std::string_view("const(").size());
    inner.remove_suffix(1);
    const size_t dot = inner.find('.');
    std::string section(inner.substr(0, dot));
    section[0] = char(std::toupper(static_cast<unsigned char>(section[0])));
    std::string_view key = inner.substr(dot + 1);
    std::string part;
    // A trailing ".x" or ".y" is split off only when something comes before it.
    if (key.size() > 2 && key[key.size() - 2] == '.' && (key.back() == 'x' || key.back() == 'y')) {
        part = std::string(", its ") + key.back();
        key.remove_suffix(2);
    }
    return "[" + section + "] " + code(key) + part;
}

// One row per catalogue entry, in catalogue order, duplicates of a code included.
std::string constants_block() {
    std::string out = "| name | value | reads |\n|---|---|---|\n";
    const std::span<const ConstantDef> all = constant_catalogue();
    for (const ConstantDef& def : all)
        out += "| " + code(def.name) + " | " + value_type_name(def.value_type) + " | " + constant_source(def, all) + " |\n";
    return out;
}

// One table row per key, a group's members after its key; the default is the value a record
// holds before any file is read.
void append_key_rows(std::string& out, std::span<const KeyRow> rows, void* record, const std::string& prefix) {
    for (const KeyRow& row : rows) {
        // The key is the prefix followed directly by the row's key, with nothing inserted between.
        const std::string key = prefix + std::string(row.key);
        if (row.kind == KeyKind::Group) {
            // A group recurses into the record returned by at(record, -1), with its own key as the
            // prefix. A group row that lacks its table or its accessor gives no rows.
            if (row.group && row.at) append_key_rows(out, row.group->span(), row.at(record, -1), key);
            continue;
        }
        // The default column is the fresh record's value as key_value_text writes it. A row
        // without an accessor, or with empty text, gets an empty cell.
        std::string fallback = row.at ? key_value_text(row, record) : std::string();
        out += "| " + code(key) + " | " + key_kind_name(row) + " | " + (fallback.empty() ? "" : code(fallback)) + " |\n";
    }
}

std::string key_table_block(std::string_view heading, std::span<const KeyRow> rows, void* record) {
    std::string out;
    if (!heading.empty()) out += "**" + std::string(heading) + "**\n\n";
    out += "| key | value | before any file sets it |\n|---|---|---|\n";
    append_key_rows(out, rows, record, "");
    return out;
}

// Each section becomes its own table under its reference title, the tables separated by a blank
// line. Every section reads the same record.
template <class Sections>
std::string sections_block(const Sections& sections, void* record) {
    std::string out;
    for (const auto& section : sections) {
        if (!out.empty()) out += "\n";
        out += key_table_block(section_title(section.code), section.keys, record);
    }
    return out;
}

// std::make_unique value-initialises the record, so its defaults are those it holds before any
// file is read.
std::string def_keys_block() {
    auto def = std::make_unique<CharacterDef>();
    return sections_block(CharacterDefSections, def.get());
}

std::string config_keys_block() {
    auto config = std::make_unique<ConfigRecord>();
    return sections_block(ConfigSections, config.get());
}

std::string constants_keys_block() {
    auto data = std::make_unique<CharacterData>();
    return sections_block(ConstantSections, data.get());
}

std::string stage_keys_block() {
    auto stage = std::make_unique<Stage>();
    return sections_block(StageSections, stage.get());
}

// The header and the element each have their own fresh record and their own titled table.
std::string background_keys_block() {
    auto bg = std::make_unique<Background>();
    auto element = std::make_unique<BackgroundElement>();
    return key_table_block("The family header ([BGDef] and its kin)", bg_header_keys(), bg.get()) + "\n" +
           key_table_block("Each element ([BG name] and its kin)", bg_element_keys(), element.get());
}

std::string motif_keys_block() {
    auto motif = std::make_unique<MotifRecord>();
    return sections_block(MotifSections, motif.get());
}

// Only spaces and a trailing CR are trimmed. Tabs stay, so a tab-indented marker is not
// recognised.
std::string_view trim_line(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return line;
}

// The block name of an opening marker line, or empty.
std::string_view opened_block(std::string_view line) {
    // The length check demands at least one character between the two marker parts. The name is
    // not trimmed, so "<!-- generated:  triggers -->" yields " triggers", which is reported as
    // unknown.
    line = trim_line(line);
    if (line.size() <= BlockOpen.size() + BlockOpenEnd.size() || !line.starts_with(BlockOpen) ||
        !line.ends_with(BlockOpenEnd))
        return {};
    return line.substr(BlockOpen.size(), line.size() - BlockOpen.size() - BlockOpenEnd.size());
}

}  // namespace

std::span<const std::string_view> block_names() { return BlockNames; }

bool generated_block(std::string_view name, std::string& out) {
    // The Statedef made here lives until the end of the full expression, which covers the whole
    // call.
    if (name == "controllers") out = controllers_block();
    else if (name == "triggers") out = names_block(NoteGroup::Trigger);
    else if (name == "gethitvar-fields") out = names_block(NoteGroup::Field);
    else if (name == "symbols") out = names_block(NoteGroup::Symbol);
    else if (name == "constants") out = constants_block();
    else if (name == "def-keys") out = def_keys_block();
    else if (name == "config-keys") out = config_keys_block();
    else if (name == "constants-keys") out = constants_keys_block();
    else if (name == "state-header-keys") out = key_table_block("", StatedefKeys, std::make_unique<Statedef>().get());
    else if (name == "stage-keys") out = stage_keys_block();
    else if (name == "background-keys") out = background_keys_block();
    else if (name == "motif-keys") out = motif_keys_block();
    else return false;
    return true;
}

// Row problems come first, in catalogue order, then orphan notes. When two notes share a name,
// only the first is checked against the row, and neither is reported as naming no row.
std::vector<std::string> note_problems(std::span<const TriggerDef> rows, std::span<const TriggerNote> notes) {
    std::vector<std::string> problems;
    for (const TriggerDef& row : rows) {
        const auto note = std::find_if(notes.begin(), notes.end(),
                                       [&](const TriggerNote& n) { return std::string_view(n.name) == row.name; });
        if (note == notes.end()) {
            problems.push_back("the catalogue name \"" + std::string(row.name) + "\" has no note");
        } else if ((note->argument != nullptr) != row.takes_argument) {
            problems.push_back("the note of \"" + std::string(row.name) + "\" " +
                               (row.takes_argument ? "gives no argument, but the name takes one"
                                                   : "gives an argument, but the name takes none"));
        }
    }
    for (const TriggerNote& note : notes) {
        const bool named = std::any_of(rows.begin(), rows.end(),
                                       [&](const TriggerDef& row) { return std::string_view(row.name) == note.name; });
        if (!named) problems.push_back("the note \"" + std::string(note.name) + "\" names no catalogue row");
    }
    return problems;
}

RenderedDocument render_reference(std::string_view document) {
    RenderedDocument result;
    result.problems = note_problems(TriggerCatalogue, trigger_notes());
    std::vector<std::string_view> seen;
    size_t pos = 0;
    int line_no = 0;
    // Splits on '\n' only, so a CR stays on the line for trim_line to drop. A last line without a
    // newline is still returned.
    auto next_line = [&](std::string_view& line) {
        if (pos >= document.size()) return false;
        size_t end = document.find('\n', pos);
        if (end == std::string_view::npos) end = document.size();
        line = document.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        return true;
    };
    std::string_view line;
    while (next_line(line)) {
        // Every line copied gets a '\n'. The one added to an unterminated last line is removed
        // after the loop.
        result.text.append(line);
        result.text += '\n';
        const std::string_view name = opened_block(line);
        if (name.empty()) continue;
        const int opened_at = line_no;
        std::string old_body;
        bool closed = false;
        // Consumes the old body up to the end marker. The body is kept in case the block is
        // unknown or unclosed.
        while (next_line(line)) {
            if (trim_line(line) == BlockEnd) {
                closed = true;
                break;
            }
            old_body.append(line);
            old_body += '\n';
        }
        std::string body;
        // An unclosed block has swallowed the rest of the document. Its old text is kept as it was
        // and the scan ends.
        if (!closed) {
            result.problems.push_back("line " + std::to_string(opened_at) + ": the block \"" + std::string(name) +
                                      "\" has no \"" + std::string(BlockEnd) + "\" line");
            result.text += old_body;
            break;
        }
        if (generated_block(name, body)) {
            seen.push_back(name);
            // The old body is discarded and the fresh one is framed by a blank line on each side.
            // A second run therefore gives the same text, and main writes nothing.
            result.text += "\n" + body + "\n";
        } else {
            result.problems.push_back("line " + std::to_string(opened_at) + ": no generated block is named \"" +
                                      std::string(name) + "\"");
            result.text += old_body;
        }
        // The end marker line is copied as read, CR included.
        result.text.append(line);
        result.text += '\n';
    }
    // This keeps an unchanged document equal to its input when the input has no final newline. An
    // empty document never enters the loop, so nothing is removed.
    if (!document.empty() && document.back() != '\n') result.text.pop_back();
    // Only missing blocks are reported. A block that appears twice is filled both times.
    for (std::string_view name : BlockNames)
        if (std::find(seen.begin(), seen.end(), name) == seen.end())
            result.problems.push_back("the document has no generated block \"" + std::string(name) + "\"");
    return result;
}
