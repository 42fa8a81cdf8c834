// deffile_load: how fast the text reader splits, walks and reads definition files.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <string>

#include "deffile/deffile.h"

namespace {

// A state file of the usual shape: headers, key lines, comments, CR LF.
std::string state_file_text(int states) {
    // Each state adds a comment line, a Statedef header, four keys (anim with trailing spaces) and
    // a blank line, followed by four State sections that each have five key lines, one of them
    // with an inline comment. That makes 31 CR LF text lines per state.
    std::string text;
    for (int s = 0; s < states; ++s) {
        text += "; state " + std::to_string(s) + "\r\n[Statedef " + std::to_string(s) + "]\r\n";
        text += "type = S\r\nmovetype = A\r\nphysics = S\r\nanim = " + std::to_string(s) + "   \r\n\r\n";
        for (int c = 0; c < 4; ++c) {
            text += "[State " + std::to_string(s) + ", " + std::to_string(c) + "]\r\n";
            text += "type = VelSet\r\ntrigger1 = AnimElem = 2 ; first hit\r\nx = 2.5\r\ny = -4.25\r\n\r\n";
        }
    }
    return text;
}

void BM_SplitStateFile(benchmark::State& state) {
    const std::string text = state_file_text(int(state.range(0)));
    for (auto _ : state) {
        DefFile def = def_file_from_text(text);
        benchmark::DoNotOptimize(def.lines.data());
    }
    // The throughput is reported in source bytes per second, which makes the 100-state and
    // 1000-state runs comparable.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_SplitStateFile)->Arg(100)->Arg(1000);

void BM_SectionCodeEveryLine(benchmark::State& state) {
    // The text is split once, outside the timed loop, so only section_code is measured.
    const DefFile def = def_file_from_text(state_file_text(1000));
    for (auto _ : state) {
        int headers = 0;
        for (const std::string& line : def.lines) headers += section_code(line) != SectionNone;
        benchmark::DoNotOptimize(headers);
    }
    // The item rate is counted per split line (def.count), whether or not the line is a header.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * def.count);
}
BENCHMARK(BM_SectionCodeEveryLine);

void BM_SplitKeyValueEveryLine(benchmark::State& state) {
    const DefFile def = def_file_from_text(state_file_text(1000));
    // A single KeyLine is reused for every line, so after each pass it holds only the last line's
    // result.
    KeyLine key;
    for (auto _ : state) {
        for (const std::string& line : def.lines) split_key_value(key, line);
        benchmark::DoNotOptimize(key.mot2.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * def.count);
}
BENCHMARK(BM_SplitKeyValueEveryLine);

void BM_LoadConfig(benchmark::State& state) {
    std::string path = __FILE__;
    // The fixture path is built by cutting __FILE__ at its last '/'.
    path = path.substr(0, path.rfind('/')) + "/../tests/fixtures/deffile/vostri.cfg";
    FileName file;
    set_file_name(file, path, WholePath);
    // The previous sink is saved so that it can be restored after the loop.
    const ErrorSink previous = set_error_sink(nullptr);  // its motif is relative to the game folder
    for (auto _ : state) {
        ConfigRecord config;
        load_config(config, file);
        benchmark::DoNotOptimize(config.Time);
    }
    set_error_sink(previous);
}
BENCHMARK(BM_LoadConfig);

}  // namespace

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
