// file_io.cpp: whole files in and out for the tools.
#include <cstdio>

#include "toolkit.h"

// Reads in 64 KiB chunks until fread returns 0; out is cleared even on failure, and an empty file
// gives true with empty out.
bool read_file(const std::string& path, Bytes& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + got);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// fclose is checked too, since buffered bytes may fail to reach the file only when it is closed;
// empty data skips fwrite and still makes an empty file.
bool write_file(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// The trailing slash is kept so a name can be appended directly; a path without a slash gives an
// empty string, i.e. the current directory.
std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
