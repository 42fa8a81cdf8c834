// sample_content.h: small files the harnesses put beside the fuzzed one, so a
// fuzzed DEF, stage or state file can reach the files it names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit.h"

// A sprite archive with one small 8-bit image for each group 0 to groups-1 and
// each number 0 to numbers-1 (the first image carries the palette, the others
// share it, every tenth is a link) and one 24-bit image at group 9000, 0.
Bytes sample_sprite_archive(int groups, int numbers);
// Sounds 0,0 to 9,1: 8-bit mono, 16-bit stereo, and every other one cut short.
Bytes sample_sound_archive();
// A 768-byte palette file.
Bytes sample_palette_file();

// Writes the test fighter Sparro's files into scratch_dir() + dir (its text files
// from the fixtures, its archives and palettes from the writers above).
void write_sample_character(std::string_view dir);
