// The configuration file: defaults, every key's check and message, hostile files.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "deffile/deffile.h"
#include "error_capture.h"
#include "path_file.h"
#include "temp_files.h"

using Messages = std::vector<std::string>;
using namespace std::string_literals;

namespace {

// Writes the text to a scratch file and loads it into a freshly built record. Any messages go to
// whichever ErrorCapture is alive in the calling scope.
ConfigRecord config_from(const std::string& text) {
    ConfigRecord config;
    load_config(config, path_file(write_scratch_file("vostri.cfg", text)));
    return config;
}

// One integer key of the configuration file. It gives where the key is written, how messages name
// it (some in upper case, some as written), its inclusive accepted range, its default, and how to
// read it back out of a record.
struct IntKey {
    const char* section;       // header as written in the file
    const char* key;
    const char* message_name;  // key as named in messages
    const char* section_name;  // section as named in messages
    std::int32_t min, max, fallback;
    std::function<std::int32_t(const ConfigRecord&)> field;
};

// Builds an accessor that widens the field to int32, so byte-sized key slots and int fields
// compare against the same min, max and fallback.
#define FIELD(f) [](const ConfigRecord& c) { return std::int32_t(c.f); }

// Lists every integer key, each with its accepted range and default. The per-slot key and joystick
// sections are appended below from key_names.
std::vector<IntKey> integer_keys() {
    std::vector<IntKey> keys = {
        {"[Options]", "Difficulty", "DIFFICULTY", "OPTIONS", 1, 8, 4, FIELD(Difficulty)},
        {"[Options]", "Life", "LIFE", "OPTIONS", 1, 10000, 100, FIELD(Life)},
        {"[Options]", "Time", "TIME", "OPTIONS", -1, 3600, 99, FIELD(Time)},
        {"[Options]", "GameSpeed", "GAMESPEED", "OPTIONS", -9, 9, 0, FIELD(GameSpeed)},
        {"[Options]", "WavVolume", "WAVVOLUME", "OPTIONS", 0, 100, 50, FIELD(WavVolume)},
        {"[Options]", "MidiVolume", "MIDIVOLUME", "OPTIONS", 0, 100, 50, FIELD(MidiVolume)},
        {"[Options]", "Team.1VS2Life", "Team.1VS2Life", "OPTIONS", 0, 20000, 150, FIELD(Team1VS2Life)},
        {"[Options]", "Team.LoseOnKO", "Team.LoseOnKO", "OPTIONS", 0, 1, 0, FIELD(TeamLoseOnKO)},
        {"[Options]", "MP3Volume", "MP3Volume", "OPTIONS", 0, 100, 50, FIELD(MP3Volume)},
        {"[Config]", "GameSpeed", "GAMESPEED", "CONFIG", 1, 500, 60, FIELD(ConfigGameSpeed)},
        {"[Config]", "DrawShadows", "DrawShadows", "CONFIG", 0, 1, 1, FIELD(DrawShadows)},
        {"[Config]", "HelperFrameEffects", "HelperFrameEffects", "CONFIG", 0, 1, 1, FIELD(HelperFrameEffects)},
        {"[Config]", "FirstRun", "FirstRun", "CONFIG", 0, 1, 1, FIELD(FirstRun)},
        {"[Debug]", "Debug", "Debug", "DEBUG", 0, 1, 1, FIELD(Debug)},
        {"[Debug]", "AllowDebugMode", "AllowDebugMode", "DEBUG", 0, 1, 1, FIELD(AllowDebugMode)},
        {"[Debug]", "AllowDebugKeys", "AllowDebugKeys", "DEBUG", 0, 1, 0, FIELD(AllowDebugKeys)},
        {"[Debug]", "Speedup", "Speedup", "DEBUG", 0, 1, 0, FIELD(Speedup)},
        {"[Video]", "Width", "Width", "VIDEO", 1, MaxScreenSide, 320, FIELD(Width)},
        {"[Video]", "Height", "Height", "VIDEO", 1, MaxScreenSide, 240, FIELD(Height)},
        {"[Video]", "Stretch", "Stretch", "VIDEO", 0, 1, 0, FIELD(Stretch)},
        {"[Video]", "DoubleRes", "DoubleRes", "VIDEO", 0, 3, 0, FIELD(DoubleRes)},
        {"[Video]", "VRetrace", "VRetrace", "VIDEO", 0, 1, 0, FIELD(VRetrace)},
        {"[Sound]", "Sound", "Sound", "SOUND", 0, 1, 1, FIELD(Sound)},
        {"[Sound]", "StereoEffects", "StereoEffects", "SOUND", 0, 1, 1, FIELD(StereoEffects)},
        {"[Sound]", "PanningWidth", "PanningWidth", "SOUND", 0, 255, 240, FIELD(PanningWidth)},
        {"[Sound]", "ReverseStereo", "ReverseStereo", "SOUND", 0, 1, 0, FIELD(ReverseStereo)},
        {"[Sound]", "WavChannels", "WavChannels", "SOUND", 1, 16, 8, FIELD(WavChannels)},
        {"[Sound]", "ModVoices", "ModVoices", "SOUND", 1, 16, 4, FIELD(ModVoices)},
        {"[Sound]", "MasterWavVolume", "MasterWavVolume", "SOUND", 0, 255, 255, FIELD(MasterWavVolume)},
        {"[Sound]", "WavVolume", "WavVolume", "SOUND", 0, 255, 128, FIELD(SoundWavVolume)},
        {"[Sound]", "MidiVolume", "MidiVolume", "SOUND", 0, 255, 128, FIELD(SoundMidiVolume)},
        {"[Sound]", "MP3Volume", "MP3Volume", "SOUND", 0, 255, 135, FIELD(SoundMP3Volume)},
        {"[Sound]", "ModVolume", "ModVolume", "SOUND", 0, 255, 80, FIELD(ModVolume)},
        {"[Sound]", "CDAVolume", "CDAVolume", "SOUND", -1, 255, -1, FIELD(CDAVolume)},
        {"[Sound]", "PlayMIDI", "PlayMIDI", "SOUND", 0, 1, 1, FIELD(PlayMIDI)},
        {"[Sound]", "PlayMP3", "PlayMP3", "SOUND", 0, 1, 1, FIELD(PlayMP3)},
        {"[Sound]", "PlayMOD", "PlayMOD", "SOUND", 0, 1, 1, FIELD(PlayMOD)},
        {"[Sound]", "PlayCDA", "PlayCDA", "SOUND", 0, 1, 1, FIELD(PlayCDA)},
        {"[Misc]", "PlayerCache", "PlayerCache", "MISC", 0, INT_MAX, 0, FIELD(PlayerCache)},
        {"[Misc]", "BufferedRead", "BufferedRead", "MISC", 0, 1, 1, FIELD(BufferedRead)},
        {"[Misc]", "UnloadSystem", "UnloadSystem", "MISC", 0, 1, 1, FIELD(UnloadSystem)},
        {"[Arcade]", "AI.RandomColor", "AI.RandomColor", "ARCADE", 0, 1, 1, FIELD(AIRandomColor)},
        {"[Arcade]", "AI.Cheat", "AI.Cheat", "ARCADE", 0, 1, 1, FIELD(AICheat)},
        {"[Input]", "P1.UseKeyboard", "P1.UseKeyboard", "INPUT", 0, 1, 1, FIELD(P1UseKeyboard)},
        {"[Input]", "P2.UseKeyboard", "P2.UseKeyboard", "INPUT", 0, 1, 1, FIELD(P2UseKeyboard)},
        {"[Input]", "P1.Joystick.type", "P1.Joystick.type", "INPUT", 0, 23, 0, FIELD(P1JoystickType)},
        {"[Input]", "P2.Joystick.type", "P2.Joystick.type", "INPUT", 0, 23, 0, FIELD(P2JoystickType)},
        {"[Input]", "ForceFeedback", "ForceFeedback", "INPUT", 0, 1, 0, FIELD(ForceFeedback)},
        {"[Netplay]", "Port", "Port", "NETPLAY", 0, 65535, 0, FIELD(NetplayPort)},
        {"[Netplay]", "InputDelay", "InputDelay", "NETPLAY", 0, 4, 2, FIELD(NetplayInputDelay)},
        {"[Netplay]", "PredictionWindow", "PredictionWindow", "NETPLAY", 1, 30, 8, FIELD(NetplayPredictionWindow)},
        {"[Netplay]", "Timeout", "Timeout", "NETPLAY", 100, 600000, 5000, FIELD(NetplayTimeout)},
    };
    // The four key sections: each named key is one byte slot, 0..255.
    const char* key_names[] = {"Jump", "Crouch", "Left", "Right", "A", "B", "C", "D", "W", "X", "Y", "Z",
                               "Start", "", "Guard", "Run", "Turn"};
    // The reserved slot, whose name is empty, gets no row. Each other slot is read in both key
    // sections. Only slots below ConfigJoystickCount also exist in the joystick sections. Each
    // lambda captures slot by value, so every row reads its own slot.
    for (int slot = 0; slot < ConfigKeyCount; ++slot) {
        if (slot == ConfigKeyReserved) continue;
        keys.push_back({"[P1 Keys]", key_names[slot], key_names[slot], "P1 KEYS", 0, 255, 0,
                        [slot](const ConfigRecord& c) { return std::int32_t(c.P1Keys[slot]); }});
        keys.push_back({"[P2 Keys]", key_names[slot], key_names[slot], "P2 KEYS", 0, 255, 0,
                        [slot](const ConfigRecord& c) { return std::int32_t(c.P2Keys[slot]); }});
        if (slot >= ConfigJoystickCount) continue;
        keys.push_back({"[P1 Joystick]", key_names[slot], key_names[slot], "P1 JOYSTICK", 0, 255, 0,
                        [slot](const ConfigRecord& c) { return std::int32_t(c.P1Joystick[slot]); }});
        keys.push_back({"[P2 Joystick]", key_names[slot], key_names[slot], "P2 JOYSTICK", 0, 255, 0,
                        [slot](const ConfigRecord& c) { return std::int32_t(c.P2Joystick[slot]); }});
    }
    return keys;
}

// The message for a value that does not parse as an integer. It has an "error: " prefix and names
// the section in upper case, for example "error: TIME value in configuration file [OPTIONS] is not
// an integer".
std::string not_integer(const IntKey& k) {
    return std::string("error: ") + k.message_name + " value in configuration file [" + k.section_name +
           "] is not an integer";
}
// The message for a well-formed integer outside the key's range. It has no prefix, for example
// "illegal TIME value in configuration file [OPTIONS]".
std::string illegal(const IntKey& k) {
    return std::string("illegal ") + k.message_name + " value in configuration file [" + k.section_name + "]";
}

}  // namespace

// A missing file, an empty file and a path under a directory name PathWidth long each give the
// same "Can't find" message with the full path. Each also resets the record to defaults, even
// though Life was set to 7 beforehand.
TEST(ConfigFile, MissingOrEmptyFileReportsAndKeepsEveryDefault) {
    // A path longer than a content file's field is still the one named.
    const std::string deep = scratch_dir() + "/" + std::string(PathWidth, 'd') + "/absent.cfg";
    for (const std::string& path : {scratch_dir() + "/absent.cfg", write_scratch_file("empty.cfg", ""), deep}) {
        ErrorCapture errors;
        ConfigRecord config;
        config.Life = 7;  // a record filled before starts again from the defaults
        load_config(config, path_file(path));
        EXPECT_EQ(errors.messages, Messages{"Can't find configuration file " + path});
        // Checks every integer key from the table against its fallback, including both sides' key
        // and joystick slots.
        for (const IntKey& k : integer_keys()) EXPECT_EQ(k.field(config), k.fallback) << k.section << k.key;
        EXPECT_EQ(config.Depth, 16);
        EXPECT_EQ(config.Vesamode, 0);
        EXPECT_FLOAT_EQ(config.DefaultAttackLifeToPowerMul, 1.0f);
        EXPECT_FLOAT_EQ(config.DefaultGetHitLifeToPowerMul, 1.0f);
        EXPECT_FLOAT_EQ(config.SuperTargetDefenceMul, 1.0f);
        EXPECT_TRUE(config.motif.fullname.empty());
        EXPECT_TRUE(config.StartStage.empty());
        EXPECT_TRUE(config.CDADevice.empty());
        EXPECT_EQ(config.P1Keys[ConfigKeyReserved], 0);
    }
}

// For each key, both ends of its range are accepted with no message. Anything else leaves the
// default and gives exactly one message. For Difficulty, with range 1 to 8 and default 4: "0" and
// "9" are illegal, while "x", "+1", "1.0", an empty value and "1\t" are not integers, and every
// case keeps 4.
TEST(ConfigFile, EveryIntegerKeyAcceptsItsRangeAndRejectsTheRest) {
    for (const IntKey& k : integer_keys()) {
        const std::string head = std::string(k.section) + "\n" + k.key + " = ";
        const std::string label = std::string(k.section) + " " + k.key;
        {
            ErrorCapture errors;
            EXPECT_EQ(k.field(config_from(head + std::to_string(k.min))), k.min) << label;
            EXPECT_EQ(k.field(config_from(head + std::to_string(k.max))), k.max) << label;
            EXPECT_TRUE(errors.messages.empty()) << label;
        }
        std::vector<std::string> rejected = {"x", "", "1.0", "+1", std::to_string(k.min) + "\t"};
        std::vector<std::string> out_of_range;
        // The neighbours are computed in 64 bits so that min - 1 and max + 1 cannot overflow. A
        // bound already at INT_MIN or INT_MAX, like PlayerCache's maximum, gets no neighbour.
        if (k.min > INT_MIN) out_of_range.push_back(std::to_string(std::int64_t(k.min) - 1));
        if (k.max < INT_MAX) out_of_range.push_back(std::to_string(std::int64_t(k.max) + 1));
        // A twenty-digit number is well formed but beyond any int, so it is reported as illegal
        // rather than as not an integer.
        out_of_range.push_back("99999999999999999999");
        for (const std::string& value : rejected) {
            ErrorCapture errors;
            EXPECT_EQ(k.field(config_from(head + value)), k.fallback) << label << " = " << value;
            EXPECT_EQ(errors.messages, Messages{not_integer(k)}) << label << " = " << value;
        }
        for (const std::string& value : out_of_range) {
            ErrorCapture errors;
            EXPECT_EQ(k.field(config_from(head + value)), k.fallback) << label << " = " << value;
            EXPECT_EQ(errors.messages, Messages{illegal(k)}) << label << " = " << value;
        }
    }
}

// Only 16, 24 and 32 are kept. Other integers are illegal and leave the default 16. A word is
// reported as not an integer.
TEST(ConfigFile, ColourDepthTakesOnlyTheThreeDrawableDepths) {
    for (int depth : {16, 24, 32}) {
        ErrorCapture errors;
        EXPECT_EQ(config_from("[Video]\nDepth = " + std::to_string(depth)).Depth, depth);
        EXPECT_TRUE(errors.messages.empty());
    }
    // 8 bits would need a palette and a colour map that nothing sets.
    for (const char* value : {"8", "15", "0", "-16", "64"}) {
        ErrorCapture errors;
        EXPECT_EQ(config_from(std::string("[Video]\nDepth = ") + value).Depth, 16) << value;
        EXPECT_EQ(errors.messages, Messages{"illegal Depth value in configuration file [VIDEO]"}) << value;
    }
    ErrorCapture errors;
    EXPECT_EQ(config_from("[Video]\nDepth = sixteen").Depth, 16);
    EXPECT_EQ(errors.messages, Messages{"error: Depth value in configuration file [VIDEO] is not an integer"});
}

// Width and height are checked separately, so a good width is kept beside a refused height. Each
// side goes up to 16384. The largest accepted pair gives 16384 × 16384 × 4 = 1,073,741,824 bytes,
// which is still within INT_MAX.
TEST(ConfigFile, ScreenSizesTheLibraryCannotAllocateAreRefused) {
    const std::string width_illegal = "illegal Width value in configuration file [VIDEO]";
    const std::string height_illegal = "illegal Height value in configuration file [VIDEO]";
    struct Case {
        std::string width, height;
        std::int32_t kept_width, kept_height;
        Messages messages;
    };
    const std::vector<Case> cases = {
        {"2000", "1500", 2000, 1500, {}},
        {"16384", "16384", 16384, 16384, {}},
        {"16385", "240", 320, 240, {width_illegal}},
        {"65536", "32768", 320, 240, {width_illegal, height_illegal}},
        {"2147483647", "2147483647", 320, 240, {width_illegal, height_illegal}},
        {"640", "2147483647", 640, 240, {height_illegal}},
        {"1", "1", 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + "x" + c.height);
        ErrorCapture errors;
        const ConfigRecord config = config_from("[Video]\nWidth = " + c.width + "\nHeight = " + c.height);
        EXPECT_EQ(config.Width, c.kept_width);
        EXPECT_EQ(config.Height, c.kept_height);
        EXPECT_EQ(errors.messages, c.messages);
        // Whatever is kept fits the library's int arithmetic at 32 bits a pixel.
        EXPECT_LE(std::int64_t(config.Width) * config.Height * 4, std::int64_t(INT_MAX));
    }
}

// A value may start with a dot, be negative or be a whole number. A decimal comma or an exponent
// is "not a number" and keeps 1.0. A later bad value keeps the earlier good one, so
// Super.TargetDefenceMul stays 1.5.
TEST(ConfigFile, MultipliersAreNumbersWithoutRange) {
    struct Case {
        std::string line;
        float attack;
        Messages messages;
    };
    const std::vector<Case> cases = {
        {"Default.Attack.LifeToPowerMul = .5", 0.5f, {}},
        {"Default.Attack.LifeToPowerMul = -2.25", -2.25f, {}},
        {"Default.Attack.LifeToPowerMul = 7", 7.0f, {}},
        {"Default.Attack.LifeToPowerMul = 1,5", 1.0f,
         {"error: Default.Attack.LifeToPowerMul value in configuration file [RULES] is not a number"}},
        {"Default.Attack.LifeToPowerMul = 1e3", 1.0f,
         {"error: Default.Attack.LifeToPowerMul value in configuration file [RULES] is not a number"}},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        EXPECT_FLOAT_EQ(config_from("[Rules]\n" + c.line).DefaultAttackLifeToPowerMul, c.attack) << c.line;
        EXPECT_EQ(errors.messages, c.messages) << c.line;
    }
    ErrorCapture errors;
    const ConfigRecord config = config_from(
        "[Rules]\nDefault.GetHit.LifeToPowerMul = 0.25\nSuper.TargetDefenceMul = 1.5\nSuper.TargetDefenceMul = x");
    EXPECT_FLOAT_EQ(config.DefaultGetHitLifeToPowerMul, 0.25f);
    EXPECT_FLOAT_EQ(config.SuperTargetDefenceMul, 1.5f);
    EXPECT_EQ(errors.messages,
              Messages{"error: Super.TargetDefenceMul value in configuration file [RULES] is not a number"});
}

// GameType accepts only VS, in any case, and has no stored field checked here. Vesamode accepts
// vesa1, vesa3, banked and linear in any case, and also the digits 1 and 3, but "2" and "0" are
// illegal even though banked stores 2 and linear stores 0. CDADevice keeps only a letter, a colon
// and a backslash. Any other form is dropped without a message.
TEST(ConfigFile, WordKeys) {
    struct Case {
        std::string text;
        std::int32_t vesamode;
        std::string cda_device;
        Messages messages;
    };
    const std::string vesa_error = "illegal Vesamode value in configuration file [VIDEO]";
    const std::vector<Case> cases = {
        {"[Rules]\nGameType = VS", 0, "", {}},
        {"[Rules]\nGameType = vs", 0, "", {}},
        {"[Rules]\nGameType = Team", 0, "", {"illegal GameType value in configuration file [RULES]"}},
        {"[Video]\nVesamode = vesa3", 3, "", {}},
        {"[Video]\nVesamode = 3", 3, "", {}},
        {"[Video]\nVesamode = VESA1", 1, "", {}},
        {"[Video]\nVesamode = 1", 1, "", {}},
        {"[Video]\nVesamode = banked", 2, "", {}},
        {"[Video]\nVesamode = Banked\nVesamode = LINEAR", 0, "", {}},
        {"[Video]\nVesamode = 2", 0, "", {vesa_error}},
        {"[Video]\nVesamode = 0", 0, "", {vesa_error}},
        {"[Video]\nVesamode =", 0, "", {vesa_error}},
        {"[Sound]\nCDADevice = d:\\", 0, "d:\\", {}},
        {"[Sound]\nCDADevice =", 0, "", {}},
        {"[Sound]\nCDADevice = D:", 0, "", {}},
        {"[Sound]\nCDADevice = D:\\x", 0, "", {}},
        {"[Sound]\nCDADevice = 1:\\", 0, "", {}},
        {"[Sound]\nCDADevice = D;\\", 0, "", {}},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        const ConfigRecord config = config_from(c.text);
        EXPECT_EQ(config.Vesamode, c.vesamode) << c.text;
        EXPECT_EQ(config.CDADevice, c.cda_device) << c.text;
        EXPECT_EQ(errors.messages, c.messages) << c.text;
    }
}

// Peer accepts names up to 253 characters, so 254 is refused. Empty values, spaces, slashes and
// bracketed addresses are illegal and leave the peer empty. A comment after ";" is cut off
// together with the blank before it, leaving "host".
TEST(ConfigFile, NetplayPeerIsAHostNameOrAddress) {
    const std::string illegal_peer = "illegal Peer value in configuration file [NETPLAY]";
    const std::string longest(253, 'a');
    struct Case {
        std::string value;
        std::string peer;
        Messages messages;
    };
    const std::vector<Case> cases = {
        {"192.168.1.20", "192.168.1.20", {}},
        {"play-host.example.org", "play-host.example.org", {}},
        {longest, longest, {}},
        {longest + "a", "", {illegal_peer}},
        {"", "", {illegal_peer}},
        {"host name", "", {illegal_peer}},
        {"host/rm", "", {illegal_peer}},
        {"host ; a comment", "host", {}},
        {"[::1]", "", {illegal_peer}},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        const ConfigRecord config = config_from("[Netplay]\nPeer = " + c.value);
        EXPECT_EQ(config.NetplayPeer, c.peer) << c.value;
        EXPECT_EQ(errors.messages, c.messages) << c.value;
    }
}

// A file key is kept only when the file exists. The motif is also split into its directory (with
// the trailing slash), name and extension.
TEST(ConfigFile, FileKeysNeedAnExistingFile) {
    const std::string motif = write_scratch_file("motif/system.def", "[Info]\n");
    const std::string stage = write_scratch_file("stages/dojo.def", "[Info]\n");
    const std::string missing = scratch_dir() + "/nothing.def";
    {
        ErrorCapture errors;
        const ConfigRecord config =
            config_from("[Options]\nmotif = " + motif + "\n[Debug]\nStartStage = " + stage);
        EXPECT_EQ(config.motif.fullname, motif);
        EXPECT_EQ(config.motif.name, "system");
        EXPECT_EQ(config.motif.ext, "def");
        EXPECT_EQ(config.motif.dir, scratch_dir() + "/motif/");
        EXPECT_EQ(config.StartStage, stage);
        EXPECT_TRUE(errors.messages.empty());
    }
    {
        ErrorCapture errors;
        // The missing second motif keeps the first and reports without a prefix. Each refused
        // StartStage, including the empty one, gives a "warning:" message. No StartStage is ever
        // accepted, so it stays empty.
        const ConfigRecord config = config_from("[Options]\nmotif = " + motif + "\nmotif = " + missing +
                                                "\n[Debug]\nStartStage = " + missing + "\nStartStage =");
        EXPECT_EQ(config.motif.fullname, motif);
        EXPECT_TRUE(config.StartStage.empty());
        EXPECT_EQ(errors.messages, (Messages{"Can't find MOTIF file specified in configuration file [OPTIONS]",
                                             "warning: Can't find STARTSTAGE file specified in configuration file [DEBUG]",
                                             "warning: Can't find STARTSTAGE file specified in configuration file [DEBUG]"}));
    }
    {
        // An empty file does not count as existing.
        ErrorCapture errors;
        // A zero-length file counts as missing, so the motif stays unset.
        const ConfigRecord config = config_from("[Options]\nmotif = " + write_scratch_file("hollow.def", ""));
        EXPECT_TRUE(config.motif.fullname.empty());
        EXPECT_EQ(errors.messages, Messages{"Can't find MOTIF file specified in configuration file [OPTIONS]"});
    }
}

TEST(ConfigFile, LayoutRules) {
    struct Case {
        const char* label;
        std::string text;
        std::int32_t time;
        Messages messages;
    };
    const std::string time_error = "error: TIME value in configuration file [OPTIONS] is not an integer";
    // Trailing blanks and "; comment" are cut off, but a trailing tab makes the value fail. A key
    // must start in the first column, and a tab before "=" makes a different key. An unknown
    // bracket line keeps the current section, while a header of a foreign kind like [Info] ends
    // it. Lone CR is not a line break. A bad value keeps the earlier good one, and reading
    // continues after any error.
    const std::vector<Case> cases = {
        {"no time limit", "[Options]\nTime = -1", -1, {}},
        {"below no limit", "[Options]\nTime = -2", 99, {"illegal TIME value in configuration file [OPTIONS]"}},
        {"trailing blank", "[Options]\nTime = 60 ", 60, {}},
        {"trailing tab", "[Options]\nTime = 60\t", 99, {time_error}},
        {"comment after value", "[Options]\nTime = 60 ; a minute", 60, {}},
        {"lower case key without blanks", "[options]\ntime=30", 30, {}},
        {"several equals signs", "[Options]\nTime == = 30", 30, {}},
        {"key in the wrong section", "[Video]\nTime = 30", 99, {}},
        {"indented key is no key", "[Options]\n  Time = 30", 99, {}},
        {"indented header is no header", "[Video]\n  [Options]\nTime = 30", 99, {}},
        {"tab before equals makes another key", "[Options]\nTime\t= 30", 99, {}},
        {"unknown bracket line keeps the section", "[Options]\n[Extra]\nTime = 30", 30, {}},
        {"foreign header ends the section", "[Options]\n[Info]\nTime = 30", 99, {}},
        {"before any header", "Time = 30\n[Options]", 99, {}},
        {"last line without line feed", "[Video]\nWidth = 640\n[Options]\nTime = 45", 45, {}},
        {"CR LF lines", "[Options]\r\nTime = 45\r\n", 45, {}},
        {"CR-only file is one line", "[Options]\rTime = 45\r", 99, {}},
        {"later valid value wins", "[Options]\nTime = 10\nTime = 20", 20, {}},
        {"later bad value keeps the earlier", "[Options]\nTime = 10\nTime = 9999",
         10, {"illegal TIME value in configuration file [OPTIONS]"}},
        {"section twice, both read", "[Options]\nTime = 10\n[Video]\n[Options]\nTime = 20", 20, {}},
        {"an error does not stop reading", "[Options]\nTime = x\nLife = 50\nTime = 70", 70, {time_error}},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        EXPECT_EQ(config_from(c.text).Time, c.time) << c.label;
        EXPECT_EQ(errors.messages, c.messages) << c.label;
    }
}

TEST(ConfigFile, HostileFilesNeverCorruptTheRecord) {
    std::string binary;
    // Builds deterministic pseudo-random bytes: each index is multiplied in 32-bit unsigned
    // arithmetic and the top byte of the product is kept.
    for (int i = 0; i < 65536; ++i) binary += char((i * 2654435761u) >> 24);
    const std::string long_value(1 << 20, '7');
    struct Case {
        const char* label;
        std::string text;
        Messages messages;
    };
    const std::vector<Case> cases = {
        {"binary garbage", binary, {}},
        {"binary after a header", "[Options]\n" + binary, {}},
        {"megabyte key", "[Options]\n" + std::string(1 << 20, 'T') + " = 5", {}},
        {"megabyte integer", "[Options]\nTime = " + long_value,
         {"error: TIME value in configuration file [OPTIONS] is not an integer"}},
        {"long path", "[Options]\nmotif = " + std::string(5000, 'p'),
         {"Can't find MOTIF file specified in configuration file [OPTIONS]"}},
        {"long word", "[Video]\nVesamode = " + std::string(300, 'v'),
         {"illegal Vesamode value in configuration file [VIDEO]"}},
        {"long number", "[Rules]\nSuper.TargetDefenceMul = " + long_value,
         {"error: Super.TargetDefenceMul value in configuration file [RULES] is not a number"}},
        {"only NUL bytes", std::string(1000, '\0'), {}},
        {"NUL inside a key line", "[Options]\nTime = 4\0" "5\n"s, {}},
    };
    // Whatever the input, the record must keep its limits. The motif stays unset, StartStage fits
    // ConfigTextWidth, CDADevice is at most three characters, and the reserved slot stays 0.
    const ConfigRecord defaults;
    for (const Case& c : cases) {
        ErrorCapture errors;
        const ConfigRecord config = config_from(c.text);
        EXPECT_EQ(errors.messages, c.messages) << c.label;
        EXPECT_TRUE(config.motif.fullname.empty()) << c.label;
        EXPECT_LE(config.StartStage.size(), ConfigTextWidth) << c.label;
        EXPECT_LE(config.CDADevice.size(), 3u) << c.label;
        EXPECT_EQ(config.P1Keys[ConfigKeyReserved], 0) << c.label;
        // The NUL case is the only one that legitimately sets Time. The line after the loop shows
        // it becomes 4.
        if (std::string(c.label) != "NUL inside a key line") {
            EXPECT_EQ(config.Time, defaults.Time) << c.label;
        }
    }
    // A value cut at its NUL byte reads what stands before it.
    EXPECT_EQ(config_from("[Options]\nTime = 4\0" "5\n"s).Time, 4);
}

TEST(ConfigFile, ExampleFileIsCompleteAndValid) {
    // The example names its motif relative to the game folder.
    const std::string game = scratch_dir() + "/game";
    write_scratch_file("game/data/system.def", "[Info]\n");
    // The example names its motif relative to the working directory, so it is loaded from inside
    // the scratch game folder, where data/system.def exists.
    ScopedWorkingDir in_game(game);
    ErrorCapture errors;
    ConfigRecord config;
    load_config(config, path_file(std::string(VOSTRI_FIXTURES) + "/deffile/vostri.cfg"));
    EXPECT_TRUE(errors.messages.empty()) << (errors.messages.empty() ? "" : errors.messages[0]);
    EXPECT_EQ(config.motif.fullname, "data/system.def");
    EXPECT_EQ(config.motif.dir, "data/");
    EXPECT_EQ(config.Width, 640);
    EXPECT_EQ(config.Height, 480);
    EXPECT_EQ(config.Depth, 16);
    EXPECT_EQ(config.Time, 99);
    EXPECT_EQ(config.P1Keys[ConfigKeyJump], 84);  // KEY_UP
    EXPECT_EQ(config.P1Keys[ConfigKeyA], 1);      // KEY_A
    EXPECT_EQ(config.P2Keys[ConfigKeyLeft], 10);  // KEY_J
    EXPECT_EQ(config.P2Keys[ConfigKeyTurn], 2);   // KEY_B
    // Every bound key of a side is distinct, so no two slots share a key.
    for (const std::uint8_t* keys : {config.P1Keys, config.P2Keys}) {
        // Within one side, every slot except the reserved one must be bound, that is non-zero, and
        // no two slots may share a code.
        for (int a = 0; a < ConfigKeyCount; ++a) {
            if (a == ConfigKeyReserved) continue;
            EXPECT_NE(keys[a], 0) << a;
            for (int b = a + 1; b < ConfigKeyCount; ++b) EXPECT_NE(keys[a], keys[b]) << a << " " << b;
        }
    }
    // Across sides, no non-zero P1 code may equal any P2 slot. Skipping zero P1 codes lets P1's
    // reserved 0 match P2's reserved 0.
    for (int a = 0; a < ConfigKeyCount; ++a) {
        for (int b = 0; b < ConfigKeyCount; ++b) {
            if (config.P1Keys[a] != 0) {
                EXPECT_NE(config.P1Keys[a], config.P2Keys[b]) << a << " " << b;
            }
        }
    }
}

// set_config replaces the global Config. The saved copy is installed again at the end, so later
// tests see the value they started with.
TEST(ConfigGlobal, HoldsDefaultsUntilAConfigurationIsInstalled) {
    const ConfigRecord saved = Config;
    ConfigRecord custom;
    custom.Time = 30;
    custom.P1Keys[ConfigKeyA] = 5;
    set_config(custom);
    EXPECT_EQ(Config.Time, 30);
    EXPECT_EQ(Config.P1Keys[ConfigKeyA], 5);
    set_config(saved);
    EXPECT_EQ(Config.Time, saved.Time);
}
