// The end-of-frame stretches give the library's stretch_blit pixels exactly, on the sizes they copy
// themselves and on those they hand to the library.
#include <allegro.h>
#include <gtest/gtest.h>

#include "assets/assets.h"

namespace {

// Fills each pixel from a linear congruential step on seed, taking bits 8 to 15, 16 to 23 and 24
// to 31 of the state as red, green and blue. Equal arguments give identical bitmaps, which is how
// expected and actual start out alike.
BitmapPtr noise_bitmap(int depth, int w, int h, unsigned seed) {
    BitmapPtr bmp(create_bitmap_ex(depth, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            putpixel(bmp.get(), x, y, makecol_depth(depth, (seed >> 8) & 255, (seed >> 16) & 255, (seed >> 24) & 255));
        }
    return bmp;
}

// Counts differing pixels over a's width and height, so b must be at least that large. A result of
// 0 means the bitmaps agree everywhere a covers.
int mismatches(BITMAP* a, BITMAP* b) {
    int count = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) count += getpixel(a, x, y) != getpixel(b, x, y);
    return count;
}

TEST(StretchFromOrigin, GivesTheLibraryStretchPixels) {
    struct Case {
        const char* name;
        int depth, sw, sh, dw, dh;  // source region and target region, both from (0, 0)
        int target_w, target_h;
        bool clip;                  // a clip rectangle on the target cuts the region
    };
    const Case cases[] = {
        {"scene to frame buffer, 16-bit", 16, 320, 240, 640, 480, 640, 480, false},
        {"frame buffer to screen, 16-bit", 16, 640, 480, 640, 480, 640, 480, false},
        {"doubled, 15-bit, odd sizes", 15, 37, 11, 74, 22, 80, 30, false},
        {"doubled, 32-bit", 32, 50, 40, 100, 80, 100, 80, false},
        {"same size, 32-bit, part of a larger target", 32, 21, 9, 21, 9, 64, 64, false},
        {"doubled, 24-bit (the library's)", 24, 30, 20, 60, 40, 60, 40, false},
        {"other ratio (the library's)", 16, 320, 240, 800, 600, 800, 600, false},
        {"clipped target (the library's)", 16, 40, 30, 80, 60, 80, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is 3 columns and 2 rows larger than the copied region, so reading past sw or
        // sh would pick up other pixels and show as mismatches.
        BitmapPtr source = noise_bitmap(c.depth, c.sw + 3, c.sh + 2, 7);
        // Both targets use seed 99, so any pixel neither call writes stays equal and only the
        // written area can differ.
        BitmapPtr expected = noise_bitmap(c.depth, c.target_w, c.target_h, 99);
        BitmapPtr actual = noise_bitmap(c.depth, c.target_w, c.target_h, 99);
        if (c.clip) {
            // Both targets get the same clip rectangle, so the check also covers how each call
            // honours clipping.
            set_clip_rect(expected.get(), 5, 3, 70, 50);
            set_clip_rect(actual.get(), 5, 3, 70, 50);
        }
        stretch_blit(source.get(), expected.get(), 0, 0, c.sw, c.sh, 0, 0, c.dw, c.dh);
        stretch_from_origin(source.get(), actual.get(), c.sw, c.sh, c.dw, c.dh);
        // Compares the whole target, so pixels either call writes outside the destination region
        // also count as mismatches.
        EXPECT_EQ(mismatches(expected.get(), actual.get()), 0);
    }
}

}  // namespace
