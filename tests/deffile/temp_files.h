// temp_files.h: scratch files for the reader tests, under the build directory.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// One folder per test process (ctest runs tests in parallel processes),
// removed when the process ends.
class ScratchDir {
public:
    ScratchDir() : path_(std::string(VOSTRI_BINARY_DIR) + "/scratch-deffile-" + std::to_string(getpid())) {
        std::error_code ec;
        std::filesystem::create_directories(path_, ec);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string scratch_dir() {
    static const ScratchDir dir;
    return dir.path();
}

// Writes content byte for byte and returns the file's path.
inline std::string write_scratch_file(const std::string& name, std::string_view content) {
    const std::string path = scratch_dir() + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    return path;
}

// Runs a test from another working directory and comes back.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& dir) {
        std::error_code ec;
        previous_ = std::filesystem::current_path(ec);
        std::filesystem::current_path(dir, ec);
    }
    ~ScopedWorkingDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path previous_;
};
