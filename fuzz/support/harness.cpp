// harness.cpp: process set-up shared by the fuzz harnesses.
#include "harness.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Empty until harness_init makes the folder; once set, it marks set-up as done and names what
// remove_scratch deletes at exit.
std::string scratch;

// Errors are ignored, so a folder that is already gone cannot disturb the exit handlers.
void remove_scratch() {
    std::error_code ignored;
    if (!scratch.empty()) fs::remove_all(scratch, ignored);
}

// /dev/shm keeps the per-input writes off the disk; fall back to the temp folder.
std::string make_scratch() {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps harnesses that run side by side in separate folders; a leftover folder
    // with the same name is removed first.
    fs::path dir = base / ("vostri-fuzz-" + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir.string() + "/";
}

// Flags whose value is a path.
constexpr std::string_view PathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                          "-merge_control_file=", "-features_dir=", "-seed_inputs="};

// Bare arguments such as corpus folders and inputs become absolute, and so does a flag from
// PathFlags that has a value, e.g. -dict=words.txt keeps its prefix with an absolute path after
// it; any other flag passes unchanged.
std::string absolute_argument(const std::string& arg) {
    if (arg.empty()) return arg;
    if (arg[0] != '-') return fs::absolute(arg).string();
    for (std::string_view flag : PathFlags) {
        if (arg.rfind(flag, 0) == 0 && arg.size() > flag.size()) {
            return std::string(flag) + fs::absolute(arg.substr(flag.size())).string();
        }
    }
    return arg;
}

void make_arguments_absolute(int* argc, char*** argv) {
    // These are static because *argv is left pointing into them, so they must outlive this call.
    static std::vector<std::string> storage;
    static std::vector<char*> pointers;
    storage.clear();
    for (int i = 0; i < *argc; ++i) storage.push_back(i == 0 ? std::string((*argv)[0]) : absolute_argument((*argv)[i]));
    pointers.clear();
    for (std::string& s : storage) pointers.push_back(s.data());
    // The null entry ends the array, as the argv convention requires.
    pointers.push_back(nullptr);
    *argv = pointers.data();
}

}  // namespace

void harness_init(int* argc, char*** argv) {
    // A second call returns at once, so the arguments are rewritten only once and one scratch
    // folder serves the whole process.
    if (!scratch.empty()) return;
    // This must run before current_path changes below, or relative arguments would resolve inside
    // the scratch folder.
    if (argc && argv) make_arguments_absolute(argc, argv);
    set_uformat(U_ASCII);  // 8-bit text, as the game's start-up sets it
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "fuzz: Allegro did not start\n");
        std::abort();
    }
    set_color_depth(16);
    set_error_sink(ErrorSink{});
    scratch = make_scratch();
    // This is registered only after scratch is set, so the handler always has a folder to remove.
    std::atexit(remove_scratch);
    fs::current_path(scratch);
}

const std::string& scratch_dir() { return scratch; }

// Parent folders are made first and the file is truncated, so each input fully replaces the one
// before it under the same name.
std::string write_scratch_file(std::string_view relative_path, const uint8_t* data, std::size_t size) {
    fs::path path = fs::path(scratch) / relative_path;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

std::string write_scratch_file(std::string_view relative_path, std::string_view text) {
    return write_scratch_file(relative_path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

FileName file_name(std::string_view path) {
    FileName file;
    set_file_name(file, path);
    return file;
}

// The path is relative to the VOSTRI_SOURCE_DIR macro, not to the working directory, which
// harness_init moves to the scratch folder.
std::string read_source_file(std::string_view relative_path) {
    std::ifstream in(fs::path(VOSTRI_SOURCE_DIR) / relative_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
