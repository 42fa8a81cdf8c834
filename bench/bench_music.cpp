// bench_music.cpp: what the music adds to a drawn frame, per format: one stream buffer decoded,
// the most a frame's refill asks for (the game's frame budget is 16.7 ms at 60 Hz).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/music.h"
#include "music_files.h"

namespace {

namespace fs = std::filesystem;

// A file of the format in a scratch folder: ten seconds of tone at 44.1 kHz for Ogg and MP3,
// the tests' one-pattern modules for the trackers.
std::string make_file(MusicFormat format) {
    using namespace music_files;
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("vostri-bench-music-" + std::to_string(getpid()));
    fs::create_directories(dir, ec);
    const std::vector<float> tone = sine(44100, 440, 10);
    switch (format) {
        case MusicFormat::Ogg: write_ogg((dir / "t.ogg").string(), 44100, tone); return (dir / "t.ogg").string();
        case MusicFormat::Mp3: write_mp3((dir / "t.mp3").string(), 44100, tone); return (dir / "t.mp3").string();
        case MusicFormat::Mod: write_file((dir / "t.mod").string(), mod_file()); return (dir / "t.mod").string();
        case MusicFormat::S3m: write_file((dir / "t.s3m").string(), s3m_file()); return (dir / "t.s3m").string();
        default: write_file((dir / "t.xm").string(), xm_file()); return (dir / "t.xm").string();
    }
}

void BM_MusicRefill(benchmark::State& state) {
    const auto format = MusicFormat(state.range(0));
    const std::string path = make_file(format);
    MusicFormat found = MusicFormat::None;
    std::string error;
    std::unique_ptr<MusicDecoder> decoder = open_music(path, found, error);
    if (!decoder) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<int16_t> buffer(size_t(MusicStreamFrames * decoder->channels()));
    for (auto _ : state) {
        if (decoder->read(buffer.data(), MusicStreamFrames) <= 0) decoder->rewind();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(music_format_name(format));
    std::error_code ec;
    fs::remove_all(fs::path(path).parent_path(), ec);
}
BENCHMARK(BM_MusicRefill)
    ->Arg(int(MusicFormat::Ogg))
    ->Arg(int(MusicFormat::Mp3))
    ->Arg(int(MusicFormat::Mod))
    ->Arg(int(MusicFormat::S3m))
    ->Arg(int(MusicFormat::Xm))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
