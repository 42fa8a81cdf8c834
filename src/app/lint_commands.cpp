// lint_commands.cpp: the [command] sections of a command file read again, as the command
// reader reads them, for commands that can never be entered and the hold commands the engine
// itself tests.
#include "app/lint.h"
#include "input/input.h"

namespace {

// The engine walks, crouches, jumps and guards through these names.
struct HoldCommand {
    const char* name;
    const char* without;
};
constexpr HoldCommand HoldCommands[] = {
    {"holdfwd", "walk forward"},
    {"holdback", "walk back or guard"},
    {"holdup", "jump"},
    {"holddown", "crouch"},
};

// Characters of a command text that mean something: symbols, flags, digits, the separators.
bool is_symbol(char c) { return std::string_view("FBDUabcdwxyzsl").find(c) != std::string_view::npos; }
bool is_command_mark(char c) {
    return is_digit(c) || std::string_view("~/$>+ \t").find(c) != std::string_view::npos;
}

// A letter in the wrong case is the likely slip: directions are capitals, buttons small.
std::string symbol_hint(char c) {
    const char other = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (other != c && is_symbol(other)) return std::string(" (did you mean ") + other + "?)";
    return "";
}

struct CommandSection {
    int32_t line = 0;  // the "[command]" line
    std::string name;
    int32_t command_line = 0;
    std::string command;
    int time = DefaultCommandTime;
};

void lint_command(std::string_view file, const CommandSection& section) {
    if (section.name.empty()) {
        lint_error(file, section.line, "command section without a name line");
        return;
    }
    if (section.command_line == 0) {
        lint_error(file, section.line, "command " + section.name + " has no command line");
        return;
    }
    const std::string& text = section.command;
    int steps = 1;
    bool told_empty = false;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view part =
            std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part.find_first_not_of(" \t") == std::string_view::npos && !told_empty) {
            lint_error(file, section.command_line,
                       "command " + section.name + " has an empty step: " + text);
            told_empty = true;
        }
        for (char c : part) {
            if (is_symbol(c) || is_command_mark(c)) continue;
            lint_error(file, section.command_line, "unknown symbol " + std::string(1, c) + " in command " +
                                                       section.name + symbol_hint(c) + ": " + text);
        }
        if (comma == std::string::npos) break;
        ++steps;
        start = comma + 1;
    }
    // Each step takes a tick of its own, all within the time.
    if (section.time < steps)
        lint_error(file, section.command_line,
                   "command " + section.name + " has " + std::to_string(steps) + " steps but a time of " +
                       std::to_string(section.time) + ": it can never be entered");
}

}  // namespace

bool is_hold_command(std::string_view name) {
    for (const HoldCommand& hold : HoldCommands)
        if (same_word(name, hold.name)) return true;
    return false;
}

void lint_commands(std::string_view file, const DefFile& def) {
    std::vector<CommandSection> sections;
    const int32_t count = std::min<int32_t>(def.count, static_cast<int32_t>(def.lines.size()));
    for (int32_t i = 0; i < count; ++i) {
        const std::string& line = def.lines[size_t(i)];
        if (same_word(line, "[Statedef -1]")) break;
        if (same_word(line, "[command]")) {
            sections.push_back(CommandSection{i + 1});
            continue;
        }
        if (sections.empty()) continue;
        CommandSection& section = sections.back();
        std::string_view key, value;
        split_command_line(line, key, value);
        if (same_word(key, "name")) {
            section.name.assign(value);
        } else if (same_word(key, "command")) {
            section.command.assign(value);
            section.command_line = i + 1;
        } else if (same_word(key, "time")) {
            section.time = read_time_value(value);
        }
    }
    for (const CommandSection& section : sections) lint_command(file, section);
    for (const HoldCommand& hold : HoldCommands) {
        bool found = false;
        for (const CommandSection& section : sections) found = found || same_word(section.name, hold.name);
        if (!found)
            lint_error(file, 0, std::string("no command ") + hold.name + ": the fighter cannot " + hold.without);
    }
}
