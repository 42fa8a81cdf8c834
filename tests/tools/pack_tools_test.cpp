// The content tools: images, sounds and palettes written by the toolkit, packed
// by sffpack / sndpack / actpal, then read back by the engine's loaders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "../assets/asset_test_files.h"
#include "error_capture.h"

namespace {

// One test image: its size, one palette index per pixel in row-major order (pixel x, y is px[y * w
// + x]), and a palette of RGB triples, three bytes per index.
struct Image {
    int w, h;
    std::vector<uint8_t> px, pal;
};

// Only the palette depends on the seed; the pixel indices come from the size alone.
Image make_image(int w, int h, int seed) {
    return {w, h, test_indices(w, h), test_palette(seed)};
}

// Every pixel of the decoded sprite has the colour its index has in pal.
void expect_image(const Sprite* s, const Image& img, const std::vector<uint8_t>& pal) {
    // ASSERT_* inside a void helper only returns from the helper, so a missing sprite or bitmap
    // ends this check, not the calling test.
    ASSERT_NE(s, nullptr);
    BitmapPtr bmp = decode_sprite_pcx(*s);
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->w, img.w);
    ASSERT_EQ(bmp->h, img.h);
    // Mismatches are counted instead of asserted per pixel, so a wrong image gives one failure
    // with a count rather than thousands.
    int bad = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            bad += getpixel(bmp.get(), x, y) != converted_colour(&pal[3 * img.px[y * img.w + x]]);
    EXPECT_EQ(bad, 0);
}

// The list covers a comment line, a sharedpal option with a trailing comment, a link, a blank
// line, a path into a subdirectory, a 24-bit image and a CRLF line ending.
TEST(Sffpack, PackedSpritesDecodeToTheSamePixelsAndPalettes) {
    ScratchDir dir("sffpack_roundtrip");
    // The seeds give stand and walk different palettes, so the sharedpal check below can tell
    // which palette walk was drawn with.
    Image stand = make_image(31, 40, 1), walk = make_image(30, 41, 2), other = make_image(8, 8, 3);
    dir.write("stand.pcx", encode_pcx8(stand.w, stand.h, stand.px.data(), stand.pal.data()));
    dir.write("walk.pcx", encode_pcx8(walk.w, walk.h, walk.px.data(), walk.pal.data()));
    std::filesystem::create_directories(dir.file("fx"));
    dir.write("fx/spark.pcx", encode_pcx8(other.w, other.h, other.px.data(), other.pal.data()));
    // A 5 by 3 image of three bytes per pixel is 45 bytes; i * 17 wraps modulo 256 through the
    // uint8_t cast.
    std::vector<uint8_t> rgb(5 * 3 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 17);
    dir.write("portrait.pcx", encode_pcx24(5, 3, rgb.data()));
    // The link line gives sprite 2 the data of sprite 0 but its own axis, -3 and 7; the trailing
    // \r is stripped when the fields are trimmed.
    std::string list = dir.write_text("hero.txt",
                                      "; the hero's sprites\n"
                                      "0, 0, 15, 39, stand.pcx\n"
                                      "0, 1, 15, 40, walk.pcx, sharedpal   ; drawn with stand's colours\n"
                                      "0, 2, -3, 7, link=0\n"
                                      "\n"
                                      "6000, 5, 4, 4, fx/spark.pcx\n"
                                      "9000, 1, 0, 0, portrait.pcx\r\n");
    std::string errors;
    ASSERT_TRUE(pack_sprite_list(list, dir.file("hero.sff"), errors)) << errors;
    EXPECT_EQ(errors, "");

    SpriteArchive a;
    load_sprite_archive(a, file_name(dir.file("hero.sff")));
    // Five sprites: the comment line and the blank line make no entries.
    ASSERT_EQ(a.count, 5);
    expect_image(find_sprite(a, 0, 0), stand, stand.pal);
    expect_image(find_sprite(a, 0, 1), walk, stand.pal);  // the shared palette wins
    expect_image(find_sprite(a, 6000, 5), other, other.pal);
    const Sprite* link = find_sprite(a, 0, 2);
    ASSERT_NE(link, nullptr);
    // A linked sprite is expected to share sprite 0's image buffer, not hold a copy.
    EXPECT_EQ(link->pcx_data.get(), find_sprite(a, 0, 0)->pcx_data.get());
    EXPECT_EQ(link->axis_x, -3);
    EXPECT_EQ(link->axis_y, 7);
    // The axis comes from the list line (40), not from anything in the image.
    EXPECT_EQ(find_sprite(a, 0, 1)->axis_y, 40);

    BitmapPtr portrait = decode_sprite_pcx(*find_sprite(a, 9000, 1));
    ASSERT_NE(portrait, nullptr);
    // Pixel (4, 2) is the last of the 5 by 3 image, at byte 3 * (2 * 5 + 4) = 42, so its colour is
    // rgb[42..44], i.e. 202, 219 and 236 after the wrap.
    EXPECT_EQ(getpixel(portrait.get(), 4, 2), makecol(rgb[42], rgb[43], rgb[44]));

    std::string out;
    ASSERT_TRUE(list_sprite_archive(dir.file("hero.sff"), out, errors));
    // The walk image is encoded again only to know its byte length, which the listing prints as
    // the sprite's size.
    const Bytes walk_pcx = encode_pcx8(walk.w, walk.h, walk.px.data(), walk.pal.data());
    // Listing rows read index, group, number, axis x, axis y, size, palette and link; an unlinked
    // sprite shows "-" as its link.
    EXPECT_NE(out.find("sprites: 5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n1 0 1 15 40 " + std::to_string(walk_pcx.size()) + " shared -\n"), std::string::npos) << out;
    // The linked sprite lists size 0, its own palette and link index 0.
    EXPECT_NE(out.find("\n2 0 2 -3 7 0 own 0\n"), std::string::npos) << out;
}

TEST(Sffpack, BadListLinesAreReportedAndNothingIsWritten) {
    ScratchDir dir("sffpack_errors");
    Image img = make_image(4, 4, 1);
    dir.write("a.pcx", encode_pcx8(4, 4, img.px.data(), img.pal.data()));
    Bytes four_bit = encode_pcx8(4, 4, img.px.data(), img.pal.data());
    // Byte 3 of a PCX header is the bits per pixel; parse_sprite_line accepts only 8, so this copy
    // is refused.
    four_bit[3] = 4;
    dir.write("old.pcx", four_bit);
    struct Case {
        std::string line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"0, 0, 0, a.pcx", "expected: group, number"},
        {"x, 0, 0, 0, a.pcx", "group is not a whole number"},
        {"0, 40000, 0, 0, a.pcx", "number is not a whole number from -32768 to 32767"},
        {"0, 1, 0, 0, missing.pcx", "cannot read image"},
        {"0, 1, 0, 0, old.pcx", "is not an 8-bit indexed or 24-bit PCX image"},
        {"0, 1, 0, 0, link=1", "link must name an earlier sprite, 0 to 0"},
        {"0, 1, 0, 0, link=-1", "link must name an earlier sprite"},
        {"0, 1, 0, 0, a.pcx, shared", "unknown option 'shared'"},
        {"0, 0, 0, 0, a.pcx", "group 0, number 0 is already in the list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string list = dir.write_text("list.txt", "0, 0, 0, 0, a.pcx\n" + c.line + "\n");
        std::string archive = dir.file("out.sff");
        // Removing the archive first makes the final check see only what this case wrote.
        std::filesystem::remove(archive);
        std::string errors;
        EXPECT_FALSE(pack_sprite_list(list, archive, errors));
        EXPECT_NE(errors.find("list.txt:2: "), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(archive));
    }
    std::string errors;
    // With only one line, the sprite is at index 0 and has no earlier palette to share.
    std::string first = dir.write_text("first.txt", "0, 0, 0, 0, a.pcx, sharedpal\n");
    EXPECT_FALSE(pack_sprite_list(first, dir.file("out.sff"), errors));
    EXPECT_NE(errors.find("first.txt:1: sharedpal on the first sprite"), std::string::npos) << errors;
}

TEST(Sndpack, PackedSoundsLoadAsTheSameSampleFrames) {
    ScratchDir dir("sndpack_roundtrip");
    std::vector<int16_t> stereo;
    // 600 interleaved 16-bit samples make 300 stereo frames; i * 97 - 30000 runs from -30000 to
    // 28103, inside the int16_t range.
    for (int i = 0; i < 600; ++i) stereo.push_back(static_cast<int16_t>(i * 97 - 30000));
    Bytes mono8(333);
    // 8-bit WAV samples are unsigned; these run from 128 to 177.
    for (size_t i = 0; i < mono8.size(); ++i) mono8[i] = static_cast<uint8_t>(128 + (i % 50));
    dir.write("swing.wav", encode_wav16(2, 44100, stereo));
    dir.write("hit.wav", encode_wav(8, 1, 11025, mono8));
    std::string list = dir.write_text("sounds.txt", "0, 0, swing.wav\n5, 12, hit.wav ; a comment\n");
    std::string errors;
    ASSERT_TRUE(pack_sound_list(list, dir.file("hero.snd"), errors)) << errors;

    SoundArchive a;
    load_sound_archive(a, file_name(dir.file("hero.snd")));
    ASSERT_EQ(a.count, 2);
    const SoundEntry* swing = find_sound(a, 0, 0);
    ASSERT_NE(swing, nullptr);
    ASSERT_NE(swing->sample, nullptr);
    EXPECT_EQ(swing->sample->bits, 16);
    EXPECT_TRUE(swing->sample->stereo);
    EXPECT_EQ(swing->sample->freq, 44100);
    // 600 samples over two channels give 300 frames.
    ASSERT_EQ(swing->sample->len, 300u);
    auto* frames = static_cast<const uint16_t*>(swing->sample->data);
    // The loaded 16-bit data is unsigned: each signed sample has its top bit flipped, e.g. -30000
    // is 35536 as uint16_t and 2768 after the XOR.
    for (size_t i = 0; i < stereo.size(); ++i) ASSERT_EQ(frames[i], static_cast<uint16_t>(stereo[i]) ^ 0x8000) << i;

    const SoundEntry* hit = find_sound(a, 5, 12);
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(hit->sample, nullptr);
    ASSERT_EQ(hit->sample->len, mono8.size());
    // 8-bit data is already unsigned and must load byte for byte unchanged.
    EXPECT_EQ(std::memcmp(hit->sample->data, mono8.data(), mono8.size()), 0);

    std::string out;
    ASSERT_TRUE(list_sound_archive(dir.file("hero.snd"), out, errors));
    // Sound listing rows read index, group, number, WAV size and format, here the whole WAV file's
    // byte length followed by the decoded format.
    EXPECT_NE(out.find("0 0 0 " + std::to_string(encode_wav16(2, 44100, stereo).size()) +
                       " 16-bit stereo 44100 Hz 300 frames"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("8-bit mono 11025 Hz 333 frames"), std::string::npos) << out;
}

TEST(Sndpack, BadListLinesAreReported) {
    ScratchDir dir("sndpack_errors");
    dir.write("ok.wav", encode_wav(8, 1, 22050, Bytes(10, 128)));
    Bytes float_wav = encode_wav(8, 1, 22050, Bytes(10, 128));
    float_wav[20] = 3;  // format tag: float
    dir.write("float.wav", float_wav);
    struct Case {
        std::string line, message;
    };
    // A sound line needs exactly three fields, so two or four fields both give the same message.
    const std::vector<Case> cases = {
        {"1, 0", "expected: group, number, file.wav"},
        {"1, 0, ok.wav, loud", "expected: group, number, file.wav"},
        {"1, zero, ok.wav", "number is not a whole number"},
        {"1, 0, none.wav", "cannot read sound"},
        {"1, 0, float.wav", "is not a PCM WAV file"},
        {"0, 0, ok.wav", "group 0, number 0 is already in the list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string list = dir.write_text("list.txt", "0, 0, ok.wav\n" + c.line + "\n");
        std::string errors;
        EXPECT_FALSE(pack_sound_list(list, dir.file("out.snd"), errors));
        EXPECT_NE(errors.find("list.txt:2: "), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

TEST(Actpal, PaletteFileLoadsAsTheImagePalette) {
    ScratchDir dir("actpal");
    Image img = make_image(4, 4, 21);
    std::string pcx = dir.write("colours.pcx", encode_pcx8(4, 4, img.px.data(), img.pal.data()));
    std::string errors;
    ASSERT_TRUE(pack_palette_file(pcx, dir.file("pal2.act"), errors)) << errors;
    Palette p;
    load_act_palette(p, file_name(dir.file("pal2.act")));
    // Other checks here use EXPECT so that one wrong colour does not hide the others, but an empty
    // palette ends the test.
    ASSERT_FALSE(palette_empty(p));
    std::vector<uint8_t> expected = img.pal;
    // The loaded table matches the image palette except colour 0, which reads as 255, 0, 255.
    expected[0] = 255, expected[1] = 0, expected[2] = 255;
    EXPECT_EQ(std::vector<uint8_t>(p.table.get(), p.table.get() + 768), expected);

    std::string out;
    ASSERT_TRUE(list_palette_file(dir.file("pal2.act"), out, errors));
    // list_palette_file reads colour k from byte 3 * (255 - k), so colour 1 printing the image's
    // colour 1 shows the file holds the colours in reverse order.
    EXPECT_NE(out.find("\n1 " + std::to_string(img.pal[3]) + " " + std::to_string(img.pal[4]) + " " +
                       std::to_string(img.pal[5]) + "\n"),
              std::string::npos);

    // A 4 by 4 image at three bytes per pixel is 48 bytes, all of value 9.
    std::vector<uint8_t> rgb(48, 9);
    std::string truecolour = dir.write("rgb.pcx", encode_pcx24(4, 4, rgb.data()));
    EXPECT_FALSE(pack_palette_file(truecolour, dir.file("bad.act"), errors));
    EXPECT_NE(errors.find("not an 8-bit PCX image ending in a 256-colour palette"), std::string::npos);
    // list_palette_file accepts only files of exactly 768 bytes, so it refuses the image as well.
    EXPECT_FALSE(list_palette_file(truecolour, out, errors));
}

// The built executables, when the build made them (scripts/build.sh builds all).
std::string tool(const char* name) { return std::string(VOSTRI_BINARY_DIR) + "/" + name; }

// Output is discarded; the result is the child's exit code, or -1 when it did not exit normally.
int run(const std::string& command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole test is skipped if any one of the three executables is missing.
TEST(ToolExecutables, ExitCodesTellSuccessErrorsAndUsage) {
    for (const char* name : {"sffpack", "sndpack", "actpal"}) {
        if (!std::filesystem::exists(tool(name))) GTEST_SKIP() << name << " is not built in this build tree";
    }
    ScratchDir dir("tool_exes");
    Image img = make_image(4, 4, 1);
    dir.write("a.pcx", encode_pcx8(4, 4, img.px.data(), img.pal.data()));
    dir.write("a.wav", encode_wav(8, 1, 22050, Bytes(10, 128)));
    std::string sprites = dir.write_text("s.txt", "0, 0, 0, 0, a.pcx\n");
    std::string sounds = dir.write_text("w.txt", "0, 0, a.wav\n");
    // A sprite line with three fields is an error, so packing this list must exit with 1.
    std::string broken = dir.write_text("bad.txt", "0, 0, a.pcx\n");

    EXPECT_EQ(run(tool("sffpack") + " " + sprites + " " + dir.file("a.sff")), 0);
    EXPECT_EQ(run(tool("sffpack") + " --list " + dir.file("a.sff")), 0);
    EXPECT_EQ(run(tool("sffpack") + " " + broken + " " + dir.file("b.sff")), 1);
    // Anything other than two arguments prints the usage and exits with 2.
    EXPECT_EQ(run(tool("sffpack")), 2);
    EXPECT_EQ(run(tool("sndpack") + " " + sounds + " " + dir.file("a.snd")), 0);
    EXPECT_EQ(run(tool("sndpack") + " --list " + dir.file("a.snd")), 0);
    // Two arguments whose first starts with '-' but is not --list also count as usage errors.
    EXPECT_EQ(run(tool("sndpack") + " --bogus x"), 2);
    EXPECT_EQ(run(tool("actpal") + " " + dir.file("a.pcx") + " " + dir.file("a.act")), 0);
    // A WAV file is no PCX image, so actpal reports an error rather than a usage problem.
    EXPECT_EQ(run(tool("actpal") + " " + dir.file("a.wav") + " " + dir.file("b.act")), 1);

    SpriteArchive a;
    load_sprite_archive(a, file_name(dir.file("a.sff")));
    EXPECT_EQ(a.count, 1);
    SoundArchive s;
    load_sound_archive(s, file_name(dir.file("a.snd")));
    ASSERT_EQ(s.count, 1);
    EXPECT_NE(s.sounds[0].sample, nullptr);
    // A palette file holds 768 bytes, three per colour for 256 colours.
    EXPECT_EQ(std::filesystem::file_size(dir.file("a.act")), 768u);
}

}  // namespace
