// command_file.cpp: the [command] sections of a command file and the command text compiler.
#include <string>

#include "input/input.h"

namespace {

// A B or F directly after D or U belongs to it; other characters of a part
// only separate symbols or set flags.
int symbol_at(std::string_view part, size_t& i) {
    // D or U followed by F or B forms a diagonal, and i is moved onto the second letter so the
    // caller's ++i skips it. So "DF" gives SymDF once, while "FD" gives SymF then SymD.
    const char c = part[i];
    const char next = i + 1 < part.size() ? part[i + 1] : '\0';
    if (c == 'D' || c == 'U') {
        const bool down = c == 'D';
        if (next == 'F') { ++i; return down ? SymDF : SymUF; }
        if (next == 'B') { ++i; return down ? SymDB : SymUB; }
        return down ? SymD : SymU;
    }
    switch (c) {
        case 'F': return SymF;
        case 'B': return SymB;
        // Lowercase letters are buttons, so 'b' and 'd' are the B and D buttons, while uppercase B
        // and D are back and down.
        case 'a': return SymA;
        case 'b': return SymBtnB;
        case 'c': return SymC;
        case 'd': return SymBtnD;
        case 'w': return SymW;
        case 'x': return SymX;
        case 'y': return SymY;
        case 'z': return SymZ;
        case 's': return SymS;
        case 'l': return SymL;
        default: return 0;
    }
}

CommandStep compile_part(std::string_view raw) {
    // Blanks are dropped first, so "D F" reads as the diagonal DF.
    std::string part;
    for (char c : raw)
        if (c != ' ' && c != '\t') part.push_back(c);

    CommandSymbol flags;
    // The flags are found once for the whole part and copied to each of its symbols, so "~a+b"
    // makes both a and b releases.
    flags.loose = part.find('$') != std::string::npos;
    flags.release = part.find('~') != std::string::npos;
    flags.hold = part.find('/') != std::string::npos;
    flags.strict = part.find('>') != std::string::npos;
    for (size_t i = 0; i < part.size(); ++i) {
        // The first digit anywhere in the part starts the release time: "~30a" gives 30, and with
        // no digit it stays 1.
        if (is_digit(part[i])) {
            flags.release_time = read_int_at(part, static_cast<int>(i));
            break;
        }
    }

    CommandStep step;
    for (size_t i = 0; i < part.size(); ++i) {
        const int code = symbol_at(part, i);
        // Flag signs, '+' and digits give 0 and are skipped, so "$~" or an empty part give a step
        // with no symbols.
        if (code == 0) continue;
        CommandSymbol symbol = flags;
        symbol.code = code;
        step.symbols.push_back(symbol);
    }
    return step;
}

}  // namespace

void split_command_line(std::string_view line, std::string_view& key, std::string_view& value) {
    size_t i = 0;
    while (i < line.size() && is_letter(line[i])) ++i;
    key = line.substr(0, i);
    auto skip_blanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skip_blanks();
    while (i < line.size() && line[i] == '=') ++i;
    skip_blanks();
    value = line.substr(i);
    // An unclosed quote keeps the rest of the line, and an unquoted value keeps its trailing
    // blanks. For example, name = "QCF_a" gives key name and value QCF_a.
    if (!value.empty() && value.front() == '"') {
        value.remove_prefix(1);
        value = value.substr(0, value.find('"'));
    }
}

int read_time_value(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    // A '+' must be followed straight by a digit, or the value is 0: "+20" gives 20, while "+ 20"
    // and "+x" give 0.
    if (i < value.size() && value[i] == '+') {
        ++i;
        if (i >= value.size() || !is_digit(value[i])) return 0;
    }
    return read_int_at(value, static_cast<int>(i));
}

std::vector<CommandStep> compile_command(std::string_view text) {
    std::vector<CommandStep> steps;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // Every comma ends a step, so a trailing comma or ",," adds an empty step; "~D, DF, F+a"
        // gives 3 steps.
        steps.push_back(compile_part(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return steps;
}

bool load_commands(std::vector<Command>& commands, const std::vector<std::string>& lines) {
    // The count covers the whole file, sections after "[Statedef -1]" included, so their records
    // exist but stay empty.
    size_t total = 0;
    for (const std::string& line : lines)
        if (same_word(line, "[command]")) ++total;
    commands.assign(total, Command{});

    // A failure leaves the faulty section and every later one empty: no name,
    // no steps, so nothing can ever recognise them.
    auto fail_from = [&](size_t index) {
        for (size_t k = index; k < commands.size(); ++k) commands[k] = Command{};
        return false;
    };

    size_t current = 0;        // records started so far; the open one is current - 1
    bool has_name = false;
    bool has_command = false;
    for (const std::string& line : lines) {
        if (same_word(line, "[Statedef -1]")) break;
        if (same_word(line, "[command]")) {
            // A section is checked when the next header arrives. If A is complete and B has no
            // command, C's header clears B onwards and returns false, and A is kept.
            if (current > 0 && (!has_name || !has_command)) return fail_from(current - 1);
            ++current;  // never beyond total: both passes count the same lines
            has_name = has_command = false;
            continue;
        }
        if (current == 0) continue;
        Command& command = commands[current - 1];

        std::string_view key, value;
        split_command_line(line, key, value);
        if (same_word(key, "name")) {
            // A repeated key overwrites the earlier value, and unknown keys are ignored.
            command.name.assign(value);
            has_name = true;
        } else if (same_word(key, "command")) {
            if (value.empty()) return fail_from(current - 1);
            command.steps = compile_command(value);
            has_command = true;
        } else if (same_word(key, "time")) {
            command.time = read_time_value(value);
        }
    }
    return true;
}

bool load_commands(std::vector<Command>& commands, const DefFile& file) {
    return load_commands(commands, file.lines);
}
