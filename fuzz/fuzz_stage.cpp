// fuzz_stage.cpp: a stage DEF file: its keys, then its [BGDef] background and actions read
// as when the stage is chosen, the elements linked to a small sprite archive, ticked and
// drawn under a moving camera.
#include <allegro.h>

#include <algorithm>
#include <cstdint>

#include "app/app.h"
#include "match/scene.h"
#include "assets/assets.h"
#include "harness.h"
#include "sample_content.h"
#include "screens/screens.h"
#include "stage/stage.h"

namespace {
BITMAP* scene = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    // The names the shipped and fixture stages give their archives, and one more.
    const Bytes sprites = sample_sprite_archive(12, 16);
    for (const char* name : {"stages/fz.sff", "stages/harbour.sff", "stages/temple.sff", "stages/arena.sff"})
        write_scratch_file(name, sprites.data(), sprites.size());
    scene = create_bitmap(SceneWidth, SceneHeight);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("stages/fz.def", data, size);
    const FileName file = file_name(path);
    std::unique_ptr<Stage> stage;
    load_stage(stage, file);
    choose_stage(*stage, file);
    bg_reset(stage->background);
    camera_reset();
    for (int tick = 0; tick < 40; ++tick) {
        bg_tick(stage->background);
        // Bounds from the file may hold the camera at the ends of an int: the moves stop there.
        camera.x = int32_t(std::clamp<int64_t>(int64_t(camera.x) + (tick < 20 ? 7 : -11), INT32_MIN, INT32_MAX));
        camera.y = int32_t(std::clamp<int64_t>(int64_t(camera.y) + tick % 3 - 1, INT32_MIN, INT32_MAX));
        camera_update();
        if (tick % 13 == 0) {
            bg_draw_layer(stage->background, scene, 0);
            bg_draw_layer(stage->background, scene, 1);
        }
    }
    camera.stage = nullptr;
    camera.x = camera.y = 0;
    return 0;
}
