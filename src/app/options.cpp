// options.cpp: the command-line options of headless and scripted runs, one table row per option.
#include "app/app.h"
#include "net/transport.h"

#include <charconv>
#include <filesystem>

// Filled by parse_run_options and read afterwards by the rest of the program.
RunOptions run_options;

namespace {

// Reads a whole decimal number in [low, high]; nothing may follow it.
bool read_count(const char* text, int64_t low, int64_t high, int64_t& out) {
    // The end is the terminating NUL, so the whole string must be a number. "" fails because `stop
    // == text`, "12x" fails because `stop != end`, and a leading '+' or space is rejected by
    // from_chars. `out` is written only on success.
    const char* end = text + std::char_traits<char>::length(text);
    int64_t value = 0;
    auto [stop, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || stop != end || stop == text) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// Paths from the command line are taken relative to where the program was started,
// even when --dir moves the working directory afterwards.
std::string absolute_path(const char* path) {
    std::error_code ec;
    // If the path cannot be made absolute, the text is kept as given. Otherwise it is normalised
    // lexically, so "shots/./a.pcx" becomes ".../shots/a.pcx".
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? std::string(path) : full.lexically_normal().string();
}

// 2^40, about 1.1 trillion ticks, used as the upper bound for --ticks and --shot ticks.
constexpr int64_t MaxTicks = int64_t(1) << 40;

// Options without a value ignore the value and the error and cannot fail.
bool set_headless(RunOptions& o, const char*, std::string&) {
    o.headless = true;
    return true;
}

bool set_ticks(RunOptions& o, const char* value, std::string& error) {
    // On a bad value o.ticks keeps its earlier value, since read_count writes only on success.
    if (read_count(value, 1, MaxTicks, o.ticks)) return true;
    error = std::string("--ticks needs a positive tick count, not '") + value + "'";
    return false;
}

// The value of an option that names a file, made absolute.
bool read_file_option(const char* option, const char* value, std::string& out, std::string& error) {
    // An empty value comes from forms such as "--keys=" and is refused here rather than turned
    // into the current directory.
    if (*value == 0) {
        error = std::string(option) + " needs a file name";
        return false;
    }
    out = absolute_path(value);
    return true;
}

bool set_keys(RunOptions& o, const char* value, std::string& error) {
    return read_file_option("--keys", value, o.keys_path, error);
}

bool set_pad_script(RunOptions& o, const char* value, std::string& error) {
    return read_file_option("--pad-script", value, o.pad_script, error);
}

// TICK:PATH; the path may itself hold colons.
bool add_shot(RunOptions& o, const char* value, std::string& error) {
    std::string text = value;
    // The first colon splits the value, so the tick can hold none and the path keeps every later
    // one: "120:C:/shots/a.pcx" gives tick 120 and path "C:/shots/a.pcx".
    size_t colon = text.find(':');
    ShotRequest shot;
    if (colon == std::string::npos || colon + 1 == text.size() ||
        !read_count(text.substr(0, colon).c_str(), 1, MaxTicks, shot.tick)) {
        error = std::string("--shot needs TICK:PATH with a positive tick, not '") + value + "'";
        return false;
    }
    shot.path = absolute_path(text.c_str() + colon + 1);
    o.shots.push_back(shot);
    return true;
}

bool set_dir(RunOptions& o, const char* value, std::string& error) {
    std::error_code ec;
    // The directory is checked against the working directory at parse time. The error_code
    // overload keeps a failing check from throwing.
    if (*value == 0 || !std::filesystem::is_directory(value, ec)) {
        error = std::string("--dir: no such directory '") + value + "'";
        return false;
    }
    o.dir = absolute_path(value);
    return true;
}

bool set_sound_log(RunOptions& o, const char* value, std::string& error) {
    return read_file_option("--sound-log", value, o.sound_log, error);
}

// The options that name a match's set-up, one per kind of match.
constexpr const char* SetUpOptions[MatchKindCount] = {"--fight", "--versus", "--training", "--watch"};

// A set-up: three values, each handed over in turn; one set-up option per run.
bool add_set_up_value(RunOptions& o, MatchKind kind, const char* value, std::string& error) {
    const char* option = SetUpOptions[kind];
    // o.kind is compared only once a value has been taken, because until then it holds no chosen
    // kind.
    if (!o.fight.empty() && o.kind != kind) {
        error = std::string(option) + " and " + SetUpOptions[o.kind] + " both set up the match: choose one";
        return false;
    }
    // A set-up option given twice fails on its fourth value: "--fight a b c --fight d e f" stops
    // at "d".
    if (o.fight.size() >= 3) {
        error = std::string(option) + " is given more than once";
        return false;
    }
    // An empty value, such as an empty argument in quotes, is refused with the values this kind of
    // match needs.
    if (*value == 0) {
        error = std::string(option) + (kind == KindTraining ? " needs a character, a dummy and a stage"
                                                            : " needs two characters and a stage");
        return false;
    }
    o.kind = kind;
    o.fight.push_back(value);  // relative to the game's folder, like the roster's names
    return true;
}

bool add_fight_value(RunOptions& o, const char* value, std::string& error) {
    return add_set_up_value(o, KindArcade, value, error);
}

bool add_versus_value(RunOptions& o, const char* value, std::string& error) {
    return add_set_up_value(o, KindVersus, value, error);
}

bool add_training_value(RunOptions& o, const char* value, std::string& error) {
    return add_set_up_value(o, KindTraining, value, error);
}

bool add_watch_value(RunOptions& o, const char* value, std::string& error) {
    return add_set_up_value(o, KindWatch, value, error);
}

// 1 to 12, the palette slots of a character.
bool read_palette(const char* option, const char* value, int& out, std::string& error) {
    int64_t n = 0;
    // Palette numbers run from 1 to 12. The check for fit reads the default of 1 as not given.
    if (read_count(value, 1, 12, n)) {
        out = int(n);
        return true;
    }
    error = std::string(option) + " needs a palette number from 1 to 12, not '" + value + "'";
    return false;
}

bool set_pal1(RunOptions& o, const char* value, std::string& error) {
    return read_palette("--pal1", value, o.pal1, error);
}

bool set_pal2(RunOptions& o, const char* value, std::string& error) {
    return read_palette("--pal2", value, o.pal2, error);
}

bool set_state_log(RunOptions& o, const char* value, std::string& error) {
    return read_file_option("--state-log", value, o.state_log, error);
}

// Runs of a few hundred matches are what training is for; a billion is a typo.
constexpr int64_t MaxTrainMatches = 1000000;

// Training plays its matches back to back, so it runs without a window.
bool set_train(RunOptions& o, const char* value, std::string& error) {
    // A valid count also turns on headless, so a --train run needs no --headless.
    if (read_count(value, 1, MaxTrainMatches, o.train)) {
        o.headless = true;
        return true;
    }
    error = std::string("--train needs a match count from 1 to 1000000, not '") + value + "'";
    return false;
}

bool set_p1_keys(RunOptions& o, const char* value, std::string& error) {
    return read_file_option("--p1-keys", value, o.p1_keys_path, error);
}

bool set_p1_cpu(RunOptions& o, const char*, std::string&) {
    o.p1_cpu = true;
    return true;
}

bool set_seed(RunOptions& o, const char* value, std::string& error) {
    // Any number from 0 to UINT32_MAX is kept. The checks for fit read `seed >= 0` as a seed that
    // was given.
    if (read_count(value, 0, UINT32_MAX, o.seed)) return true;
    error = std::string("--seed needs a number from 0 to 4294967295, not '") + value + "'";
    return false;
}

bool set_check(RunOptions& o, const char*, std::string&) {
    o.check = true;
    return true;
}

bool set_strict(RunOptions& o, const char*, std::string&) {
    o.strict = true;
    return true;
}

bool set_record(RunOptions& o, const char* value, std::string& error) {
    return read_file_option("--record", value, o.record, error);
}

bool set_replay(RunOptions& o, const char* value, std::string& error) {
    return read_file_option("--replay", value, o.replay, error);
}

// 0 lets the system pick a free port, which the host prints.
bool set_host(RunOptions& o, const char* value, std::string& error) {
    uint16_t port = 0;
    // "0" is accepted here before parse_net_port is asked, and the port then stays 0. Because
    // `host_port >= 0` is what marks hosting, "--host 0" still hosts.
    if (std::string_view(value) == "0" || parse_net_port(value, port)) {
        o.host_port = port;
        return true;
    }
    error = std::string("--host needs a port from 0 to 65535, not '") + value + "'";
    return false;
}

bool set_join(RunOptions& o, const char* value, std::string& error) {
    std::string address;
    uint16_t port = 0;
    // The split only checks the form. o.join keeps the whole "ADDRESS:PORT" text.
    if (split_peer_address(value, address, port)) {
        o.join = value;
        return true;
    }
    error = std::string("--join needs ADDRESS:PORT, not '") + value + "'";
    return false;
}

// Tests make a desync happen with it; a tick beyond any match is harmless.
bool set_net_test_desync(RunOptions& o, const char* value, std::string& error) {
    // The tick is kept as given. Below zero it means no test desync, which is what desync_keep and
    // the check for fit test.
    if (read_count(value, 1, INT32_MAX, o.net_test_desync)) return true;
    error = std::string("--net-test-desync needs a tick from 1 to 2147483647, not '") + value + "'";
    return false;
}

// The host names the match (--versus) and sends it; the joining side plays what it is sent.
bool online_options_fit(const RunOptions& o, std::string& error) {
    const bool hosting = o.host_port >= 0;
    if (!hosting && o.join.empty()) {
        // A run that neither hosts nor joins is refused only when it asks for a test desync.
        if (o.net_test_desync < 0) return true;
        error = "--net-test-desync goes with --host or --join";
        return false;
    }
    if (hosting && !o.join.empty()) {
        error = "--host and --join: choose one";
        return false;
    }
    // A host may carry a set-up only through --versus, which it then sends to the joining side.
    if (hosting && !o.fight.empty() && o.kind != KindVersus) {
        error = std::string("--host does not go with ") + SetUpOptions[o.kind];
        return false;
    }
    // The set-up, the palettes and the seed are refused only when joining, since the host names
    // the match. The remaining rows are refused on both sides. The first row given is the one
    // reported: "--join" with "--pal1 2" gives "--join does not go with --pal1".
    const struct {
        bool given;
        const char* option;
    } conflicts[] = {
        {!hosting && !o.fight.empty(), SetUpOptions[o.kind]}, {!hosting && o.pal1 != 1, "--pal1"},
        {!hosting && o.pal2 != 1, "--pal2"}, {!hosting && o.seed >= 0, "--seed"},
        {o.train > 0, "--train"}, {!o.p1_keys_path.empty(), "--p1-keys"}, {o.p1_cpu, "--p1-cpu"},
        {o.check, "--check"}, {!o.replay.empty(), "--replay"},
    };
    for (const auto& c : conflicts)
        if (c.given) {
            error = std::string(hosting ? "--host" : "--join") + " does not go with " + c.option;
            return false;
        }
    return true;
}

// A replay brings its own fight set-up and seed, and plays its recorded inputs.
bool replay_options_fit(const RunOptions& o, std::string& error) {
    if (o.replay.empty()) return true;
    // Each row pairs "was this given" with the option to name. A palette of 1 matches the default
    // and so passes unnoticed.
    const struct {
        bool given;
        const char* option;
    } conflicts[] = {
        {!o.fight.empty(), SetUpOptions[o.kind]}, {o.pal1 != 1, "--pal1"}, {o.pal2 != 1, "--pal2"},
        {o.train > 0, "--train"},       {!o.p1_keys_path.empty(), "--p1-keys"}, {o.p1_cpu, "--p1-cpu"},
        {o.seed >= 0, "--seed"},        {o.check, "--check"},
        {!o.record.empty(), "--record"},
    };
    for (const auto& c : conflicts)
        if (c.given) {
            error = std::string("--replay plays the set-up and inputs of its file: not with ") + c.option;
            return false;
        }
    return true;
}

struct OptionRow {
    const char* name;
    const char* value_name;  // nullptr: the option takes no value
    bool (*apply)(RunOptions&, const char* value, std::string& error);
    const char* help;
    // Only the set-up options have a value count above 1. parse_run_options then takes that many
    // following arguments and refuses the "--name=value" form.
    int value_count = 1;  // above 1: that many separate values, apply called for each
};

// A new option is one row here and one field in RunOptions.
constexpr OptionRow option_table[] = {
    {"--headless", nullptr, set_headless, "no window, keyboard, sound or timer; ticks run back to back"},
    {"--ticks", "N", set_ticks, "end after N logic ticks"},
    {"--keys", "FILE", set_keys, "hold keys from a key script (lines \"TICK KEY KEY ...\")"},
    {"--shot", "TICK:PATH", add_shot, "save the frame of that tick as PCX (repeatable)"},
    {"--dir", "PATH", set_dir, "run in that working directory"},
    {"--sound-log", "FILE", set_sound_log, "write a line for every sample and music started (works headless)"},
    {"--fight", "P1 P2 STAGE", add_fight_value, "play one match of the two character DEFs on the stage DEF, then end", 3},
    {"--versus", "P1 P2 STAGE", add_versus_value, "like --fight, both sides on the keys; no learning data read or written", 3},
    {"--training", "P1 DUMMY STAGE", add_training_value, "practise P1 against the DUMMY on STAGE until --ticks or Esc", 3},
    {"--watch", "P1 P2 STAGE", add_watch_value, "the computer plays both sides, one match after another until --ticks or Esc", 3},
    {"--pad-script", "FILE", set_pad_script, "hold the pads from a script (PAD1.LEFT, PAD2.B3, ...), as the joystick driver would"},
    {"--pal1", "N", set_pal1, "palette of the first --fight character (1 to 12, default 1)"},
    {"--pal2", "N", set_pal2, "palette of the second --fight character (1 to 12, default 1)"},
    {"--state-log", "FILE", set_state_log, "write one line per logic tick: round phase, wins, both fighters"},
    {"--train", "N", set_train, "play N --fight matches in a row, headless, one line each; learning data saved after each"},
    {"--p1-keys", "FILE", set_p1_keys, "P1's keys from a key script of its own that loops after its last tick"},
    {"--p1-cpu", nullptr, set_p1_cpu, "the computer plays P1 too in --fight matches (not with --p1-keys)"},
    {"--seed", "N", set_seed, "seed the random generator with N instead of the time (repeatable runs)"},
    {"--check", nullptr, set_check, "load every file of the game folder, print each fault on one line, exit 1 if any error"},
    {"--strict", nullptr, set_strict, "with --check: exit 1 on warnings too"},
    {"--record", "FILE", set_record, "write the run's matches as a replay: inputs, set-up, seed, file hashes"},
    {"--replay", "FILE", set_replay, "play a replay's matches again from its inputs (with --headless, logs, --ticks, --shot)"},
    {"--host", "PORT", set_host, "play online: wait on PORT for the other player (0: any free port), then both pick, or play the --versus match"},
    {"--join", "ADDRESS:PORT", set_join, "play online the match of the player hosting at ADDRESS:PORT"},
    {"--net-test-desync", "TICK", set_net_test_desync, "for tests: online, make this side's first checksum from TICK on wrong"},
};

}  // namespace

bool parse_run_options(int argc, char** argv, RunOptions& out, std::string& error) {
    // Starting from defaults means no option from an earlier parse survives.
    out = RunOptions{};
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        const char* inline_value = nullptr;  // --name=value
        size_t equals = arg.find('=');
        // Only arguments starting with "--" are split, at their first '=': "--shot=5:a=b" gives
        // the value "5:a=b". The inline value points into argv, not into the shortened copy.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            inline_value = argv[i] + equals + 1;
            arg.resize(equals);
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& r : option_table)
            if (arg == r.name) row = &r;
        if (!row) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (row->value_count > 1) {
            // `i + value_count` must be below argc. With argc 4 and --fight at index 1, 1 + 3 = 4
            // fails because argv[4] does not exist.
            if (inline_value || i + row->value_count >= argc) {
                error = arg + " needs " + row->value_name;
                return false;
            }
            // Each value is applied as soon as it is taken, so a bad second value stops the parse
            // with the first already stored.
            for (int k = 0; k < row->value_count; k++)
                if (!row->apply(out, argv[++i], error)) return false;
            continue;
        }
        const char* value = "";
        if (row->value_name) {
            if (inline_value) {
                value = inline_value;
            } else if (i + 1 < argc) {
                // The next argument is taken even if it looks like an option: "--keys --ticks"
                // reads "--ticks" as the file name.
                value = argv[++i];
            } else {
                error = arg + " needs " + row->value_name;
                return false;
            }
        } else if (inline_value) {
            error = arg + " takes no value";
            return false;
        }
        if (!row->apply(out, value, error)) return false;
    }
    // The pairing rules run only after every argument is read, so options may come in any order.
    if (out.strict && !out.check) {
        error = "--strict goes with --check";
        return false;
    }
    // The replay rules are checked before the online rules, and only the first failure's message
    // is returned.
    return replay_options_fit(out, error) && online_options_fit(out, error);
}

std::string run_options_usage() {
    std::string text = "usage: vostri [options]\n"
                       "Without options the game starts in a window in the current directory.\n";
    for (const OptionRow& r : option_table) {
        std::string left = std::string("  ") + r.name;
        if (r.value_name) left += std::string(" ") + r.value_name;
        // The option column is padded to 22 characters. Longer entries are left whole, and their
        // help text follows after one space.
        if (left.size() < 22) left.resize(22, ' ');
        text += left + " " + r.help + "\n";
    }
    return text;
}
