// Replay files: the round trip, the run-length coding, every refusal, the content and
// configuration hashes, the learning data they keep, and the rotation of the replays/ folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "ai_scores_test.h"
#include "app/replay.h"
#include "deffile/deffile.h"
#include "error_capture.h"
#include "fight/player.h"
#include "path_file.h"
#include "input/input.h"
#include "match/match.h"
#include "match/scene.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder under the build directory, removed and made again on every call.
// A test that calls it again with the same name, as the online recording test does once per case,
// starts from an empty folder each time.
fs::path scratch_dir(const char* name) {
    const fs::path dir = fs::path(VOSTRI_BINARY_DIR) / "test_scratch" / "app" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode, so the bytes on disk are exactly those of text.
void write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Reads the whole file; the default istreambuf_iterator is the end of the stream.
std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Bit i of each word holds key i of that side, for the KeyStateSize keys. For example, tick_of(1u
// << 16, 1) holds P1's key 16 and P2's key 0.
ReplayTick tick_of(uint32_t p1_bits, uint32_t p2_bits, uint16_t fight_keys = 0) {
    ReplayTick t;
    for (int i = 0; i < KeyStateSize; ++i) {
        t.side[0].key[i] = (p1_bits >> i) & 1;
        t.side[1].key[i] = (p2_bits >> i) & 1;
    }
    t.fight_keys = fight_keys;
    return t;
}

// Expands the run-length coded match back into one ReplayTick per tick by stepping a fresh cursor
// until replay_next_tick reports the end.
std::vector<ReplayTick> played(const ReplayMatch& match) {
    std::vector<ReplayTick> out;
    ReplayCursor cursor;
    ReplayTick t;
    while (replay_next_tick(match, cursor, t)) out.push_back(t);
    return out;
}

// Two matches with every field given something other than its default.
Replay sample_replay() {
    // The seed is above INT32_MAX, so a round trip proves all 32 bits are kept unsigned.
    Replay r;
    r.seed = 4000000001u;
    r.config_hash = 0x0123456789abcdefull;
    ReplayMatch a;
    a.character[0] = "kestra";
    a.character[1] = "chars/gorran/gorran.def";
    a.palette[0] = 3;
    a.palette[1] = 12;
    a.is_computer[0] = 0;
    a.is_computer[1] = 1;
    a.stage = "stages/harbour.def";
    a.kind = KindWatch;
    // The generator bytes get a varying pattern. The 4-byte little-endian words at indexes 31 and
    // 32, the front and rear indexes that the decoder checks, are then set to 30 and 5 so that the
    // state is accepted.
    a.generator.assign(ReplayGeneratorBytes, 0);
    for (size_t i = 0; i < ReplayGeneratorBytes; ++i) a.generator[i] = uint8_t(i * 7);
    a.generator[4 * 31] = 30;  // front
    for (int i = 1; i < 4; ++i) a.generator[4 * 31 + size_t(i)] = 0;
    a.generator[4 * 32] = 5;   // rear
    for (int i = 1; i < 4; ++i) a.generator[4 * 32 + size_t(i)] = 0;
    // One file recorded as present with its hash and one recorded as absent with a zero hash, so
    // that both forms are encoded.
    a.files = {{"data/fight.def", 1, 0xfeedfacecafebeefull}, {"chars/kestra/kestra.act", 0, 0}};
    // One learning entry with a side, the replaced flag and bytes, and one with all three empty.
    a.learning = {{1, 1, {'V', 'o', 's', 't', 'r', 'i', 0, 7}}, {0, 0, {}}};
    // The five idle ticks share one run. The next two ticks hold the same keys but different fight
    // keys, so each starts its own run.
    for (int i = 0; i < 5; ++i) replay_add_tick(a, tick_of(0, 0));
    replay_add_tick(a, tick_of(1u << 16, 1, FightKeyShiftF2));
    replay_add_tick(a, tick_of(1u << 16, 1, FightKeyPad2));
    ReplayMatch b;
    b.character[0] = b.character[1] = "gorran";
    b.stage = "stages/temple.def";
    b.kind = KindVersus;
    // 0x1ffff sets all 17 keys of each side, the most a side holds.
    replay_add_tick(b, tick_of(0x1ffff, 0x1ffff, FightKeysKnown));
    r.matches = {a, b};
    return r;
}

// Compares every field, and compares ticks through played() rather than the runs themselves, so
// the check covers what playback sees.
void expect_same(const Replay& got, const Replay& want) {
    EXPECT_EQ(got.seed, want.seed);
    EXPECT_EQ(got.config_hash, want.config_hash);
    ASSERT_EQ(got.matches.size(), want.matches.size());
    for (size_t m = 0; m < want.matches.size(); ++m) {
        const ReplayMatch& g = got.matches[m];
        const ReplayMatch& w = want.matches[m];
        SCOPED_TRACE("match " + std::to_string(m + 1));
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(g.character[side], w.character[side]);
            EXPECT_EQ(g.palette[side], w.palette[side]);
            EXPECT_EQ(g.is_computer[side], w.is_computer[side]);
        }
        EXPECT_EQ(g.stage, w.stage);
        EXPECT_EQ(g.kind, w.kind);
        EXPECT_EQ(g.generator, w.generator);
        ASSERT_EQ(g.files.size(), w.files.size());
        for (size_t i = 0; i < w.files.size(); ++i) {
            EXPECT_EQ(g.files[i].name, w.files[i].name);
            EXPECT_EQ(g.files[i].present, w.files[i].present);
            EXPECT_EQ(g.files[i].hash, w.files[i].hash);
        }
        ASSERT_EQ(g.learning.size(), w.learning.size());
        for (size_t i = 0; i < w.learning.size(); ++i) {
            EXPECT_EQ(g.learning[i].side, w.learning[i].side);
            EXPECT_EQ(g.learning[i].replaced, w.learning[i].replaced);
            EXPECT_EQ(g.learning[i].data, w.learning[i].data);
        }
        EXPECT_EQ(g.tick_count, w.tick_count);
        EXPECT_EQ(played(g), played(w));
    }
}

// Decoding then encoding again must give the same bytes. Writing through a file must give those
// same bytes and read back to the same replay.
TEST(ReplayFormat, EncodedReplaysDecodeToTheSameReplay) {
    const Replay replay = sample_replay();
    const std::vector<uint8_t> bytes = replay_encode(replay);
    Replay back;
    std::string reason;
    ASSERT_TRUE(replay_decode(bytes.data(), bytes.size(), back, reason)) << reason;
    expect_same(back, replay);
    EXPECT_EQ(replay_encode(back), bytes);

    const fs::path dir = scratch_dir("round_trip");
    const std::string path = (dir / "match.vrp").string();
    ASSERT_TRUE(replay_write_file(replay, path_file(path), reason)) << reason;
    EXPECT_EQ(read_bytes(path), bytes);
    Replay read;
    ASSERT_TRUE(replay_read_file(read, path_file(path), reason)) << reason;
    expect_same(read, replay);
    // replay_write_file writes through a temporary file, and that file must not remain once the
    // replay is in place.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "the temporary file was left beside the replay";
}

// Version 2 as a 4-byte little-endian word comes first, then the 8-byte tag.
TEST(ReplayFormat, TheVersionComesFirst) {
    const std::vector<uint8_t> bytes = replay_encode(sample_replay());
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{2, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 12), "VOSTRIRP");
}

// A run holds consecutive ticks equal in both sides' keys and in the fight keys. A difference in
// any one of these, even the fight keys alone or P2's 17th key alone, starts a new run.
TEST(ReplayFormat, IdenticalConsecutiveTicksShareOneRun) {
    const ReplayTick idle = tick_of(0, 0);
    const ReplayTick jab = tick_of(1u << KeyX, 0);
    const struct {
        const char* name;
        std::vector<ReplayTick> ticks;
        std::vector<uint32_t> runs;  // the count of each run
    } cases[] = {
        {"no tick", {}, {}},
        {"one tick", {idle}, {1}},
        {"the same tick throughout", std::vector<ReplayTick>(1000, idle), {1000}},
        {"every tick different", {idle, jab, idle, jab}, {1, 1, 1, 1}},
        {"a change on the last tick", {idle, idle, idle, jab}, {3, 1}},
        {"a change on the first tick", {jab, idle, idle}, {1, 2}},
        {"the fight's keys alone differ", {idle, tick_of(0, 0, FightKeyF1), tick_of(0, 0, FightKeyF1)}, {1, 2}},
        {"P2's last key alone differs", {idle, tick_of(0, 1u << 16)}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayMatch match;
        match.character[0] = match.character[1] = "kestra";
        match.stage = "stages/harbour.def";
        // Every tick here is below MaxReplayTicks, so each add must succeed.
        for (const ReplayTick& t : c.ticks) ASSERT_TRUE(replay_add_tick(match, t));
        std::vector<uint32_t> runs;
        for (const ReplayRun& run : match.runs) runs.push_back(run.count);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(match.tick_count, c.ticks.size());
        EXPECT_EQ(played(match), c.ticks);

        // The same ticks must also survive encoding, including a match with no tick and no run.
        Replay replay;
        replay.matches = {match};
        const std::vector<uint8_t> bytes = replay_encode(replay);
        Replay back;
        std::string reason;
        ASSERT_TRUE(replay_decode(bytes.data(), bytes.size(), back, reason)) << reason;
        EXPECT_EQ(played(back.matches[0]), c.ticks);
    }
}

// The bound is on the tick count: at one below MaxReplayTicks one more tick is taken, the next is
// refused, and the count stays at the bound.
TEST(ReplayFormat, AMatchStopsTakingTicksAtItsBound) {
    ReplayMatch match;
    match.tick_count = MaxReplayTicks - 1;
    EXPECT_TRUE(replay_add_tick(match, tick_of(0, 0)));
    EXPECT_FALSE(replay_add_tick(match, tick_of(0, 0)));
    EXPECT_EQ(match.tick_count, MaxReplayTicks);
}

// Overwrites 4 bytes at the offset, least significant first, in place; the vector must already be
// long enough.
void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// One match of kestra against gorran, with one file and one learning load, and two runs.
Replay small_replay() {
    Replay r;
    ReplayMatch m;
    m.character[0] = "kestra";
    m.character[1] = "gorran";
    m.stage = "stages/harbour.def";
    m.files = {{"data/fight.def", 1, 5}};
    m.learning = {{1, 0, {}}};
    replay_add_tick(m, tick_of(0, 0));
    replay_add_tick(m, tick_of(1, 0));
    r.matches = {m};
    return r;
}

// Offsets in small_replay()'s bytes.
constexpr size_t KindAt = 4 + 8 + 4 + 8 + 4 + 2 * (4 + 6 + 4 + 1) + 4 + 18;
// KindAt counts the fields before the kind byte. Version 4, tag 8, seed 4 and configuration hash 8
// come first, then the match count 4. Each side then takes a 4-byte name length, the 6 bytes of
// "kestra" or "gorran", a 4-byte palette and a 1-byte computer flag. Last come the 4-byte length
// and 18 bytes of "stages/harbour.def". The generator's 4-byte length follows the kind.
constexpr size_t GeneratorAt = KindAt + 1;  // its length

// Replaces small_replay()'s empty generator state by `size` bytes whose indexes (when it holds
// them) are front and rear.
void generator_in(std::vector<uint8_t>& bytes, uint32_t size, uint32_t front, uint32_t rear) {
    // small_replay's generator is empty, with a length of 0, so writing the new length and
    // inserting the bytes after it replaces the state without removing anything. The indexes are
    // written only when the state is long enough to hold words 31 and 32.
    std::vector<uint8_t> state(size, 0);
    if (size >= ReplayGeneratorBytes) {
        put_u32(state, 4 * 31, front);
        put_u32(state, 4 * 32, rear);
    }
    put_u32(bytes, GeneratorAt, size);
    bytes.insert(bytes.begin() + GeneratorAt + 4, state.begin(), state.end());
}
// The match count follows the version, the tag, the seed and the configuration hash.
constexpr size_t MatchCountAt = 4 + 8 + 4 + 8;
// After the match count come the first name's 4-byte length and its 6 bytes.
constexpr size_t FirstPaletteAt = MatchCountAt + 4 + 4 + 6;  // after "kestra"
// A run's bytes as used below: its tick count at the run's start and P1's key word 4 bytes in,
// then P2's key word and 2 bytes of fight keys.
constexpr size_t RunBytes = 4 + 4 + 4 + 2;

TEST(ReplayFormat, DamagedFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> good = replay_encode(small_replay());
    // small_replay's two runs are the last bytes of the file.
    const size_t runs_at = good.size() - 2 * RunBytes;  // the two runs end the file
    // The match's tick count and then its run count come just before the runs.
    const size_t ticks_at = runs_at - 8;                 // tick count, then run count
    const struct {
        const char* name;
        // Each damage takes its own copy of the good bytes and returns it changed. The comma in
        // "return put_u32(...), b" returns b after the write.
        std::vector<uint8_t> (*damage)(std::vector<uint8_t>, size_t runs_at, size_t ticks_at);
        const char* reason;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>, size_t, size_t) { return std::vector<uint8_t>{}; }, "it is cut short"},
        {"a later version",
         [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, 0, 3), b; },
         "unknown version 3 (this game reads versions 1 to 2)"},
        {"version 0", [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, 0, 0), b; },
         "unknown version 0 (this game reads versions 1 to 2)"},
        {"a match kind of 4", [](std::vector<uint8_t> b, size_t, size_t) { return b[KindAt] = 4, b; },
         "match 1: match kind 4 is not 0 to 3"},
        {"another file's tag", [](std::vector<uint8_t> b, size_t, size_t) { return b[5] = 'X', b; },
         "it is not a replay file"},
        {"no match", [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, MatchCountAt, 0), b; },
         "bad count of matches: 0"},
        {"more matches than the file holds",
         [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, MatchCountAt, 1000), b; },
         "it is cut short"},
        {"a huge match count",
         [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, MatchCountAt, 0xffffffff), b; },
         "bad count of matches: 4294967295"},
        {"a name longer than the file",
         [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, MatchCountAt + 4, 4000), b; },
         "it is cut short"},
        {"a name longer than any path",
         [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, MatchCountAt + 4, 4097), b; },
         "bad count of bytes in a character name: 4097"},
        {"a name of no byte",
         [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, MatchCountAt + 4, 0), b; },
         "bad count of bytes in a character name: 0"},
        {"a zero byte in a name", [](std::vector<uint8_t> b, size_t, size_t) { return b[MatchCountAt + 9] = 0, b; },
         "a character name holds a zero byte"},
        {"a palette of 13", [](std::vector<uint8_t> b, size_t, size_t) { return put_u32(b, FirstPaletteAt, 13), b; },
         "match 1: palette 13 is not 1 to 12"},
        {"a computer flag of 2", [](std::vector<uint8_t> b, size_t, size_t) { return b[FirstPaletteAt + 4] = 2, b; },
         "a computer flag is 2, not 0 or 1"},
        {"more ticks than the runs hold",
         [](std::vector<uint8_t> b, size_t, size_t t) { return put_u32(b, t, 3), b; },
         "bad count of ticks in match 1: its runs hold 2, not 3"},
        {"more runs than ticks", [](std::vector<uint8_t> b, size_t, size_t t) { return put_u32(b, t + 4, 3), b; },
         "bad count of runs: 3"},
        {"a run of no tick", [](std::vector<uint8_t> b, size_t r, size_t) { return put_u32(b, r, 0), b; },
         "match 1: a run of 0 ticks"},
        {"a generator state cut short",
         [](std::vector<uint8_t> b, size_t, size_t) { return generator_in(b, 8, 31, 0), b; },
         "match 1: the random generator's state is damaged"},
        {"a generator index beyond its words",
         [](std::vector<uint8_t> b, size_t, size_t) { return generator_in(b, ReplayGeneratorBytes, 31, 0), b; },
         "match 1: the random generator's state is damaged"},
        {"a generator state too long",
         [](std::vector<uint8_t> b, size_t, size_t) { return generator_in(b, ReplayGeneratorBytes + 4, 0, 0), b; },
         "bad count of bytes in the generator state: 136"},
        {"an 18th key", [](std::vector<uint8_t> b, size_t r, size_t) { return put_u32(b, r + 4, 1u << 17), b; },
         "match 1: a key beyond the 17 of a side"},
        {"bytes after the last match", [](std::vector<uint8_t> b, size_t, size_t) { return b.push_back(0), b; },
         "1 byte follows the last match"},
    };
    // Among these, a count too large for any valid file (0xffffffff matches, a 4097-byte name) is
    // reported as a bad count. A count that is merely larger than the bytes left (1000 matches, a
    // 4000-byte name) is reported as cut short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = c.damage(good, runs_at, ticks_at);
        Replay out;
        std::string reason;
        EXPECT_FALSE(replay_decode(bytes.data(), bytes.size(), out, reason));
        EXPECT_EQ(reason, c.reason);
        // On refusal, replay_decode must leave out with no match, so nothing half-read can be
        // played.
        EXPECT_TRUE(out.matches.empty()) << "a refused file leaves nothing to play";
    }
}

// Version 1 had no match kind: its files still play, every match as the arcade's.
TEST(ReplayFormat, AVersionOneFileReadsAsArcadeMatches) {
    // The kind byte is cut out and the version set to 1, giving the version 1 layout. Decoding
    // must then restore every field and give the arcade kind in place of versus.
    Replay replay = small_replay();
    replay.matches[0].kind = KindVersus;
    std::vector<uint8_t> bytes = replay_encode(replay);
    ASSERT_EQ(bytes[KindAt], KindVersus);
    bytes.erase(bytes.begin() + KindAt);
    put_u32(bytes, 0, 1);
    Replay back;
    std::string reason;
    ASSERT_TRUE(replay_decode(bytes.data(), bytes.size(), back, reason)) << reason;
    replay.matches[0].kind = KindArcade;
    expect_same(back, replay);
}

// Every proper prefix, from 0 bytes up to one byte short, must give "it is cut short" and no other
// reason.
TEST(ReplayFormat, EveryTruncationIsRefused) {
    const std::vector<uint8_t> good = replay_encode(sample_replay());
    for (size_t size = 0; size < good.size(); ++size) {
        Replay out;
        std::string reason;
        ASSERT_FALSE(replay_decode(good.data(), size, out, reason)) << "cut to " << size << " bytes";
        EXPECT_EQ(reason, "it is cut short") << "cut to " << size << " bytes";
    }
}

// scratch_dir leaves the folder empty, so the file is absent. The reason is the system's message
// for a missing file.
TEST(ReplayFormat, AFileThatCannotBeReadSaysWhy) {
    Replay out;
    std::string reason;
    EXPECT_FALSE(replay_read_file(out, path_file((scratch_dir("unreadable") / "none.vrp").string()), reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// FNV-1a 64-bit: the empty input gives the offset basis. The third argument carries a previous
// hash on, so hashing in pieces equals hashing the whole.
TEST(ReplayHashes, Fnv1a64GivesTheKnownValues) {
    EXPECT_EQ(fnv1a64("", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar", 6), 0x85944171f73967e8ull);
    EXPECT_EQ(fnv1a64("bar", 3, fnv1a64("foo", 3)), fnv1a64("foobar", 6)) << "a hash continues over pieces";
}

// Each case changes one field of a default ConfigRecord. The hash must change for the values a
// fight reads (time, life-to-power multipliers, sound volume) and stay put for display, key and
// difficulty settings.
TEST(ReplayHashes, TheConfigurationHashFollowsTheValuesAFightReads) {
    const ConfigRecord base;
    const uint64_t hash = replay_config_hash(base);
    const struct {
        const char* name;
        void (*change)(ConfigRecord&);
        bool matters;
    } cases[] = {
        {"Time", [](ConfigRecord& c) { c.Time = 60; }, true},
        {"no time limit", [](ConfigRecord& c) { c.Time = -1; }, true},
        {"Default.Attack.LifeToPowerMul", [](ConfigRecord& c) { c.DefaultAttackLifeToPowerMul = 0.7f; }, true},
        {"Default.GetHit.LifeToPowerMul", [](ConfigRecord& c) { c.DefaultGetHitLifeToPowerMul = 0.6f; }, true},
        {"[Sound] WavVolume", [](ConfigRecord& c) { c.SoundWavVolume = 100; }, true},
        {"Width", [](ConfigRecord& c) { c.Width = 640; }, false},
        {"Depth", [](ConfigRecord& c) { c.Depth = 32; }, false},
        {"P1's keys", [](ConfigRecord& c) { c.P1Keys[ConfigKeyA] = 99; }, false},
        {"Difficulty", [](ConfigRecord& c) { c.Difficulty = 8; }, false},
    };
    for (const auto& c : cases) {
        ConfigRecord changed;
        c.change(changed);
        EXPECT_EQ(replay_config_hash(changed) != hash, c.matters) << c.name;
    }
}

TEST(ReplayHashes, TheFirstFileThatDiffersIsNamed) {
    const fs::path dir = scratch_dir("differs");
    const auto file = [&](const char* name) { return (dir / name).string(); };
    write_text(file("a.def"), "[Info]\n");
    write_text(file("b.sff"), std::string("\0\1\2", 3));
    write_text(file("c.cns"), "[Data]\nlife = 1000\n");
    Replay recorded;
    recorded.config_hash = 77;
    recorded.matches.resize(2);
    // replay_hash_file records the name, whether the file was there and its hash. The missing
    // gone.air is recorded with present 0.
    recorded.matches[0].files = {replay_hash_file(file("a.def")), replay_hash_file(file("b.sff"))};
    recorded.matches[1].files = {replay_hash_file(file("c.cns")), replay_hash_file(file("gone.air"))};
    ASSERT_EQ(recorded.matches[0].files[0].present, 1);
    ASSERT_EQ(recorded.matches[1].files[1].present, 0);
    // An empty string means the files and the configuration hash all match the recording.
    EXPECT_EQ(replay_first_difference(recorded, 77), "");

    const struct {
        const char* name;
        void (*change)(const fs::path& dir);
        uint64_t config_hash;
        std::string differs;
    } cases[] = {
        {"the configuration", [](const fs::path&) {}, 78, "the configuration"},
        {"one byte", [](const fs::path& d) { write_text(d / "b.sff", std::string("\0\1\3", 3)); }, 77, file("b.sff")},
        {"the second match's file", [](const fs::path& d) { write_text(d / "c.cns", "[Data]\nlife = 999\n"); }, 77,
         file("c.cns")},
        {"two files, the first named",
         [](const fs::path& d) {
             // Both a.def and c.cns change, and a.def is reported because it comes in the first
             // match.
             write_text(d / "c.cns", "");
             write_text(d / "a.def", "[Info] \n");
         },
         77, file("a.def")},
        {"a file removed", [](const fs::path& d) { fs::remove(d / "a.def"); }, 77, file("a.def")},
        {"a file that was missing", [](const fs::path& d) { write_text(d / "gone.air", ""); }, 77, file("gone.air")},
    };
    // The three files are rewritten and gone.air removed before each case, so every case starts
    // from the recorded state and no change leaks into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(file("a.def"), "[Info]\n");
        write_text(file("b.sff"), std::string("\0\1\2", 3));
        write_text(file("c.cns"), "[Data]\nlife = 1000\n");
        fs::remove(file("gone.air"));
        c.change(dir);
        EXPECT_EQ(replay_first_difference(recorded, c.config_hash), c.differs);
    }
}

// A learning tree of three nodes with `count` commands, its scores all different.
std::vector<uint8_t> learning_file(int count) {
    // ai_find_node is called for keys 0, 200 and 5000, each with count commands;
    // fill_distinct_scores then makes every score different, so a misplaced score would show.
    AiTree tree;
    for (int key : {0, 200, 5000}) ai_find_node(tree, key, count);
    fill_distinct_scores(tree);
    return ai_serialise(tree);
}

// The learning data a replay keeps are read as the file they came from would be.
TEST(ReplayLearningData, BytesReadAsTheirFileReads) {
    // Reading learning bytes kept in a replay must give the same result, tree and serialised bytes
    // as reading the same bytes from a file. This holds whole, with a command limit below the
    // stored count, cut inside the last node, as a header alone or a partial header, with another
    // file's header, and with no byte at all.
    const fs::path dir = scratch_dir("learning");
    const std::vector<uint8_t> whole = learning_file(5);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int command_limit;
    } cases[] = {
        {"whole", whole, 100},
        {"cut to the character's commands", whole, 3},
        {"the last node cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 7), 100},
        {"a header alone", std::vector<uint8_t>(whole.begin(), whole.begin() + AiHeaderSize), 100},
        {"a header cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 10), 100},
        {"another file's header", std::vector<uint8_t>(40, 'x'), 100},
        {"none", {}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / "data.ai";
        // The temporary ofstream is flushed and closed at the end of the statement, before the
        // file is read.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        AiTree from_file, from_bytes;
        const AiReadResult file_result = ai_read_file(from_file, path_file(path.string()), c.command_limit);
        EXPECT_EQ(ai_read_bytes(c.bytes, from_bytes, c.command_limit), file_result);
        EXPECT_EQ(from_bytes.nodes.size(), from_file.nodes.size());
        EXPECT_TRUE(from_bytes == from_file);
        EXPECT_EQ(ai_serialise(from_bytes), ai_serialise(from_file));
    }
}

// The same helper as in the options tests, defined again in this file's own anonymous namespace:
// it prepends "vostri" and passes pointers into the local strings.
bool parse(std::vector<std::string> args, RunOptions& out, std::string& error) {
    args.insert(args.begin(), "vostri");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parse_run_options(int(argv.size()), argv.data(), out, error);
}

// --record and --replay paths are stored absolute and normalised. A replay goes with the output
// options (logs, ticks, shots, keys, dir) but not with a set-up, which the file supplies.
TEST(ReplayOptions, ReplaysAndRecordingsNameTheirFiles) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--record", "a.vrp", "--fight", "kestra", "gorran", "stages/harbour.def"}, o, error)) << error;
    EXPECT_EQ(o.record, fs::absolute("a.vrp").lexically_normal().string());
    const std::string dir = fs::temp_directory_path().string();
    ASSERT_TRUE(parse({"--replay=b.vrp", "--headless", "--state-log", "s.log", "--sound-log", "n.log", "--ticks", "90",
                       "--shot", "5:x.pcx", "--keys", "k.txt", "--dir", dir},
                      o, error))
        << error;
    EXPECT_EQ(o.replay, fs::absolute("b.vrp").lexically_normal().string());
    EXPECT_TRUE(o.fight.empty()) << "the set-up comes from the file when it is read";
    for (const char* option : {"--record", "--replay"}) {
        EXPECT_FALSE(parse({option, ""}, o, error));
        EXPECT_EQ(error, std::string(option) + " needs a file name");
    }
}

// Each set-up or input option, a second --record among them, is refused with --replay, and the
// message names the option that met it.
TEST(ReplayOptions, AReplayTakesNoOtherSetUp) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fight", "kestra", "gorran", "stages/harbour.def"},
        {"--watch", "kestra", "gorran", "stages/harbour.def"},
        {"--pal1", "2"},
        {"--pal2", "3"},
        {"--train", "2"},
        {"--p1-keys", "p1.txt"},
        {"--p1-cpu"},
        {"--seed", "4"},
        {"--check"},
        {"--record", "again.vrp"},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args = {"--replay", "match.vrp"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << extra[0];
        EXPECT_EQ(error, "--replay plays the set-up and inputs of its file: not with " + extra[0]);
    }
}

// The folder's entry names, sorted so that the oldest numbered replay comes first.
std::vector<std::string> folder_names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Files are numbered from 0001 in four digits, and at most ReplaysKept are kept. Storing the 21st
// removes 0001, and the newest file holds the 21st replay, seed 21.
TEST(ReplayFolder, TheTwentyFirstMatchRemovesTheOldest) {
    const fs::path dir = scratch_dir("rotation") / "replays";
    std::string reason;
    std::vector<std::string> expected;
    for (int n = 1; n <= 21; ++n) {
        Replay replay = small_replay();
        replay.seed = uint32_t(n);
        ASSERT_TRUE(replay_folder_store(dir.string(), replay, ReplaysKept, reason)) << reason;
        char name[16];
        std::snprintf(name, sizeof name, "%04d.vrp", n);
        expected.push_back(name);
    }
    expected.erase(expected.begin());
    EXPECT_EQ(folder_names(dir), expected);
    Replay newest;
    ASSERT_TRUE(replay_read_file(newest, path_file((dir / "0021.vrp").string()), reason)) << reason;
    EXPECT_EQ(newest.seed, 21u);

    // Two more: the next oldest go, in order.
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(replay_folder_store(dir.string(), small_replay(), ReplaysKept, reason));
    // 0002 and 0003 go in turn, leaving 0004 to 0023, still 20 files.
    EXPECT_EQ(folder_names(dir).front(), "0004.vrp");
    EXPECT_EQ(folder_names(dir).back(), "0023.vrp");
    EXPECT_EQ(folder_names(dir).size(), 20u);
}

// The new number follows the highest, so 00042 gives 0043. With two kept, 0007 goes. 12.vrp stays
// and is not counted, and the .bak and .txt files are left alone.
TEST(ReplayFolder, NumberingGoesOnFromTheHighestAndLeavesOtherFiles) {
    const fs::path dir = scratch_dir("numbering");
    for (const char* name : {"0007.vrp", "00042.vrp", "12.vrp", "notes.txt", "0003.vrp.bak"}) write_text(dir / name, "x");
    std::string reason;
    ASSERT_TRUE(replay_folder_store(dir.string(), small_replay(), 2, reason)) << reason;
    // 43 is new; of the numbered replays 7 is the oldest beyond the two kept.
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"0003.vrp.bak", "00042.vrp", "0043.vrp", "12.vrp",
                                                           "notes.txt"}));
}

TEST(ReplayFolder, AFolderThatCannotBeWrittenIsSaidAndDisturbsNothing) {
    const fs::path dir = scratch_dir("blocked");
    // A file where the folder should be: refused to root as well as to anyone.
    write_text(dir / "replays", "not a folder");
    std::string reason;
    EXPECT_FALSE(replay_folder_store((dir / "replays").string(), small_replay(), ReplaysKept, reason));
    EXPECT_FALSE(reason.empty());
    // The refused store creates nothing beside the blocking file.
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"replays"}));

    // A folder whose files stay: the write fails and the old replays are all kept.
    if (geteuid() != 0) {
        const fs::path ro = dir / "ro";
        fs::create_directories(ro);
        for (int n = 1; n <= 20; ++n) ASSERT_TRUE(replay_folder_store(ro.string(), small_replay(), ReplaysKept, reason));
        // Read and search only: the folder can be listed, but no file can be created or removed in
        // it.
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(replay_folder_store(ro.string(), small_replay(), ReplaysKept, reason));
        // Write permission is given back so that the listing below and later scratch_dir calls can
        // remove the folder.
        fs::permissions(ro, fs::perms::owner_all);
        EXPECT_EQ(folder_names(ro).size(), 20u);
        // The failed store removed nothing, so the oldest replay is still there.
        EXPECT_EQ(folder_names(ro).front(), "0001.vrp");
    }
}

// The recorder as the shell drives it, around a match that the arcade sets up and ends.
struct RecordedMatch {
    Game& g;
    // Sets the arcade step the recorder sees at the start of the tick and the one it sees at the
    // end. The change from StepVersus to StepFight is the set-up, and the change out of StepFight
    // is the match's end.
    void tick(ArcadeStep before, ArcadeStep after) {
        arcade.step = before;
        replay_tick_begin(g);
        replay_tick_inputs(g);
        arcade.step = after;
        EXPECT_FALSE(replay_tick_end(g));
    }
    // One set-up tick, five fight ticks and the tick that moves to the select screen: six recorded
    // ticks per match, as the kept replay shows.
    void play() {
        tick(StepVersus, StepFight);  // the set-up
        for (int i = 0; i < 5; ++i) tick(StepFight, StepFight);
        tick(StepFight, StepSelect);  // decided
    }
};

// The sides and the stage that other tests of this program may have left set, cleared for a
// test and cleared again after it; the working directory moved to the test's folder and back.
class ReplayRecording : public testing::Test {
protected:
    void SetUp() override {
        // The globals are cleared before the test as well as after, so a value left by an earlier
        // test in this program cannot steer the recorder.
        clear();
        previous_ = fs::current_path();
    }
    void TearDown() override {
        replay_start(RunOptions{});  // nothing records any more
        // The old working directory is restored before clearing, so scratch folders can be removed
        // by later runs.
        fs::current_path(previous_);
        clear();
    }
    // The sides' roster entries and the camera's stage point at objects local to a test; clearing
    // them keeps them from dangling once the test returns.
    static void clear() {
        P1.roster_entry = P2.roster_entry = nullptr;
        camera.stage = nullptr;
        arcade = Arcade{};
    }

private:
    fs::path previous_;
};

TEST_F(ReplayRecording, AFolderThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
    const fs::path dir = scratch_dir("recording_blocked");
    write_text(dir / "replays", "not a folder");
    // replays is a plain file in the working directory, so the folder cannot be made.
    fs::current_path(dir);
    ErrorCapture errors;
    Game g;
    g.mode = ModeArcade;
    RunOptions menus;  // no --fight: matches come from the menus
    replay_start(menus);
    RecordedMatch match{g};
    match.play();
    match.play();
    // Two matches end, but the failure is reported once.
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"can't keep the replay in replays: Not a directory"}));
    // The failed store neither quits the game nor changes its mode.
    EXPECT_EQ(g.quit, 0);
    EXPECT_EQ(g.mode, ModeArcade);
}

TEST_F(ReplayRecording, EachMatchFromTheMenusIsKept) {
    const fs::path dir = scratch_dir("recording_kept");
    fs::current_path(dir);
    ErrorCapture errors;
    RosterEntry cells[2];
    set_file_name(cells[0].def, "chars/kestra/kestra.def");
    set_file_name(cells[1].def, "chars/gorran/gorran.def");
    P1.roster_entry = &cells[0];
    P2.roster_entry = &cells[1];
    P1.palette = 2;
    P2.palette = 7;
    // A stage slot is added to the global roster so that the recorder can name the camera's stage;
    // it is popped again at the end.
    StageSlot& slot = Roster.stages.emplace_back();
    set_file_name(slot.file, "stages/harbour.def");
    slot.stage = std::make_unique<Stage>();
    camera.stage = slot.stage.get();
    Game g;
    g.mode = ModeArcade;
    replay_start(RunOptions{});
    RecordedMatch match{g};
    match.play();
    match.tick(StepSelect, StepSelect);  // the select screen between matches is not recorded
    match.play();
    Roster.stages.pop_back();
    EXPECT_TRUE(errors.messages.empty());
    // Each match from the menus gets its own file, numbered in order.
    EXPECT_EQ(folder_names(dir / "replays"), (std::vector<std::string>{"0001.vrp", "0002.vrp"}));
    Replay kept;
    std::string reason;
    ASSERT_TRUE(replay_read_file(kept, path_file((dir / "replays" / "0002.vrp").string()), reason)) << reason;
    ASSERT_EQ(kept.matches.size(), 1u);
    const ReplayMatch& m = kept.matches[0];
    // The roster's names for the characters, so that the set-up finds their cells again.
    EXPECT_EQ(m.character[0], "kestra/kestra.def");
    EXPECT_EQ(m.character[1], "gorran/gorran.def");
    EXPECT_EQ(m.palette[0], 2);
    EXPECT_EQ(m.palette[1], 7);
    EXPECT_EQ(m.stage, "stages/harbour.def");
    EXPECT_EQ(m.tick_count, 6u) << "from the tick after the set-up to the tick it was decided";
    // A recording keeps the full random generator state.
    EXPECT_EQ(m.generator.size(), ReplayGeneratorBytes);
}

// Turning reads a side's Crouch key in the key array, not in the side's keys: a replay puts
// there what the recording's sides held, tick by tick, and takes it away at the match's end.
TEST_F(ReplayRecording, APlayedMatchHoldsEachSidesCrouchKeyWhereTurningReadsIt) {
    const fs::path dir = scratch_dir("playback_crouch");
    fs::current_path(dir);
    // The error sink is set to none while the missing configuration is loaded, so no message
    // reaches the test, and the previous sink is then put back.
    ErrorSink previous = set_error_sink(nullptr);
    ConfigRecord config;
    FileName config_file;
    set_file_name(config_file, "data/vostri.cfg");
    load_config(config, config_file);  // none there: the defaults, as the replay's run reads them
    set_error_sink(std::move(previous));
    Replay r;
    // The replay carries the hash of the default configuration, which is what the run reads from
    // the empty folder.
    r.config_hash = replay_config_hash(config);
    ReplayMatch m;
    m.character[0] = "a";
    m.character[1] = "b";
    m.stage = "s";
    m.kind = KindVersus;
    ReplayTick ticks[3];
    // P1 crouches on the first and third ticks, and P2 on the second.
    ticks[0].side[0].key[KeyDown] = 1;
    ticks[1].side[1].key[KeyDown] = 1;
    ticks[2].side[0].key[KeyDown] = 1;  // the tick that ends the match
    for (const ReplayTick& t : ticks) replay_add_tick(m, t);
    r.matches = {m};
    std::string reason;
    ASSERT_TRUE(replay_write_file(r, path_file((dir / "crouch.vrp").string()), reason)) << reason;
    RunOptions options;
    options.replay = (dir / "crouch.vrp").string();
    ASSERT_TRUE(replay_open(options, reason)) << reason;

    KeyMap maps[2];
    // The sides' Crouch slots are on different codes, so the key array shows which side's Down the
    // replay applied.
    maps[0].code[SlotCrouch] = KEY_DOWN;
    maps[1].code[SlotCrouch] = KEY_K;
    P1.keymap = &maps[0];
    P2.keymap = &maps[1];
    // Both codes start released, so whatever is held afterwards comes from the replay.
    key[KEY_DOWN] = key[KEY_K] = 0;
    Game g;
    g.mode = ModeVersus;
    auto tick = [&](ArcadeStep before, ArcadeStep after) {
        arcade.step = before;
        replay_tick_begin(g);
        // The key array is sampled after replay_tick_begin and before replay_tick_inputs.
        const std::pair<int, int> held{key[KEY_DOWN], key[KEY_K]};
        replay_tick_inputs(g);
        arcade.step = after;
        replay_tick_end(g);
        return held;
    };
    tick(StepVersus, StepFight);  // the set-up
    // First fight tick: P1's Down is held at KEY_DOWN and P2's K is up.
    EXPECT_EQ(tick(StepFight, StepFight), std::make_pair(1, 0));
    EXPECT_EQ(tick(StepFight, StepFight), std::make_pair(0, 1));
    EXPECT_EQ(tick(StepFight, StepSelect), std::make_pair(1, 0));
    // Once the match has moved to the select screen, the code held on its last tick is released.
    EXPECT_EQ(key[KEY_DOWN], 0) << "left held after the match";
    // The sides' keymaps point at the local maps and are cleared before the maps go out of scope.
    P1.keymap = P2.keymap = nullptr;
    RunOptions none;
    // Opening with no replay file stops playback for the tests after this one.
    replay_open(none, reason);  // nothing plays any more
}

// Online the fight's ticks are handed over once final. Every match is recorded, --record or
// not, so that a desync can write the match so far; only a match from the menus goes into
// replays/.
TEST_F(ReplayRecording, OnlineMatchesAreKeptSoFarAndFromTheMenusInTheFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> fight;  // empty: from the menus
        std::vector<std::string> want_folder;
    };
    const Case cases[] = {
        {"--versus", {"gorran", "kestra", "stages/harbour.def"}, {}},
        {"from the menus", {}, {"0001.vrp"}},
    };
    RosterEntry cells[2];
    set_file_name(cells[0].def, "chars/gorran/gorran.def");
    set_file_name(cells[1].def, "chars/kestra/kestra.def");
    P1.roster_entry = &cells[0];
    P2.roster_entry = &cells[1];
    P1.palette = P2.palette = 1;
    StageSlot& slot = Roster.stages.emplace_back();
    set_file_name(slot.file, "stages/harbour.def");
    slot.stage = std::make_unique<Stage>();
    camera.stage = slot.stage.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // scratch_dir gives each case an empty folder, so the folder check sees only that case's
        // files.
        const fs::path dir = scratch_dir("recording_online");
        fs::current_path(dir);
        ErrorCapture errors;
        Game g;
        g.mode = ModeVersus;
        arcade.kind = KindVersus;
        RunOptions options;
        options.fight = c.fight;
        // Recording starts here whether or not a --versus set-up was given.
        replay_start_online(options);
        RecordedMatch match{g};
        match.tick(StepVersus, StepFight);  // the set-up, through the shell's tick
        KeyState p1, p2;
        p1.key[KeyRight] = 1;
        p2.key[KeyA] = 1;
        // Three identical online ticks make one run.
        for (int i = 0; i < 3; ++i) replay_record_online_tick(p1, p2);
        std::string reason;
        // Written in the middle of the match, the file holds the three ticks recorded so far.
        ASSERT_TRUE(replay_write_so_far("so_far.vrp", reason)) << reason;
        // The fourth tick differs in P1's keys, so it starts a second run.
        replay_record_online_tick(KeyState{}, p2);  // the tick that ends the match
        replay_record_online_match_end();
        EXPECT_TRUE(errors.messages.empty());
        const fs::path folder = dir / "replays";
        // replays/ exists only when the match came from the menus, and then it holds one file.
        EXPECT_EQ(fs::exists(folder) ? folder_names(folder) : std::vector<std::string>{}, c.want_folder);

        Replay so_far;
        ASSERT_TRUE(replay_read_file(so_far, path_file((dir / "so_far.vrp").string()), reason)) << reason;
        ASSERT_EQ(so_far.matches.size(), 1u);
        const ReplayMatch& m = so_far.matches[0];
        EXPECT_EQ(m.kind, KindVersus);
        EXPECT_EQ(m.tick_count, 3u);
        ASSERT_EQ(m.runs.size(), 1u);
        // The single run's tick holds both sides' key states and no fight key.
        EXPECT_TRUE(m.runs[0].tick == (ReplayTick{{p1, p2}, 0}));
        // From the menus the roster's name is kept, taken from "chars/gorran/gorran.def". With
        // --versus the name is kept as it was given.
        EXPECT_EQ(m.character[0], c.fight.empty() ? "gorran/gorran.def" : "gorran");
        // Ended, a --versus match is still the run's, with its last tick; one from the menus is
        // in the folder and no longer the run's.
        const bool kept = replay_write_so_far("after.vrp", reason);
        EXPECT_EQ(kept, !c.fight.empty()) << reason;
        Replay after;
        if (kept && replay_read_file(after, path_file((dir / "after.vrp").string()), reason)) {
            ASSERT_EQ(after.matches.size(), 1u);
            // The written so-far file must include the fourth, ending tick.
            EXPECT_EQ(after.matches[0].tick_count, 4u);
        }
    }
    // Removes the stage slot added to the global roster above.
    Roster.stages.pop_back();
}

}  // namespace
