// config.h: the configuration record read once from "data/vostri.cfg".
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "deffile/deffile.h"
#include "deffile/key_table.h"

// Slots of P1Keys / P2Keys (and, up to Start, of the joystick arrays), in the
// order the configuration file lists them.
enum : int {
    ConfigKeyJump = 0, ConfigKeyCrouch = 1, ConfigKeyLeft = 2, ConfigKeyRight = 3,
    ConfigKeyA = 4, ConfigKeyB = 5, ConfigKeyC = 6, ConfigKeyD = 7,
    ConfigKeyW = 8, ConfigKeyX = 9, ConfigKeyY = 10, ConfigKeyZ = 11,
    ConfigKeyStart = 12,
    ConfigKeyReserved = 13,  // always 0
    ConfigKeyGuard = 14, ConfigKeyRun = 15, ConfigKeyTurn = 16,
    ConfigKeyCount = 17,
    ConfigJoystickCount = 13
};

constexpr std::size_t ConfigTextWidth = 199;  // keys, values, StartStage, CDADevice

// The largest Width or Height taken. The library sizes a bitmap in int arithmetic
// (width x height x 4 bytes at 32 bits), which this keeps from overflowing, and a
// window side stays within what the X protocol can carry.
constexpr std::int32_t MaxScreenSide = 16384;

// Every field starts at its default; load_config then overrides what the
// file gives and checks.
struct ConfigRecord {
    // [Options]
    std::int32_t Difficulty = 4;
    std::int32_t Life = 100;
    std::int32_t Time = 99;  // round time in seconds, -1: no limit
    std::int32_t GameSpeed = 0;
    std::int32_t WavVolume = 50;
    std::int32_t MidiVolume = 50;
    std::int32_t Team1VS2Life = 150;
    std::int32_t TeamLoseOnKO = 0;
    FileName motif;  // empty until a file that exists is named
    std::int32_t MP3Volume = 50;
    // [Rules]
    float DefaultAttackLifeToPowerMul = 1.0f;
    float DefaultGetHitLifeToPowerMul = 1.0f;
    float SuperTargetDefenceMul = 1.0f;
    // [Config]
    std::int32_t ConfigGameSpeed = 60;
    std::int32_t DrawShadows = 1;
    std::int32_t HelperFrameEffects = 1;
    std::int32_t FirstRun = 1;
    // [Debug]
    std::int32_t Debug = 1;
    std::int32_t AllowDebugMode = 1;
    std::int32_t AllowDebugKeys = 0;
    std::int32_t Speedup = 0;
    std::string StartStage;
    // [Video]
    std::int32_t Width = 320;
    std::int32_t Height = 240;
    std::int32_t Depth = 16;  // 16, 24 or 32
    std::int32_t Stretch = 0;
    std::int32_t DoubleRes = 0;
    std::int32_t Vesamode = 0;
    std::int32_t VRetrace = 0;
    // [Sound]
    std::int32_t Sound = 1;
    std::int32_t StereoEffects = 1;
    std::int32_t PanningWidth = 240;
    std::int32_t ReverseStereo = 0;
    std::int32_t WavChannels = 8;
    std::int32_t ModVoices = 4;
    std::int32_t MasterWavVolume = 255;
    std::int32_t SoundWavVolume = 128;   // set_volume digital, and every sound effect
    std::int32_t SoundMidiVolume = 128;  // set_volume music
    std::int32_t SoundMP3Volume = 135;
    std::int32_t ModVolume = 80;
    std::int32_t CDAVolume = -1;
    std::int32_t PlayMIDI = 1;
    std::int32_t PlayMP3 = 1;
    std::int32_t PlayMOD = 1;
    std::int32_t PlayCDA = 1;
    std::string CDADevice;
    // [Misc]
    std::int32_t PlayerCache = 0;
    std::int32_t BufferedRead = 1;
    std::int32_t UnloadSystem = 1;
    // [Arcade]
    std::int32_t AIRandomColor = 1;
    std::int32_t AICheat = 1;
    // [Input]
    std::int32_t P1UseKeyboard = 1;
    std::int32_t P2UseKeyboard = 1;
    std::int32_t P1JoystickType = 0;
    std::int32_t P2JoystickType = 0;
    std::int32_t ForceFeedback = 0;
    // [P1 Keys] ... [P2 Joystick]: Allegro scancodes / button numbers, 0 = none
    std::uint8_t P1Keys[ConfigKeyCount] = {};
    std::uint8_t P2Keys[ConfigKeyCount] = {};
    std::uint8_t P1Joystick[ConfigJoystickCount] = {};
    std::uint8_t P2Joystick[ConfigJoystickCount] = {};
    // [Netplay]: the online session's settings
    std::string NetplayPeer;                   // the other side's address, for the title menu's VERSUS
    std::int32_t NetplayPort = 0;              // 0: none named
    std::int32_t NetplayInputDelay = 2;        // ticks each side's own inputs wait
    std::int32_t NetplayPredictionWindow = 8;  // ticks a side may run ahead of the other's inputs
    std::int32_t NetplayTimeout = 5000;        // ms of silence that end a session
};

// The keys of each section of the configuration file, as the file lists them.
struct ConfigSection {
    SectionCode code;
    std::string_view name;  // as messages write it
    std::span<const KeyRow> keys;
};
constexpr int ConfigSectionCount = 14;
extern const ConfigSection ConfigSections[ConfigSectionCount];

// Defaults into `out`, then the file. Reports "Can't find configuration file %s"
// when it is missing or empty, and one message per rejected value.
void load_config(ConfigRecord& out, const FileName& file);

// The run's configuration, read-only. It holds the defaults until start-up
// installs the loaded record.
extern const ConfigRecord& Config;
// Start-up (and tests) only: replaces the global configuration.
void set_config(const ConfigRecord& record);

// config_write.cpp: changed values written back into the file, all else kept as written.

// One key's new value; key is written as given when the line has to be added.
struct ConfigChange {
    SectionCode section = SectionNone;
    std::string key;
    std::string value;
};
// The file's text with the changes made: the last line of each key over all sections of its
// name gets the new value (comments, blanks and line ends kept); a key the file lacks is added
// after the last line of its section, a section it lacks at the end.
std::string rewrite_config_text(std::string_view text, std::span<const ConfigChange> changes);
// The integer keys whose values differ between the two records, with the values of `after`.
std::vector<ConfigChange> config_changes(const ConfigRecord& before, const ConfigRecord& after);
// Writes the changes into the file at path through a temporary file beside it that is then
// renamed over it. False, with the reason in error and the file as it was, when the file is
// read-only or cannot be read, or the temporary file cannot be written or renamed.
bool save_config_changes(const std::string& path, std::span<const ConfigChange> changes, std::string& error);
