// fuzz_key_script.cpp: a headless run's key script ("TICK KEY KEY ..." lines), read and
// played into a key array over its ticks.
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/app.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyScript script;
    std::string error;
    if (!parse_key_script(std::string(reinterpret_cast<const char*>(data), size), script, error)) return 0;
    if (!error.empty()) __builtin_trap();
    static char keys[KEY_MAX];
    for (size_t i = 1; i < script.steps.size(); ++i)
        if (script.steps[i].tick < script.steps[i - 1].tick) __builtin_trap();
    // Every tick at which a step starts and the ticks either side of it, in rising order.
    std::vector<int64_t> ticks;
    for (const KeyScriptStep& step : script.steps) {
        if (step.tick < 1) __builtin_trap();  // the first tick is 1
        if (step.tick > 1) ticks.push_back(step.tick - 1);
        ticks.push_back(step.tick);
        if (step.tick < std::numeric_limits<int64_t>::max()) ticks.push_back(step.tick + 1);
    }
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    for (int64_t tick : ticks) apply_key_script(script, tick, keys);
    return 0;
}
