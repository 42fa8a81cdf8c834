// key_script.cpp: key scripts, which hold scripted keys in Allegro's key array tick by tick.
#include "app/app.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "deffile/deffile.h"

namespace {

constexpr size_t MaxKeyScriptSize = 16u << 20;

struct KeyName {
    const char* name;
    int code;
};

// Allegro's key names without their "KEY_" prefix.
constexpr KeyName key_names[] = {
    {"A", KEY_A}, {"B", KEY_B}, {"C", KEY_C}, {"D", KEY_D}, {"E", KEY_E}, {"F", KEY_F},
    {"G", KEY_G}, {"H", KEY_H}, {"I", KEY_I}, {"J", KEY_J}, {"K", KEY_K}, {"L", KEY_L},
    {"M", KEY_M}, {"N", KEY_N}, {"O", KEY_O}, {"P", KEY_P}, {"Q", KEY_Q}, {"R", KEY_R},
    {"S", KEY_S}, {"T", KEY_T}, {"U", KEY_U}, {"V", KEY_V}, {"W", KEY_W}, {"X", KEY_X},
    {"Y", KEY_Y}, {"Z", KEY_Z},
    {"0", KEY_0}, {"1", KEY_1}, {"2", KEY_2}, {"3", KEY_3}, {"4", KEY_4},
    {"5", KEY_5}, {"6", KEY_6}, {"7", KEY_7}, {"8", KEY_8}, {"9", KEY_9},
    {"0_PAD", KEY_0_PAD}, {"1_PAD", KEY_1_PAD}, {"2_PAD", KEY_2_PAD}, {"3_PAD", KEY_3_PAD},
    {"4_PAD", KEY_4_PAD}, {"5_PAD", KEY_5_PAD}, {"6_PAD", KEY_6_PAD}, {"7_PAD", KEY_7_PAD},
    {"8_PAD", KEY_8_PAD}, {"9_PAD", KEY_9_PAD},
    {"F1", KEY_F1}, {"F2", KEY_F2}, {"F3", KEY_F3}, {"F4", KEY_F4}, {"F5", KEY_F5},
    {"F6", KEY_F6}, {"F7", KEY_F7}, {"F8", KEY_F8}, {"F9", KEY_F9}, {"F10", KEY_F10},
    {"F11", KEY_F11}, {"F12", KEY_F12},
    {"ESC", KEY_ESC}, {"TILDE", KEY_TILDE}, {"MINUS", KEY_MINUS}, {"EQUALS", KEY_EQUALS},
    {"BACKSPACE", KEY_BACKSPACE}, {"TAB", KEY_TAB}, {"OPENBRACE", KEY_OPENBRACE},
    {"CLOSEBRACE", KEY_CLOSEBRACE}, {"ENTER", KEY_ENTER}, {"COLON", KEY_COLON},
    {"QUOTE", KEY_QUOTE}, {"BACKSLASH", KEY_BACKSLASH}, {"BACKSLASH2", KEY_BACKSLASH2},
    {"COMMA", KEY_COMMA}, {"STOP", KEY_STOP}, {"SLASH", KEY_SLASH}, {"SPACE", KEY_SPACE},
    {"INSERT", KEY_INSERT}, {"DEL", KEY_DEL}, {"HOME", KEY_HOME}, {"END", KEY_END},
    {"PGUP", KEY_PGUP}, {"PGDN", KEY_PGDN}, {"LEFT", KEY_LEFT}, {"RIGHT", KEY_RIGHT},
    {"UP", KEY_UP}, {"DOWN", KEY_DOWN}, {"SLASH_PAD", KEY_SLASH_PAD}, {"ASTERISK", KEY_ASTERISK},
    {"MINUS_PAD", KEY_MINUS_PAD}, {"PLUS_PAD", KEY_PLUS_PAD}, {"DEL_PAD", KEY_DEL_PAD},
    {"ENTER_PAD", KEY_ENTER_PAD}, {"PRTSCR", KEY_PRTSCR}, {"PAUSE", KEY_PAUSE},
    {"ABNT_C1", KEY_ABNT_C1}, {"YEN", KEY_YEN}, {"KANA", KEY_KANA}, {"CONVERT", KEY_CONVERT},
    {"NOCONVERT", KEY_NOCONVERT}, {"AT", KEY_AT}, {"CIRCUMFLEX", KEY_CIRCUMFLEX},
    {"COLON2", KEY_COLON2}, {"KANJI", KEY_KANJI}, {"EQUALS_PAD", KEY_EQUALS_PAD},
    {"BACKQUOTE", KEY_BACKQUOTE}, {"SEMICOLON", KEY_SEMICOLON}, {"COMMAND", KEY_COMMAND},
    {"LSHIFT", KEY_LSHIFT}, {"RSHIFT", KEY_RSHIFT}, {"LCONTROL", KEY_LCONTROL},
    {"RCONTROL", KEY_RCONTROL}, {"ALT", KEY_ALT}, {"ALTGR", KEY_ALTGR}, {"LWIN", KEY_LWIN},
    {"RWIN", KEY_RWIN}, {"MENU", KEY_MENU}, {"SCRLOCK", KEY_SCRLOCK}, {"NUMLOCK", KEY_NUMLOCK},
    {"CAPSLOCK", KEY_CAPSLOCK},
};

std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return text;
}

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
        if (c == ';' || c == '#') break;
        if (std::isspace((unsigned char)c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

int key_code_by_name(const std::string& name) {
    std::string wanted = upper(name);
    if (wanted.rfind("KEY_", 0) == 0) wanted.erase(0, 4);
    for (const KeyName& k : key_names)
        if (wanted == k.name) return k.code;
    // A bare code, as the configuration writes keys; single digits are the digit keys above.
    int64_t code = 0;
    if (read_number(wanted, code) && code > 0 && code < KEY_MAX) return int(code);
    return -1;
}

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
            out.owned[code] = true;
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

bool load_key_script(KeyScript& out, const FileName& file, std::string& error) {
    const std::string& path = file.fullname;
    std::string text;
    switch (read_file(path, MaxKeyScriptSize, text)) {
        case ReadResult::Ok:
        case ReadResult::Empty: break;
        case ReadResult::Missing:
        case ReadResult::OpenFailed: error = "can't open key script " + path; return false;
        case ReadResult::TooLarge: error = "key script " + path + " is larger than 16 MB"; return false;
        case ReadResult::ReadShort:
        case ReadResult::CloseFailed: error = "can't read key script " + path; return false;
    }
    if (!parse_key_script(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void apply_key_script(KeyScript& script, int64_t tick, volatile char* keys) {
    while (script.next_step < script.steps.size() && script.steps[script.next_step].tick <= tick)
        script.next_step++;
    // The script owns only the keys it names, so a real keyboard keeps the others.
    for (int code = 0; code < KEY_MAX; code++)
        if (script.owned[code]) keys[code] = 0;
    if (script.next_step > 0)
        for (uint8_t code : script.steps[script.next_step - 1].keys) keys[code] = 1;
}
