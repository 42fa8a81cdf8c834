// archive_writer.cpp: sprite and sound archive files.
#include <set>

#include "assets/assets.h"
#include "byte_writer.h"
#include "toolkit.h"

namespace {

// Our own signature and version in the header bytes the engine does not read.
constexpr std::string_view SffSignature = "VostriSprite";
constexpr std::string_view SndSignature = "VostriSound";
constexpr unsigned FormatVersion = 1;

}  // namespace

// Header: signature zero-padded to 12 bytes, then at 12 the version, at 16 the number of distinct
// groups, at 20 the sprite count, then the first subfile offset and the subfile header size, all
// zero-padded to SffHeaderSize.
Bytes encode_sff(const std::vector<SffEntry>& entries) {
    Bytes out;
    put_text(out, SffSignature);
    pad_to(out, 12);
    put_u32(out, FormatVersion);
    std::set<int> groups;
    for (const SffEntry& e : entries) groups.insert(e.group);
    put_u32(out, static_cast<uint32_t>(groups.size()));
    put_u32(out, static_cast<uint32_t>(entries.size()));  // offset 20: the count
    put_u32(out, SffHeaderSize);                           // first subfile
    put_u32(out, SffSubfileHeaderSize);
    pad_to(out, SffHeaderSize);

    for (size_t i = 0; i < entries.size(); ++i) {
        const SffEntry& e = entries[i];
        // A linked entry stores no image bytes and a length of 0, which is how listings tell a
        // link from an image.
        bool linked = e.link >= 0;
        size_t length = linked ? 0 : e.pcx.size();
        // Computed before this header is appended: the next subfile starts after this header and
        // its data; the last entry stores 0.
        size_t next = i + 1 < entries.size() ? out.size() + SffSubfileHeaderSize + length : 0;
        put_u32(out, static_cast<uint32_t>(next));
        put_u32(out, static_cast<uint32_t>(length));
        // Negative axes are stored in two's complement, e.g. -3 becomes 0xFFFD.
        put_u16(out, static_cast<uint16_t>(e.axis_x));
        put_u16(out, static_cast<uint16_t>(e.axis_y));
        put_u16(out, static_cast<uint16_t>(e.group));
        put_u16(out, static_cast<uint16_t>(e.number));
        put_u16(out, static_cast<uint16_t>(linked ? e.link : 0));
        put_u8(out, e.same_palette ? 1 : 0);
        // The fields take 19 bytes and 13 zero bytes follow, 32 in all, which the next offset
        // above counts as SffSubfileHeaderSize.
        pad_to(out, out.size() + 13);
        if (!linked) out.insert(out.end(), e.pcx.begin(), e.pcx.end());
    }
    return out;
}

// Header: signature zero-padded to 12 bytes, the version, the sound count at 16 and the first
// subfile offset, zero-padded to SndHeaderSize. Each subfile is four 32-bit fields (next offset or
// 0 on the last, WAV length, group, number) followed by the WAV bytes.
Bytes encode_snd(const std::vector<SndEntry>& entries) {
    Bytes out;
    put_text(out, SndSignature);
    pad_to(out, 12);
    put_u32(out, FormatVersion);
    put_u32(out, static_cast<uint32_t>(entries.size()));  // offset 16: the count
    put_u32(out, SndHeaderSize);                           // first subfile
    pad_to(out, SndHeaderSize);

    for (size_t i = 0; i < entries.size(); ++i) {
        const SndEntry& e = entries[i];
        size_t next = i + 1 < entries.size() ? out.size() + SndSubfileHeaderSize + e.wav.size() : 0;
        put_u32(out, static_cast<uint32_t>(next));
        put_u32(out, static_cast<uint32_t>(e.wav.size()));
        put_u32(out, static_cast<uint32_t>(e.group));
        put_u32(out, static_cast<uint32_t>(e.number));
        out.insert(out.end(), e.wav.begin(), e.wav.end());
    }
    return out;
}
