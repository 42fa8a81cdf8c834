// bench_hud: the fight HUD of the shipped fight file drawn in its three passes (bars sliding,
// faces from a fighter's archive, names, win icons, time) into a 16-bit scene, and the HUD's
// load at start-up.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "match/match.h"
#include "screens/hud.h"

namespace {

// The shipped content is read by paths relative to the game folder.
struct GameDir {
    std::filesystem::path saved;
    GameDir() {
        std::error_code ec;
        saved = std::filesystem::current_path(ec);
        std::filesystem::current_path(std::filesystem::path(__FILE__).parent_path() / ".." / "game", ec);
    }
    ~GameDir() {
        std::error_code ec;
        std::filesystem::current_path(saved, ec);
    }
};

FileName path(const char* text) {
    FileName f;
    set_file_name(f, text);
    return f;
}

void BM_DrawHudFrame(benchmark::State& state) {
    GameDir dir;
    auto hud = std::make_unique<FightHudRecord>();
    load_fight_hud(*hud, path("data/fight.def"));
    SpriteArchive face;
    load_sprite_archive(face, path("chars/kestra/kestra.sff"));
    const std::vector<RoundRecord> rounds = {{KoNormal, 1}, {KoSpecial, 0}};

    HudView view;
    for (HudFighter& f : view.side) {
        f.life_max = 1000;
        f.power_max = 3000;
        f.face_sprites = &face;
        f.displayname = "Kestra";
    }
    view.side[0].wins = 2;
    view.side[0].rounds = &rounds;
    view.time_limit = 99;
    BitmapPtr scene(create_bitmap_ex(16, 320, 240));
    int64_t frame = 0;
    for (auto _ : state) {
        // Life and power swing so the bars keep sliding.
        const int32_t phase = int32_t(frame++ % 200);
        view.side[0].life = phase < 100 ? 1000 - phase * 5 : 500 + (phase - 100) * 5;
        view.side[1].life = 1000 - view.side[0].life / 2;
        view.side[0].power = phase * 15;
        view.side[1].power = 3000 - phase * 15;
        view.fight_timer = int32_t(frame);
        for (int layer = 0; layer < 3; ++layer) draw_hud(*hud, scene.get(), layer, view);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawHudFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadFightHud(benchmark::State& state) {
    GameDir dir;
    for (auto _ : state) {
        auto hud = std::make_unique<FightHudRecord>();
        load_fight_hud(*hud, path("data/fight.def"));
        benchmark::DoNotOptimize(hud->sprites.count);
    }
}
BENCHMARK(BM_LoadFightHud)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(16);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
