// toolkit.h: writers for the engine's content formats (PCX images, WAV sounds,
// palette files, sprite and sound archives) and the packing tools built on them.
// Shared by sffpack, sndpack, actpal and the content generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// file_io.cpp: whole files in and out

bool read_file(const std::string& path, Bytes& out);
bool write_file(const std::string& path, const Bytes& bytes);
// The directory part of a path, up to and including its last '/'.
std::string directory_of(const std::string& path);

// pcx_writer.cpp: run-length PCX images

// An 8-bit indexed image: width x height indices, row by row, and a 768-byte
// RGB palette (8 bits a component) stored after the pixels.
Bytes encode_pcx8(int width, int height, const uint8_t* indices, const uint8_t* palette);
// A 24-bit image: width x height RGB triples, row by row.
Bytes encode_pcx24(int width, int height, const uint8_t* rgb);

// ogg_writer.cpp: Ogg Vorbis music

// Mono samples (-1..1) at `rate` as an Ogg Vorbis file of libvorbisenc's VBR `quality` (-0.1 to
// 1); empty when the encoder takes neither.
Bytes encode_ogg_vorbis(int rate, const std::vector<float>& samples, float quality);

// wav_writer.cpp: PCM WAV files

// samples holds the data chunk as the file stores it: unsigned bytes for 8 bits,
// signed little-endian values for 16 bits, channels interleaved.
Bytes encode_wav(int bits, int channels, int rate, const Bytes& samples);
Bytes encode_wav16(int channels, int rate, const std::vector<int16_t>& samples);

// palette_writer.cpp: 768-byte palette files

// Colour 0 first in palette; the file lists colour 255 first.
Bytes encode_act_palette(const uint8_t* palette);
// The 256-colour palette at the end of an 8-bit PCX image; false when it has none.
bool pcx_palette(const Bytes& pcx, uint8_t* palette_out);

// archive_writer.cpp: sprite and sound archives

struct SffEntry {
    int group = 0;
    int number = 0;
    int axis_x = 0;
    int axis_y = 0;
    Bytes pcx;                 // a whole PCX file; empty for a linked sprite
    bool same_palette = false; // use the palette of the previous image
    int link = -1;             // index of the sprite whose image this one shows
};
Bytes encode_sff(const std::vector<SffEntry>& entries);

struct SndEntry {
    int group = 0;
    int number = 0;
    Bytes wav;  // a whole WAV file
};
Bytes encode_snd(const std::vector<SndEntry>& entries);

// pack_lists.cpp: the packing tools' list files and listings

// Builds a sprite archive from a list file; paths in it are relative to the
// list's directory. Problems go to errors, one line each; false writes nothing.
bool pack_sprite_list(const std::string& list_path, const std::string& archive_path, std::string& errors);
// One line per sprite: index, group, number, axis, data size, palette flag, link.
bool list_sprite_archive(const std::string& archive_path, std::string& out, std::string& errors);
bool pack_sound_list(const std::string& list_path, const std::string& archive_path, std::string& errors);
// One line per sound: index, group, number, data size, format.
bool list_sound_archive(const std::string& archive_path, std::string& out, std::string& errors);

// The palette of an 8-bit PCX image as a palette file.
bool pack_palette_file(const std::string& image_path, const std::string& palette_path, std::string& errors);
// The 256 colours of a palette file, as the engine numbers them.
bool list_palette_file(const std::string& palette_path, std::string& out, std::string& errors);

// The command line shared by the packing tools: "TOOL INPUT OUTPUT" packs,
// "TOOL --list FILE" lists; anything else prints usage. Returns the exit code.
using PackFunction = bool (*)(const std::string& input, const std::string& output, std::string& errors);
using ListFunction = bool (*)(const std::string& input, std::string& out, std::string& errors);
int run_pack_tool(int argc, char** argv, const char* usage, PackFunction pack, ListFunction list);
