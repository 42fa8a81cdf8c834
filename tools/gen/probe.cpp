// probe.cpp: "gen --probe IMAGE X Y ..." prints the colour at each point of a PCX image, one
// "r g b" line per point, so shell tests can check screenshots for what they must show;
// "gen --png IMAGE OUT" turns a screenshot into a PNG file for documents.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gen.h"

namespace {

struct BitmapDeleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using BitmapPtr = std::unique_ptr<BITMAP, BitmapDeleter>;

// The image in 32-bit colour, or null after saying why.
BitmapPtr load_image(const char* path)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    BitmapPtr bmp(load_bitmap(path, nullptr));
    if (!bmp)
        std::fprintf(stderr, "gen: cannot read %s\n", path);
    return bmp;
}

}  // namespace

int probe_main(int argc, char** argv)
{
    // argv: IMAGE X Y [X Y ...]
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: gen --probe IMAGE X Y [X Y ...]\n");
        return 2;
    }
    BitmapPtr bmp = load_image(argv[0]);
    if (!bmp)
        return 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= bmp->w || y >= bmp->h) {
            std::printf("outside\n");
            continue;
        }
        int c = getpixel(bmp.get(), x, y);
        std::printf("%d %d %d\n", getr32(c), getg32(c), getb32(c));
    }
    return 0;
}

int png_main(int argc, char** argv)
{
    // argv: IMAGE OUT
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen --png IMAGE OUT\n");
        return 2;
    }
    BitmapPtr bmp = load_image(argv[0]);
    if (!bmp)
        return 1;
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(bmp->w) * size_t(bmp->h) * 3);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            int c = getpixel(bmp.get(), x, y);
            rgb.push_back(uint8_t(getr32(c)));
            rgb.push_back(uint8_t(getg32(c)));
            rgb.push_back(uint8_t(getb32(c)));
        }
    return write_png_rgb(argv[1], bmp->w, bmp->h, rgb) ? 0 : 1;
}
