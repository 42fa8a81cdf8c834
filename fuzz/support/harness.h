// harness.h: what every fuzz harness shares: Allegro without drivers, a silent
// error sink, and a private scratch folder for loaders that only read paths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "deffile/deffile.h"

// Once per process, from LLVMFuzzerInitialize: Allegro with no system driver,
// 16-bit colour, errors dropped, and a fresh scratch folder made the working
// directory (removed at exit). The paths among the arguments (corpus folders,
// inputs, -dict=, -artifact_prefix=, ...) are made absolute first, so they still
// name what the command line meant.
void harness_init(int* argc, char*** argv);

// The scratch folder, ending in '/'.
const std::string& scratch_dir();

// Writes the bytes to scratch_dir() + relative_path (folders made as needed)
// and returns the path as written.
std::string write_scratch_file(std::string_view relative_path, const uint8_t* data, std::size_t size);
std::string write_scratch_file(std::string_view relative_path, std::string_view text);

// A FileName for a path, as the loaders take it.
FileName file_name(std::string_view path);

// A file of the source tree (fixtures, shipped content), empty when missing.
std::string read_source_file(std::string_view relative_path);

// Reads the fuzz input a piece at a time; past the end every read gives 0.
struct InputCursor {
    const uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;

    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    bool done() const { return pos >= size; }
    std::string_view rest() {
        std::string_view r(reinterpret_cast<const char*>(data) + pos, size - pos);
        pos = size;
        return r;
    }
};
