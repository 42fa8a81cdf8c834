// bench_load_scaling: how the state and animation loaders' time grows with the size of the file,
// from 1 MB up to the size cap of a definition file, for the shapes that hostile files take:
// many states, many controllers in one state, many trigger groups in one controller, one
// trigger group of many lines, many type lines in one controller, the common states written
// over and over, many actions. Each time covers reading, splitting and loading one file; the
// bytes per second stay flat and the fitted complexity is N when the loader is linear.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "character/character.h"
#include "deffile/deffile.h"
#include "fight/fight.h"

namespace {

// Repeats unit(i) for i = 0, 1, ... after head, as long as the text stays within bytes.
template <typename Unit>
std::string text_of_size(size_t bytes, const std::string& head, Unit unit) {
    std::string text = head;
    for (int i = 0;; ++i) {
        const std::string next = unit(i);
        if (text.size() + next.size() > bytes) return text;
        text += next;
    }
}

std::string source_file(const char* relative) {
    std::string path = __FILE__;
    path = path.substr(0, path.rfind('/')) + "/../" + relative;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string state_text(int shape, size_t bytes) {
    switch (shape) {
    case 0:
        return text_of_size(bytes, "", [](int i) {
            const std::string n = std::to_string(i);
            return "[Statedef " + n + "]\ntype = S\nanim = " + n + "\n[State " + n + ", 1]\ntype = Null\ntrigger1 = 1\n";
        });
    case 1:
        return text_of_size(bytes, "[Statedef 0]\n", [](int i) {
            return "[State 0, " + std::to_string(i) + "]\ntype = Null\ntrigger1 = Time = 3\n";
        });
    case 2:
        return text_of_size(bytes, "[Statedef 0]\n[State 0, 1]\ntype = Null\n",
                            [](int i) { return "trigger" + std::to_string(i + 1) + " = 0\n"; });
    case 3:
        return text_of_size(bytes, "[Statedef 0]\n[State 0, 1]\ntype = Null\n",
                            [](int) { return std::string("trigger1 = 1\n"); });
    case 4:
        return text_of_size(bytes, "[Statedef 0]\n[State 0, 1]\ntrigger1 = 1\n",
                            [](int) { return std::string("type = Null\n"); });
    default: {
        const std::string common = source_file("game/data/common.cns");
        return text_of_size(bytes, "", [&](int) { return common; });
    }
    }
}

const char* const StateShapes[] = {"states",     "controllers", "trigger_groups",
                                   "group_lines", "type_lines",  "common_repeated"};

// A file in the temporary folder, removed when the benchmark is done with it.
struct TempFile {
    FileName name;
    explicit TempFile(const std::string& text) {
        char path[] = "/tmp/vostri_bench_XXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        name.fullname = path;
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(name.fullname.c_str()); }
};

void BM_LoadStates(benchmark::State& state) {
    const TempFile file(state_text(int(state.range(0)), size_t(state.range(1))));
    const ErrorSink previous = set_error_sink(nullptr);
    for (auto _ : state) {
        auto data = std::make_unique<CharacterData>();
        DefFile def;
        load_def_file(def, file.name);
        load_states(*data, def);
        benchmark::DoNotOptimize(data->states.get());
        state.PauseTiming();  // freeing is not loading
        data.reset();
        state.ResumeTiming();
    }
    set_error_sink(previous);
    state.SetLabel(StateShapes[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(1));
    state.SetComplexityN(state.range(1));
}

void BM_LoadAnimations(benchmark::State& state) {
    const TempFile file(text_of_size(size_t(state.range(0)), "", [](int i) {
        return "[Begin Action " + std::to_string(i) + "]\nClsn2: 1\n Clsn2[0] = -10, -60, 10, 0\n0,0, 0,0, 5\n";
    }));
    for (auto _ : state) {
        std::unique_ptr<Action> actions;
        load_animations(actions, file.name);
        benchmark::DoNotOptimize(actions.get());
        state.PauseTiming();
        actions.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

constexpr int64_t MB = 1 << 20;
constexpr int64_t Cap = int64_t(MaxDefFileSize);

}  // namespace

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    // One family per shape, so that each gets its own fitted complexity.
    for (int shape = 0; shape < int(std::size(StateShapes)); ++shape) {
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark((std::string("BM_LoadStates/") + StateShapes[shape]).c_str(), BM_LoadStates);
        for (int64_t bytes = MB; bytes <= Cap; bytes *= 4) b->Args({shape, bytes});
        b->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oN);
    }
    benchmark::RegisterBenchmark("BM_LoadAnimations", BM_LoadAnimations)
        ->RangeMultiplier(4)
        ->Range(MB, Cap)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Complexity(benchmark::oN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
