// sprite_fixture.h: small sprite archives and action lists built in memory,
// and pixel probes, for the background and fight-scene drawing tests.
#pragma once
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "deffile/deffile.h"
#include "toolkit.h"

// Palette indices of the fixture images. Index 0 is the key colour (black).
enum : uint8_t { PixKey = 0, PixRed = 1, PixGreen = 2, PixBlue = 3, PixWhite = 4 };

inline const uint8_t* fixture_palette() {
    static uint8_t pal[768] = {};
    static bool made = false;
    if (!made) {
        const uint8_t colours[5][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int i = 0; i < 5; ++i)
            for (int c = 0; c < 3; ++c) pal[i * 3 + c] = colours[i][c];
        made = true;
    }
    return pal;
}

// One image: width x height palette indices, row by row.
struct FixtureImage {
    int32_t group = 0;
    int32_t number = 0;
    int32_t axis_x = 0;
    int32_t axis_y = 0;
    int width = 1;
    int height = 1;
    std::vector<uint8_t> pixels;
};

inline FixtureImage solid_image(int32_t group, int32_t number, int width, int height, uint8_t index,
                                int32_t axis_x = 0, int32_t axis_y = 0) {
    FixtureImage img;
    img.group = group;
    img.number = number;
    img.axis_x = axis_x;
    img.axis_y = axis_y;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<size_t>(width) * height, index);
    return img;
}

// Paints column x of the image with index.
inline FixtureImage with_column(FixtureImage img, int x, uint8_t index) {
    for (int y = 0; y < img.height; ++y) img.pixels[static_cast<size_t>(y) * img.width + x] = index;
    return img;
}

// palette: 768 bytes, 8-bit RGB; every image of the archive carries it.
inline std::vector<uint8_t> fixture_sff(const std::vector<FixtureImage>& images,
                                        const uint8_t* palette = fixture_palette()) {
    std::vector<SffEntry> entries;
    for (const FixtureImage& img : images) {
        SffEntry e;
        e.group = img.group;
        e.number = img.number;
        e.axis_x = img.axis_x;
        e.axis_y = img.axis_y;
        e.pcx = encode_pcx8(img.width, img.height, img.pixels.data(), palette);
        entries.push_back(std::move(e));
    }
    return encode_sff(entries);
}

inline void fill_archive(SpriteArchive& archive, const std::vector<FixtureImage>& images,
                         const uint8_t* palette = fixture_palette()) {
    std::vector<uint8_t> bytes = fixture_sff(images, palette);
    load_sprite_archive_bytes(archive, bytes.data(), bytes.size());
}

// The actions of every "[Begin Action n]" section of the text, as a list.
inline std::unique_ptr<Action> actions_from_text(const std::string& text) {
    DefFile def = def_file_from_text(text);
    auto head = std::make_unique<Action>();
    int32_t start = -1;
    for (int32_t i = 0; i <= def.count; ++i) {
        bool header = i < def.count && section_code(def.lines[i]) == SectionBeginAction;
        if ((header || i == def.count) && start >= 0) load_action_block(*head, &def.lines[start], i - start);
        if (header) start = i;
    }
    return head;
}

// A memory bitmap cleared to one colour, 16-bit unless another depth is given.
inline BitmapPtr blank_bitmap(int w, int h, int colour = 0, int depth = 16) {
    BitmapPtr b(create_bitmap_ex(depth, w, h));
    clear_to_color(b.get(), colour);
    return b;
}

inline int rgb(int r, int g, int b) { return makecol_depth(16, r, g, b); }

// Index 0 of the key-colour fixtures is a colour that is not the library's magenta, and
// PixMagenta is the magenta itself, which only a bitmap's default mask would hide.
constexpr uint8_t PixMagenta = 5;
inline const uint8_t* green_key_palette() {
    static uint8_t pal[768] = {};
    static bool made = false;
    if (!made) {
        std::copy(fixture_palette(), fixture_palette() + 768, pal);
        const uint8_t key[3] = {98, 150, 35}, magenta[3] = {255, 0, 255};
        std::copy(key, key + 3, pal);
        std::copy(magenta, magenta + 3, pal + 3 * PixMagenta);
        made = true;
    }
    return pal;
}

// A 4x4 image, its columns: index 0, red, magenta, red.
inline FixtureImage key_columns_image(int32_t group, int32_t number, int32_t axis_x = 0, int32_t axis_y = 0) {
    FixtureImage img = solid_image(group, number, 4, 4, PixRed, axis_x, axis_y);
    img = with_column(img, 0, PixKey);
    return with_column(img, 2, PixMagenta);
}

// What row y of b shows from column x on, one letter a pixel: '.' the colour base,
// 'R' red, 'M' magenta, '?' anything else.
inline std::string row_letters(BITMAP* b, int x, int y, int count, int base) {
    const int depth = bitmap_color_depth(b);
    const int red = makecol_depth(depth, 255, 0, 0), magenta = makecol_depth(depth, 255, 0, 255);
    std::string s;
    for (int i = 0; i < count; ++i) {
        const int p = getpixel(b, x + i, y);
        s += p == base ? '.' : p == red ? 'R' : p == magenta ? 'M' : '?';
    }
    return s;
}

// The x positions, left to right, where row y holds colour.
inline std::vector<int> columns_of(BITMAP* b, int y, int colour) {
    std::vector<int> xs;
    for (int x = 0; x < b->w; ++x)
        if (getpixel(b, x, y) == colour) xs.push_back(x);
    return xs;
}

// Pixels of colour in the whole bitmap.
inline int count_colour(BITMAP* b, int colour) {
    int n = 0;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (getpixel(b, x, y) == colour) ++n;
    return n;
}

// Where a drawn marked image landed: its bounding corner, its white column (found on row
// top + probe_row) and its blue row (found on column left + probe_col); -1 where absent.
struct MarkedPlacement {
    int left = -1, top = -1;
    int marker_x = -1;
    int blue_y = -1;
};

inline MarkedPlacement find_marked_image(BITMAP* b, int probe_row, int probe_col) {
    MarkedPlacement p;
    for (int y = 0; y < b->h && p.top < 0; ++y)
        for (int x = 0; x < b->w; ++x)
            if (getpixel(b, x, y) != 0) {
                p.top = y;
                break;
            }
    for (int x = 0; x < b->w && p.left < 0; ++x)
        for (int y = 0; y < b->h; ++y)
            if (getpixel(b, x, y) != 0) {
                p.left = x;
                break;
            }
    if (p.top < 0) return p;
    std::vector<int> white = columns_of(b, p.top + probe_row, rgb(255, 255, 255));
    if (!white.empty()) p.marker_x = white.front();
    for (int y = 0; y < b->h; ++y)
        if (getpixel(b, p.left + probe_col, y) == rgb(0, 0, 255)) p.blue_y = y;
    return p;
}
