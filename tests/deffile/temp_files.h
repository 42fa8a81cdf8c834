// temp_files.h: scratch files for the reader tests, under the build directory.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

inline std::string scratch_dir() {
    static const std::string dir = [] {
        std::string d = std::string(VOSTRI_BINARY_DIR) + "/scratch-deffile-" + std::to_string(getpid());
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        return d;
    }();
    return dir;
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
