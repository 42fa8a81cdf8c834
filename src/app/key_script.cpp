// key_script.cpp: key scripts, which hold scripted keys in Allegro's key array tick by tick.
#include "app/app.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "deffile/deffile.h"
#include "input/input.h"

namespace {

// The cap handed to read_file for both key and pad scripts: 16 << 20 bytes, which is the 16 MB
// named in read_script_text's message.
constexpr size_t MaxKeyScriptSize = 16u << 20;

// Takes its argument by value and returns the upper-cased copy; the cast to unsigned char keeps
// bytes above 127 valid for toupper.
std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return text;
}

// Only a whole decimal integer that fits in int64_t passes: stop == end rejects trailing text such
// as "12a", and from_chars rejects leading blanks and '+'.
bool read_number(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && stop == end && !text.empty();
}

// Splits one line into blank-separated words; '#' starts a comment as ';' does.
std::vector<std::string> line_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        // A ';' or '#' ends the line even inside a word: "12 A#x" gives the words "12" and "A".
        if (c == ';' || c == '#') break;
        if (std::isspace((unsigned char)c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to flush it.
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

// Matching ignores case and an optional KEY_ prefix, so "key_a" and "A" give the same code. A key
// name is tried before a bare number, so "1" is the digit key, not code 1.
int key_code_by_name(const std::string& name) {
    std::string wanted = upper(name);
    if (wanted.rfind("KEY_", 0) == 0) wanted.erase(0, 4);
    if (const int named = key_code_of_name(wanted); named >= 0) return named;
    // A bare code, as the configuration writes keys; single digits are the digit keys above.
    int64_t code = 0;
    // Code 0 and codes from KEY_MAX up give -1, which keeps every returned code a valid index into
    // the key and owned arrays.
    if (read_number(wanted, code) && code > 0 && code < KEY_MAX) return int(code);
    return -1;
}

// out is reset first, so a failing parse leaves it holding only the steps read before the bad
// line. A line with a tick and no keys is a step that releases every owned key.
bool parse_key_script(const std::string& text, KeyScript& out, std::string& error) {
    out = KeyScript{};
    // The engine's own line reader, so comments and line ends work as in every data file.
    DefFile file = def_file_from_text(text);
    for (size_t i = 0; i < file.lines.size(); i++) {
        std::vector<std::string> words = line_words(file.lines[i]);
        if (words.empty()) continue;

        std::string where = "line " + std::to_string(i + 1) + ": ";
        KeyScriptStep step;
        if (!read_number(words[0], step.tick) || step.tick < 1) {
            error = where + "'" + words[0] + "' is not a tick number (1 or more)";
            return false;
        }
        // Ticks must rise strictly because apply_key_script and pad_script_at only scan forward:
        // "5 A" followed by "5 B" fails with "tick 5 does not come after tick 5".
        if (!out.steps.empty() && step.tick <= out.steps.back().tick) {
            error = where + "tick " + words[0] + " does not come after tick " +
                    std::to_string(out.steps.back().tick);
            return false;
        }
        for (size_t i = 1; i < words.size(); i++) {
            int code = key_code_by_name(words[i]);
            if (code < 0) {
                error = where + "unknown key '" + words[i] + "'";
                return false;
            }
            step.keys.push_back(uint8_t(code));
            // Marking the key as owned makes apply_key_script release it at every tick where the
            // current step does not name it.
            out.owned[code] = true;
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

namespace {

// A script's whole text; `what` names it in the reason ("key script").
bool read_script_text(const std::string& path, const char* what, std::string& text, std::string& error) {
    // An empty file counts as read, so it loads as a script with no steps.
    switch (read_file(path, MaxKeyScriptSize, text)) {
        case ReadResult::Ok:
        case ReadResult::Empty: return true;
        case ReadResult::Missing:
        case ReadResult::OpenFailed: error = std::string("can't open ") + what + " " + path; return false;
        case ReadResult::TooLarge: error = std::string(what) + " " + path + " is larger than 16 MB"; return false;
        case ReadResult::ReadShort:
        case ReadResult::CloseFailed: break;
    }
    // Reached by ReadShort and CloseFailed, and by any result the switch does not list.
    error = std::string("can't read ") + what + " " + path;
    return false;
}

}  // namespace

bool load_key_script(KeyScript& out, const FileName& file, std::string& error) {
    const std::string& path = file.fullname;
    std::string text;
    if (!read_script_text(path, "key script", text, error)) return false;
    // Read errors already name the path; parse errors get it added in front.
    if (!parse_key_script(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// next_step only grows, so ticks must come in non-decreasing order. With steps 1 {A} and 5 {B}:
// tick 3 stops at next_step 1, so A is pressed and B released; tick 5 reaches next_step 2, so B is
// pressed and A released. Before tick 1, every owned key stays released.
void apply_key_script(KeyScript& script, int64_t tick, volatile char* keys) {
    while (script.next_step < script.steps.size() && script.steps[script.next_step].tick <= tick)
        script.next_step++;
    // The script owns only the keys it names, so a real keyboard keeps the others.
    for (int code = 0; code < KEY_MAX; code++)
        if (script.owned[code]) keys[code] = 0;
    // After the last step, its keys stay held at every later tick.
    if (script.next_step > 0)
        for (uint8_t code : script.steps[script.next_step - 1].keys) keys[code] = 1;
}

namespace {

// The order must match the directions array in read_pad_item.
constexpr const char* PadDirections[] = {"LEFT", "RIGHT", "UP", "DOWN"};

// PADn.WHAT into the pad it names; false when it names none.
bool read_pad_item(const std::string& item, std::array<PadState, 2>& pads) {
    const std::string word = upper(item);
    // The shortest accepted item is "PADn." with one more character, where n is 1 or 2; anything
    // else is rejected.
    if (word.size() < 6 || word.compare(0, 3, "PAD") != 0 || (word[3] != '1' && word[3] != '2') || word[4] != '.')
        return false;
    // '1' or '2' becomes index 0 or 1.
    PadState& pad = pads[size_t(word[3] - '1')];
    const std::string what = word.substr(5);
    bool* directions[] = {&pad.left, &pad.right, &pad.up, &pad.down};
    for (size_t i = 0; i < 4; ++i)
        if (what == PadDirections[i]) {
            *directions[i] = true;
            return true;
        }
    int64_t button = 0;
    // "PAD2.B3" sets bit 2 (value 4) in pads[1].buttons; buttons outside 1..PadButtonCount are
    // rejected.
    if (what.size() < 2 || what[0] != 'B' || !read_number(what.substr(1), button) || button < 1 || button > PadButtonCount)
        return false;
    pad.buttons |= 1u << (button - 1);
    return true;
}

}  // namespace

// This works like parse_key_script, except that each step holds the whole state of both pads.
// Items only set things, so whatever a step does not name stays as the step's default PadState.
bool parse_pad_script(const std::string& text, PadScript& out, std::string& error) {
    out = PadScript{};
    DefFile file = def_file_from_text(text);
    for (size_t i = 0; i < file.lines.size(); i++) {
        std::vector<std::string> words = line_words(file.lines[i]);
        if (words.empty()) continue;
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        PadScriptStep step;
        if (!read_number(words[0], step.tick) || step.tick < 1) {
            error = where + "'" + words[0] + "' is not a tick number (1 or more)";
            return false;
        }
        if (!out.steps.empty() && step.tick <= out.steps.back().tick) {
            error = where + "tick " + words[0] + " does not come after tick " + std::to_string(out.steps.back().tick);
            return false;
        }
        for (size_t w = 1; w < words.size(); w++)
            if (!read_pad_item(words[w], step.pads)) {
                error = where + "unknown pad item '" + words[w] + "' (PAD1.LEFT, PAD2.B3, ...)";
                return false;
            }
        out.steps.push_back(step);
    }
    return true;
}

bool load_pad_script(PadScript& out, const FileName& file, std::string& error) {
    const std::string& path = file.fullname;
    std::string text;
    if (!read_script_text(path, "pad script", text, error)) return false;
    if (!parse_pad_script(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// This uses the same forward scan as apply_key_script. The result refers into script.steps, or,
// before the first step, to a value-initialized state of both pads.
const std::array<PadState, 2>& pad_script_at(PadScript& script, int64_t tick) {
    static const std::array<PadState, 2> none{};
    while (script.next_step < script.steps.size() && script.steps[script.next_step].tick <= tick) script.next_step++;
    return script.next_step > 0 ? script.steps[script.next_step - 1].pads : none;
}
