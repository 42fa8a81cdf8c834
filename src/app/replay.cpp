// replay.cpp: the replay file: its layout, reader and writer, the content and configuration
// hashes, the run-length coding of the ticks and the replays/ folder's rotation.
#include "app/replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "assets/assets.h"
#include "deffile/deffile.h"
#include "input/input.h"

namespace {

// The largest file any loader reads whole.
constexpr uint64_t MaxHashedFileSize = std::max(MaxArchiveFileSize, MaxDefFileSize);

// ---- Writing ---------------------------------------------------------------------------

struct ByteWriter {
    // The encoded bytes so far; every number is appended low byte first, so a reader must take
    // them back the same way.
    std::vector<uint8_t> out;

    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v) {
        for (int shift = 0; shift < 16; shift += 8) out.push_back(uint8_t(v >> shift));
    }
    void u32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
    }
    void u64(uint64_t v) {
        for (int shift = 0; shift < 64; shift += 8) out.push_back(uint8_t(v >> shift));
    }
    void bytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }
    // A 32-bit length, then the bytes with no terminator; ByteReader::text refuses an empty one or
    // one holding a zero byte.
    void text(const std::string& s) {
        u32(uint32_t(s.size()));
        bytes(s.data(), s.size());
    }
    void blob(const std::vector<uint8_t>& b) {
        u32(uint32_t(b.size()));
        bytes(b.data(), b.size());
    }
};

// A side's 17 keys as bits 0 to 16, in KeyState's byte order.
uint32_t key_bits(const KeyState& keys) {
    uint32_t bits = 0;
    for (int i = 0; i < KeyStateSize; ++i)
        if (keys.key[i]) bits |= uint32_t{1} << i;
    return bits;
}

// The reverse of key_bits: bit i of `bits` sets key i, and bits at KeyStateSize and above are
// ignored.
KeyState keys_from_bits(uint32_t bits) {
    KeyState keys;
    for (int i = 0; i < KeyStateSize; ++i) keys.key[i] = (bits >> i) & 1;
    return keys;
}

// The bits below KeyStateSize, all set; decode_match refuses a run whose key bits go past them.
constexpr uint32_t KnownKeyBits = (uint32_t{1} << KeyStateSize) - 1;

// ---- Reading -----------------------------------------------------------------------------

// Every read is bounded by what is left; the first failure keeps its reason and every later
// read fails too, so a parse can run on and check once.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    std::string reason;

    bool ok() const { return reason.empty(); }
    size_t left() const { return size - pos; }
    // Only the first reason is kept, so the message names the read that went wrong first, not a
    // later one that failed because of it.
    bool fail(std::string why) {
        if (reason.empty()) reason = std::move(why);
        return false;
    }
    // A failed take leaves `pos` where it was and `p` untouched; callers then see ok() false
    // rather than a bad pointer.
    bool take(size_t n, const uint8_t*& p) {
        if (!ok()) return false;
        if (n > left()) return fail("it is cut short");
        p = data + pos;
        pos += n;
        return true;
    }
    // Builds the value from `bytes` bytes, lowest first, so 0x34 0x12 reads as 0x1234; it gives 0
    // when the read fails.
    uint64_t number(int bytes) {
        const uint8_t* p = nullptr;
        if (!take(size_t(bytes), p)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
        return v;
    }
    uint8_t u8() { return uint8_t(number(1)); }
    uint16_t u16() { return uint16_t(number(2)); }
    uint32_t u32() { return uint32_t(number(4)); }
    uint64_t u64() { return number(8); }

    // A count that must lie in [low, high], each element taking at least `min_bytes` of what
    // is left: a count that the rest of the file cannot hold is refused before it sizes anything.
    uint32_t count(const std::string& what, uint32_t low, uint32_t high, size_t min_bytes) {
        const uint32_t n = u32();
        if (!ok()) return 0;
        if (n < low || n > high) {
            fail("bad count of " + what + ": " + std::to_string(n));
            return 0;
        }
        // Dividing what is left, rather than multiplying the count, cannot overflow. For example,
        // with 100 bytes left and 14 bytes a run, any count above 7 fails here.
        if (min_bytes > 0 && n > left() / min_bytes) {
            fail("it is cut short");
            return 0;
        }
        return n;
    }
    // Any byte other than 0 or 1 fails; `out` still takes the byte, but the caller must check the
    // result.
    bool flag(const char* what, uint8_t& out) {
        const uint8_t v = u8();
        if (ok() && v > 1) return fail(std::string(what) + " is " + std::to_string(v) + ", not 0 or 1");
        out = v;
        return ok();
    }
    // A name takes 1 to MaxReplayName bytes. When the count fails, take sees the failed reader and
    // returns false, so nothing is assigned.
    bool text(const char* what, std::string& out) {
        const uint32_t n = count("bytes in " + std::string(what), 1, MaxReplayName, 1);
        const uint8_t* p = nullptr;
        if (!take(n, p)) return false;
        if (std::memchr(p, 0, n)) return fail(std::string(what) + " holds a zero byte");
        out.assign(reinterpret_cast<const char*>(p), n);
        return true;
    }
    // Unlike text, an empty blob is allowed, and zero bytes are kept.
    bool blob(const char* what, uint32_t high, std::vector<uint8_t>& out) {
        const uint32_t n = count("bytes in " + std::string(what), 0, high, 1);
        const uint8_t* p = nullptr;
        if (!take(n, p)) return false;
        out.assign(p, p + n);
        return true;
    }
};

// Per match: its set-up, files, learning loads, then the runs of ticks.
constexpr size_t MinFileBytes = 4 + 1 + 1 + 8;      // a name of one byte
constexpr size_t MinLoadBytes = 1 + 1 + 4;          // no data
constexpr size_t RunBytes = 4 + 4 + 4 + 2;
// Each side's name length, a one-byte name, palette and flag, then the stage name's length and one
// byte, the kind, the generator length and the four counts of files, loads, ticks and runs.
constexpr size_t MinMatchBytes = 2 * (4 + 1 + 4 + 1) + 4 + 1 + 4 + 4 + 4 + 4 + 4;

// All its bytes, and both indexes among the words.
bool generator_state_fits(const std::vector<uint8_t>& state) {
    // Either the 31 words and both indexes fill it exactly, or the state is refused.
    if (state.size() != ReplayGeneratorBytes) return false;
    // Words 31 and 32 are the two indexes; each must name one of words 0 to 30.
    for (uint32_t word = ReplayGeneratorWords; word < ReplayGeneratorWords + 2; ++word) {
        ByteReader r{state.data() + 4 * word, 4, 0, {}};
        if (r.u32() >= ReplayGeneratorWords) return false;
    }
    return true;
}

// The field order here and in decode_match must stay the same. The kind byte is always written, as
// the file's version is always ReplayVersion.
void encode_match(ByteWriter& w, const ReplayMatch& m) {
    for (int side = 0; side < 2; ++side) {
        w.text(m.character[side]);
        w.u32(uint32_t(m.palette[side]));
        w.u8(m.is_computer[side]);
    }
    w.text(m.stage);
    w.u8(m.kind);
    w.blob(m.generator);
    w.u32(uint32_t(m.files.size()));
    for (const ReplayContent& f : m.files) {
        w.text(f.name);
        w.u8(f.present);
        w.u64(f.hash);
    }
    w.u32(uint32_t(m.learning.size()));
    for (const ReplayLearning& l : m.learning) {
        w.u8(l.side);
        w.u8(l.replaced);
        w.blob(l.data);
    }
    w.u32(m.tick_count);
    w.u32(uint32_t(m.runs.size()));
    for (const ReplayRun& run : m.runs) {
        w.u32(run.count);
        w.u32(key_bits(run.tick.side[0]));
        w.u32(key_bits(run.tick.side[1]));
        w.u16(run.tick.fight_keys);
    }
}

// `version` decides whether a kind byte is there; `where` names the match in messages, such as
// "match 2". A failure returns false with the reason kept in `r`.
bool decode_match(ByteReader& r, ReplayMatch& m, uint32_t version, const std::string& where) {
    for (int side = 0; side < 2; ++side) {
        if (!r.text("a character name", m.character[side])) return false;
        const uint32_t palette = r.u32();
        // The check runs only on a read that succeeded, so a short file keeps "it is cut short"
        // rather than a palette of 0.
        if (r.ok() && (palette < 1 || palette > 12))
            return r.fail(where + ": palette " + std::to_string(palette) + " is not 1 to 12");
        m.palette[side] = int32_t(palette);
        if (!r.flag("a computer flag", m.is_computer[side])) return false;
    }
    if (!r.text("the stage name", m.stage)) return false;
    // Before version 2 every recorded match was the arcade's.
    const uint8_t kind = version >= 2 ? r.u8() : uint8_t(KindArcade);
    if (r.ok() && kind >= MatchKindCount)
        return r.fail(where + ": match kind " + std::to_string(kind) + " is not 0 to " +
                      std::to_string(MatchKindCount - 1));
    m.kind = MatchKind(kind);
    // The bound is ReplayGeneratorBytes, so only an empty state or one of exactly that size
    // reaches the check below.
    if (!r.blob("the generator state", ReplayGeneratorBytes, m.generator)) return false;
    if (!m.generator.empty() && !generator_state_fits(m.generator))
        return r.fail(where + ": the random generator's state is damaged");

    // A bad count gives 0, which empties the vector, and the loop then does nothing; the failure
    // is kept in `r`.
    m.files.resize(r.count("files", 0, MaxReplayFiles, MinFileBytes));
    for (ReplayContent& f : m.files) {
        if (!r.text("a file name", f.name) || !r.flag("a file's presence", f.present)) return false;
        f.hash = r.u64();
    }
    m.learning.resize(r.count("learning-data loads", 0, MaxReplayLoads, MinLoadBytes));
    for (ReplayLearning& l : m.learning) {
        if (!r.flag("a learning load's side", l.side) || !r.flag("a learning load's replaced flag", l.replaced))
            return false;
        if (!r.blob("learning data", uint32_t(MaxAiFileSize), l.data)) return false;
    }

    // No minimum number of bytes applies, since a single run can stand for many ticks.
    m.tick_count = r.count("ticks", 0, MaxReplayTicks, 0);
    // Each run holds at least one tick, so a match can have no more runs than ticks.
    m.runs.resize(r.count("runs", 0, m.tick_count, RunBytes));
    // Kept as 64 bits, so adding up to 2^31 runs of up to 2^32 - 1 ticks each cannot wrap before
    // it is compared.
    uint64_t ticks = 0;
    for (ReplayRun& run : m.runs) {
        run.count = r.u32();
        const uint32_t bits[2] = {r.u32(), r.u32()};
        run.tick.fight_keys = r.u16();
        if (!r.ok()) return false;
        // A zero-count run is refused, so every stored run hands out at least one tick in
        // replay_next_tick.
        if (run.count == 0) return r.fail(where + ": a run of 0 ticks");
        if ((bits[0] | bits[1]) & ~KnownKeyBits) return r.fail(where + ": a key beyond the 17 of a side");
        for (int side = 0; side < 2; ++side) run.tick.side[side] = keys_from_bits(bits[side]);
        ticks += run.count;
    }
    // For example, runs of 3 and 5 ticks under a tick_count of 9 are refused here, because they
    // add up to 8.
    if (ticks != m.tick_count)
        return r.fail("bad count of ticks in " + where + ": its runs hold " + std::to_string(ticks) + ", not " +
                      std::to_string(m.tick_count));
    return r.ok();
}

struct FileCloser {
    // Lets a std::unique_ptr own a FILE and close it when the pointer goes.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool operator==(const ReplayTick& a, const ReplayTick& b) {
    // Both sides' KeyStates are compared byte for byte, and the fight keys as a number.
    return a.fight_keys == b.fight_keys && std::memcmp(a.side, b.side, sizeof a.side) == 0;
}

uint64_t fnv1a64(const void* data, size_t size, uint64_t hash) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        // The 64-bit FNV prime; multiplication wraps modulo 2^64.
        hash *= 0x100000001b3ull;
    }
    return hash;
}

namespace {

// A float's bit pattern, so the hash sees its exact value rather than a rounded number.
uint32_t float_bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The configuration values a fight reads, by the names the configuration file gives them.
struct ConfigValueRow {
    const char* name;
    uint32_t (*bits)(const ConfigRecord&);
};

// Each row pairs a name with a function that returns its value as 32 bits; replay_config_hash
// hashes the rows in this order.
constexpr ConfigValueRow fight_config_values[] = {
    {"Options.Time", [](const ConfigRecord& c) { return uint32_t(c.Time); }},
    {"Rules.Default.Attack.LifeToPowerMul", [](const ConfigRecord& c) { return float_bits(c.DefaultAttackLifeToPowerMul); }},
    {"Rules.Default.GetHit.LifeToPowerMul", [](const ConfigRecord& c) { return float_bits(c.DefaultGetHitLifeToPowerMul); }},
    {"Sound.WavVolume", [](const ConfigRecord& c) { return uint32_t(c.SoundWavVolume); }},
};

}  // namespace

uint64_t replay_config_hash(const ConfigRecord& config) {
    uint64_t hash = FnvOffset;
    for (const ConfigValueRow& row : fight_config_values) {
        // The terminating zero byte is hashed too, so the end of one name cannot run into the next
        // value's bytes.
        hash = fnv1a64(row.name, std::strlen(row.name) + 1, hash);
        ByteWriter w;
        // The value as four little-endian bytes, the same on any host.
        w.u32(row.bits(config));
        hash = fnv1a64(w.out.data(), w.out.size(), hash);
    }
    return hash;
}

ReplayContent replay_hash_file(const std::string& name) {
    ReplayContent content;
    content.name = name;
    // Only a regular file could have been loaded; a pipe or a device named here must not
    // hold the check up, nor a file larger than any loader reads.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return content;
    struct stat st {};
    // A stat failure, a file that is not regular, or one larger than MaxHashedFileSize skips the
    // loop and leaves the file marked absent.
    bool whole = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= MaxHashedFileSize;
    uint64_t hash = FnvOffset;
    uint64_t total = 0;
    uint8_t buffer[65536];
    while (whole) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; any other error ends the loop with `whole` false.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        total += uint64_t(n);
        // Checked again on every read, so a file that grows past the limit after fstat is still
        // refused.
        whole = total <= MaxHashedFileSize;
        hash = fnv1a64(buffer, size_t(n), hash);
    }
    close(fd);
    // A file that cannot be read whole keeps present 0 and hash 0.
    if (!whole) return content;
    content.present = 1;
    content.hash = hash;
    return content;
}

bool replay_add_tick(ReplayMatch& match, const ReplayTick& tick) {
    // At MaxReplayTicks the match is left as it is, and the caller reports it.
    if (match.tick_count >= MaxReplayTicks) return false;
    // Equal inputs lengthen the last run. For example, ticks A A B give runs {2, A} and {1, B},
    // with tick_count 3.
    if (!match.runs.empty() && match.runs.back().tick == tick)
        match.runs.back().count++;
    else
        match.runs.push_back(ReplayRun{1, tick});
    match.tick_count++;
    return true;
}

bool replay_next_tick(const ReplayMatch& match, ReplayCursor& cursor, ReplayTick& out) {
    // Moves past every run whose ticks have all been handed out. With runs {2, A} and {1, B}, the
    // calls return A, A, B, and then false.
    while (cursor.run < match.runs.size() && cursor.used >= match.runs[cursor.run].count) {
        cursor.run++;
        cursor.used = 0;
    }
    if (cursor.run >= match.runs.size()) return false;
    out = match.runs[cursor.run].tick;
    cursor.used++;
    return true;
}

std::vector<uint8_t> replay_encode(const Replay& replay) {
    ByteWriter w;
    // The header: the version, the 8-byte tag, the seed, the configuration hash and the number of
    // matches, followed by each match.
    w.u32(ReplayVersion);
    w.bytes(ReplayTag, sizeof ReplayTag);
    w.u32(replay.seed);
    w.u64(replay.config_hash);
    w.u32(uint32_t(replay.matches.size()));
    for (const ReplayMatch& m : replay.matches) encode_match(w, m);
    return w.out;
}

bool replay_decode(const uint8_t* data, size_t size, Replay& out, std::string& reason) {
    out = Replay{};
    // Reads only from the caller's bytes; `out` points into nothing and takes copies.
    ByteReader r{data, size, 0, {}};
    const uint32_t version = r.u32();
    // A known version goes on. When the file is too short to hold a version, the check is skipped
    // and the failure surfaces later as "it is cut short".
    if (r.ok() && (version < OldestReplayVersion || version > ReplayVersion)) {
        reason = "unknown version " + std::to_string(version) + " (this game reads versions " +
                 std::to_string(OldestReplayVersion) + " to " + std::to_string(ReplayVersion) + ")";
        return false;
    }
    const uint8_t* tag = nullptr;
    // A tag that was cut short has already failed inside take; only one that is all there but
    // different gives this reason.
    if (r.take(sizeof ReplayTag, tag) && std::memcmp(tag, ReplayTag, sizeof ReplayTag) != 0)
        r.fail("it is not a replay file");
    out.seed = r.u32();
    out.config_hash = r.u64();
    // At least one match is required, and the count must fit in what is left at MinMatchBytes
    // each.
    out.matches.resize(r.count("matches", 1, MaxReplayMatches, MinMatchBytes));
    for (size_t i = 0; i < out.matches.size() && r.ok(); ++i)
        decode_match(r, out.matches[i], version, "match " + std::to_string(i + 1));
    // Bytes after the last match make the whole file fail, so a file with matches glued onto it is
    // not taken as a replay.
    if (r.ok() && r.left() > 0)
        r.fail(std::to_string(r.left()) + (r.left() == 1 ? " byte follows" : " bytes follow") + " the last match");
    if (r.ok()) return true;
    reason = r.reason;
    // On any failure `out` is emptied, so a caller never sees a half-read replay.
    out = Replay{};
    return false;
}

bool replay_read_file(Replay& out, const FileName& file, std::string& reason) {
    std::vector<uint8_t> bytes;
    switch (read_file(file.fullname, MaxReplayFileSize, bytes)) {
        case ReadResult::Ok:
        // An empty file goes on to decode, which fails on the version with "it is cut short".
        case ReadResult::Empty: break;
        case ReadResult::TooLarge: reason = "it is larger than " + std::to_string(MaxReplayFileSize) + " bytes"; return false;
        case ReadResult::Missing: reason = std::strerror(ENOENT); return false;
        default: reason = std::strerror(errno); return false;
    }
    return replay_decode(bytes.data(), bytes.size(), out, reason);
}

// The new bytes go to a uniquely named file beside the target, created exclusively, and
// replace the target only once they are all written.
bool replay_write_file(const Replay& replay, const FileName& file, std::string& reason) {
    const std::string& path = file.fullname;
    const std::vector<uint8_t> bytes = replay_encode(replay);
    // mkostemp replaces the six Xs with a unique suffix and creates the file exclusively.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    int error = 0;
    // Loops until every byte is written, retrying interrupted writes and resuming after partial
    // ones.
    for (size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 makes no progress; it is taken as EIO so that the loop ends.
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += size_t(n);
    }
    // mkostemp creates the file readable by its owner only; this widens it to the usual mode. Only
    // the first error is kept.
    if (fchmod(fd, 0644) != 0 && error == 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    // The rename happens only after a write, chmod and close that all succeeded.
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) return true;
    // On any failure the temporary file is removed, and the target is left as it was.
    unlink(temporary.c_str());
    reason = std::strerror(error);
    return false;
}

std::string replay_first_difference(const Replay& replay, uint64_t config_hash) {
    // The configuration is checked first, so it is reported even when files differ too.
    if (replay.config_hash != config_hash) return "the configuration";
    for (const ReplayMatch& match : replay.matches)
        for (const ReplayContent& recorded : match.files) {
            // Each recorded name is read again from disk; a name recorded in several matches is
            // hashed once for each.
            const ReplayContent now = replay_hash_file(recorded.name);
            if (now.present != recorded.present || now.hash != recorded.hash) return recorded.name;
        }
    return {};
}

namespace {

// The number of a folder entry named DIGITS.vrp (at least four digits), or 0.
uint64_t replay_number(const std::string& name) {
    constexpr std::string_view Ext = ".vrp";
    // From 4 to 19 digits before ".vrp": 19 decimal digits always fit in 64 bits, so the number
    // cannot overflow.
    if (name.size() < 4 + Ext.size() || name.size() > 19 + Ext.size()) return 0;
    if (name.compare(name.size() - Ext.size(), Ext.size(), Ext) != 0) return 0;
    uint64_t number = 0;
    // Every character before the extension must be a digit; "0000.vrp" gives 0, so it is skipped
    // like a name that is not a replay.
    for (size_t i = 0; i + Ext.size() < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + uint64_t(name[i] - '0');
    }
    return number;
}

}  // namespace

bool replay_folder_store(const std::string& folder, const Replay& replay, int keep, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that already exists is not an error; any other failure stops before a file is
    // written.
    fs::create_directories(folder, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    std::vector<std::pair<uint64_t, std::string>> kept;  // number, file name
    // The increment that takes an error code stops on the first unreadable entry instead of
    // throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (const uint64_t n = replay_number(name); n > 0) kept.emplace_back(n, std::move(name));
    }
    if (ec) {
        reason = ec.message();
        return false;
    }
    // Pairs sort by number first, so the list runs from the oldest file to the newest.
    std::sort(kept.begin(), kept.end());
    // One above the highest number present, with gaps left as they are. For example, 0003.vrp and
    // 0007.vrp give 0008.vrp.
    const uint64_t next = kept.empty() ? 1 : kept.back().first + 1;
    char name[32];
    // At least four digits, zero-padded, so 8 becomes "0008.vrp"; larger numbers simply grow
    // wider.
    std::snprintf(name, sizeof name, "%04llu.vrp", static_cast<unsigned long long>(next));
    FileName file;
    set_file_name(file, folder + "/" + name, WholePath);
    if (!replay_write_file(replay, file, reason)) return false;
    // The new file is the largest number, so it goes last and the list stays in order for the
    // removal below.
    kept.emplace_back(next, name);
    // Oldest first; one that cannot be removed is left for the next match to try again.
    for (size_t i = 0; i + size_t(std::max(keep, 0)) < kept.size(); ++i) fs::remove(folder + "/" + kept[i].second, ec);
    return true;
}
