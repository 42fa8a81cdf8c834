// messages.cpp: the online session's messages to bytes and back, each field little-endian.
#include "net/messages.h"

#include <type_traits>

namespace {

// A text may hold any 8-bit byte but the control ones, which would garble the messages that
// show it.
bool text_ok(const std::string& text) {
    // The length is checked before any byte, and bytes from 0x80 up are accepted.
    if (text.size() > MaxNetText) return false;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

// Appends to `out` and records in `ok` that some field was refused. Writing goes on after a
// refusal, but encode_message then throws the bytes away.
struct Writer {
    std::vector<uint8_t>& out;
    bool ok = true;

    void u8(uint8_t value) { out.push_back(value); }
    // Lowest byte first: 0x1234 is written as 0x34, 0x12.
    void u16(uint16_t value) {
        for (int i = 0; i < 2; ++i) out.push_back(uint8_t(value >> (8 * i)));
    }
    void u32(uint32_t value) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
    }
    void u64(uint64_t value) {
        for (int i = 0; i < 8; ++i) out.push_back(uint8_t(value >> (8 * i)));
    }
    void text(const std::string& value) {
        if (!text_ok(value)) {
            ok = false;
            return;
        }
        // A two-byte length, then the raw bytes with no terminator.
        u16(uint16_t(value.size()));
        out.insert(out.end(), value.begin(), value.end());
    }
    // The word is written even past the bound; `ok` going false is what fails the message.
    void count(std::size_t n, uint32_t bound) {
        if (n > bound) ok = false;
        u32(uint32_t(n));
    }

    void body(const InputsMessage& m) {
        u32(m.first_tick);
        u32(m.ack);
        count(m.words.size(), MaxNetInputRun);
        // With too many words, none of them are written.
        if (!ok) return;
        for (const uint32_t word : m.words) u32(word);
    }
    void body(const HelloMessage& m) {
        u32(m.protocol);
        text(m.engine_version);
        count(m.content.size(), MaxNetContentFiles);
        // Stops at the first name refused, so no pair is written after it.
        for (std::size_t i = 0; ok && i < m.content.size(); ++i) {
            text(m.content[i].name);
            u64(m.content[i].hash);
        }
        u64(m.config_hash);
        u64(m.seed);
    }
    void body(const WelcomeMessage&) {}
    void body(const RefuseMessage& m) { text(m.reason); }
    void body(const ChoiceMessage& m) {
        for (int side = 0; side < 2; ++side) {
            text(m.character[side]);
            u8(m.palette[side]);
        }
        text(m.stage);
        u8(m.kind);
    }
    void body(const ChecksumMessage& m) {
        u32(m.tick);
        u64(m.value);
    }
    void body(const ByeMessage& m) { text(m.reason); }
};

// The first error sticks: `has` then fails every later read, so each one returns 0 or an empty
// text and the error keeps its first cause.
struct Reader {
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
    NetDecodeError error = NetDecodeError::None;

    bool has(std::size_t n) {
        if (error != NetDecodeError::None) return false;
        // Compares what is left rather than `at + n`, which cannot overflow; `at` never passes the
        // end, because it moves only after `has` succeeds.
        if (bytes.size() - at < n) {
            error = NetDecodeError::Truncated;
            return false;
        }
        return true;
    }
    uint64_t little(int width) {
        if (!has(std::size_t(width))) return 0;
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) value |= uint64_t(bytes[at + std::size_t(i)]) << (8 * i);
        at += std::size_t(width);
        return value;
    }
    uint8_t u8() { return uint8_t(little(1)); }
    uint16_t u16() { return uint16_t(little(2)); }
    uint32_t u32() { return uint32_t(little(4)); }
    uint64_t u64() { return little(8); }
    std::string text() {
        const uint16_t size = u16();
        if (error != NetDecodeError::None) return {};
        // Checked before `has`, so an over-long length reports BadText even when the bytes would
        // also run short.
        if (size > MaxNetText) {
            error = NetDecodeError::BadText;
            return {};
        }
        if (!has(size)) return {};
        std::string value(reinterpret_cast<const char*>(bytes.data() + at), size);
        at += size;
        // The value is still returned, but the error set here makes decode_message drop the whole
        // message.
        if (!text_ok(value)) error = NetDecodeError::BadText;
        return value;
    }
    // A count, refused when beyond its bound or when the items it promises, each at least
    // item_bytes long, cannot fit in what is left: nothing is reserved on a count's word alone.
    uint32_t count(uint32_t bound, std::size_t item_bytes) {
        const uint32_t n = u32();
        if (error != NetDecodeError::None) return 0;
        if (n > bound) {
            error = NetDecodeError::TooMany;
            return 0;
        }
        // Division avoids overflow in `n * item_bytes`. For example, with 10 bytes left, items of
        // at least 10 bytes and n = 2, 10 / 10 = 1 < 2, so the count is Truncated.
        if ((bytes.size() - at) / item_bytes < n) {
            error = NetDecodeError::Truncated;
            return 0;
        }
        return n;
    }

    void body(InputsMessage& m) {
        m.first_tick = u32();
        m.ack = u32();
        const uint32_t n = count(MaxNetInputRun, 4);
        // Sized only after `count` has checked n; on any error n is 0 and nothing is read into the
        // vector.
        m.words.resize(n);
        for (uint32_t& word : m.words) word = u32();
    }
    void body(HelloMessage& m) {
        m.protocol = u32();
        m.engine_version = text();
        // The smallest entry is an empty name's two-byte length plus its eight-byte hash.
        const uint32_t n = count(MaxNetContentFiles, 2 + 8);
        m.content.resize(n);
        for (ContentHash& file : m.content) {
            file.name = text();
            file.hash = u64();
        }
        m.config_hash = u64();
        m.seed = u64();
    }
    void body(WelcomeMessage&) {}
    void body(RefuseMessage& m) { m.reason = text(); }
    void body(ChoiceMessage& m) {
        for (int side = 0; side < 2; ++side) {
            m.character[side] = text();
            m.palette[side] = u8();
        }
        m.stage = text();
        m.kind = u8();
    }
    void body(ChecksumMessage& m) {
        m.tick = u32();
        m.value = u64();
    }
    void body(ByeMessage& m) { m.reason = text(); }
};

// The variant's alternatives are in type order from NetInputs on.
template <std::size_t Index = 0>
bool decode_body(uint8_t type, Reader& reader, NetMessage& message) {
    // Tries each alternative in turn: type byte NetInputs + k emplaces alternative k, so the
    // variant's order and the type numbers must match. A byte below NetInputs or past the last
    // alternative matches none and yields false.
    if constexpr (Index < std::variant_size_v<NetMessage>) {
        if (type == NetInputs + Index) {
            reader.body(message.emplace<Index>());
            return true;
        }
        return decode_body<Index + 1>(type, reader, message);
    } else {
        return false;
    }
}

}  // namespace

// The inverse of decode_body's mapping: the alternative's index, offset by NetInputs.
NetMessageType message_type(const NetMessage& message) { return NetMessageType(NetInputs + message.index()); }

bool encode_message(const NetMessage& message, std::vector<uint8_t>& out) {
    // Cleared first, so a reused buffer holds only this message, and it is left empty on failure.
    out.clear();
    Writer writer{out};
    writer.u8(message_type(message));
    std::visit([&](const auto& m) { writer.body(m); }, message);
    // The size limit is checked only once the whole message has been written.
    if (!writer.ok || out.size() > MaxNetMessageBytes) {
        out.clear();
        return false;
    }
    return true;
}

NetDecodeResult decode_message(std::span<const uint8_t> bytes) {
    NetDecodeResult result;
    if (bytes.empty()) {
        result.error = NetDecodeError::Empty;
        return result;
    }
    if (bytes.size() > MaxNetMessageBytes) {
        result.error = NetDecodeError::Oversized;
        return result;
    }
    // Starts at 1, past the type byte.
    Reader reader{bytes, 1};
    // The error reported is, in order of precedence: an unknown type, the reader's first error,
    // then bytes left unread.
    if (!decode_body(bytes[0], reader, result.message)) {
        result.error = NetDecodeError::UnknownType;
    } else if (reader.error != NetDecodeError::None) {
        result.error = reader.error;
    } else if (reader.at != bytes.size()) {
        result.error = NetDecodeError::Trailing;
    }
    // On any error the message is reset to a default-constructed variant, so no partly read fields
    // reach the caller.
    if (result.error != NetDecodeError::None) result.message = NetMessage{};
    return result;
}

const char* net_decode_error_text(NetDecodeError error) {
    switch (error) {
        case NetDecodeError::None: return "no error";
        case NetDecodeError::Empty: return "empty";
        case NetDecodeError::Oversized: return "oversized";
        case NetDecodeError::UnknownType: return "unknown type";
        case NetDecodeError::Truncated: return "truncated";
        case NetDecodeError::TooMany: return "count beyond its bound";
        case NetDecodeError::BadText: return "bad text";
        case NetDecodeError::Trailing: return "trailing bytes";
    }
    // Reached only for a value outside the enumerators listed in the switch.
    return "unknown error";
}
