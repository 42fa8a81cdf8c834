// assets.h: sprite archives and PCX decoding, palette files, animations with
// their collision boxes, and sound archives.
#pragma once
#include <allegro.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "deffile/first_match_index.h"

struct FileName;

// Owners for Allegro objects: a decoded sprite lives for one draw, a sample
// for as long as its archive.
struct BitmapDeleter {
    void operator()(BITMAP* bmp) const { if (bmp) destroy_bitmap(bmp); }
};
using BitmapPtr = std::unique_ptr<BITMAP, BitmapDeleter>;

struct SampleDeleter {
    void operator()(SAMPLE* spl) const { if (spl) destroy_sample(spl); }
};
using SamplePtr = std::unique_ptr<SAMPLE, SampleDeleter>;

// Bytes of a whole file; empty when the file is missing or unreadable.
using FileBytes = std::vector<uint8_t>;

// ---------------------------------------------------------------------------
// palette.cpp: 256-colour tables and the 768-byte palette files

constexpr int PaletteBytes = 768;  // 256 RGB triples, 8 bits per component

struct Palette;
// Replaces the table with a copy of source (PaletteBytes bytes); null empties it.
void palette_set(Palette& pal, const uint8_t* source);

// One table of 256 colours, or nothing. Copies are deep.
struct Palette {
    std::unique_ptr<uint8_t[]> table;  // PaletteBytes bytes, null when empty

    Palette() = default;
    Palette(const Palette& other) { palette_set(*this, other.table.get()); }
    Palette& operator=(const Palette& other) {
        if (this != &other) palette_set(*this, other.table.get());
        return *this;
    }
    Palette(Palette&&) = default;
    Palette& operator=(Palette&&) = default;
    // Same colours (or both empty).
    bool operator==(const Palette& other) const;
};
inline bool palette_empty(const Palette& pal) { return pal.table == nullptr; }

// Loads a palette file (colours stored last to first) into an empty Palette;
// entry 0 becomes (255, 0, 255). A file that is not exactly 768 bytes is ignored.
void load_act_palette(Palette& pal, const FileName& file);

// ---------------------------------------------------------------------------
// sprite_archive.cpp: the sprite archive file and sprite lookup

struct Sprite {
    int32_t group = -1;
    int32_t number = -1;
    int32_t link_index = -1;  // sprite whose image this one shares, while unresolved
    int32_t axis_x = 0;
    int32_t axis_y = 0;
    std::shared_ptr<const uint8_t[]> pcx_data;  // a whole PCX file; linked sprites share it
    int32_t pcx_size = 0;
    Palette palette;           // the sprite's own colours (possibly empty)
    int32_t key_colour = 0;    // palette entry 0 as decoded, the mask colour when drawn
};

struct SpriteArchive {
    int32_t count = 0;
    std::vector<Sprite> sprites;  // count sprites, in file order
};

// Sprite archive layout, shared with the tools that write and list archives.
constexpr int SffHeaderSize = 512;
constexpr int SffSubfileHeaderSize = 32;
constexpr int SffCountOffset = 20;
// Archives larger than this are refused rather than held in memory.
constexpr uint64_t MaxArchiveFileSize = 256u * 1024u * 1024u;

struct SffSubfile {
    uint32_t next_offset = 0;  // 0 ends the chain
    uint32_t data_length = 0;  // 0: a linked sprite
    int16_t axis_x = 0;
    int16_t axis_y = 0;
    int16_t group = 0;
    int16_t number = 0;
    int16_t link_index = 0;
    uint8_t same_palette = 0;  // non-zero: uses the previous image's palette
    bool data_in_file = false; // the data_length bytes after the header are all there
};

// Reads the subfile header at offset; false when it does not fit in the file.
bool read_sff_subfile(const uint8_t* data, size_t size, size_t offset, SffSubfile& out);
// The walk along a sprite or sound archive's chain of subfiles, which may point
// anywhere in the file, backwards included.
struct SubfileChain {
    size_t file_size = 0;
    std::unordered_set<size_t> visited;  // offsets of the subfiles read so far
};
// Where the chain goes after the subfile at offset: next_offset, or 0 when the
// chain ends there (0, at or past the end of the file, or a subfile already
// read, which would repeat the loop until the archive's count is filled).
size_t next_subfile_offset(SubfileChain& chain, size_t offset, uint32_t next_offset);

// An archive file read whole by its fullname. An empty fullname gives nothing silently; a
// missing or empty file reports "Can't find file: %s", any other failure "Can't read file: %s".
void read_archive_file(FileBytes& out, const FileName& file);

// Fills an empty archive from a file; a missing or empty file leaves it as it was.
void load_sprite_archive(SpriteArchive& archive, const FileName& file);
// The same from bytes already in memory (the file loader calls this).
void load_sprite_archive_bytes(SpriteArchive& archive, const uint8_t* data, size_t size);

// First sprite in file order with this group and number, or null.
const Sprite* find_sprite(const SpriteArchive& archive, int32_t group, int32_t number);

// ---------------------------------------------------------------------------
// pcx_decode.cpp: PCX images (8-bit indexed or 24-bit) into bitmaps

// external_palette, when given, is a 768-byte 8-bit RGB table that replaces the
// image's own 256-colour palette. Each decoder returns a bitmap in the depth the
// library converts loaded images to, or null when the image cannot be decoded.
BitmapPtr decode_pcx(const uint8_t* data, size_t size, const uint8_t* external_palette);
BitmapPtr decode_sprite_pcx(const Sprite& sprite);
BitmapPtr decode_pcx_flipped(const uint8_t* data, size_t size, const uint8_t* external_palette,
                             bool mirror_x, bool flip_y, bool mask_index0);
// The colour an 8-bit RGB palette entry has in a decoded image: the decoders keep
// 6 bits a component and scale them back to 8 in the depth loaded images take.
int32_t decoded_colour(const uint8_t* rgb8);
// Reads one PCX image from an open stream; palette_out (768 bytes, may be null)
// receives the image's own 256-colour palette when it has one and no external
// palette is given. The stream stays open whatever happens: the caller closes it.
BitmapPtr load_pcx_stream(PACKFILE* stream, const uint8_t* external_palette, uint8_t* palette_out);

// ---------------------------------------------------------------------------
// bitmap_stretch.cpp: the end-of-frame stretches

// stretch_blit(source, target, 0, 0, sw, sh, 0, 0, dw, dh), the same pixels; memory bitmaps of
// one depth at the same size or twice the size, unclipped, are copied without the library's
// general stretch.
void stretch_from_origin(BITMAP* source, BITMAP* target, int sw, int sh, int dw, int dh);

// ---------------------------------------------------------------------------
// animation.cpp: actions, frames and collision boxes

constexpr int TransNone = 999;
constexpr int TransAdd = 9104;
constexpr int TransAdd1 = 9105;
constexpr int TransSub = 9106;

// Box lists longer than this are cut; real files hold a handful of boxes.
constexpr int MaxClsnBoxes = 256;

struct ClsnBox {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    bool operator==(const ClsnBox&) const = default;
};

struct AnimFrame {
    int32_t group = -2;
    int32_t number = -2;
    int32_t offset_x = 0;
    int32_t offset_y = 0;
    int32_t time = 0;       // ticks, as written (may be negative)
    uint8_t flip_h = 0;
    uint8_t flip_v = 0;
    int32_t trans = TransNone;
    int32_t clsn1_count = 0;
    int32_t clsn2_count = 0;
    std::vector<ClsnBox> clsn1;  // attacking boxes
    std::vector<ClsnBox> clsn2;  // body boxes
    int32_t line = 0;            // the frame's line in its file, for --check's messages
};

struct Action {
    std::unique_ptr<Action> next;
    int32_t number = -1;     // -1: a node that holds no action yet
    int32_t total_time = 0;  // sum of the frames' |time|
    int32_t loop_start = 0;  // frame to resume at after the last one
    int32_t frame_count = 0;
    std::vector<AnimFrame> frames;
    int32_t line = 0;  // the "[Begin Action" line in its file, for --check's messages
    // On a list's head, once the loader has filled it: the index find_action looks in.
    std::unique_ptr<FirstMatchIndex<Action, -1>> index;

    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    // Unlinks iteratively so a long list does not recurse once per node.
    ~Action() {
        std::unique_ptr<Action> rest = std::move(next);
        while (rest) rest = std::move(rest->next);
    }
};

// Reads every "[Begin Action" section of a file into `out`; null when there is none.
void load_animations(std::unique_ptr<Action>& out, const FileName& file);
// Reads one action from a section's lines (the first is the "[Begin Action n]"
// line) and appends it to the list. Lines are trimmed of spaces in place. A line
// that does not read is reported with the file's name and its line number there
// (first_line is the number of the block's first line) when the file is given.
void load_action_block(Action& head, std::string* lines, int32_t line_count, std::string_view file = {},
                       int32_t first_line = 1);
// First action of the list with this number, or null; at once on a list the loader filled.
const Action* find_action(const Action* head, int32_t number);

// ---------------------------------------------------------------------------
// sound_archive.cpp: the sound archive file and WAV conversion

struct SoundEntry {
    int32_t group = -1;
    int32_t number = -1;
    SamplePtr sample;  // null when the WAV could not be converted
};

struct SoundArchive {
    int32_t count = 0;
    std::vector<SoundEntry> sounds;  // count entries, in file order
};

constexpr int SndHeaderSize = 512;
constexpr int SndSubfileHeaderSize = 16;
constexpr int SndCountOffset = 16;

struct SndSubfile {
    uint32_t next_offset = 0;  // 0 ends the chain
    uint32_t data_length = 0;
    int32_t group = 0;
    int32_t number = 0;
    bool data_in_file = false;  // the data_length bytes after the header are all there
};

bool read_snd_subfile(const uint8_t* data, size_t size, size_t offset, SndSubfile& out);

void load_sound_archive(SoundArchive& archive, const FileName& file);
void load_sound_archive_bytes(SoundArchive& archive, const uint8_t* data, size_t size);
// First entry with this group and number, or null.
const SoundEntry* find_sound(const SoundArchive& archive, int32_t group, int32_t number);
// A RIFF WAVE file (PCM, 8 or 16 bits, mono or stereo) into a sample, or null.
SamplePtr convert_wav(const uint8_t* data, size_t length);
