// fuzz_config.cpp: the configuration file, read from a path like "data/vostri.cfg".
#include <cstdint>

#include "deffile/deffile.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    harness_init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = write_scratch_file("data/vostri.cfg", data, size);
    FileName file;
    set_file_name(file, path, WholePath);
    ConfigRecord config;
    load_config(config, file);
    // The checked ranges hold whatever the file says.
    if (config.Difficulty < 1 || config.Difficulty > 8) __builtin_trap();
    if (config.Life < 1 || config.Life > 10000) __builtin_trap();
    return 0;
}
