// pack_lists.cpp: the list files of sffpack and sndpack, and the listings of
// archives they print.
#include <cstdio>
#include <set>
#include <string_view>
#include <utility>

#include "assets/assets.h"
#include "assets/assets_internal.h"
#include "toolkit.h"

namespace {

// Strips spaces, tabs and carriage returns, so CRLF lists parse like LF ones; an all-blank string
// gives an empty one.
std::string trimmed(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(start, end - start + 1));
}

// One meaningful line of a list file, split at commas.
struct ListLine {
    // Counts every physical line, blank and comment lines too, so messages point at the right
    // line.
    int number = 0;  // line number in the file, from 1
    std::vector<std::string> fields;
};

// Lines without their ';' comments; blank lines are dropped.
std::vector<ListLine> read_list(const Bytes& text) {
    std::vector<ListLine> lines;
    std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    int number = 0;
    size_t pos = 0;
    // Using <= also reads a last line without a newline; a trailing newline yields one empty line,
    // which is dropped.
    while (pos <= all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        ++number;
        pos = end + 1;
        // The comment is cut before splitting, so a comma after ';' makes no field.
        line = line.substr(0, line.find(';'));
        if (trimmed(line).empty()) continue;
        ListLine item{number, {}};
        size_t start = 0;
        while (true) {
            size_t comma = line.find(',', start);
            // Every comma starts a new trimmed field and empty fields are kept, e.g. "1,,2" gives
            // three fields with an empty middle.
            item.fields.push_back(trimmed(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        lines.push_back(std::move(item));
    }
    return lines;
}

// Accepts an optional '-' and digits only, with no '+' or spaces; a lone "-" or empty text fails.
bool parse_int(const std::string& text, long low, long high, int& out) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Stopping past 1000000000 keeps long from overflowing, so larger magnitudes are refused
        // whatever the range.
        if (value > 1000000000L) return false;
    }
    if (text[0] == '-') value = -value;
    if (value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// Collects "list:line: message" lines.
struct Problems {
    // Holds references: the list name and the error string must outlive the Problems.
    const std::string& list;
    std::string& out;
    bool any = false;
    void add(int line, const std::string& message) {
        out += list + ":" + std::to_string(line) + ": " + message + "\n";
        any = true;
    }
};

// Absolute paths stand; others are taken relative to the list's directory.
std::string resolve(const std::string& base_dir, const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : base_dir + path;
}

// The number fields of a line, in order, within a signed 16- or 32-bit range.
bool read_numbers(Problems& problems, const ListLine& line, const char* const* names, int count, long low,
                  long high, int* out) {
    // Stops at the first bad field, so one line reports one problem; callers must first make sure
    // the line has count fields.
    for (int i = 0; i < count; ++i) {
        if (!parse_int(line.fields[static_cast<size_t>(i)], low, high, out[i])) {
            problems.add(line.number, std::string(names[i]) + " is not a whole number from " + std::to_string(low) +
                                          " to " + std::to_string(high) + ": '" + line.fields[static_cast<size_t>(i)] +
                                          "'");
            return false;
        }
    }
    return true;
}

bool write_archive(const std::string& path, const Bytes& bytes, std::string& errors) {
    if (write_file(path, bytes)) return true;
    errors += path + ": cannot write the archive\n";
    return false;
}

bool load_archive(const std::string& path, Bytes& bytes, std::string& errors) {
    if (read_file(path, bytes)) return true;
    errors += path + ": cannot read the archive\n";
    return false;
}

}  // namespace

namespace {

// The loop both packing tools share: each list line becomes one entry (or a
// problem); two entries with the same group and number are refused, since the
// engine only ever finds the first. Nothing is written when any line is wrong.
template <typename Entry, typename ParseLine, typename Encode>
bool pack_list(const std::string& list_path, const std::string& archive_path, std::string& errors,
               ParseLine parse_line, Encode encode) {
    // An unreadable list is reported without a line number and nothing is written.
    Bytes text;
    if (!read_file(list_path, text)) {
        errors += list_path + ": cannot read the list\n";
        return false;
    }
    Problems problems{list_path, errors};
    std::string base = directory_of(list_path);
    std::vector<Entry> entries;
    std::set<std::pair<int, int>> seen;
    for (const ListLine& line : read_list(text)) {
        Entry entry;
        // The index passed is the number of entries accepted so far, which is what link indices
        // refer to.
        if (!parse_line(problems, line, base, static_cast<int>(entries.size()), entry)) continue;
        // Duplicates are checked only after a line parses, so a bad line is never reported twice.
        if (!seen.insert({entry.group, entry.number}).second) {
            problems.add(line.number, "group " + std::to_string(entry.group) + ", number " +
                                          std::to_string(entry.number) + " is already in the list");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // Any problem blocks writing, so a partly wrong list leaves no archive behind.
    if (problems.any) return false;
    return write_archive(archive_path, encode(entries), errors);
}

bool parse_sprite_line(Problems& problems, const ListLine& line, const std::string& base, int index, SffEntry& entry) {
    if (line.fields.size() < 5) {
        problems.add(line.number, "expected: group, number, axis x, axis y, file.pcx or link=INDEX [, sharedpal]");
        return false;
    }
    static const char* const names[] = {"group", "number", "axis x", "axis y"};
    int values[4];
    // Sprite fields are 16-bit because encode_sff stores them as u16.
    if (!read_numbers(problems, line, names, 4, -32768, 32767, values)) return false;
    entry.group = values[0];
    entry.number = values[1];
    entry.axis_x = values[2];
    entry.axis_y = values[3];

    const std::string& source = line.fields[4];
    // rfind at position 0 is a prefix test for "link=".
    if (source.rfind("link=", 0) == 0) {
        // The range is 0 to index - 1, so on the first sprite (index 0) every link is refused.
        if (!parse_int(trimmed(source.substr(5)), 0, index - 1, entry.link)) {
            problems.add(line.number, "link must name an earlier sprite, 0 to " + std::to_string(index - 1) + ": '" +
                                          source + "'");
            return false;
        }
    } else {
        std::string path = resolve(base, source);
        if (!read_file(path, entry.pcx)) {
            problems.add(line.number, "cannot read image '" + path + "'");
            return false;
        }
        // A PCX header is 128 bytes; byte 3 must give 8 bits per pixel, and byte 65 one plane
        // (indexed) or three (24-bit).
        if (entry.pcx.size() < 128 || entry.pcx[3] != 8 || (entry.pcx[65] != 1 && entry.pcx[65] != 3)) {
            problems.add(line.number, "'" + path + "' is not an 8-bit indexed or 24-bit PCX image");
            return false;
        }
    }
    // Every field after the fifth must be sharedpal; repeating it is accepted.
    for (size_t i = 5; i < line.fields.size(); ++i) {
        if (line.fields[i] != "sharedpal") {
            problems.add(line.number, "unknown option '" + line.fields[i] + "' (known: sharedpal)");
            return false;
        }
        entry.same_palette = true;
    }
    if (entry.same_palette && index == 0) {
        problems.add(line.number, "sharedpal on the first sprite: there is no earlier palette to share");
        return false;
    }
    return true;
}

// The index is unused because sounds have no links.
bool parse_sound_line(Problems& problems, const ListLine& line, const std::string& base, int, SndEntry& entry) {
    if (line.fields.size() != 3) {
        problems.add(line.number, "expected: group, number, file.wav");
        return false;
    }
    static const char* const names[] = {"group", "number"};
    int values[2];
    // Sound group and number are stored as 32-bit values.
    if (!read_numbers(problems, line, names, 2, -2147483647L - 1, 2147483647L, values)) return false;
    entry.group = values[0];
    entry.number = values[1];
    std::string path = resolve(base, line.fields[2]);
    if (!read_file(path, entry.wav)) {
        problems.add(line.number, "cannot read sound '" + path + "'");
        return false;
    }
    // convert_wav serves only as a check here; its result is used only as a truth value.
    if (!convert_wav(entry.wav.data(), entry.wav.size())) {
        problems.add(line.number, "'" + path + "' is not a PCM WAV file of 8 or 16 bits, mono or stereo");
        return false;
    }
    return true;
}

// Reads an archive for listing and prints its count line; false when it is
// missing or shorter than its header.
bool open_listing(const std::string& path, const char* kind, size_t count_offset, Bytes& bytes, uint32_t& count,
                  std::string& out, std::string& errors) {
    if (!load_archive(path, bytes, errors)) return false;
    // Any file under 512 bytes is refused before the count is read.
    if (bytes.size() < 512) {
        errors += path + ": too short for a " + kind + " archive\n";
        return false;
    }
    count = get_u32le(bytes.data() + count_offset);
    out += std::string(kind) + "s: " + std::to_string(count) + "\n";
    return true;
}

}  // namespace

bool pack_sprite_list(const std::string& list_path, const std::string& archive_path, std::string& errors) {
    return pack_list<SffEntry>(list_path, archive_path, errors, parse_sprite_line, encode_sff);
}

bool pack_sound_list(const std::string& list_path, const std::string& archive_path, std::string& errors) {
    return pack_list<SndEntry>(list_path, archive_path, errors, parse_sound_line, encode_snd);
}

bool list_sprite_archive(const std::string& archive_path, std::string& out, std::string& errors) {
    Bytes bytes;
    uint32_t count = 0;
    if (!open_listing(archive_path, "sprite", SffCountOffset, bytes, count, out, errors)) return false;
    out += "index group number axis_x axis_y size palette link\n";
    SubfileChain chain{bytes.size(), {}};
    size_t offset = SffHeaderSize;
    // Stops after the header's count, at a zero next offset, or at the first subfile
    // read_sff_subfile cannot read; the rows so far are kept and true is still returned.
    for (uint32_t i = 0; i < count && offset != 0; ++i) {
        SffSubfile sub;
        if (!read_sff_subfile(bytes.data(), bytes.size(), offset, sub)) break;
        char line[160];
        // The temporary from to_string lives until the end of the full expression, so its c_str
        // stays valid during snprintf.
        std::snprintf(line, sizeof line, "%u %d %d %d %d %u %s %s\n", i, sub.group, sub.number, sub.axis_x, sub.axis_y,
                      sub.data_length, sub.same_palette ? "shared" : "own",
                      sub.data_length == 0 ? std::to_string(sub.link_index).c_str() : "-");
        out += line;
        // A note follows any image whose stated length runs past the end of the file.
        if (sub.data_length != 0 && !sub.data_in_file) out += "  (image data runs past the end of the file)\n";
        offset = next_subfile_offset(chain, offset, sub.next_offset);
    }
    return true;
}

bool list_sound_archive(const std::string& archive_path, std::string& out, std::string& errors) {
    Bytes bytes;
    uint32_t count = 0;
    if (!open_listing(archive_path, "sound", SndCountOffset, bytes, count, out, errors)) return false;
    out += "index group number size format\n";
    SubfileChain chain{bytes.size(), {}};
    size_t offset = SndHeaderSize;
    for (uint32_t i = 0; i < count && offset != 0; ++i) {
        SndSubfile sub;
        if (!read_snd_subfile(bytes.data(), bytes.size(), offset, sub)) break;
        // The format stays "unreadable" when the WAV bytes are not all in the file or convert_wav
        // cannot read them.
        std::string format = "unreadable";
        if (sub.data_in_file) {
            if (SamplePtr sample = convert_wav(bytes.data() + offset + SndSubfileHeaderSize, sub.data_length)) {
                format = std::to_string(sample->bits) + "-bit " + (sample->stereo ? "stereo " : "mono ") +
                         std::to_string(sample->freq) + " Hz " + std::to_string(sample->len) + " frames";
            }
        }
        out += std::to_string(i) + " " + std::to_string(sub.group) + " " + std::to_string(sub.number) + " " +
               std::to_string(sub.data_length) + " " + format + "\n";
        offset = next_subfile_offset(chain, offset, sub.next_offset);
    }
    return true;
}

bool pack_palette_file(const std::string& image_path, const std::string& palette_path, std::string& errors) {
    Bytes pcx;
    uint8_t palette[768];
    if (!read_file(image_path, pcx)) {
        errors += image_path + ": cannot read the image\n";
        return false;
    }
    // pcx_palette fills the 768-byte buffer; when it fails nothing is written.
    if (!pcx_palette(pcx, palette)) {
        errors += image_path + ": not an 8-bit PCX image ending in a 256-colour palette\n";
        return false;
    }
    return write_archive(palette_path, encode_act_palette(palette), errors);
}

bool list_palette_file(const std::string& palette_path, std::string& out, std::string& errors) {
    Bytes bytes;
    if (!load_archive(palette_path, bytes, errors)) return false;
    // Any size other than 768 bytes is refused, with no partial listing.
    if (bytes.size() != PaletteBytes) {
        errors += palette_path + ": a palette file holds exactly 768 bytes; the engine ignores this one\n";
        return false;
    }
    out += "colour red green blue (colour 0 is drawn transparent)\n";
    for (int k = 0; k < 256; ++k) {
        // The file holds colours in reverse order, so colour k is read from slot 255 - k.
        const uint8_t* rgb = bytes.data() + 3 * (255 - k);
        out += std::to_string(k) + " " + std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " +
               std::to_string(rgb[2]) + "\n";
    }
    return true;
}

// Exactly two arguments are accepted: "--list FILE" lists, and a first argument not starting with
// '-' packs. Anything else prints the usage and returns 2; otherwise output goes to stdout and
// errors to stderr, returning 0 on success and 1 on failure.
int run_pack_tool(int argc, char** argv, const char* usage, PackFunction pack, ListFunction list) {
    std::string out, errors;
    bool ok;
    if (argc == 3 && std::string_view(argv[1]) == "--list") {
        ok = list(argv[2], out, errors);
    } else if (argc == 3 && argv[1][0] != '-') {
        ok = pack(argv[1], argv[2], errors);
    } else {
        std::fputs(usage, stderr);
        return 2;
    }
    std::fputs(out.c_str(), stdout);
    std::fputs(errors.c_str(), stderr);
    return ok ? 0 : 1;
}
