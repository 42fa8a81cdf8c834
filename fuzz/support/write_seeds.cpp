// write_seeds.cpp: vostri_fuzz_seeds OUTDIR writes small, well-formed binary seeds (a sprite
// archive with links, shared palettes and a 24-bit image; its PCX images; a sound archive
// with cut sounds; 8- and 16-bit WAV files) into OUTDIR/<harness>/.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sample_content.h"

namespace fs = std::filesystem;

namespace {

bool put(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    fs::create_directories(dir);
    return write_file((dir / name).string(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vostri_fuzz_seeds OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    bool ok = put(out / "sprite_archive", "sample.sff", sample_sprite_archive(2, 6));
    ok = put(out / "sound_archive", "sample.snd", sample_sound_archive()) && ok;

    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 5);
    uint8_t pixels[7 * 5];
    for (int i = 0; i < 7 * 5; ++i) pixels[i] = static_cast<uint8_t>(i % 3 == 0 ? 0xC5 : i);
    uint8_t rgb[5 * 4 * 3];
    for (int i = 0; i < 5 * 4 * 3; ++i) rgb[i] = static_cast<uint8_t>(i * 11);
    ok = put(out / "pcx", "indexed.pcx", encode_pcx8(7, 5, pixels, palette)) && ok;
    ok = put(out / "pcx", "truecolour.pcx", encode_pcx24(5, 4, rgb)) && ok;

    ok = put(out / "wav", "mono8.wav", encode_wav(8, 1, 11025, Bytes(24, 0x90))) && ok;
    ok = put(out / "wav", "stereo16.wav", encode_wav16(2, 44100, {100, -100, 2000, -2000, 32767, -32768})) && ok;
    return ok ? 0 : 1;
}
