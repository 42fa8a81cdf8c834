// bench_assets.cpp: the per-draw asset work: decoding a fighter sprite and
// finding a sprite in a character-sized archive.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "toolkit.h"

namespace {

constexpr int SpriteSide = 120;

std::vector<uint8_t> fighter_palette() {
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 256; ++i) {
        pal[3 * i] = static_cast<uint8_t>(i);
        pal[3 * i + 1] = static_cast<uint8_t>(i * 3);
        pal[3 * i + 2] = static_cast<uint8_t>(255 - i);
    }
    return pal;
}

// A figure on a transparent background: shaded bands of a few dozen colours
// inside an ellipse, index 0 around it, as a fighter's sprite looks.
std::vector<uint8_t> fighter_pixels() {
    std::vector<uint8_t> px(SpriteSide * SpriteSide, 0);
    for (int y = 0; y < SpriteSide; ++y) {
        for (int x = 0; x < SpriteSide; ++x) {
            int dx = x - SpriteSide / 2, dy = y - SpriteSide / 2;
            if (dx * dx * 4 + dy * dy < 58 * 58) px[y * SpriteSide + x] = static_cast<uint8_t>(16 + (x / 3 + y / 4) % 40);
        }
    }
    return px;
}

// Every pixel different from its neighbour: no run compresses.
std::vector<uint8_t> noisy_pixels() {
    std::vector<uint8_t> px(SpriteSide * SpriteSide);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(1 + (i * 37 + i / 7) % 250);
    return px;
}

void decode_flipped(benchmark::State& state, const Bytes& pcx, const uint8_t* palette) {
    for (auto _ : state) {
        BitmapPtr bmp = decode_pcx_flipped(pcx.data(), pcx.size(), palette, true, false, true);
        benchmark::DoNotOptimize(bmp.get());
    }
    state.counters["bytes"] = static_cast<double>(pcx.size());
}

void BM_DecodePcxFlipped_Fighter120(benchmark::State& state) {
    auto pal = fighter_palette();
    Bytes pcx = encode_pcx8(SpriteSide, SpriteSide, fighter_pixels().data(), pal.data());
    decode_flipped(state, pcx, pal.data());
}
BENCHMARK(BM_DecodePcxFlipped_Fighter120);

void BM_DecodePcxFlipped_Noise120(benchmark::State& state) {
    auto pal = fighter_palette();
    Bytes pcx = encode_pcx8(SpriteSide, SpriteSide, noisy_pixels().data(), pal.data());
    decode_flipped(state, pcx, pal.data());
}
BENCHMARK(BM_DecodePcxFlipped_Noise120);

// For comparison: the same pixels through an 8-bit bitmap and the library's
// conversion of loaded images, which the decoder's direct path replaces.
void BM_LibraryConversion_Fighter120(benchmark::State& state) {
    auto pal8 = fighter_palette();
    auto px = fighter_pixels();
    PALETTE pal;
    for (int i = 0; i < 256; ++i) pal[i] = {static_cast<unsigned char>(pal8[3 * i] >> 2),
                                            static_cast<unsigned char>(pal8[3 * i + 1] >> 2),
                                            static_cast<unsigned char>(pal8[3 * i + 2] >> 2), 0};
    for (auto _ : state) {
        BITMAP* indexed = create_bitmap_ex(8, SpriteSide, SpriteSide);
        for (int y = 0; y < SpriteSide; ++y) std::memcpy(indexed->line[y], &px[y * SpriteSide], SpriteSide);
        BitmapPtr bmp(_fixup_loaded_bitmap(indexed, pal, 16));
        benchmark::DoNotOptimize(bmp.get());
    }
}
BENCHMARK(BM_LibraryConversion_Fighter120);

// A 500-sprite archive, looked up as a fighter's draw does every frame.
void BM_FindSprite_500(benchmark::State& state) {
    auto pal = fighter_palette();
    std::vector<uint8_t> px(4 * 4, 1);
    Bytes pcx = encode_pcx8(4, 4, px.data(), pal.data());
    std::vector<SffEntry> entries;
    for (int i = 0; i < 500; ++i) {
        SffEntry e;
        e.group = (i / 10) * 10;
        e.number = i % 10;
        e.pcx = pcx;
        e.same_palette = i > 0;
        entries.push_back(std::move(e));
    }
    Bytes file = encode_sff(entries);
    SpriteArchive archive;
    load_sprite_archive_bytes(archive, file.data(), file.size());
    const int index = static_cast<int>(state.range(0));
    const int group = (index / 10) * 10, number = index % 10;
    for (auto _ : state) {
        const Sprite* s = find_sprite(archive, group, number);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FindSprite_500)->Arg(0)->Arg(250)->Arg(499);

}  // namespace

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(16);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
