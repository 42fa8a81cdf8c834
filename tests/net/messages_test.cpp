// The session's messages: each kind survives encoding and decoding whole, the byte layout is
// little-endian, and every malformed packet is refused with its reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Besides returning the bytes, this fails the calling test if encoding is refused.
Bytes encoded(const NetMessage& message) {
    Bytes bytes;
    EXPECT_TRUE(encode_message(message, bytes));
    return bytes;
}

// The variant index is compared first, so the std::get below cannot throw. Each kind is then
// compared field by field, and content files are compared in list order. The final branch takes
// every remaining kind (Refuse and Bye among the cases) by its reason text.
bool same(const NetMessage& a, const NetMessage& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(b);
            if constexpr (std::is_same_v<T, InputsMessage>)
                return left.first_tick == right.first_tick && left.words == right.words && left.ack == right.ack;
            else if constexpr (std::is_same_v<T, HelloMessage>) {
                // The sizes are checked before the loop indexes right.content.
                if (left.content.size() != right.content.size()) return false;
                for (std::size_t i = 0; i < left.content.size(); ++i)
                    if (left.content[i].name != right.content[i].name || left.content[i].hash != right.content[i].hash)
                        return false;
                return left.protocol == right.protocol && left.engine_version == right.engine_version &&
                       left.config_hash == right.config_hash && left.seed == right.seed;
            } else if constexpr (std::is_same_v<T, WelcomeMessage>)
                return true;
            else if constexpr (std::is_same_v<T, ChoiceMessage>)
                return left.character[0] == right.character[0] && left.character[1] == right.character[1] &&
                       left.palette[0] == right.palette[0] && left.palette[1] == right.palette[1] &&
                       left.stage == right.stage && left.kind == right.kind;
            else if constexpr (std::is_same_v<T, ChecksumMessage>)
                return left.tick == right.tick && left.value == right.value;
            else
                return left.reason == right.reason;
        },
        a);
}

// The values are chosen to stress the encoding. The hash has all-different bytes, so a byte-order
// slip shows. The seed has every bit set, and the last file has an empty name and a zero hash.
HelloMessage sample_hello() {
    HelloMessage hello;
    hello.engine_version = "0.9 (abc123)";
    hello.content = {{"chars/kfm/kfm.def", 0x0123456789abcdefull}, {"stages/dojo.def", 42}, {"", 0}};
    hello.config_hash = 0xfedcba9876543210ull;
    hello.seed = 0xffffffffffffffffull;
    return hello;
}

TEST(NetMessages, EveryKindRoundTrips) {
    // The first tick sits near the top of uint32_t, and the words run from 0 up to all 32 bits
    // set.
    InputsMessage inputs{.first_tick = 0xfffffff0u, .words = {0, 1, 0xffff, 0x18001, 0xffffffffu}, .ack = 77};
    InputsMessage longest;
    longest.words.assign(MaxNetInputRun, 0x1234);
    ChoiceMessage choice{.character = {"kfm", "Suave Dude"}, .palette = {1, 12}, .stage = "stages/dojo.def", .kind = 1};
    const std::vector<NetMessage> cases = {
        inputs, longest, InputsMessage{}, sample_hello(), HelloMessage{}, WelcomeMessage{},
        RefuseMessage{"content file chars/kfm/kfm.sff differs"}, choice, ChecksumMessage{3600, 0x8000000000000001ull},
        ByeMessage{"quit"}, ByeMessage{std::string(MaxNetText, '\xe9')},
    };
    // Each case checks three things: the first byte is the kind's type tag, decoding reports no
    // error, and the decoded message matches field for field.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Bytes bytes = encoded(cases[i]);
        ASSERT_FALSE(bytes.empty()) << i;
        EXPECT_EQ(bytes[0], message_type(cases[i])) << i;
        const NetDecodeResult result = decode_message(bytes);
        EXPECT_EQ(result.error, NetDecodeError::None) << i << ": " << net_decode_error_text(result.error);
        EXPECT_TRUE(same(result.message, cases[i])) << i;
    }
}

TEST(NetMessages, FieldsAreLittleEndianAtFixedWidths) {
    // A side's 17 keys need the word's third byte.
    const Bytes inputs = encoded(InputsMessage{.first_tick = 0x04030201, .words = {0x1bbaa}, .ack = 0x08070605});
    // The inputs layout is the type byte, then first_tick, then ack, then the word count, then
    // each word. All of these are four-byte little-endian values, so one word makes 17 bytes.
    EXPECT_EQ(inputs, (Bytes{NetInputs, 1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0, 0xaa, 0xbb, 1, 0}));
    const Bytes checksum = encoded(ChecksumMessage{.tick = 60, .value = 0x0102030405060708ull});
    // The tick takes four bytes and the value takes eight.
    EXPECT_EQ(checksum, (Bytes{NetChecksum, 60, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}));
    const Bytes bye = encoded(ByeMessage{"ok"});
    // The text is a two-byte little-endian length followed by its bytes, with no terminator.
    EXPECT_EQ(bye, (Bytes{NetBye, 2, 0, 'o', 'k'}));
}

// The output starts as {1, 2, 3} so that the test can tell a refused encode empties it, rather
// than leaving or appending bytes.
TEST(NetMessages, EncoderRefusesWhatTheDecoderWouldRefuse) {
    InputsMessage too_many;
    too_many.words.assign(MaxNetInputRun + 1, 0);
    HelloMessage too_many_files;
    too_many_files.content.assign(MaxNetContentFiles + 1, ContentHash{"a", 1});
    const std::vector<NetMessage> cases = {
        too_many,
        too_many_files,
        ByeMessage{std::string(MaxNetText + 1, 'x')},
        RefuseMessage{"line\nbreak"},
        ChoiceMessage{.character = {"kfm", std::string(1, '\0')}, .stage = "s"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Bytes bytes = {1, 2, 3};
        EXPECT_FALSE(encode_message(cases[i], bytes)) << i;
        EXPECT_TRUE(bytes.empty()) << i;
    }
}

TEST(NetMessages, MalformedPacketsAreRefusedWithTheirReason) {
    const Bytes hello = encoded(sample_hello());
    const Bytes inputs = encoded(InputsMessage{.first_tick = 5, .words = {1, 2, 3}, .ack = 4});
    // Copies the packet and overwrites bytes starting at offset at.
    auto with = [](Bytes bytes, std::size_t at, std::vector<uint8_t> values) {
        for (std::size_t i = 0; i < values.size(); ++i) bytes[at + i] = values[i];
        return bytes;
    };
    auto cut = [](const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + long(size)); };
    // The type byte is valid, yet the packet is refused as Oversized rather than as Trailing
    // welcome bytes, so the size cap is checked first.
    Bytes huge(MaxNetMessageBytes + 1, 0);
    huge[0] = NetWelcome;
    // The length field declares MaxNetText + 1 and that many bytes follow. The packet is therefore
    // refused as BadText, not Truncated.
    Bytes long_text = {NetBye, uint8_t((MaxNetText + 1) & 0xff), uint8_t((MaxNetText + 1) >> 8)};
    long_text.resize(long_text.size() + MaxNetText + 1, 'x');
    struct Case {
        const char* what;
        Bytes bytes;
        NetDecodeError error;
    };
    // Hello offsets used below, for the sample: the version length is at 5, its 12 text bytes at
    // 7, the file count at 19, the first name's length at 23 and its text at 25. The inputs word
    // count is at 9. A count over the bound reads TooMany even when too few bytes follow, so the
    // bound is checked before the length.
    const std::vector<Case> cases = {
        {"nothing", {}, NetDecodeError::Empty},
        {"type 0", {0}, NetDecodeError::UnknownType},
        {"type past the last", {NetBye + 1, 0, 0}, NetDecodeError::UnknownType},
        {"type 255", {255}, NetDecodeError::UnknownType},
        {"over the size cap", huge, NetDecodeError::Oversized},
        {"inputs without its fields", {NetInputs}, NetDecodeError::Truncated},
        {"inputs cut in the last word", cut(inputs, inputs.size() - 1), NetDecodeError::Truncated},
        {"inputs counting more words than it holds", with(inputs, 9, {4}), NetDecodeError::Truncated},
        {"inputs counting past the bound", with(inputs, 9, {0xff, 0xff, 0xff, 0xff}), NetDecodeError::TooMany},
        {"inputs counting one past the bound", with(inputs, 9, {uint8_t(MaxNetInputRun + 1), uint8_t((MaxNetInputRun + 1) >> 8)}),
         NetDecodeError::TooMany},
        {"inputs with a byte to spare", [&] { Bytes b = inputs; b.push_back(0); return b; }(), NetDecodeError::Trailing},
        {"hello cut anywhere in its seed", cut(hello, hello.size() - 3), NetDecodeError::Truncated},
        {"hello cut inside a name", cut(hello, 5 + 2 + 12 + 4 + 2 + 3), NetDecodeError::Truncated},
        {"hello whose version text runs past the end", with(hello, 5, {0xff, 0x0f}), NetDecodeError::Truncated},
        {"hello whose file count needs more bytes", with(hello, 5 + 2 + 12, {200}), NetDecodeError::Truncated},
        {"hello with a control byte in a name", with(hello, 5 + 2 + 12 + 4 + 2, {'\n'}), NetDecodeError::BadText},
        {"text longer than any", long_text, NetDecodeError::BadText},
        {"welcome with a body", {NetWelcome, 0}, NetDecodeError::Trailing},
        {"checksum without its value", {NetChecksum, 1, 0, 0, 0, 9}, NetDecodeError::Truncated},
        {"choice without its kind", cut(encoded(ChoiceMessage{}), encoded(ChoiceMessage{}).size() - 1),
         NetDecodeError::Truncated},
        {"refuse text of DEL", {NetRefuse, 1, 0, 0x7f}, NetDecodeError::BadText},
    };
    // DEL is refused while byte 0xe9 round-trips above, so only control bytes and DEL count as bad
    // text.
    for (const Case& c : cases) {
        const NetDecodeResult result = decode_message(c.bytes);
        EXPECT_EQ(result.error, c.error) << c.what << ": got " << net_decode_error_text(result.error);
    }
}

// Every strict prefix is tried, down to the empty packet. No prefix of a valid message may decode
// as some shorter valid one.
TEST(NetMessages, EveryCutOfAValidMessageIsRefused) {
    const std::vector<NetMessage> messages = {sample_hello(), InputsMessage{.first_tick = 9, .words = {7, 8}, .ack = 3},
                                              ChoiceMessage{.character = {"a", "b"}, .stage = "c"},
                                              ChecksumMessage{1, 2}, ByeMessage{"bye"}};
    for (const NetMessage& message : messages) {
        const Bytes bytes = encoded(message);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const Bytes part(bytes.begin(), bytes.begin() + long(size));
            EXPECT_NE(decode_message(part).error, NetDecodeError::None) << int(bytes[0]) << " cut at " << size;
        }
    }
}

}  // namespace
