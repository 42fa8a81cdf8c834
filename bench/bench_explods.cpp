// bench_explods: one tick of a fighter's explods (half bound to it, half flying free) and the
// drawing of them through every layer of the fight frame, 16 explods, 16-bit colour.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "match/scene.h"
#include "character/character.h"
#include "fight/fight.h"
#include "toolkit.h"

namespace {

constexpr int ExplodCount = 16;

// Builds a size×size 8-bit PCX holding a disc of radius size/2 in colours 1 to 90, shifted by
// seed, with index 0 around it; for size 40 the corner (0,0) has dx = dy = -20, and 800 is not
// below 400, so it stays 0.
Bytes spark_pcx(int size, int seed) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = x - size / 2, dy = y - size / 2;
            px[static_cast<size_t>(y) * size + x] =
                dx * dx + dy * dy < size * size / 4 ? static_cast<uint8_t>(1 + (x + y + seed) % 90) : 0;
        }
    uint8_t pal[768];
    for (int i = 0; i < 256; ++i) {
        pal[i * 3] = static_cast<uint8_t>(255 - i);
        pal[i * 3 + 1] = static_cast<uint8_t>(i * 2);
        pal[i * 3 + 2] = static_cast<uint8_t>(i);
    }
    return encode_pcx8(size, size, px.data(), pal);
}

// Owns everything the explods point at: the sprite archive and action in data, and the two
// players. A 16-bit 320×240 scene is created last and destroyed in the destructor.
struct ExplodScene {
    CharacterData data;
    Player owner;
    Player enemy;
    BITMAP* scene = nullptr;

    ExplodScene() {
        std::vector<SffEntry> entries;
        // Four 40-pixel sparks as sprites 50,0 to 50,3, each with its axis at the centre (20,20).
        for (int k = 0; k < 4; ++k) {
            SffEntry e;
            e.group = 50;
            e.number = k;
            e.axis_x = e.axis_y = 20;
            e.pcx = spark_pcx(40, k);
            entries.push_back(std::move(e));
        }
        Bytes sff = encode_sff(entries);
        load_sprite_archive_bytes(data.sprites, sff.data(), sff.size());
        DefFile def = def_file_from_text("[Begin Action 50]\n50,0, 0,0, 2\n50,1, 0,0, 2\n50,2, 0,0, 2, ,A\n50,3, 0,0, 2\n");
        data.actions = std::make_unique<Action>();
        load_action_block(*data.actions, def.lines.data(), def.count);
        const Action* action = find_action(data.actions.get(), 50);
        // Both players are constructed and linked to each other before any place_explod call
        // below.
        player_construct(owner);
        player_construct(enemy);
        owner.chardata = &data;
        owner.enemy = &enemy;
        enemy.enemy = &owner;
        enemy.x_pos = 60;
        // Odd k gets PosP1 with bindtime -1, even k PosP2 with bindtime 0; sprpriority cycles
        // through -2 to 2, only k = 0 is ontop, and every third explod faces -1.
        for (int k = 0; k < ExplodCount; ++k) {
            Explod* e = &owner.explods.emplace_back();
            e->anim = 50;
            e->action = action;
            e->sprites = &data.sprites;
            // Starts each explod with the first frame's time, 2 ticks in the action above.
            e->duree = action->frames[0].time;
            e->removetime = -1;
            e->postype = k % 2 ? PosP1 : PosP2;
            e->bindtime = k % 2 ? -1 : 0;
            e->pos_x = static_cast<float>(k * 10 - 80);
            e->pos_y = static_cast<float>(-20 - k * 5);
            e->vel_x = 0.5f;
            e->accel_y = 0.01f;
            e->sprpriority = k % 5 - 2;
            e->ontop = k == 0 ? 1 : 0;
            e->facing = k % 3 ? 1 : -1;
            place_explod(*e, owner);
        }
        scene = create_bitmap_ex(16, 320, 240);
    }
    ~ExplodScene() { destroy_bitmap(scene); }
};

// The scene is built once, so each iteration advances the same explods further along their motion
// and animation.
void BM_UpdateExplods(benchmark::State& state) {
    ExplodScene s;
    for (auto _ : state) {
        update_explods(s.owner);
        benchmark::DoNotOptimize(s.owner.explods.data());
    }
}
BENCHMARK(BM_UpdateExplods)->Unit(benchmark::kNanosecond);

// Every layer the fight frame visits, as draw_fight calls them.
void BM_DrawExplodsAllLayers(benchmark::State& state) {
    ExplodScene s;
    for (auto _ : state) {
        // Sixteen calls per iteration, one per layer from -7 to 8.
        for (int layer = -7; layer <= 8; ++layer) draw_explods(s.owner, s.scene, layer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawExplodsAllLayers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Without a system driver, and at the same 16-bit depth as the scene bitmap; the run stops
    // with 1 if the library fails to start.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(16);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
