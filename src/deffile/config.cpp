// config.cpp: the configuration file: defaults, the key table, checks and messages.
#include <allegro.h>

#include <limits>

#include "deffile/deffile.h"
#include "deffile/deffile_internal.h"

namespace {

ConfigRecord config_storage;

constexpr std::int32_t NoLimit = std::numeric_limits<std::int32_t>::max();

enum class Check {
    Integer,      // is_integer_text, then min..max
    ColourDepth,  // is_integer_text, then 16, 24 or 32
    Number,       // is_number_text, no range
    Motif,        // an existing file, taken apart into a FileName
    StartStage,   // an existing file, kept as text
    GameType,     // the word "VS", nothing stored
    Vesamode,     // one of six words
    CDADevice,    // "X:\" or ignored
};

struct ConfigKey {
    SectionCode section;
    std::string_view key;
    std::string_view message_name;  // how the key is named in its messages
    Check check;
    std::int32_t ConfigRecord::*int_field = nullptr;
    float ConfigRecord::*float_field = nullptr;
    std::int32_t min = 0;
    std::int32_t max = 0;
};

constexpr ConfigKey integer(SectionCode section, std::string_view key, std::string_view message_name,
                            std::int32_t ConfigRecord::*field, std::int32_t min, std::int32_t max) {
    return {section, key, message_name, Check::Integer, field, nullptr, min, max};
}
constexpr ConfigKey integer(SectionCode section, std::string_view key, std::int32_t ConfigRecord::*field,
                            std::int32_t min, std::int32_t max) {
    return integer(section, key, key, field, min, max);
}
constexpr ConfigKey number(std::string_view key, float ConfigRecord::*field) {
    return {SectionRules, key, key, Check::Number, nullptr, field};
}
constexpr ConfigKey special(SectionCode section, std::string_view key, Check check) {
    return {section, key, key, check};
}

using R = ConfigRecord;
constexpr ConfigKey ConfigKeys[] = {
    integer(SectionOptions, "Difficulty", "DIFFICULTY", &R::Difficulty, 1, 8),
    integer(SectionOptions, "Life", "LIFE", &R::Life, 1, 10000),
    integer(SectionOptions, "Time", "TIME", &R::Time, -1, 3600),
    integer(SectionOptions, "GameSpeed", "GAMESPEED", &R::GameSpeed, -9, 9),
    integer(SectionOptions, "WavVolume", "WAVVOLUME", &R::WavVolume, 0, 100),
    integer(SectionOptions, "MidiVolume", "MIDIVOLUME", &R::MidiVolume, 0, 100),
    integer(SectionOptions, "Team.1VS2Life", &R::Team1VS2Life, 0, 20000),
    integer(SectionOptions, "Team.LoseOnKO", &R::TeamLoseOnKO, 0, 1),
    special(SectionOptions, "motif", Check::Motif),
    integer(SectionOptions, "MP3Volume", &R::MP3Volume, 0, 100),

    special(SectionRules, "GameType", Check::GameType),
    number("Default.Attack.LifeToPowerMul", &R::DefaultAttackLifeToPowerMul),
    number("Default.GetHit.LifeToPowerMul", &R::DefaultGetHitLifeToPowerMul),
    number("Super.TargetDefenceMul", &R::SuperTargetDefenceMul),

    integer(SectionConfig, "GameSpeed", "GAMESPEED", &R::ConfigGameSpeed, 1, 500),
    integer(SectionConfig, "DrawShadows", &R::DrawShadows, 0, 1),
    integer(SectionConfig, "HelperFrameEffects", &R::HelperFrameEffects, 0, 1),
    integer(SectionConfig, "FirstRun", &R::FirstRun, 0, 1),

    integer(SectionDebug, "Debug", &R::Debug, 0, 1),
    integer(SectionDebug, "AllowDebugMode", &R::AllowDebugMode, 0, 1),
    integer(SectionDebug, "AllowDebugKeys", &R::AllowDebugKeys, 0, 1),
    integer(SectionDebug, "Speedup", &R::Speedup, 0, 1),
    special(SectionDebug, "StartStage", Check::StartStage),

    integer(SectionVideo, "Width", &R::Width, 1, MaxScreenSide),
    integer(SectionVideo, "Height", &R::Height, 1, MaxScreenSide),
    {SectionVideo, "Depth", "Depth", Check::ColourDepth, &R::Depth},
    integer(SectionVideo, "Stretch", &R::Stretch, 0, 1),
    integer(SectionVideo, "DoubleRes", &R::DoubleRes, 0, 3),
    special(SectionVideo, "Vesamode", Check::Vesamode),
    integer(SectionVideo, "VRetrace", &R::VRetrace, 0, 1),

    integer(SectionSound, "Sound", &R::Sound, 0, 1),
    integer(SectionSound, "StereoEffects", &R::StereoEffects, 0, 1),
    integer(SectionSound, "PanningWidth", &R::PanningWidth, 0, 255),
    integer(SectionSound, "ReverseStereo", &R::ReverseStereo, 0, 1),
    integer(SectionSound, "WavChannels", &R::WavChannels, 1, 16),
    integer(SectionSound, "ModVoices", &R::ModVoices, 1, 16),
    integer(SectionSound, "MasterWavVolume", &R::MasterWavVolume, 0, 255),
    integer(SectionSound, "WavVolume", &R::SoundWavVolume, 0, 255),
    integer(SectionSound, "MidiVolume", &R::SoundMidiVolume, 0, 255),
    integer(SectionSound, "MP3Volume", &R::SoundMP3Volume, 0, 255),
    integer(SectionSound, "ModVolume", &R::ModVolume, 0, 255),
    integer(SectionSound, "CDAVolume", &R::CDAVolume, -1, 255),
    integer(SectionSound, "PlayMIDI", &R::PlayMIDI, 0, 1),
    integer(SectionSound, "PlayMP3", &R::PlayMP3, 0, 1),
    integer(SectionSound, "PlayMOD", &R::PlayMOD, 0, 1),
    integer(SectionSound, "PlayCDA", &R::PlayCDA, 0, 1),
    special(SectionSound, "CDADevice", Check::CDADevice),

    integer(SectionMisc, "PlayerCache", &R::PlayerCache, 0, NoLimit),
    integer(SectionMisc, "BufferedRead", &R::BufferedRead, 0, 1),
    integer(SectionMisc, "UnloadSystem", &R::UnloadSystem, 0, 1),

    integer(SectionArcade, "AI.RandomColor", &R::AIRandomColor, 0, 1),
    integer(SectionArcade, "AI.Cheat", &R::AICheat, 0, 1),

    integer(SectionInput, "P1.UseKeyboard", &R::P1UseKeyboard, 0, 1),
    integer(SectionInput, "P2.UseKeyboard", &R::P2UseKeyboard, 0, 1),
    integer(SectionInput, "P1.Joystick.type", &R::P1JoystickType, 0, 23),
    integer(SectionInput, "P2.Joystick.type", &R::P2JoystickType, 0, 23),
    integer(SectionInput, "ForceFeedback", &R::ForceFeedback, 0, 1),
};

// The key sections share one list of names; the index is the array slot.
// The joystick sections stop after Start.
constexpr std::string_view KeySlotNames[ConfigKeyCount] = {
    "Jump", "Crouch", "Left", "Right", "A", "B", "C", "D", "W", "X", "Y", "Z", "Start",
    "",  // reserved slot, never named by the file
    "Guard", "Run", "Turn",
};

struct KeySection {
    SectionCode section;
    std::uint8_t* (*slots)(ConfigRecord&);
    int slot_count;
};

constexpr KeySection KeySections[] = {
    {SectionP1Keys, [](ConfigRecord& c) { return c.P1Keys; }, ConfigKeyCount},
    {SectionP2Keys, [](ConfigRecord& c) { return c.P2Keys; }, ConfigKeyCount},
    {SectionP1Joystick, [](ConfigRecord& c) { return c.P1Joystick; }, ConfigJoystickCount},
    {SectionP2Joystick, [](ConfigRecord& c) { return c.P2Joystick; }, ConfigJoystickCount},
};

constexpr std::string_view section_message_name(SectionCode section) {
    switch (section) {
        case SectionOptions: return "OPTIONS";
        case SectionRules: return "RULES";
        case SectionConfig: return "CONFIG";
        case SectionDebug: return "DEBUG";
        case SectionVideo: return "VIDEO";
        case SectionSound: return "SOUND";
        case SectionMisc: return "MISC";
        case SectionArcade: return "ARCADE";
        case SectionInput: return "INPUT";
        case SectionP1Keys: return "P1 KEYS";
        case SectionP2Keys: return "P2 KEYS";
        case SectionP1Joystick: return "P1 JOYSTICK";
        case SectionP2Joystick: return "P2 JOYSTICK";
        default: return "";
    }
}

void report_malformed(SectionCode section, std::string_view name, std::string_view what) {
    report_error(fill_message("error: %s value in configuration file [%s] is not %s",
                              {name, section_message_name(section), what}));
}

void report_illegal(SectionCode section, std::string_view name) {
    report_error(fill_message("illegal %s value in configuration file [%s]", {name, section_message_name(section)}));
}

bool file_exists(std::string_view path) {
    return !path.empty() && file_size_ex(std::string(path).c_str()) > 0;
}

// Stores value through the integer field of row, or reports why it cannot.
void store_integer(ConfigRecord& config, const ConfigKey& row, std::string_view value, bool too_long) {
    if (too_long || !is_integer_text(value)) {
        report_malformed(row.section, row.message_name, "an integer");
        return;
    }
    const std::int32_t n = read_int_at(value, 0);
    // 8 bits is refused: nothing sets the palette or the colour map that drawing at
    // that depth needs.
    const bool in_range = row.check == Check::ColourDepth ? (n == 16 || n == 24 || n == 32)
                                                          : (n >= row.min && n <= row.max);
    const bool accepted = int_text_fits(value) && in_range;
    if (!accepted) {
        report_illegal(row.section, row.message_name);
        return;
    }
    config.*row.int_field = n;
}

void apply_key(ConfigRecord& config, const ConfigKey& row, std::string_view value, bool too_long) {
    switch (row.check) {
        case Check::Integer:
        case Check::ColourDepth: store_integer(config, row, value, too_long); break;
        case Check::Number:
            if (too_long || !is_number_text(value)) {
                report_malformed(row.section, row.message_name, "a number");
            } else {
                config.*row.float_field = read_float_at(value, 0);
            }
            break;
        case Check::Motif:
            // The path must fit a FileName whole, or it would name another file.
            if (!too_long && value.size() <= PathWidth && file_exists(value)) {
                set_file_name(config.motif, value);
            } else {
                report_error("Can't find MOTIF file specified in configuration file [OPTIONS]");
            }
            break;
        case Check::StartStage:
            if (!too_long && file_exists(value)) {
                config.StartStage.assign(value);
            } else {
                report_error("warning: Can't find STARTSTAGE file specified in configuration file [DEBUG]");
            }
            break;
        case Check::GameType:
            if (too_long || !same_word(value, "VS")) report_illegal(row.section, row.message_name);
            break;
        case Check::Vesamode: {
            static constexpr std::pair<std::string_view, std::int32_t> modes[] = {
                {"Linear", 0}, {"1", 1}, {"VESA1", 1}, {"Banked", 2}, {"3", 3}, {"VESA3", 3},
            };
            for (const auto& [word, mode] : modes) {
                if (!too_long && same_word(value, word)) {
                    config.Vesamode = mode;
                    return;
                }
            }
            report_illegal(row.section, row.message_name);
            break;
        }
        case Check::CDADevice:
            if (value.size() == 3 && is_letter(value[0]) && value[1] == ':' && value[2] == '\\') {
                config.CDADevice.assign(value);
            }
            break;
    }
}

void apply_key_slot(ConfigRecord& config, const KeySection& keys, std::string_view key, std::string_view value,
                    bool too_long) {
    for (int slot = 0; slot < keys.slot_count; ++slot) {
        if (slot == ConfigKeyReserved || !same_word(key, KeySlotNames[slot])) continue;
        if (too_long || !is_integer_text(value)) {
            report_malformed(keys.section, KeySlotNames[slot], "an integer");
            return;
        }
        const std::int32_t n = read_int_at(value, 0);
        if (!int_text_fits(value) || n < 0 || n > 255) {
            report_illegal(keys.section, KeySlotNames[slot]);
            return;
        }
        keys.slots(config)[slot] = std::uint8_t(n);
        return;
    }
}

void read_config_line(ConfigRecord& config, SectionCode section, std::string_view line) {
    std::size_t key_end = line.find_first_of(" =");
    if (key_end == std::string_view::npos) key_end = line.size();
    const std::string_view key = line.substr(0, key_end);
    // No key of the table is this long; such a line names nothing.
    if (key.empty() || key.size() > ConfigTextWidth) return;
    std::size_t value_start = line.find_first_not_of(" =", key_end);
    if (value_start == std::string_view::npos) value_start = line.size();
    const std::string_view value = line.substr(value_start);
    // A value that does not fit its reading buffer is refused, not cut into
    // a different value.
    const bool too_long = value.size() > ConfigTextWidth;

    for (const KeySection& keys : KeySections) {
        if (keys.section == section) {
            apply_key_slot(config, keys, key, value, too_long);
            return;
        }
    }
    for (const ConfigKey& row : ConfigKeys) {
        if (row.section == section && same_word(key, row.key)) {
            apply_key(config, row, value, too_long);
            return;
        }
    }
}

}  // namespace

const ConfigRecord& Config = config_storage;

void set_config(const ConfigRecord& record) { config_storage = record; }

ConfigRecord load_config(std::string_view path) {
    ConfigRecord config;
    std::string text;
    const ReadResult result = read_file(std::string(path), MaxDefFileSize, text);
    if (result == ReadResult::Missing || result == ReadResult::Empty) {
        report_error(fill_message("Can't find configuration file %s", {path}));
        return config;
    }
    if (result != ReadResult::Ok) return config;
    file_read_seen(std::string(path), text.data(), text.size());

    const std::int32_t count = count_lines(text.data(), text.size());
    const std::vector<std::string> lines = split_lines(text.data(), text.size(), count);
    walk_sections(lines, count, [&](std::int32_t first, std::int32_t last) {
        const SectionCode section = section_code(lines[std::size_t(first)]);
        if (section < SectionOptions || section > SectionP2Joystick) return true;
        for (std::int32_t i = first; i <= last; ++i) read_config_line(config, section, lines[std::size_t(i)]);
        return true;
    });
    return config;
}
