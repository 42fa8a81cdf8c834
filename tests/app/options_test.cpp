// Command-line options: accepted forms and the ones that must be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"

namespace {

// Prepends "vostri" as argv[0] and hands parse_run_options pointers into the local strings. args
// is taken by value, so those strings live until the call returns.
bool parse(std::vector<std::string> args, RunOptions& out, std::string& error) {
    args.insert(args.begin(), "vostri");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parse_run_options(int(argv.size()), argv.data(), out, error);
}

// The form in which parse_run_options is expected to store every path: made absolute from the
// working directory, then lexically normalised.
std::string absolute(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// An empty command line must reset fields as well as fill them: headless is set beforehand and
// must come back false.
TEST(RunOptions, NoArgumentsMeansAnOrdinaryWindowedRun) {
    RunOptions o;
    o.headless = true;  // must be cleared
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    // -1 is the ticks value when --ticks is not given.
    EXPECT_EQ(o.ticks, -1);
    EXPECT_TRUE(o.keys_path.empty());
    EXPECT_TRUE(o.shots.empty());
    EXPECT_TRUE(o.dir.empty());
}

// Options are given both as "--name value" and as "--name=value". --dir uses the temporary folder
// because a directory that does not exist is refused.
TEST(RunOptions, EveryOptionFillsItsField) {
    RunOptions o;
    std::string error;
    std::string dir = std::filesystem::temp_directory_path().string();
    ASSERT_TRUE(parse({"--headless", "--ticks", "120", "--keys=k.txt", "--shot", "5:a.pcx",
                       "--shot=70:sub/b:c.pcx", "--dir", dir},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.ticks, 120);
    EXPECT_EQ(o.keys_path, absolute("k.txt"));
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[0].tick, 5);
    EXPECT_EQ(o.shots[0].path, absolute("a.pcx"));
    EXPECT_EQ(o.shots[1].tick, 70);
    EXPECT_EQ(o.shots[1].path, absolute("sub/b:c.pcx"));  // only the first colon splits
    EXPECT_EQ(o.dir, absolute(dir));
}

// The three words after --fight are taken as its values even when they don't end in .def, and what
// follows them is parsed as options again.
TEST(RunOptions, TheFightSetUpTakesThreeValuesAndPalettes) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--fight", "chars/a/a.def", "b", "stages/s.def", "--pal2=6", "--state-log", "log.txt",
                       "--ticks", "9"},
                      o, error))
        << error;
    EXPECT_EQ(o.fight, (std::vector<std::string>{"chars/a/a.def", "b", "stages/s.def"}));
    // pal1 is 1 when --pal1 is not given.
    EXPECT_EQ(o.pal1, 1);
    EXPECT_EQ(o.pal2, 6);
    EXPECT_EQ(o.state_log, absolute("log.txt"));
    EXPECT_EQ(o.ticks, 9) << "the option after the three values is read as an option";
}

// Each set-up option gives the match its kind; palettes apply to all of them.
TEST(RunOptions, EachSetUpOptionGivesItsKind) {
    // Each option that sets up the match maps to the MatchKind it gives.
    const struct {
        const char* option;
        MatchKind kind;
    } cases[] = {
        {"--fight", KindArcade}, {"--versus", KindVersus}, {"--training", KindTraining}, {"--watch", KindWatch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        RunOptions o;
        std::string error;
        // The palette follows the set-up here, showing that the order of options does not matter.
        ASSERT_TRUE(parse({c.option, "a", "b", "stages/s.def", "--pal1", "3"}, o, error)) << error;
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.fight, (std::vector<std::string>{"a", "b", "stages/s.def"}));
        EXPECT_EQ(o.pal1, 3);
    }
}

// One set-up per run, whichever options name it; the message says which two met.
TEST(RunOptions, OnlyOneSetUpOptionPerRun) {
    // Each case names the exact message. It names the later option first: --fight then --versus
    // gives "--versus and --fight".
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fight", "a", "b", "s", "--versus", "a", "b", "s"}, "--versus and --fight both set up the match: choose one"},
        {{"--watch", "a", "b", "s", "--training", "a", "b", "s"},
         "--training and --watch both set up the match: choose one"},
        {{"--versus", "a", "b", "s", "--versus", "c", "d", "t"}, "--versus is given more than once"},
        {{"--training", "a", "", "s"}, "--training needs a character, a dummy and a stage"},
        {{"--watch", "a", "b"}, "--watch needs P1 P2 STAGE"},
        {{"--watch", "a", "b", "s", "--train", "3"}, "--train needs --fight P1 P2 STAGE"},
    };
    for (const auto& c : cases) {
        RunOptions o;
        std::string error;
        SCOPED_TRACE(c.args[0]);
        // Some of these faults are found by parse_run_options and others by prepare_run. The &&
        // runs prepare_run only when parsing accepted, and both write into the same error string.
        EXPECT_FALSE(parse(c.args, o, error) && prepare_run(o, error));
        // A repeated set-up option and too few or empty values each have their own message.
        // --train is refused unless --fight is given.
        EXPECT_EQ(error, c.error);
    }
}

// Only refusal with some message is required here. The cases cover: unknown or single-dash
// options; flags given a value; missing, empty, zero, negative, non-numeric or overflowing
// numbers; --shot without both parts; a --dir that does not exist; too few --fight values; the "="
// form for the three-value option; a repeated set-up; and palettes outside 1 to 12.
TEST(RunOptions, WrongOptionsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"headless"},
        {"-h"},
        {"--ticks"},
        {"--ticks", "0"},
        {"--ticks", "-5"},
        {"--ticks", "12x"},
        {"--ticks", ""},
        {"--ticks", "99999999999999999999999"},
        {"--headless=1"},
        {"--keys", ""},
        {"--shot", "5"},
        {"--shot", "5:"},
        {"--shot", ":a.pcx"},
        {"--shot", "0:a.pcx"},
        {"--shot", "x:a.pcx"},
        {"--dir", "/no/such/directory/anywhere"},
        {"--dir"},
        {"--fight"},
        {"--fight", "a.def", "b.def"},
        {"--fight=a.def", "b.def", "s.def"},
        {"--fight", "a.def", "", "s.def"},
        {"--fight", "a", "b", "s", "--fight", "c", "d", "t"},
        {"--pal1", "0"},
        {"--pal1", "13"},
        {"--pal2", "two"},
        {"--pal2"},
        {"--state-log", ""},
        {"--state-log"},
    };
    for (const auto& args : cases) {
        RunOptions o;
        std::string error;
        std::string shown;
        // Each argument is bracketed so that an empty argument still shows in the failure.
        for (const std::string& a : args) shown += "[" + a + "]";
        EXPECT_FALSE(parse(args, o, error)) << shown;
        EXPECT_FALSE(error.empty()) << shown;
    }
}

TEST(RunOptions, OnlineOptionsNeedTheirSetUpAndRefuseWhatCannotGoOnline) {
    const std::vector<std::string> versus = {"--versus", "a", "b", "s"};
    auto with_versus = [&](std::vector<std::string> args) {
        args.insert(args.end(), versus.begin(), versus.end());
        return args;
    };
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
        int32_t host_port;
        std::string join;
    };
    // host_port is -1 when --host is absent. Port 0 is accepted, and --host may stand alone
    // because both sides pick on the select screen. --join needs ADDRESS:PORT without spaces and
    // refuses the options that set up or seed the match. --net-test-desync needs --host or --join
    // and a tick of 1 or more.
    const std::vector<Case> cases = {
        {with_versus({"--host", "7000"}), "", 7000, ""},
        {with_versus({"--host", "0", "--seed", "3"}), "", 0, ""},
        {{"--join", "127.0.0.1:7000"}, "", -1, "127.0.0.1:7000"},
        {{"--join", "peer.example:65535", "--keys", "k"}, "", -1, "peer.example:65535"},
        {{"--host", "7000"}, "", 7000, ""},  // both sides pick on the select screen
        {{"--host", "7000", "--fight", "a", "b", "s"}, "--host does not go with --fight", -1, ""},
        {{"--host", "7000", "--watch", "a", "b", "s"}, "--host does not go with --watch", -1, ""},
        {with_versus({"--host", "65536"}), "--host needs a port from 0 to 65535, not '65536'", -1, ""},
        {with_versus({"--host", "x"}), "--host needs a port from 0 to 65535, not 'x'", -1, ""},
        {{"--join", "127.0.0.1"}, "--join needs ADDRESS:PORT, not '127.0.0.1'", -1, ""},
        {{"--join", "a b:7000"}, "--join needs ADDRESS:PORT, not 'a b:7000'", -1, ""},
        {with_versus({"--host", "7000", "--join", "h:1"}), "--host and --join: choose one", -1, ""},
        {with_versus({"--join", "h:1"}), "--join does not go with --versus", -1, ""},
        {{"--join", "h:1", "--seed", "4"}, "--join does not go with --seed", -1, ""},
        {{"--join", "h:1", "--pal2", "3"}, "--join does not go with --pal2", -1, ""},
        {with_versus({"--host", "1", "--record", "r.vrp"}), "", 1, ""},
        {{"--join", "h:1", "--record", "r.vrp", "--net-test-desync", "600"}, "", -1, "h:1"},
        {{"--net-test-desync", "600"}, "--net-test-desync goes with --host or --join", -1, ""},
        {{"--join", "h:1", "--net-test-desync", "0"}, "--net-test-desync needs a tick from 1 to 2147483647, not '0'",
         -1, ""},
        {{"--join", "h:1", "--replay", "r.vrp"}, "--join does not go with --replay", -1, ""},
        {with_versus({"--host", "1", "--check"}), "--host does not go with --check", -1, ""},
    };
    for (const Case& c : cases) {
        RunOptions o;
        std::string error;
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "]";
        // Parsing must succeed exactly when no error is expected, and the message must match word
        // for word.
        EXPECT_EQ(parse(c.args, o, error), c.error.empty()) << shown;
        EXPECT_EQ(error, c.error) << shown;
        // The fields are checked only for accepted command lines, since a refusal leaves them
        // unspecified here.
        if (!c.error.empty()) continue;
        EXPECT_EQ(o.host_port, c.host_port) << shown;
        EXPECT_EQ(o.join, c.join) << shown;
    }
}

// Each name is searched for together with its argument placeholder, so the usage text must show
// the two together.
TEST(RunOptions, UsageNamesEveryOption) {
    std::string usage = run_options_usage();
    for (const char* name : {"--headless", "--ticks N", "--keys FILE", "--shot TICK:PATH", "--dir PATH",
                             "--fight P1 P2 STAGE", "--versus P1 P2 STAGE", "--training P1 DUMMY STAGE",
                             "--watch P1 P2 STAGE", "--pal1 N", "--pal2 N", "--state-log FILE", "--host PORT",
                             "--join ADDRESS:PORT"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

TEST(SoundLogOption, OptionTakesAFileNameMadeAbsolute) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* ends_with;  // of the path kept, or of the error
    };
    const std::vector<Case> cases = {
        {{"vostri", "--sound-log", "run/sounds.log"}, true, "/run/sounds.log"},
        {{"vostri", "--sound-log=sounds.log"}, true, "/sounds.log"},
        {{"vostri", "--sound-log="}, false, "--sound-log needs a file name"},
        {{"vostri", "--sound-log"}, false, "--sound-log needs FILE"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        std::string error;
        std::vector<char*> argv;
        // argv is built directly here, "vostri" included, and const_cast gives the char* that
        // parse_run_options takes.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        const bool ok = parse_run_options(int(argv.size()), argv.data(), options, error);
        EXPECT_EQ(ok, c.ok) << c.args.back();
        // On success the stored path is checked, on failure the message. Both are matched by their
        // ending, because the absolute path depends on the working directory.
        const std::string& got = ok ? options.sound_log : error;
        EXPECT_TRUE(got.ends_with(c.ends_with)) << got;
        if (ok) {
            // On POSIX an absolute path starts with '/'.
            EXPECT_EQ(got.front(), '/') << got;
        }
    }
}

}  // namespace
