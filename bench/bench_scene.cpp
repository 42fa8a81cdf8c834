// bench_scene: one composed fight frame (draw_fight plus the stretch to the
// frame buffer) with two fighters, two background layers and hit sparks, in
// 16-bit colour.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "match/scene.h"
#include "character/character.h"
#include "fight/player.h"
#include "toolkit.h"

namespace {

// A picture with the runs and edges of real art: bands of colour, a border
// of index 0 (transparent when masked) and some noise that breaks the runs.
Bytes patterned_pcx(int w, int h, int seed) {
    // The pixels are stored row by row, so the pixel at column x of row y sits at index y * w + x.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    // The seed is scaled before use so that each sprite gets its own noise sequence. A seed of 0
    // starts the generator at 0.
    uint32_t r = static_cast<uint32_t>(seed) * 2654435761u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // This is a linear congruential step, and the unsigned arithmetic wraps modulo 2^32.
            r = r * 1103515245u + 12345u;
            // The base value forms diagonal bands: it rises by one every 6 columns and every 9
            // rows, wraps after 60 values, and the +1 keeps it off index 0. For example, x=12,
            // y=18 and seed 0 give (2+3)%60 = 5, so v = 6.
            uint8_t v = static_cast<uint8_t>(1 + ((x / 6 + y / 9 + seed) % 60));
            // About one pixel in seven is replaced by a value from 1 to 200, taken from the
            // generator's higher bits, which breaks up the runs.
            if ((r >> 16) % 7 == 0) v = static_cast<uint8_t>(1 + (r >> 20) % 200);
            // The three-pixel border is set after the noise, so the border is always index 0.
            if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) v = 0;
            px[static_cast<size_t>(y) * w + x] = v;
        }
    // The palette ramps wrap through uint8_t. For example, entry 100 gets a red of 300 mod 256 =
    // 44.
    uint8_t pal[768];
    for (int i = 0; i < 256; ++i) {
        pal[i * 3] = static_cast<uint8_t>(i * 3);
        pal[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        pal[i * 3 + 2] = static_cast<uint8_t>(i * 7);
    }
    return encode_pcx8(w, h, px.data(), pal);
}

// Each sprite's pattern seed is group * 10 + number. For example, sprite 2,0 draws with seed 20,
// so different sprites never look alike.
SffEntry entry(int group, int number, int w, int h, int axis_x, int axis_y) {
    SffEntry e;
    e.group = group;
    e.number = number;
    e.axis_x = axis_x;
    e.axis_y = axis_y;
    e.pcx = patterned_pcx(w, h, group * 10 + number);
    return e;
}

// The entries are encoded into an SFF image in memory and loaded from those bytes, so no file is
// written.
void load_archive(SpriteArchive& archive, const std::vector<SffEntry>& entries) {
    Bytes sff = encode_sff(entries);
    load_sprite_archive_bytes(archive, sff.data(), sff.size());
}

// Each action header opens a block, and the block is loaded when the next header or the end of the
// text is reached. The loop runs to def.count inclusive so that the last block is also loaded, and
// lines before the first header are ignored because start is still -1.
std::unique_ptr<Action> actions_from_text(const std::string& text) {
    DefFile def = def_file_from_text(text);
    auto head = std::make_unique<Action>();
    int32_t start = -1;
    for (int32_t i = 0; i <= def.count; ++i) {
        bool header = i < def.count && section_code(def.lines[i]) == SectionBeginAction;
        if ((header || i == def.count) && start >= 0) load_action_block(*head, &def.lines[start], i - start);
        if (header) start = i;
    }
    return head;
}

// The fixture points the global players, the camera and the spark list at its own members, and the
// destructor undoes this.
struct FightFrame {
    Stage stage;
    CharacterData p1_data, p2_data;
    std::unique_ptr<Action> fighter_actions;
    std::unique_ptr<Action> spark_actions;
    SpriteArchive spark_sprites;
    BITMAP* scene = nullptr;
    BITMAP* frame = nullptr;

    FightFrame() {
        // Stage: a wide sky and a tiled floor at the back, a rail in front.
        DefFile def = def_file_from_text(
            "[BGDef]\nbgclearcolor = 0, 0, 0\n"
            "[BG sky]\nspriteno = 0,0\nstart = -240, 0\ndelta = 0.5, 0.5\n"
            "[BG floor]\nspriteno = 1,0\nstart = 0, 160\ntile = 1, 0\nmask = 1\n"
            "[BG rail]\nspriteno = 2,0\nstart = -160, 200\nlayerno = 1\nmask = 1\n");
        bg_load(stage.background, def.lines, 0, def.count);
        load_archive(stage.background.archive,
                     {entry(0, 0, 480, 160, 0, 0), entry(1, 0, 64, 80, 0, 0), entry(2, 0, 320, 40, 0, 0)});
        // Linking runs only once both the layer definitions and the archive's sprites are loaded.
        bg_link(stage.background);
        stage.zoffset = 210;
        camera.stage = &stage;

        fighter_actions = actions_from_text("[Begin Action 0]\n0,0, 0,0, 5\n");
        load_archive(p1_data.sprites, {entry(0, 0, 90, 115, 45, 110)});
        load_archive(p2_data.sprites, {entry(0, 0, 90, 115, 45, 110)});
        Player* sides[2] = {&P1, &P2};
        CharacterData* data[2] = {&p1_data, &p2_data};
        // P1 stands at -50 facing 1 and P2 at +50 facing -1, so the two fighters face each other.
        for (int i = 0; i < 2; ++i) {
            sides[i]->chardata = data[i];
            sides[i]->action = fighter_actions.get();
            sides[i]->elemno = 0;
            sides[i]->x_pos = i == 0 ? -50.0f : 50.0f;
            sides[i]->facing = i == 0 ? 1 : -1;
        }

        spark_actions = actions_from_text("[Begin Action 0]\n0,0, 0,0, 30, , A\n[Begin Action 1]\n0,1, 0,0, 30\n");
        load_archive(spark_sprites, {entry(0, 0, 40, 40, 20, 20), entry(0, 1, 32, 32, 16, 16)});
        // Three sparks are added: two use action 0 and one uses action 1, with both facings
        // represented, and none has an owner.
        spark_add(0, spark_actions.get(), &spark_sprites, -10, -60, 1, nullptr);
        spark_add(1, spark_actions.get(), &spark_sprites, 20, -80, -1, nullptr);
        spark_add(0, spark_actions.get(), &spark_sprites, 0, -40, -1, nullptr);

        // The scene is drawn at 320x240 and stretched into the 640x480 frame, which doubles each
        // axis. Both bitmaps are 16-bit.
        scene = create_bitmap_ex(16, 320, 240);
        frame = create_bitmap_ex(16, 640, 480);
    }
    // Every spark is freed whatever its owner, and the player and camera pointers are cleared
    // because they point into members that die with this fixture.
    ~FightFrame() {
        effect_free_all(spark_list, AnyOwner);
        for (Player* p : {&P1, &P2}) {
            p->chardata = nullptr;
            p->action = nullptr;
        }
        camera = Camera{};
        destroy_bitmap(scene);
        destroy_bitmap(frame);
    }
};

void BM_DrawFightFrame(benchmark::State& state) {
    FightFrame f;
    for (auto _ : state) {
        // ClobberMemory stops the drawing into the bitmaps from being treated as dead stores.
        draw_fight(f.scene, f.frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The colour depth is set before any benchmark runs, so every bitmap created afterwards uses
    // 16-bit colour.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(16);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
