// file_read.cpp: reading a file whole, within a size cap, for every loader.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "deffile/deffile.h"

namespace {

template <typename Bytes>
ReadResult read_into(const std::string& path, std::uint64_t cap, Bytes& out) {
    out.clear();
    if (path.empty()) return ReadResult::Missing;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return errno == ENOENT ? ReadResult::Missing : ReadResult::OpenFailed;
    // A regular file is read in one go; anything else (a pipe) as far as it goes. One byte
    // past the cap is enough to know the file is too large.
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && std::uint64_t(status.st_size) <= cap)
        out.reserve(std::size_t(status.st_size) + 1);
    ReadResult result = ReadResult::Ok;
    char chunk[65536];
    while (out.size() <= cap) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        out.insert(out.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file)) result = ReadResult::ReadShort;
    else if (out.size() > cap) result = ReadResult::TooLarge;
    const int read_errno = errno;
    if (std::fclose(file) != 0 && result == ReadResult::Ok) result = ReadResult::CloseFailed;
    else errno = read_errno;
    if (result == ReadResult::Ok && out.empty()) result = ReadResult::Empty;
    if (result != ReadResult::Ok) out.clear();
    return result;
}

}  // namespace

ReadResult read_file(const std::string& path, std::uint64_t cap, std::string& out) { return read_into(path, cap, out); }

ReadResult read_file(const std::string& path, std::uint64_t cap, std::vector<std::uint8_t>& out) {
    return read_into(path, cap, out);
}
