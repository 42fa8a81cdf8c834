// messages.h: the online session's messages and their byte form. Every field is written
// little-endian at a fixed width; texts and lists carry their count first. A decoded message is
// whole and within every bound below, or it is refused with the reason.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

// Raised whenever a message's layout or meaning changes; a difference refuses the session.
// 2: input words of 32 bits (a side has 17 keys).
constexpr uint32_t NetProtocolVersion = 2;

// Bounds on what a packet may make the decoder allocate or loop over.
constexpr std::size_t MaxNetMessageBytes = 256 * 1024;  // a whole encoded message
constexpr std::size_t MaxNetText = 4096;                // bytes of one text (names, reasons)
constexpr uint32_t MaxNetInputRun = 256;                // input words of one Inputs message
constexpr uint32_t MaxNetContentFiles = 4096;           // content files of one Hello

// The first byte of every message.
enum NetMessageType : uint8_t {
    NetInputs = 1,
    NetHello = 2,
    NetWelcome = 3,
    NetRefuse = 4,
    NetChoice = 5,
    NetChecksum = 6,
    NetBye = 7,
};

// One side's input words for the ticks first_tick, first_tick + 1, ...: every tick the other side
// has not acknowledged yet, so that a lost packet is made good by the next one. `ack`: every tick
// of the other side below it has arrived here.
struct InputsMessage {
    uint32_t first_tick = 0;
    std::vector<uint32_t> words;  // one side's key bits per tick, as the app maps them
    uint32_t ack = 0;
};

// A content file a side will load, by the name it opens it with.
struct ContentHash {
    std::string name;
    uint64_t hash = 0;
};

// What a side runs: both must agree on all of it but the seed, which the host's gives.
struct HelloMessage {
    uint32_t protocol = NetProtocolVersion;
    std::string engine_version;
    std::vector<ContentHash> content;
    uint64_t config_hash = 0;  // of the configuration values a fight reads
    uint64_t seed = 0;
};

struct WelcomeMessage {};

struct RefuseMessage {
    std::string reason;
};

// The host's choice of match, when it skips the select screen.
struct ChoiceMessage {
    std::string character[2];
    uint8_t palette[2] = {1, 1};
    std::string stage;
    uint8_t kind = 0;  // a MatchKind
};

// A hash of the confirmed state at a tick, to find desyncs.
struct ChecksumMessage {
    uint32_t tick = 0;
    uint64_t value = 0;
};

struct ByeMessage {
    std::string reason;
};

using NetMessage = std::variant<InputsMessage, HelloMessage, WelcomeMessage, RefuseMessage, ChoiceMessage,
                                ChecksumMessage, ByeMessage>;

// messages.cpp: the encoder and the decoder

// The message's bytes, type first. False, with `out` empty, when the message breaks a bound
// above (too many words or files, a text too long, a text with a control byte, too large).
bool encode_message(const NetMessage& message, std::vector<uint8_t>& out);

enum class NetDecodeError : uint8_t {
    None,
    Empty,        // no bytes at all
    Oversized,    // more than MaxNetMessageBytes
    UnknownType,  // a first byte that names no message
    Truncated,    // a field runs past the end
    TooMany,      // a count beyond its bound
    BadText,      // a text too long or with a control byte
    Trailing,     // bytes left after the message
};

struct NetDecodeResult {
    NetDecodeError error = NetDecodeError::None;
    NetMessage message;  // valid when error is None
};

// Reads exactly the bytes given, never past them.
NetDecodeResult decode_message(std::span<const uint8_t> bytes);

// A short English phrase for messages ("truncated", "unknown type", ...).
const char* net_decode_error_text(NetDecodeError error);

// The message's type byte.
NetMessageType message_type(const NetMessage& message);
