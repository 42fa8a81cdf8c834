// main.cpp: vostri_reference prints the authors' reference with its generated blocks filled from
// the engine's tables, or rewrites the file in place with --write.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "reference.h"

namespace {

// Printed to standard error, with exit code 2, for any argument the loop below does not accept.
constexpr const char* Usage =
    "usage: vostri_reference [FILE]          print FILE (docs/reference.md) with its blocks filled\n"
    "       vostri_reference --write [FILE]  rewrite FILE in place\n";

// Reads in binary so that CR LF endings come through unchanged and the rendered text can be
// compared byte for byte. It is false only when the file cannot be opened or the stream goes bad.
// An empty file gives empty text and true.
bool read_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    bool write = false;
    std::string path = "docs/reference.md";
    int paths = 0;
    // --write may be given more than once. The first non-empty argument that does not start with
    // '-' replaces the default path. A second path, an empty argument or any other dash option is
    // a usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write") {
            write = true;
        } else if (!arg.empty() && arg[0] != '-' && paths == 0) {
            path = arg;
            ++paths;
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    std::string document;
    if (!read_file(path, document)) {
        std::cerr << "vostri_reference: can't read " << path << "\n";
        return 1;
    }
    const RenderedDocument rendered = render_reference(document);
    // Any problem, including a disagreement between the catalogue and its notes, stops the run
    // before anything is printed or written.
    if (!rendered.problems.empty()) {
        for (const std::string& problem : rendered.problems) std::cerr << "vostri_reference: " << path << ": " << problem << "\n";
        return 1;
    }
    if (!write) {
        std::cout << rendered.text;
        return std::cout.good() ? 0 : 1;
    }
    // An unchanged rendering leaves the file untouched and is not written at all.
    if (rendered.text == document) return 0;
    // Writes beside the file and then renames over it, so a failed write leaves the original
    // whole. The inner scope closes the stream before the rename.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << rendered.text;
        if (!out.good()) {
            std::cerr << "vostri_reference: can't write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "vostri_reference: can't replace " << path << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
