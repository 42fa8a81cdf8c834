// PCX decoding: pixels, palettes, mirroring and flipping, masking, colour
// depth conversion, the stream reader and malformed images.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <gtest/gtest.h>

#include <cstring>

#include "asset_test_files.h"
#include "colour_depth.h"

namespace {

// Expects bmp to hold, at each (x, y), the colour of the source pixel that the
// mapping sends there.
template <typename Expected>
void expect_pixels(BITMAP* bmp, int width, int height, Expected expected) {
    // Size is asserted first, so a null or wrongly sized bitmap stops the check before getpixel
    // reads outside it.
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->w, width);
    ASSERT_EQ(bmp->h, height);
    int mismatches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The && raises the count only on differing pixels. Just the first five mismatches are
            // reported, but all of them are counted for the final check.
            if (getpixel(bmp, x, y) != expected(x, y) && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << getpixel(bmp, x, y) << ", expected "
                              << expected(x, y);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// A hand-made 8-bit PCX: header for width x height with bytes_per_line, then
// the given run-length bytes, then (when append_palette) a palette marker and
// the palette. The header's 16 colours are the palette's first 16.
Bytes raw_pcx(int width, int height, int bytes_per_line, const Bytes& rle, const uint8_t* palette,
              bool append_palette = true) {
    // The header is 128 bytes. Byte 0 is the PCX marker 10, byte 1 version 5, byte 2 run-length
    // encoding and byte 3 bits per pixel. Bytes 8 to 11 hold xmax and ymax little-endian, with
    // xmin and ymin left 0. Byte 65 is the plane count and bytes 66 to 67 the bytes per line.
    Bytes pcx;
    // Leaves room for the header, the data, the marker byte and 768 palette bytes, so no
    // reallocation happens.
    pcx.reserve(128 + rle.size() + 769);
    pcx.resize(128, 0);
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    // The stored maxima are width - 1 and height - 1; a 2 by 1 image, for example, stores xmax 1
    // and ymax 0.
    pcx[8] = static_cast<uint8_t>(width - 1);
    pcx[9] = static_cast<uint8_t>((width - 1) >> 8);
    pcx[10] = static_cast<uint8_t>(height - 1);
    pcx[11] = static_cast<uint8_t>((height - 1) >> 8);
    pcx[65] = 1;
    pcx[66] = static_cast<uint8_t>(bytes_per_line);
    pcx[67] = static_cast<uint8_t>(bytes_per_line >> 8);
    // With a null palette the header's colours stay 0 and no palette is appended, whatever
    // append_palette says.
    if (palette) std::memcpy(&pcx[16], palette, 48);
    pcx.insert(pcx.end(), rle.begin(), rle.end());
    if (palette && append_palette) {
        // Byte 12 marks the 256-colour palette that follows the pixel data.
        pcx.push_back(12);
        pcx.insert(pcx.end(), palette, palette + 768);
    }
    return pcx;
}

TEST(PcxDecode, IndexedImageTakesItsOwnPaletteAndDropsRowPadding) {
    // Odd width: every row carries one padding byte that must not shift the next row.
    const int w = 37, h = 11;
    auto pal = test_palette();
    auto px = test_indices(w, h);
    Bytes pcx = encode_pcx8(w, h, px.data(), pal.data());
    // Rows are padded to an even byte count, so 37 pixels take 38 bytes per line.
    ASSERT_EQ(pcx[66], 38);

    BitmapPtr bmp = decode_pcx(pcx.data(), pcx.size(), nullptr);
    ASSERT_NE(bmp, nullptr);
    // The result is a 16-bit bitmap, not an 8-bit one: indices are turned into colours while
    // decoding.
    EXPECT_EQ(bitmap_color_depth(bmp.get()), 16);
    expect_pixels(bmp.get(), w, h, [&](int x, int y) { return converted_colour(&pal[3 * px[y * w + x]]); });
}

TEST(PcxDecode, MirrorAndFlipMapEveryPixel) {
    const int w = 9, h = 6;
    auto pal = test_palette();
    auto px = test_indices(w, h);
    Bytes pcx = encode_pcx8(w, h, px.data(), pal.data());
    struct Case {
        bool mirror, flip;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "mirror " << c.mirror << " flip " << c.flip);
        BitmapPtr bmp = decode_pcx_flipped(pcx.data(), pcx.size(), nullptr, c.mirror, c.flip, false);
        expect_pixels(bmp.get(), w, h, [&](int x, int y) {
            // Mirroring reads column w - 1 - x, so x = 0 of the 9-wide image shows source column
            // 8. Flipping does the same with rows.
            int sx = c.mirror ? w - 1 - x : x;
            int sy = c.flip ? h - 1 - y : y;
            return converted_colour(&pal[3 * px[sy * w + sx]]);
        });
    }
}

TEST(PcxDecode, MaskIndexZeroMakesIndexZeroTheMaskColourOnly) {
    const int w = 12, h = 8;
    auto pal = test_palette(5);  // entry 0 is (5, 255, 15): far from magenta
    auto px = test_indices(w, h);
    Bytes pcx = encode_pcx8(w, h, px.data(), pal.data());
    // The image is decoded mirrored with masking on, so the expected index is read from the
    // mirrored column.
    BitmapPtr bmp = decode_pcx_flipped(pcx.data(), pcx.size(), nullptr, true, false, true);
    const int mask = bitmap_mask_color(bmp.get());
    expect_pixels(bmp.get(), w, h, [&](int x, int y) {
        uint8_t index = px[y * w + (w - 1 - x)];
        // Only pixels of index 0 become the mask colour; every other index keeps its palette
        // colour.
        return index == 0 ? mask : converted_colour(&pal[3 * index]);
    });
}

TEST(PcxDecode, ExternalPaletteReplacesTheImagePalette) {
    const int w = 6, h = 4;
    auto own = test_palette(0);
    auto external = test_palette(90);
    auto px = test_indices(w, h);
    Bytes pcx = encode_pcx8(w, h, px.data(), own.data());
    // The image's own palette is appended, but the external one given here decides every colour.
    BitmapPtr bmp = decode_pcx(pcx.data(), pcx.size(), external.data());
    expect_pixels(bmp.get(), w, h, [&](int x, int y) { return converted_colour(&external[3 * px[y * w + x]]); });
}

TEST(PcxDecode, ImageEndingAfterItsPixelsUsesOnlyTheHeaderColours) {
    // Indices 1 and 2 only; the header's 16 colours are the palette's first 16.
    auto pal = test_palette();
    // Two pixels of indices 1 and 2 fill a 2-byte row, and nothing follows them: no marker and no
    // appended palette.
    Bytes pcx = raw_pcx(2, 1, 2, {1, 2}, pal.data(), false);
    auto external = test_palette(77);
    // No byte after the pixels: neither the file's nor the external palette applies.
    BitmapPtr bmp = decode_pcx(pcx.data(), pcx.size(), external.data());
    // x = 0 shows index 1 and x = 1 index 2, both taken from the header's 16 colours, which equal
    // the test palette's first 16.
    expect_pixels(bmp.get(), 2, 1, [&](int x, int) { return converted_colour(&pal[3 * (x + 1)]); });
}

TEST(PcxDecode, RunLengthEdgeCases) {
    auto pal = test_palette();
    auto colour = [&](int index) { return converted_colour(&pal[3 * index]); };
    struct Case {
        const char* name;
        int width, height, bytes_per_line;
        Bytes rle;
        std::vector<int> expected;  // indices, row by row
        // When false, the file ends right after the run bytes, so the header colours apply; those
        // cases use only indices below 16.
        bool complete = true;       // the palette follows the pixels
    };
    // A byte of 0xC0 or more is a run: its low 6 bits give the count of copies of the next byte.
    // 0xC0 0x55 is a run of 0 that consumes 0x55, then 1 and 2 are literal. 0xC3 7 is three 7s, of
    // which only two fit row 0, so row 1 starts at 1 2. 0xC1 0xC5 is one pixel of 0xC5, 0xC2 9
    // gives two 9s, and the 4 lands in the row's fourth byte, which is padding. 0xC2 5 gives two
    // 5s, and then the data ends.
    const std::vector<Case> cases = {
        {"a 0xC0 run writes nothing but eats its value byte", 2, 1, 2, {0xC0, 0x55, 1, 2}, {1, 2}},
        {"a run crossing the row end is cut there", 2, 2, 2, {0xC3, 7, 1, 2}, {7, 7, 1, 2}},
        {"a run value of 0xC0 and above needs a run byte", 3, 1, 4, {0xC1, 0xC5, 0xC2, 9, 4}, {0xC5, 9, 9}},
        {"data ending mid-row leaves the rest at index 0", 3, 2, 4, {0xC2, 5}, {5, 5, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes pcx = raw_pcx(c.width, c.height, c.bytes_per_line, c.rle, pal.data(), c.complete);
        // The test palette is also passed as the external one, so colours agree whether or not a
        // palette follows the data.
        BitmapPtr bmp = decode_pcx(pcx.data(), pcx.size(), pal.data());
        expect_pixels(bmp.get(), c.width, c.height, [&](int x, int y) { return colour(c.expected[y * c.width + x]); });
    }
}

TEST(PcxDecode, PixelsTheDataNeverReachesAreIndexZeroInEveryOrientation) {
    // Decodes share a scratch buffer: a busy image first, so stale pixels would show.
    auto pal = test_palette();
    auto busy = test_indices(5, 4);
    // Setting bit 0 makes every busy index odd and so never 0, so a pixel left over from this
    // decode cannot pass for index 0.
    for (auto& v : busy) v = static_cast<uint8_t>(v | 1);
    Bytes full = encode_pcx8(5, 4, busy.data(), pal.data());
    struct Case {
        const char* name;
        int bytes_per_line;
        Bytes rle;
        bool mirror, flip;
        std::vector<int> expected;  // indices as shown, row by row
    };
    // Width is 5 and height 4. With 6 bytes per line, 0xC6 3 fills row 0's five pixels and its
    // padding byte, 0xC2 4 puts two 4s at the start of row 1, and the data ends there. Mirroring
    // shows row 1 as 0 0 0 4 4, and flipping moves row 0 to the bottom and row 1 to third place.
    // With 3 bytes per line, each row gets three 7s and columns 3 and 4 are never reached.
    const std::vector<Case> cases = {
        {"cut in row 1", 6, {0xC6, 3, 0xC2, 4}, false, false, {3, 3, 3, 3, 3, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut in row 1, mirrored", 6, {0xC6, 3, 0xC2, 4}, true, false,
         {3, 3, 3, 3, 3, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut in row 1, flipped", 6, {0xC6, 3, 0xC2, 4}, false, true,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 3, 3, 3, 3, 3}},
        {"rows shorter than the picture", 3, {0xC3, 7, 0xC3, 7, 0xC3, 7, 0xC3, 7}, false, false,
         {7, 7, 7, 0, 0, 7, 7, 7, 0, 0, 7, 7, 7, 0, 0, 7, 7, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decodes the busy image first in the same orientation, filling the shared scratch buffer
        // with nonzero indices.
        ASSERT_NE(decode_pcx_flipped(full.data(), full.size(), nullptr, c.mirror, c.flip, false), nullptr);
        // No palette is appended, so the header's colours apply; indices 0, 3, 4 and 7 all lie
        // among them.
        Bytes pcx = raw_pcx(5, 4, c.bytes_per_line, c.rle, pal.data(), false);
        BitmapPtr bmp = decode_pcx_flipped(pcx.data(), pcx.size(), nullptr, c.mirror, c.flip, false);
        expect_pixels(bmp.get(), 5, 4, [&](int x, int y) { return converted_colour(&pal[3 * c.expected[y * 5 + x]]); });
    }
}

// The palette that applies is found where the pixel data ends, not at the end of the file.
TEST(PcxDecode, PaletteIsReadWhereThePixelsEnd) {
    const int w = 7, h = 5;
    auto own = test_palette(0);
    auto external = test_palette(60);
    auto px = test_indices(w, h);
    const Bytes whole = encode_pcx8(w, h, px.data(), own.data());
    // encode_pcx8 ends with the marker and 768 palette bytes, so the pixel data ends 769 bytes
    // before the end of the file.
    const size_t pixels_end = whole.size() - 769;
    struct Case {
        const char* name;
        Bytes pcx;
        const uint8_t* external;
        const std::vector<uint8_t>* expected;  // the palette the pixels must show
    };
    Bytes trailing = whole;  // bytes after the palette: the file's last 768 bytes are not it
    for (int i = 0; i < 40; ++i) trailing.push_back(static_cast<uint8_t>(200 + i));
    // Keeps only the marker byte after the pixels, too short for a palette, so only the external
    // palette can apply.
    Bytes one_byte_after(whole.begin(), whole.begin() + static_cast<long>(pixels_end + 1));
    Bytes long_tail(whole.begin(), whole.begin() + static_cast<long>(pixels_end));
    // A marker followed by 2000 bytes: the palette is the 768 bytes right after the marker, not
    // the last 768 of the file.
    long_tail.push_back(12);
    for (int i = 0; i < 2000; ++i) long_tail.push_back(static_cast<uint8_t>(i * 13));
    std::vector<uint8_t> tail_palette(long_tail.begin() + static_cast<long>(pixels_end + 1),
                                      long_tail.begin() + static_cast<long>(pixels_end + 1 + 768));
    const std::vector<Case> cases = {
        {"bytes after the palette", trailing, nullptr, &own},
        {"bytes after the palette, external palette", trailing, external.data(), &external},
        {"one byte after the pixels, external palette", one_byte_after, external.data(), &external},
        {"a long tail after the marker", long_tail, nullptr, &tail_palette},
    };
    for (const Case& c : cases) {
        // Each case is also decoded mirrored, so the palette search must not depend on
        // orientation.
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (mirror ? ", mirrored" : ""));
            BitmapPtr bmp = decode_pcx_flipped(c.pcx.data(), c.pcx.size(), c.external, mirror, false, false);
            expect_pixels(bmp.get(), w, h, [&](int x, int y) {
                return converted_colour(&(*c.expected)[3 * px[y * w + (mirror ? w - 1 - x : x)]]);
            });
        }
    }
}

// Padding columns (rows longer than the picture) are decoded but never shown, in either direction,
// even when a run crosses from the picture into them.
TEST(PcxDecode, RunsIntoRowPaddingStayOutOfThePicture) {
    auto pal = test_palette();
    const Bytes rle = {0xC3, 5, 0xC3, 6, 9, 0xC5, 7};  // row 0: 5 5 5 6 6 | 6; row 1: 9 7 7 7 7 | 7
    // Rows are 6 bytes for a 5-pixel picture, so each row has one padding column.
    Bytes pcx = raw_pcx(5, 2, 6, rle, pal.data());
    const std::vector<int> shown = {5, 5, 5, 6, 6, 9, 7, 7, 7, 7};
    for (bool mirror : {false, true}) {
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mirror " << mirror << " flip " << flip);
            BitmapPtr bmp = decode_pcx_flipped(pcx.data(), pcx.size(), nullptr, mirror, flip, false);
            expect_pixels(bmp.get(), 5, 2, [&](int x, int y) {
                // Mirror and flip both index into shown, which holds the visible columns only, so
                // a padding pixel in the output would break the match.
                const int sx = mirror ? 4 - x : x, sy = flip ? 1 - y : y;
                return converted_colour(&pal[3 * shown[sy * 5 + sx]]);
            });
        }
    }
}

// Long runs are filled several pixels at a store; each must end on its last pixel, in each
// direction and pixel size.
TEST(PcxDecode, LongRunsFillExactlyTheirPixels) {
    auto pal = test_palette();
    // 13 of 5, then 9 of 6 whose last one falls in the padding, then 3 of 7 and 19 of 8 (cut at the row end).
    const Bytes rle = {0xCD, 5, 0xC9, 6, 0xC3, 7, 0xD3, 8};
    // The picture is 21 pixels wide with 22 bytes per line, giving one padding column per row.
    Bytes pcx = raw_pcx(21, 2, 22, rle, pal.data());
    // Expected visible pixels: row 0 is 13 fives and 8 sixes, the ninth six being padding. Row 1
    // is three 7s and 18 eights, the nineteenth eight falling in the padding.
    std::vector<int> shown(13, 5);
    shown.resize(21, 6);
    shown.insert(shown.end(), {7, 7, 7});
    shown.resize(42, 8);
    for (int depth : {16, 32}) {
        // The decode is checked at 16 and at 32 bits per pixel, two pixel sizes for the
        // multi-pixel stores.
        DepthScope scope(depth);
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " mirror " << mirror);
            BitmapPtr bmp = decode_pcx_flipped(pcx.data(), pcx.size(), nullptr, mirror, false, false);
            expect_pixels(bmp.get(), 21, 2, [&](int x, int y) {
                // Mirrored, x reads column 20 - x of the unmirrored row.
                return converted_colour(&pal[3 * shown[y * 21 + (mirror ? 20 - x : x)]]);
            });
        }
    }
}

TEST(PcxDecode, TrueColourImageIsFlippedButNeverMirrored) {
    const int w = 5, h = 3;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 + 11);
    Bytes pcx = encode_pcx24(w, h, rgb.data());
    auto expected = [&](int x, int y) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return makecol(p[0], p[1], p[2]);
    };
    // Unmirrored, each pixel is the RGB triple at its position, built with makecol at the current
    // depth.
    expect_pixels(decode_pcx(pcx.data(), pcx.size(), nullptr).get(), w, h, expected);
    // Mirroring is requested here, yet the expected pixels only swap rows: a 24-bit image is
    // flipped but its columns stay in place.
    BitmapPtr flipped = decode_pcx_flipped(pcx.data(), pcx.size(), nullptr, true, true, true);
    expect_pixels(flipped.get(), w, h, [&](int x, int y) { return expected(x, h - 1 - y); });
}

TEST(PcxDecode, DirectConversionMatchesTheLibraryConversionAtEveryDepth) {
    const int w = 16, h = 16;
    auto pal8 = test_palette(3);
    std::vector<uint8_t> px(w * h);
    // The 16 by 16 image holds each index from 0 to 255 once, so every palette entry is checked.
    for (int i = 0; i < w * h; ++i) px[i] = static_cast<uint8_t>(i);  // all 256 indices
    Bytes pcx = encode_pcx8(w, h, px.data(), pal8.data());
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        DepthScope scope(depth);
        for (bool mask : {false, true}) {
            PALETTE pal;
            for (int i = 0; i < 256; ++i) {
                // The library palette takes 6-bit components, so each 8-bit value is shifted right
                // by 2; 255, for example, becomes 63.
                pal[i].r = pal8[3 * i] >> 2;
                pal[i].g = pal8[3 * i + 1] >> 2;
                pal[i].b = pal8[3 * i + 2] >> 2;
            }
            // With mask on, entry 0 of the reference palette is full magenta on the 6-bit scale.
            // The decoder's index-0 pixels must then match what the library makes of it.
            if (mask) pal[0].r = 63, pal[0].g = 0, pal[0].b = 63;
            BITMAP* indexed = create_bitmap_ex(8, w, h);
            // An 8-bit bitmap stores one byte per pixel, so its row pointers can be written
            // directly; i = 17, for example, sets row 1, column 1.
            for (int i = 0; i < w * h; ++i) indexed->line[i / w][i % w] = px[i];
            // The reference is the library's own conversion of the 8-bit image to the current
            // depth.
            BitmapPtr reference(_fixup_loaded_bitmap(indexed, pal, depth));
            BitmapPtr decoded = decode_pcx_flipped(pcx.data(), pcx.size(), nullptr, false, false, mask);
            ASSERT_EQ(bitmap_color_depth(decoded.get()), depth);
            expect_pixels(decoded.get(), w, h, [&](int x, int y) { return getpixel(reference.get(), x, y); });
        }
    }
}

TEST(PcxDecode, KeyColourIsThePixelColourZeroDecodesToAtEveryDepth) {
    // Colours whose low bits the decoders drop: (98, 150, 35) decodes to (97, 150, 32).
    const uint8_t colour0[][3] = {{98, 150, 35}, {255, 0, 255}, {3, 253, 130}, {0, 0, 0}};
    for (const auto& rgb : colour0) {
        auto pal = test_palette(1);
        std::memcpy(pal.data(), rgb, 3);
        auto px = test_indices(8, 6);
        // Three sprites: one with its own palette, a copy marked to reuse the previous palette,
        // and a link back to sprite 0 with no image.
        SffEntry own, shared;
        own.pcx = encode_pcx8(8, 6, px.data(), pal.data());
        shared = own;
        shared.number = 1;
        shared.same_palette = true;
        SffEntry link;
        link.number = 2;
        link.link = 0;
        const Bytes sff = encode_sff({own, shared, link});
        // Each colour is tried at every drawing depth, since the bits dropped differ by depth.
        for (int depth : DrawDepths) {
            SCOPED_TRACE(testing::Message() << "colour 0 " << int(rgb[0]) << "," << int(rgb[1]) << ","
                                            << int(rgb[2]) << " at depth " << depth);
            DepthScope scope(depth);
            SpriteArchive archive;
            load_sprite_archive_bytes(archive, sff.data(), sff.size());
            ASSERT_EQ(archive.sprites.size(), 3u);
            for (const Sprite& sprite : archive.sprites) {
                BitmapPtr bmp = decode_sprite_pcx(sprite);
                ASSERT_NE(bmp, nullptr);
                ASSERT_EQ(px[0], 0);  // the first pixel is index 0
                // key_colour must equal the decoded pixel at (0, 0), not the palette's exact
                // triple.
                EXPECT_EQ(sprite.key_colour, getpixel(bmp.get(), 0, 0));
            }
        }
    }
}

TEST(PcxDecode, SpriteDecodeUsesTheSpritePalette) {
    const int w = 4, h = 4;
    auto own = test_palette(0);
    auto sprite_pal = test_palette(40);
    auto px = test_indices(w, h);
    Sprite sprite;
    Bytes pcx = encode_pcx8(w, h, px.data(), own.data());
    // The sprite holds its PCX bytes through a shared array, copied from the encoded image.
    auto data = std::make_shared<uint8_t[]>(pcx.size());
    std::memcpy(data.get(), pcx.data(), pcx.size());
    sprite.pcx_data = data;
    sprite.pcx_size = static_cast<int32_t>(pcx.size());
    // With sprite.palette not yet set, the decode uses the palette appended to the image.
    expect_pixels(decode_sprite_pcx(sprite).get(), w, h,
                  [&](int x, int y) { return converted_colour(&own[3 * px[y * w + x]]); });
    // Once the sprite palette is set, it overrides the one inside the image.
    palette_set(sprite.palette, sprite_pal.data());
    expect_pixels(decode_sprite_pcx(sprite).get(), w, h,
                  [&](int x, int y) { return converted_colour(&sprite_pal[3 * px[y * w + x]]); });
    // A default Sprite has no PCX data and decodes to no bitmap.
    EXPECT_EQ(decode_sprite_pcx(Sprite{}), nullptr);
}

TEST(PcxDecode, MalformedImagesGiveNoBitmap) {
    auto pal = test_palette();
    auto px = test_indices(8, 8);
    const Bytes good = encode_pcx8(8, 8, px.data(), pal.data());
    struct Case {
        const char* name;
        size_t offset;  // byte to patch, or SIZE_MAX to cut the data to `value` bytes
        int value;
    };
    // Patched bytes: 3 is bits per pixel and 65 the plane count. Bytes 4 and 6 are the low bytes
    // of xmin and ymin, set above the xmax and ymax of 7. Bytes 9 and 11 are the high bytes of
    // xmax and ymax, giving a side of over 65000 pixels. 127 bytes is one short of the header.
    const std::vector<Case> cases = {
        {"4 bits per pixel", 3, 4},
        {"two planes", 65, 2},
        {"four planes", 65, 4},
        {"xmax below xmin", 4, 20},
        {"ymax below ymin", 6, 20},
        {"absurd width (no huge allocation)", 9, 0xFF},
        {"absurd height (no huge allocation)", 11, 0xFF},
        {"shorter than the header", SIZE_MAX, 127},
        {"empty", SIZE_MAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        if (c.offset == SIZE_MAX) {
            bad.resize(static_cast<size_t>(c.value));
        } else {
            bad[c.offset] = static_cast<uint8_t>(c.value);
        }
        EXPECT_EQ(decode_pcx(bad.data(), bad.size(), nullptr), nullptr);
        // The flipped entry point must refuse the same images with every option on and a palette
        // given.
        EXPECT_EQ(decode_pcx_flipped(bad.data(), bad.size(), pal.data(), true, true, true), nullptr);
    }
    // Null data is refused even with a nonzero size.
    EXPECT_EQ(decode_pcx(nullptr, 500, nullptr), nullptr);
}

TEST(PcxDecode, CutImagesStillDecodeWithinTheirData) {
    // Every prefix of a valid image, and a run byte as the very last byte:
    // decoding stops at the end of the data (checked under the sanitizer build).
    auto pal = test_palette();
    auto px = test_indices(13, 9);
    Bytes pcx = encode_pcx8(13, 9, px.data(), pal.data());
    // Cuts start at 128, the header alone, and grow in steps of 7. Each prefix must still give a
    // 13-wide bitmap, however many rows are missing.
    for (size_t cut = 128; cut < pcx.size(); cut += 7) {
        Bytes part(pcx.begin(), pcx.begin() + static_cast<long>(cut));
        BitmapPtr bmp = decode_pcx(part.data(), part.size(), nullptr);
        ASSERT_NE(bmp, nullptr) << "cut at " << cut;
        EXPECT_EQ(bmp->w, 13);
    }
    // A single run byte 0xC4 with no value byte after it, and no palette at all, so the header
    // colours are all 0.
    Bytes dangling = raw_pcx(4, 1, 4, {0xC4}, nullptr);
    BitmapPtr bmp = decode_pcx(dangling.data(), dangling.size(), nullptr);
    ASSERT_NE(bmp, nullptr);
    // With no value to repeat, pixel (0, 0) shows black, the colour every header entry has here.
    EXPECT_EQ(getpixel(bmp.get(), 0, 0), makecol(0, 0, 0));
}

TEST(PcxStream, ReadsImageAndHandsBackItsPalette) {
    ScratchDir dir("pcx_stream");
    const int w = 7, h = 5;
    auto pal = test_palette(9);
    auto px = test_indices(w, h);
    std::string path = dir.write("image.pcx", encode_pcx8(w, h, px.data(), pal.data()));

    PACKFILE* f = pack_fopen(path.c_str(), F_READ);
    ASSERT_NE(f, nullptr);
    // Receives the image's palette when no external one is passed. It starts zeroed, so a missing
    // copy would show.
    uint8_t palette_out[768] = {};
    BitmapPtr bmp = load_pcx_stream(f, nullptr, palette_out);
    pack_fclose(f);
    expect_pixels(bmp.get(), w, h, [&](int x, int y) { return converted_colour(&pal[3 * px[y * w + x]]); });
    EXPECT_EQ(std::memcmp(palette_out, pal.data(), 768), 0);

    // With an external palette the colours come from it and palette_out is untouched.
    auto external = test_palette(100);
    // All zero; with an external palette the call must leave it unchanged, checked here on one
    // byte.
    uint8_t untouched[768] = {};
    f = pack_fopen(path.c_str(), F_READ);
    bmp = load_pcx_stream(f, external.data(), untouched);
    pack_fclose(f);
    expect_pixels(bmp.get(), w, h, [&](int x, int y) { return converted_colour(&external[3 * px[y * w + x]]); });
    EXPECT_EQ(untouched[5], 0);
}

TEST(PcxStream, RefusesUndecodableHeadersAndLeavesTheStreamToTheCaller) {
    ScratchDir dir("pcx_stream_bad");
    auto pal = test_palette();
    auto px = test_indices(4, 4);
    Bytes good = encode_pcx8(4, 4, px.data(), pal.data());
    Bytes bad = good;
    // Sets 1 bit per pixel, a depth the decoder refuses.
    bad[3] = 1;
    std::string path = dir.write("bad.pcx", bad);
    // 40 bytes, shorter than the 128-byte header.
    std::string cut = dir.write("cut.pcx", Bytes(good.begin(), good.begin() + 40));
    for (const std::string& p : {path, cut}) {
        PACKFILE* f = pack_fopen(p.c_str(), F_READ);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(load_pcx_stream(f, nullptr, nullptr), nullptr);
        // After a refusal the caller still owns the open stream and closes it without error.
        EXPECT_EQ(pack_fclose(f), 0);
    }
}

}  // namespace
