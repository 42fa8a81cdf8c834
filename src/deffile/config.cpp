// config.cpp: the configuration file: defaults, the key tables, checks and messages.
#include <allegro.h>

#include <array>
#include <limits>
#include <utility>

#include "deffile/deffile.h"
#include "deffile/deffile_internal.h"

namespace {

// The one record behind Config. set_config copies a whole record into it, and readers only ever
// see it through that const reference.
ConfigRecord config_storage;

// The largest int32, so PlayerCache takes any value from 0 up.
constexpr std::int32_t NoLimit = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t MaxPeerWidth = 253;  // the longest host name DNS carries

// An empty path, or a file whose size is 0, counts as missing, so an empty motif or stage file is
// refused like one that is absent.
bool file_exists(std::string_view path) {
    return !path.empty() && file_size_ex(std::string(path).c_str()) > 0;
}

// The keys read by a check of their own; each gets the value with its '=' skipped.
void read_motif_path(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    const std::string_view value = skip_equals(rest);
    // The path must fit a FileName whole, or it would name another file.
    if (value.size() <= PathWidth && file_exists(value)) {
        set_file_name(static_cast<ConfigRecord*>(record)->motif, value);
    } else {
        // The motif field keeps the empty name load_config reset it to.
        report_error("Can't find MOTIF file specified in configuration file [OPTIONS]");
    }
}

// The StartStage check works like the motif one, but is bounded by ConfigTextWidth (199) and
// stores into a string.
void read_start_stage(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    const std::string_view value = skip_equals(rest);
    if (value.size() <= ConfigTextWidth && file_exists(value)) {
        static_cast<ConfigRecord*>(record)->StartStage.assign(value);
    } else {
        report_error("warning: Can't find STARTSTAGE file specified in configuration file [DEBUG]");
    }
}

// 8 bits is refused: nothing sets the palette or the colour map that drawing at that depth needs.
void read_depth(void* record, const KeyRow& row, std::string_view rest, const KeyContext& context) {
    const std::string_view value = skip_equals(rest);
    // The width and digit checks come first, so text such as "abc" gets the not-an-integer message
    // rather than the illegal-value one.
    if (value.size() > context.value_width || !is_integer_text(value)) {
        refuse_key(row, context, KeyRefusal::NotInteger, value);
        return;
    }
    const std::int32_t n = read_int_at(value, 0);
    // An integer that fits but is not a listed depth, such as "8", is refused as illegal. Text too
    // long for an int is refused even if reading it gave 16, 24 or 32.
    if (!int_text_fits(value) || (n != 16 && n != 24 && n != 32)) {
        refuse_key(row, context, KeyRefusal::Illegal, value);
        return;
    }
    // This is the only write, so on any refusal Depth keeps its default of 16.
    static_cast<ConfigRecord*>(record)->Depth = n;
}

// "X:\" or ignored.
void read_cda_device(void* record, const KeyRow&, std::string_view rest, const KeyContext&) {
    const std::string_view value = skip_equals(rest);
    // For example "D:\" is taken, but "D:" or "DD:\" leave CDADevice empty, with no message.
    if (value.size() == 3 && is_letter(value[0]) && value[1] == ':' && value[2] == '\\') {
        static_cast<ConfigRecord*>(record)->CDADevice.assign(value);
    }
}

// A host name or a dotted address: letters, digits, '.' and '-', as a resolver takes them.
void read_netplay_peer(void* record, const KeyRow& row, std::string_view rest, const KeyContext& context) {
    const std::string_view value = skip_equals(rest);
    // An empty value, or one over 253 characters, is refused before any character is looked at.
    bool ok = !value.empty() && value.size() <= MaxPeerWidth;
    // One character outside the set fails the whole value, so an address with ':' such as "::1" is
    // refused.
    for (const char c : value) ok = ok && (is_letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '-');
    if (!ok) {
        refuse_key(row, context, KeyRefusal::Illegal, value);
        return;
    }
    static_cast<ConfigRecord*>(record)->NetplayPeer.assign(value);
}

constexpr KeyWord GameTypes[] = {{"VS", 0}};
// Several spellings give one value: "1" and "VESA1" both give 1, and "3" and "VESA3" both give 3.
constexpr KeyWord Vesamodes[] = {
    {"Linear", 0}, {"1", 1}, {"VESA1", 1}, {"Banked", 2}, {"3", 3}, {"VESA3", 3},
};

using R = ConfigRecord;
constexpr KeyKind Int = KeyKind::CheckedInt;

// A key checked as an integer within min..max; reported under `name` when the file's
// messages name it in capitals.
template <auto Field>
constexpr KeyRow checked(std::string_view key, std::int32_t min, std::int32_t max, std::string_view name = {}) {
    // With no name, message stays empty.
    return key_row<Field>(key, Int, {.min = min, .max = max, .message = name});
}
template <auto Field>
constexpr KeyRow number(std::string_view key) {
    // Float keys are checked only as numbers, with no bounds.
    return key_row<Field>(key, KeyKind::CheckedNumber);
}
// A custom row names no field. Its reader casts the record and writes the field itself.
constexpr KeyRow custom(std::string_view key, KeyReader reader, std::string_view kind_name) {
    return key_only(key, KeyKind::Custom, {.custom = reader, .kind_name = kind_name});
}

// Time takes -1 for no round limit. Team.1VS2Life, Team.LoseOnKO and MP3Volume pass no capitalised
// name.
constexpr KeyRow OptionsKeys[] = {
    checked<&R::Difficulty>("Difficulty", 1, 8, "DIFFICULTY"),
    checked<&R::Life>("Life", 1, 10000, "LIFE"),
    checked<&R::Time>("Time", -1, 3600, "TIME"),
    checked<&R::GameSpeed>("GameSpeed", -9, 9, "GAMESPEED"),
    checked<&R::WavVolume>("WavVolume", 0, 100, "WAVVOLUME"),
    checked<&R::MidiVolume>("MidiVolume", 0, 100, "MIDIVOLUME"),
    checked<&R::Team1VS2Life>("Team.1VS2Life", 0, 20000),
    checked<&R::TeamLoseOnKO>("Team.LoseOnKO", 0, 1),
    custom("motif", read_motif_path, "existing file"),
    checked<&R::MP3Volume>("MP3Volume", 0, 100),
};

constexpr KeyRow RulesKeys[] = {
    key_only("GameType", KeyKind::Words, {.words = GameTypes}),
    number<&R::DefaultAttackLifeToPowerMul>("Default.Attack.LifeToPowerMul"),
    number<&R::DefaultGetHitLifeToPowerMul>("Default.GetHit.LifeToPowerMul"),
    number<&R::SuperTargetDefenceMul>("Super.TargetDefenceMul"),
};

// GameSpeed here fills ConfigGameSpeed (1..500), not the [OPTIONS] GameSpeed (-9..9). The same key
// in two sections lands in two fields.
constexpr KeyRow ConfigKeys[] = {
    checked<&R::ConfigGameSpeed>("GameSpeed", 1, 500, "GAMESPEED"),
    checked<&R::DrawShadows>("DrawShadows", 0, 1),
    checked<&R::HelperFrameEffects>("HelperFrameEffects", 0, 1),
    checked<&R::FirstRun>("FirstRun", 0, 1),
};

constexpr KeyRow DebugKeys[] = {
    checked<&R::Debug>("Debug", 0, 1),
    checked<&R::AllowDebugMode>("AllowDebugMode", 0, 1),
    checked<&R::AllowDebugKeys>("AllowDebugKeys", 0, 1),
    checked<&R::Speedup>("Speedup", 0, 1),
    custom("StartStage", read_start_stage, "existing file"),
};

// Width and Height stop at MaxScreenSide.
constexpr KeyRow VideoKeys[] = {
    checked<&R::Width>("Width", 1, MaxScreenSide),
    checked<&R::Height>("Height", 1, MaxScreenSide),
    custom("Depth", read_depth, "16 | 24 | 32"),
    checked<&R::Stretch>("Stretch", 0, 1),
    checked<&R::DoubleRes>("DoubleRes", 0, 3),
    key_row<&R::Vesamode>("Vesamode", KeyKind::Words, {.words = Vesamodes}),
    checked<&R::VRetrace>("VRetrace", 0, 1),
};

// These volume keys share names with [OPTIONS] keys but fill the Sound-prefixed fields, with a
// range of 0..255 instead of 0..100. CDAVolume also takes -1, its default.
constexpr KeyRow SoundKeys[] = {
    checked<&R::Sound>("Sound", 0, 1),
    checked<&R::StereoEffects>("StereoEffects", 0, 1),
    checked<&R::PanningWidth>("PanningWidth", 0, 255),
    checked<&R::ReverseStereo>("ReverseStereo", 0, 1),
    checked<&R::WavChannels>("WavChannels", 1, 16),
    checked<&R::ModVoices>("ModVoices", 1, 16),
    checked<&R::MasterWavVolume>("MasterWavVolume", 0, 255),
    checked<&R::SoundWavVolume>("WavVolume", 0, 255),
    checked<&R::SoundMidiVolume>("MidiVolume", 0, 255),
    checked<&R::SoundMP3Volume>("MP3Volume", 0, 255),
    checked<&R::ModVolume>("ModVolume", 0, 255),
    checked<&R::CDAVolume>("CDAVolume", -1, 255),
    checked<&R::PlayMIDI>("PlayMIDI", 0, 1),
    checked<&R::PlayMP3>("PlayMP3", 0, 1),
    checked<&R::PlayMOD>("PlayMOD", 0, 1),
    checked<&R::PlayCDA>("PlayCDA", 0, 1),
    custom("CDADevice", read_cda_device, "drive"),
};

constexpr KeyRow MiscKeys[] = {
    checked<&R::PlayerCache>("PlayerCache", 0, NoLimit),
    checked<&R::BufferedRead>("BufferedRead", 0, 1),
    checked<&R::UnloadSystem>("UnloadSystem", 0, 1),
};

constexpr KeyRow ArcadeKeys[] = {
    checked<&R::AIRandomColor>("AI.RandomColor", 0, 1),
    checked<&R::AICheat>("AI.Cheat", 0, 1),
};

// Joystick types run 0..23.
constexpr KeyRow InputKeys[] = {
    checked<&R::P1UseKeyboard>("P1.UseKeyboard", 0, 1),
    checked<&R::P2UseKeyboard>("P2.UseKeyboard", 0, 1),
    checked<&R::P1JoystickType>("P1.Joystick.type", 0, 23),
    checked<&R::P2JoystickType>("P2.Joystick.type", 0, 23),
    checked<&R::ForceFeedback>("ForceFeedback", 0, 1),
};

// Port 0 is also the default, meaning no port named. Timeout is in milliseconds, 100..600000.
constexpr KeyRow NetplayKeys[] = {
    custom("Peer", read_netplay_peer, "host name or address"),
    checked<&R::NetplayPort>("Port", 0, 65535),
    checked<&R::NetplayInputDelay>("InputDelay", 0, 4),
    checked<&R::NetplayPredictionWindow>("PredictionWindow", 1, 30),
    checked<&R::NetplayTimeout>("Timeout", 100, 600000),
};

// The key sections share one list of names; the index is the array slot. The joystick
// sections stop after Start, and the reserved slot is never named by the file.
constexpr std::string_view KeySlotNames[ConfigKeyCount] = {
    "Jump", "Crouch", "Left", "Right", "A", "B", "C", "D", "W", "X", "Y", "Z", "Start", "", "Guard", "Run", "Turn",
};

// Builds one byte-valued row (0..255) per slot in the pack. Each row is named KeySlotNames[Slot]
// and writes element Slot of the array member Slots.
template <auto Slots, int... Slot>
constexpr auto key_slots(std::integer_sequence<int, Slot...>) {
    return std::array<KeyRow, sizeof...(Slot)>{
        key_row<Slots, Slot>(KeySlotNames[Slot], KeyKind::CheckedByte, {.min = 0, .max = 255})...};
}
using KeyboardSlots = std::integer_sequence<int, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16>;
using JoystickSlots = std::make_integer_sequence<int, ConfigJoystickCount>;

// The keyboard sequence skips slot 13, so the reserved slot gets no row and its empty name is
// never matched. That leaves 16 rows per player.
constexpr auto P1KeysKeys = key_slots<&R::P1Keys>(KeyboardSlots{});
constexpr auto P2KeysKeys = key_slots<&R::P2Keys>(KeyboardSlots{});
// The joystick sequence is 0..12, Jump through Start, so 13 rows.
constexpr auto P1JoystickKeys = key_slots<&R::P1Joystick>(JoystickSlots{});
constexpr auto P2JoystickKeys = key_slots<&R::P2Joystick>(JoystickSlots{});

}  // namespace

// Each section's name is what a file header is matched against by its code, and what the messages
// print. config_changes walks this same table to find integer keys to write back.
const ConfigSection ConfigSections[ConfigSectionCount] = {
    {SectionOptions, "OPTIONS", OptionsKeys},
    {SectionRules, "RULES", RulesKeys},
    {SectionConfig, "CONFIG", ConfigKeys},
    {SectionDebug, "DEBUG", DebugKeys},
    {SectionVideo, "VIDEO", VideoKeys},
    {SectionSound, "SOUND", SoundKeys},
    {SectionMisc, "MISC", MiscKeys},
    {SectionArcade, "ARCADE", ArcadeKeys},
    {SectionInput, "INPUT", InputKeys},
    {SectionP1Keys, "P1 KEYS", P1KeysKeys},
    {SectionP2Keys, "P2 KEYS", P2KeysKeys},
    {SectionP1Joystick, "P1 JOYSTICK", P1JoystickKeys},
    {SectionP2Joystick, "P2 JOYSTICK", P2JoystickKeys},
    {SectionNetplay, "NETPLAY", NetplayKeys},
};

namespace {

// A linear search that gives nullptr for a code not in the table, such as an unknown header.
// load_config then skips that section.
const ConfigSection* config_section(SectionCode code) {
    for (const ConfigSection& section : ConfigSections)
        if (section.code == code) return &section;
    return nullptr;
}

}  // namespace

// Bound to the storage itself, so reads made after set_config see the new copy.
const ConfigRecord& Config = config_storage;

void set_config(const ConfigRecord& record) { config_storage = record; }

void load_config(ConfigRecord& out, const FileName& file) {
    // Resetting first means a failed read leaves defaults, not an earlier record's values.
    out = ConfigRecord{};
    const std::string& path = file.fullname;
    std::string text;
    const ReadResult result = read_file(path, MaxDefFileSize, text);
    if (result == ReadResult::Missing || result == ReadResult::Empty) {
        report_error(fill_message("Can't find configuration file %s", {path}));
        return;
    }
    // Other read failures return without a message, and out keeps its defaults.
    if (result != ReadResult::Ok) return;
    file_read_seen(path, text.data(), text.size());

    const std::int32_t count = count_lines(text.data(), text.size());
    const std::vector<std::string> lines = split_lines(text.data(), text.size(), count);
    walk_sections(lines, count, [&](std::int32_t first, std::int32_t last) {
        const ConfigSection* section = config_section(section_code(lines[std::size_t(first)]));
        // An unknown section is skipped whole, and the walk goes on to the next.
        if (!section) return true;
        // Each message is filled with the key and this section's name. value_width (199) also
        // bounds values in custom readers such as read_depth.
        const KeyContext context{.section = section->name,
                                 .not_integer = "error: %s value in configuration file [%s] is not an integer",
                                 .not_number = "error: %s value in configuration file [%s] is not a number",
                                 .illegal = "illegal %s value in configuration file [%s]",
                                 .value_width = ConfigTextWidth};
        // Every section is read into the same record. If a section name appears twice, a key in
        // the later one overrides the earlier value.
        read_key_lines(section->keys, &out, lines, first, last, context);
        return true;
    });
}
