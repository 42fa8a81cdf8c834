// Command texts compiled into steps and symbols, and command sections read from files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_capture.h"
#include "input/input.h"

namespace {

// One symbol written as its code and flags: "5002~/$>3" style is hard to read,
// so the expectations spell the fields out.
struct Sym {
    // release_time defaults to 1, so only symbols with an explicit length, such as ~30a, need it
    // set.
    int code;
    bool loose = false, release = false, hold = false, strict = false;
    int release_time = 1;
};

// Turns compiled steps into Sym values, making each flag a bool by comparing it with zero, so
// whole step lists can be compared and printed.
std::vector<std::vector<Sym>> decode(const std::vector<CommandStep>& steps) {
    std::vector<std::vector<Sym>> out;
    for (const CommandStep& step : steps) {
        std::vector<Sym> syms;
        for (const CommandSymbol& s : step.symbols)
            syms.push_back({s.code, s.loose != 0, s.release != 0, s.hold != 0, s.strict != 0, s.release_time});
        out.push_back(syms);
    }
    return out;
}

// Field-by-field equality; EXPECT_EQ needs it to compare nested vectors of Sym.
bool operator==(const Sym& a, const Sym& b) {
    return a.code == b.code && a.loose == b.loose && a.release == b.release && a.hold == b.hold &&
           a.strict == b.strict && a.release_time == b.release_time;
}

// gtest finds PrintTo by argument-dependent lookup and uses it on a failed comparison, writing
// each flag with the character the command text uses.
void PrintTo(const Sym& s, std::ostream* os) {
    *os << "{" << s.code << (s.loose ? " $" : "") << (s.release ? " ~" : "") << (s.hold ? " /" : "")
        << (s.strict ? " >" : "") << " t" << s.release_time << "}";
}

struct CompileCase {
    const char* text;
    std::vector<std::vector<Sym>> steps;
};

TEST(CommandCompile, PartsBecomeStepsWithTheirSymbolsAndFlags) {
    // ~D expects the release flag with the default release time of 1.
    const Sym rel_d{SymD, false, true};
    // Direction letters pair into a diagonal where one exists, read left to right: DFB gives DF
    // then B and UBF gives UB then F, while BF and DD stay two symbols. Lowercase b and d are the
    // buttons SymBtnB and SymBtnD, not the directions B and D.
    const std::vector<CompileCase> cases = {
        {"~D, DF, F, a", {{rel_d}, {{SymDF}}, {{SymF}}, {{SymA}}}},
        {"D B", {{{SymDB}}}},                       // blanks go before symbols are read
        {"DFB", {{{SymDF}, {SymB}}}},
        {"UBF", {{{SymUB}, {SymF}}}},
        {"BF", {{{SymB}, {SymF}}}},
        {"DD", {{{SymD}, {SymD}}}},
        {"~30a", {{{SymA, false, true, false, false, 30}}}},
        {"/$F", {{{SymF, true, false, true}}}},
        {">x+y", {{{SymX, false, false, false, true}, {SymY, false, false, false, true}}}},
        {"a+b+c+d", {{{SymA}, {SymBtnB}, {SymC}, {SymBtnD}}}},
        {"w x y z s l", {{{SymW}, {SymX}, {SymY}, {SymZ}, {SymS}, {SymL}}}},
        {"a,,b", {{{SymA}}, {}, {{SymBtnB}}}},
        {"30", {{}}},                                 // a step that always matches
        {"q?f!", {{}}},                               // unknown characters only separate
        {"~9999999999a", {{{SymA, false, true, false, false, 2147483647}}}},
        {"~D3~", {{{SymD, false, true, false, false, 3}}}},
    };
    // Release lengths beyond int are clamped, so 9999999999 becomes 2147483647; a number without a
    // letter, such as 30, leaves the step empty, and a trailing ~ after ~D3 adds nothing.
    for (const CompileCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode(compile_command(c.text)), c.steps);
    }
}

// One step of 1000 symbols (a followed by 999 repeats of +b) checks that the compiler keeps all of
// them, in order.
TEST(CommandCompile, AThousandSymbolsAreAllKept) {
    std::string text = "a";
    for (int i = 1; i < 1000; ++i) text += "+b";
    const std::vector<CommandStep> steps = compile_command(text);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].symbols.size(), 1000u);
    EXPECT_EQ(steps[0].symbols.back().code, SymBtnB);
}

// names, step_counts and times are parallel, one entry per command section in file order.
struct FileCase {
    const char* label;
    const char* text;
    bool ok;
    std::vector<std::string> names;
    std::vector<size_t> step_counts;
    std::vector<int> times;
};

TEST(CommandFile, SectionsAreReadUpToTheCommandState) {
    const std::vector<FileCase> cases = {
        {"basic", "[Command]\nname = \"QCF_a\"\ncommand = ~D, DF, F, a\ntime = 20\n",
         true, {"QCF_a"}, {4}, {20}},
        {"default time", "[command]\nname = \"a\"\ncommand = a\n", true, {"a"}, {1}, {15}},
        {"letter case of keys and header", "[COMMAND]\nNAME = \"x\"\nCommand=x\nTIME=3\n",
         true, {"x"}, {1}, {3}},
        {"unquoted name", "[command]\nname = hold fwd\ncommand = /F\n", true, {"hold fwd"}, {1}, {15}},
        {"keys before the first section are ignored", "name = \"zzz\"\ncommand = a\n[command]\nname=\"b\"\ncommand=b\n",
         true, {"b"}, {1}, {15}},
        {"times with sign and trailing text",
         "[command]\nname=\"n\"\ncommand=a\ntime = -5\n[command]\nname=\"p\"\ncommand=a\ntime=+7\n"
         "[command]\nname=\"t\"\ncommand=a\ntime =  12abc\n",
         true, {"n", "p", "t"}, {1, 1, 1}, {-5, 7, 12}},
        {"stops at the command state; later sections stay empty",
         "[command]\nname=\"a\"\ncommand=a\n[Statedef -1]\n[command]\nname=\"late\"\ncommand=b\n",
         true, {"a", ""}, {1, 0}, {15, 15}},
        {"missing name fails at the next section",
         "[command]\nname=\"a\"\ncommand=a\n[command]\ncommand=b\n[command]\nname=\"c\"\ncommand=c\n",
         false, {"a", "", ""}, {1, 0, 0}, {15, 15, 15}},
        {"missing command fails at the next section",
         "[command]\nname=\"a\"\n[command]\nname=\"b\"\ncommand=b\n", false, {"", ""}, {0, 0}, {15, 15}},
        {"empty command fails at once", "[command]\nname=\"a\"\ncommand=a\n[command]\nname=\"b\"\ncommand =\n",
         false, {"a", ""}, {1, 0}, {15, 15}},
        {"last section without a command line is not a failure", "[command]\nname=\"a\"\n",
         true, {"a"}, {0}, {15}},
        {"a later command line replaces the steps", "[command]\nname=\"a\"\ncommand=a, b\ncommand=c\n",
         true, {"a"}, {1}, {15}},
        {"no sections", "[Statedef -1]\n[State -1, x]\ntype = ChangeState\n", true, {}, {}, {}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Command> commands(3);  // replaced, not appended to
        // The default time is 15. A missing name or command fails only when the next section
        // starts, an empty command line fails at once, and the failing section and every later one
        // are left blank with the default time.
        EXPECT_EQ(load_commands(commands, def_file_from_text(c.text)), c.ok);
        std::vector<std::string> names;
        std::vector<size_t> step_counts;
        std::vector<int> times;
        for (const Command& command : commands) {
            names.push_back(command.name);
            step_counts.push_back(command.steps.size());
            times.push_back(command.time);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(step_counts, c.step_counts);
        EXPECT_EQ(times, c.times);
    }
}

// A file that cannot be opened gives an empty definition; load_commands still succeeds with zero
// commands, and the only error is the reader's message.
TEST(CommandFile, MissingFileGivesNoCommandsAndTheReaderMessage) {
    ErrorCapture errors;
    FileName missing;
    set_file_name(missing, "no/such/file.cmd");
    std::vector<Command> commands(2);
    DefFile def;
    load_def_file(def, missing);
    EXPECT_TRUE(load_commands(commands, def));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"Can't find file: no/such/file.cmd"}));
}

}  // namespace

namespace {

TEST(CommandFile, AStrangersFileLoadsWithDefaultsForWhatIsMissing) {
    ErrorCapture errors;
    FileName file;
    // VOSTRI_FIXTURES is a path prefix joined to the fixture name by string-literal concatenation.
    set_file_name(file, VOSTRI_FIXTURES "/input/rough.cmd");
    std::vector<Command> commands;
    DefFile def;
    load_def_file(def, file);
    ASSERT_TRUE(load_commands(commands, def));
    // No messages are expected, so missing values fall back to defaults without being reported.
    EXPECT_TRUE(errors.messages.empty());
    ASSERT_EQ(commands.size(), 4u);

    EXPECT_EQ(commands[0].name, "long");
    ASSERT_EQ(commands[0].steps.size(), 1u);
    EXPECT_EQ(commands[0].steps[0].symbols.size(), 1000u);

    EXPECT_EQ(commands[1].name, "odd symbols");
    ASSERT_EQ(commands[1].steps.size(), 6u);
    EXPECT_EQ(commands[1].steps[2].symbols.size(), 1u);
    // Only the third of the six steps keeps a symbol; the others compile empty, and an empty step
    // always matches.
    for (int i : {0, 1, 3, 4, 5}) EXPECT_TRUE(commands[1].steps[i].symbols.empty()) << i;
    EXPECT_EQ(commands[1].time, 0);  // "time" without a value reads as 0

    EXPECT_EQ(commands[2].name, "");  // a later bare "name" line empties it
    EXPECT_EQ(commands[2].steps.size(), 4u);
    EXPECT_EQ(commands[2].time, 0);

    EXPECT_EQ(commands[3].name, "holdfwd");
    EXPECT_EQ(commands[3].time, 1);
    ASSERT_EQ(commands[3].steps.size(), 1u);
    // The /$ prefix sets both hold and loose on the same symbol.
    EXPECT_TRUE(commands[3].steps[0].symbols[0].hold && commands[3].steps[0].symbols[0].loose);
}

}  // namespace
