// animation.cpp: "[Begin Action" sections into actions, frames and collision boxes.
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

#include "assets/assets.h"
#include "deffile/deffile.h"

namespace {

enum BoxKind { BoxNone = 0, BoxClsn1 = 1, BoxClsn2 = 2 };

// The four box-list headers, in the order they are tested.
struct BoxHeader {
    std::string_view text;
    BoxKind kind;
    bool is_default;
};
constexpr BoxHeader BoxHeaders[] = {
    {"Clsn2Default:", BoxClsn2, true},
    {"Clsn1Default:", BoxClsn1, true},
    {"Clsn2:", BoxClsn2, false},
    {"Clsn1:", BoxClsn1, false},
};

const BoxHeader* box_header(std::string_view line) {
    for (const BoxHeader& h : BoxHeaders) {
        if (starts_with_word(line, h.text, static_cast<int>(h.text.size()))) return &h;
    }
    return nullptr;
}

bool is_box_line(std::string_view line) { return starts_with_word(line, "Clsn", 4); }

// A count from a box-list header: -1 (no number) declares no boxes, and very
// long lists are cut.
int32_t box_count(std::string_view line) {
    return std::min<int32_t>(read_count_after_colon(line), MaxClsnBoxes);
}

// At least four commas, and each of the first four fields holds a digit.
bool is_frame_line(std::string_view line) {
    int field = 0;
    bool digit = false;
    for (char c : line) {
        if (c == ',') {
            if (!digit) return false;
            if (++field == 4) return true;
            digit = false;
        } else if (is_digit(c)) {
            digit = true;
        }
    }
    return false;
}

// The time as the first pass counts it: the digits after the fourth comma, any
// sign skipped, so a time of -1 adds 1.
int32_t frame_time_magnitude(std::string_view line) {
    size_t pos = 0;
    for (int commas = 0; commas < 4; ++commas) {
        pos = line.find(',', pos);
        if (pos == std::string_view::npos) return 0;
        ++pos;
    }
    while (pos < line.size() && !is_digit(line[pos])) ++pos;
    if (pos >= line.size()) return 0;
    return read_int_at(line, static_cast<int>(pos));
}

// The field that starts at pos, up to the next comma; pos moves past that comma.
std::string_view next_field(std::string_view line, size_t& pos) {
    if (pos >= line.size()) return {};
    size_t end = line.find(',', pos);
    if (end == std::string_view::npos) end = line.size();
    std::string_view field = line.substr(pos, end - pos);
    pos = end < line.size() ? end + 1 : end;
    return field;
}

void read_frame(AnimFrame& frame, std::string_view line) {
    int32_t* values[5] = {&frame.group, &frame.number, &frame.offset_x, &frame.offset_y, &frame.time};
    size_t pos = 0;
    for (int32_t* value : values) {
        // An empty field is skipped: the next number found is taken instead.
        size_t start = pos;
        while (start < line.size() && !is_digit(line[start]) && line[start] != '-') ++start;
        if (start >= line.size()) {
            pos = line.size();
            break;
        }
        *value = read_int_at(line, static_cast<int>(start));
        size_t comma = line.find(',', start);
        pos = comma == std::string_view::npos ? line.size() : comma + 1;
    }
    for (char c : next_field(line, pos)) {
        if (c == 'H') frame.flip_h = 1;
        if (c == 'V') frame.flip_v = 1;
    }
    std::string_view trans = next_field(line, pos);
    for (size_t i = 0; i < trans.size(); ++i) {
        if (trans[i] == 'A') frame.trans = (i + 1 < trans.size() && trans[i + 1] == '1') ? TransAdd1 : TransAdd;
        if (trans[i] == 'S') frame.trans = TransSub;
    }
}

// A value of a box line: digits, or one leading character (a minus sign)
// followed by digits.
bool read_box_value(std::string_view line, size_t& pos, int32_t& value) {
    if (pos < line.size() && is_digit(line[pos])) {
        value = read_int_at(line, static_cast<int>(pos));
    } else if (pos + 1 < line.size() && is_digit(line[pos + 1])) {
        int32_t digits = read_int_at(line, static_cast<int>(pos + 1));
        value = line[pos] == '-' ? -digits : digits;
    } else {
        return false;
    }
    while (pos < line.size() && (is_digit(line[pos]) || line[pos] == '-')) ++pos;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    while (pos < line.size() && line[pos] == ',') ++pos;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    return true;
}

// "Clsn2[0] = x1, y1, x2, y2": false when the line does not parse.
bool read_box_line(std::string_view line, int32_t& index, ClsnBox& box) {
    size_t open = line.find('[');
    if (open == std::string_view::npos || open + 1 >= line.size() || !is_digit(line[open + 1])) return false;
    index = read_int_at(line, static_cast<int>(open + 1));
    size_t close = line.find(']', open);
    if (close == std::string_view::npos) return false;
    size_t equals = line.find('=', close);
    if (equals == std::string_view::npos) return false;
    size_t pos = equals + 1;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    int32_t* fields[4] = {&box.x1, &box.y1, &box.x2, &box.y2};
    for (int32_t* field : fields) {
        if (!read_box_value(line, pos, *field)) return false;
    }
    return true;
}

// One kind's box list while the second pass runs.
struct BoxList {
    std::vector<ClsnBox> scratch;  // shared by the default list and per-frame lists
    int32_t count = 0;
    bool is_default = false;

    // The frame's copy of the current list; a per-frame list ends with the frame.
    void give_to(int32_t& frame_count, std::vector<ClsnBox>& frame_boxes) {
        frame_count = std::max<int32_t>(count, 0);
        frame_boxes.assign(scratch.begin(), scratch.begin() + frame_count);
        if (!is_default) count = 0;
    }
};

// The message's own word first, then where the line is, so an author can find it.
void report_line(const char* word, const char* what, std::string_view file, int32_t line_no, std::string_view text) {
    if (file.empty())
        report_error(fill_message("%s: bad %s: %s", {word, what, text}));
    else
        report_error(fill_message("%s: bad %s in %s line %s: %s", {word, what, file, std::to_string(line_no), text}));
}

}  // namespace

void load_action_block(Action& head, std::string* lines, int32_t line_count, std::string_view file,
                       int32_t first_line) {
    if (!lines || line_count <= 0) return;
    if (!head.index) head.index = std::make_unique<FirstMatchIndex<Action, -1>>(head);
    Action& action = head.index->free_record();

    const std::string& title = lines[0];
    if (title.size() < 16 || !starts_with_word(title, "[Begin Action ", 14)) return;
    action.number = read_int_at(title, 14);
    action.line = first_line;
    head.index->update_free();
    action.loop_start = 0;
    action.frame_count = 0;
    action.total_time = 0;

    // First pass: frames, times, the loop point and the largest box counts.
    int64_t total_time = 0;
    int32_t max_count[3] = {0, 0, 0};
    for (int32_t i = 0; i < line_count; ++i) {
        std::string& line = trim_spaces(lines[i]);
        if (same_word(line, "loopstart")) {
            action.loop_start = action.frame_count;
        } else if (const BoxHeader* h = box_header(line)) {
            max_count[h->kind] = std::max(max_count[h->kind], box_count(line));
        } else if (!is_box_line(line) && is_frame_line(line)) {
            ++action.frame_count;
            total_time += frame_time_magnitude(line);
        }
    }
    action.total_time = static_cast<int32_t>(std::min<int64_t>(total_time, INT32_MAX));
    // A loop point after the last frame would send play past the end.
    if (action.loop_start >= action.frame_count) action.loop_start = 0;
    action.frames.assign(static_cast<size_t>(action.frame_count), AnimFrame{});

    // Second pass: box lists and frames in file order.
    BoxList lists[3];
    lists[BoxClsn1].scratch.resize(static_cast<size_t>(max_count[BoxClsn1]));
    lists[BoxClsn2].scratch.resize(static_cast<size_t>(max_count[BoxClsn2]));
    BoxKind kind = BoxNone;
    int32_t next_frame = 0;
    for (int32_t i = 0; i < line_count; ++i) {
        const std::string& line = lines[i];
        if (const BoxHeader* h = box_header(line)) {
            kind = h->kind;
            lists[kind].count = box_count(line);
            lists[kind].is_default = h->is_default;
        } else if (is_box_line(line)) {
            if (kind == BoxNone) continue;
            int32_t index = 0;
            ClsnBox box;
            if (!read_box_line(line, index, box)) {
                report_line("error", "collision box", file, first_line + i, line);
                continue;
            }
            std::vector<ClsnBox>& scratch = lists[kind].scratch;
            if (index >= 0 && static_cast<size_t>(index) < scratch.size()) scratch[static_cast<size_t>(index)] = box;
        } else if (is_frame_line(line) && next_frame < action.frame_count) {
            AnimFrame& frame = action.frames[static_cast<size_t>(next_frame++)];
            read_frame(frame, line);
            frame.line = first_line + i;
            if (frame.group == -2 || frame.number == -2) report_line("erreur", "frame", file, first_line + i, line);
            lists[BoxClsn1].give_to(frame.clsn1_count, frame.clsn1);
            lists[BoxClsn2].give_to(frame.clsn2_count, frame.clsn2);
        }
    }
}

void load_animations(std::unique_ptr<Action>& out, const FileName& file) {
    DefFile def;
    load_def_file(def, file);
    std::unique_ptr<Action> head;
    int32_t count = std::min<int32_t>(def.count, static_cast<int32_t>(def.lines.size()));
    int32_t start = -1;
    auto flush = [&](int32_t end) {
        if (start < 0) return;
        if (!head) head = std::make_unique<Action>();
        load_action_block(*head, def.lines.data() + start, end - start, file.fullname, start + 1);
        start = -1;
    };
    for (int32_t i = 0; i < count; ++i) {
        SectionCode code = section_code(def.lines[static_cast<size_t>(i)]);
        if (code == SectionNone) continue;
        flush(i);
        if (code == SectionBeginAction) start = i;
    }
    flush(count);
    out = std::move(head);
}

const Action* find_action(const Action* head, int32_t number) {
    if (head && head->index) return head->index->find(number);
    for (const Action* action = head; action; action = action->next.get()) {
        if (action->number == number) return action;
    }
    return nullptr;
}
