// Sprite archives: loading, linked sprites, shared palettes, lookup, the
// whole-file reader, palette files and malformed archives.
#include <gtest/gtest.h>

#include <cstring>

#include "asset_test_files.h"
#include "assets/assets_internal.h"
#include "error_capture.h"

namespace {

// A small PCX whose pixels and palette are told apart by seed.
Bytes seeded_pcx(int seed) {
    // Width 6 + seed % 5 runs from 6 to 10 and the height is fixed at 4, so seed 1 gives a 7x4
    // image and seed 5 gives 6x4; the palette comes from the same seed.
    auto pal = test_palette(seed);
    auto px = test_indices(6 + seed % 5, 4);
    return encode_pcx8(6 + seed % 5, 4, px.data(), pal.data());
}

// The axes come from the seed, so each entry's axes differ: seed 3 gives axis_x 13 and axis_y -23.
// With same_palette set, the loader gives this sprite an earlier sprite's palette.
SffEntry own(int group, int number, int seed, bool same_palette = false) {
    SffEntry e;
    e.group = group;
    e.number = number;
    e.axis_x = 10 + seed;
    e.axis_y = -20 - seed;
    e.pcx = seeded_pcx(seed);
    e.same_palette = same_palette;
    return e;
}

// A linked entry carries no image bytes, only the index of the sprite whose image it should take.
SffEntry linked(int group, int number, int link) {
    SffEntry e;
    e.group = group;
    e.number = number;
    e.link = link;
    return e;
}

// Loads from memory rather than a file, so the malformed cases below can hand over any byte
// sequence.
SpriteArchive load_bytes(const Bytes& bytes) {
    SpriteArchive archive;
    load_sprite_archive_bytes(archive, bytes.data(), bytes.size());
    return archive;
}

// An absent table gives an empty vector, so a comparison with test_palette fails on a sprite with
// no palette instead of reading through null.
std::vector<uint8_t> palette_of(const Sprite& s) {
    if (!s.palette.table) return {};
    return std::vector<uint8_t>(s.palette.table.get(), s.palette.table.get() + PaletteBytes);
}

TEST(SpriteArchive, LoadsEverySubfileFromAFile) {
    ScratchDir dir("sff_load");
    std::vector<SffEntry> entries = {own(0, 0, 1), own(0, 1, 2), own(5000, -3, 3)};
    std::string path = dir.write("chars.sff", encode_sff(entries));
    SpriteArchive archive;
    load_sprite_archive(archive, file_name(path));
    ASSERT_EQ(archive.count, 3);
    ASSERT_EQ(archive.sprites.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const Sprite& s = archive.sprites[i];
        EXPECT_EQ(s.group, entries[i].group);
        EXPECT_EQ(s.number, entries[i].number);
        EXPECT_EQ(s.axis_x, entries[i].axis_x);
        EXPECT_EQ(s.axis_y, entries[i].axis_y);
        // A sprite with its own image reports link_index -1 after loading.
        EXPECT_EQ(s.link_index, -1);
        ASSERT_EQ(s.pcx_size, static_cast<int32_t>(entries[i].pcx.size()));
        EXPECT_EQ(std::memcmp(s.pcx_data.get(), entries[i].pcx.data(), entries[i].pcx.size()), 0);
        // The palette is the last 768 bytes of the image data.
        auto expected = test_palette(static_cast<int>(i) + 1);
        EXPECT_EQ(palette_of(s), expected);
        EXPECT_EQ(s.key_colour, converted_colour(expected.data()));
    }
}

TEST(SpriteArchive, LinkedSpritesShareTheImageOfTheirTarget) {
    const std::vector<SffEntry> entries = {
        own(0, 0, 1),       // 0
        linked(0, 1, 0),    // 1: backward, copied at once
        linked(0, 2, 3),    // 2: forward, resolved after the chain
        own(0, 3, 2),       // 3
        linked(0, 4, 5),    // 4: forward to a forward link: resolved from the end
        linked(0, 5, 6),    // 5
        own(0, 6, 3),       // 6
        linked(0, 7, 2),    // 7: backward to a link still waiting: gets nothing
        linked(0, 8, 8),    // 8: itself
    };
    SpriteArchive a = load_bytes(encode_sff(entries));
    ASSERT_EQ(a.count, 9);
    struct Expect {
        int index, shares;  // -1: no image
    };
    // Each pair is a linked sprite and the index whose image it should end up sharing, following
    // the chain notes on the entries above.
    for (Expect e : {Expect{1, 0}, Expect{2, 3}, Expect{4, 6}, Expect{5, 6}, Expect{7, -1}, Expect{8, -1}}) {
        SCOPED_TRACE(e.index);
        const Sprite& s = a.sprites[static_cast<size_t>(e.index)];
        // link_index reads -1 once loading is done, whether the link was resolved or left without
        // an image.
        EXPECT_EQ(s.link_index, -1);
        if (e.shares < 0) {
            EXPECT_EQ(s.pcx_data, nullptr);
            EXPECT_EQ(s.pcx_size, 0);
            continue;
        }
        const Sprite& target = a.sprites[static_cast<size_t>(e.shares)];
        // Comparing the raw pointers shows both sprites hold one buffer rather than equal copies.
        EXPECT_EQ(s.pcx_data.get(), target.pcx_data.get());  // shared, not copied
        EXPECT_EQ(s.pcx_size, target.pcx_size);
        EXPECT_EQ(s.key_colour, target.key_colour);
    }
    // The shared bytes outlive the archive for whoever still holds them.
    std::shared_ptr<const uint8_t[]> kept = a.sprites[1].pcx_data;
    // Replacing the archive drops its own references, so the read below depends on the copy of the
    // shared pointer kept above.
    a = SpriteArchive{};
    EXPECT_EQ(kept[0], 10);
}

TEST(SpriteArchive, SharedPaletteComesFromTheLastSpriteWithItsOwn) {
    const std::vector<SffEntry> entries = {
        own(0, 0, 1), own(0, 1, 2, true), own(0, 2, 3), own(0, 3, 4, true), own(0, 4, 5, true),
    };
    SpriteArchive a = load_bytes(encode_sff(entries));
    ASSERT_EQ(a.count, 5);
    // Sprites 1, 3 and 4 ask for the shared palette: sprite 1 takes seed 1 from sprite 0, while 3
    // and 4 take seed 3 from sprite 2, the latest before them with a palette of its own, not from
    // sprite 3.
    const int source_seed[] = {1, 1, 3, 3, 3};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto expected = test_palette(source_seed[i]);
        EXPECT_EQ(palette_of(a.sprites[i]), expected);
        EXPECT_EQ(a.sprites[i].key_colour, converted_colour(expected.data()));
    }
    // Each sprite holds its own copy of the table.
    EXPECT_NE(a.sprites[3].palette.table.get(), a.sprites[4].palette.table.get());
}

TEST(SpriteArchive, FindSpriteReturnsTheFirstMatchInFileOrder) {
    // Group 1 number 0 appears at indexes 0 and 2, which tests the tie; no entry is group 0 number
    // 0.
    SpriteArchive a = load_bytes(encode_sff({own(1, 0, 1), own(2, 0, 2), own(1, 0, 3), own(0, 1, 4)}));
    EXPECT_EQ(find_sprite(a, 1, 0), &a.sprites[0]);
    EXPECT_EQ(find_sprite(a, 0, 1), &a.sprites[3]);
    EXPECT_EQ(find_sprite(a, 0, 0), nullptr);
    // An archive with no sprites gives null rather than failing.
    EXPECT_EQ(find_sprite(SpriteArchive{}, 1, 0), nullptr);
}

// Patches a 32-bit field of a built archive.
Bytes with_u32(Bytes b, size_t offset, uint32_t v) {
    // Writes v little-endian over four bytes starting at offset; the offset must leave four bytes
    // inside b.
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
}

TEST(SpriteArchive, MalformedArchivesAreReadWithinTheirBytes) {
    const Bytes three = encode_sff({own(0, 0, 1), own(0, 1, 2), own(0, 2, 3)});
    // A 512-byte archive header, then subfile 0's 32-byte header and its image, built with seed 1
    // like the first entry, put subfile 1's header at this offset.
    const size_t second = 512 + 32 + seeded_pcx(1).size();  // offset of subfile 1
    struct Case {
        const char* name;
        Bytes bytes;
        int count;                // expected count
        std::vector<int> images;  // expected: sprite i has an image (1) or not (0)
        std::vector<int> groups;  // expected group numbers (-1: never read)
    };
    Bytes cut_inside_data = three;
    // Keeps subfile 1's header and only the first 40 bytes of its image.
    cut_inside_data.resize(second + 32 + 40);
    Bytes linked_out = encode_sff({own(0, 0, 1), linked(0, 1, 0), linked(0, 2, 0)});
    // The linked subfiles carry no image, so subfile 2's header follows subfile 1's 32 bytes
    // later.
    size_t link1 = 512 + 32 + seeded_pcx(1).size();
    // Bytes 16 and 17 of a subfile header hold its link index; 0xFFFF sets it to -1.
    linked_out[link1 + 16] = 0xFF;  // link -1
    linked_out[link1 + 17] = 0xFF;
    // With three sprites, valid indexes are 0 to 2, so 3 is one past the end.
    linked_out[link1 + 32 + 16] = 3;  // link 3 of 3 sprites
    const std::vector<Case> cases = {
        {"shorter than the count field", Bytes(three.begin(), three.begin() + 20), 0, {}, {}},
        {"header alone claiming sprites", with_u32(Bytes(512, 0), 20, 5), 0, {}, {}},
        {"count of 4 billion is cut to what the file can hold", with_u32(three, 20, 0xFFFFFFFF),
         static_cast<int>((three.size() - 512) / 32), {1, 1, 1}, {0, 0, 0}},
        {"count beyond the chain leaves empty sprites", with_u32(three, 20, 5), 5, {1, 1, 1, 0, 0}, {0, 0, 0, -1, -1}},
        {"chain pointing past the end", with_u32(three, 512, 0x7FFFFFF0), 3, {1, 0, 0}, {0, -1, -1}},
        {"chain looping back to itself", with_u32(three, second, static_cast<uint32_t>(second)), 3, {1, 1, 0},
         {0, 0, -1}},
        {"chain looping back to the first subfile", with_u32(three, second, 512), 3, {1, 1, 0}, {0, 0, -1}},
        {"data length beyond the end", with_u32(three, second + 4, 0x10000000), 3, {1, 0, 1}, {0, 0, 0}},
        {"file cut inside image data", cut_inside_data, 3, {1, 0, 0}, {0, 0, -1}},
        {"link indexes out of range", linked_out, 3, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteArchive a = load_bytes(c.bytes);
        // The count the loader settles on must also match the number of Sprite objects it made.
        EXPECT_EQ(a.count, c.count);
        ASSERT_EQ(a.sprites.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < c.images.size(); ++i) {
            EXPECT_EQ(a.sprites[i].pcx_data != nullptr, c.images[i] == 1) << "sprite " << i;
            EXPECT_EQ(a.sprites[i].group, c.groups[i]) << "sprite " << i;
        }
        for (const Sprite& s : a.sprites) {
            if (!s.pcx_data) continue;
            // Whatever was kept lies inside the file.
            EXPECT_LE(static_cast<size_t>(s.pcx_size), c.bytes.size());
            EXPECT_NE(decode_sprite_pcx(s), nullptr);
        }
    }
}

TEST(SpriteArchive, ChainIsFollowedWhereverItPoints) {
    // Sprite i is the subfile numbered i, wherever it is stored.
    for (const StorageOrder& order : storage_orders()) {
        SCOPED_TRACE(order.name);
        std::vector<SffEntry> entries;
        // The seed number + 1 gives each number a distinct image, so the checks below show which
        // subfile landed in each slot.
        for (int number : order.stored) entries.push_back(own(0, number, number + 1));
        SpriteArchive a = load_bytes(rechained(encode_sff(entries), SffHeaderSize, visit_by_number(order.stored)));
        ASSERT_EQ(a.sprites.size(), order.stored.size());
        for (size_t i = 0; i < a.sprites.size(); ++i) {
            SCOPED_TRACE(i);
            const Sprite& s = a.sprites[i];
            EXPECT_EQ(s.number, static_cast<int>(i));
            const Bytes expected = seeded_pcx(static_cast<int>(i) + 1);
            ASSERT_EQ(s.pcx_size, static_cast<int32_t>(expected.size()));
            EXPECT_EQ(std::memcmp(s.pcx_data.get(), expected.data(), expected.size()), 0);
            // Lookup must land on the same slot the chain filled for that number.
            EXPECT_EQ(find_sprite(a, 0, static_cast<int>(i)), &s);
        }
    }
}

TEST(SpriteArchive, ImageTooShortForAPaletteBringsNone) {
    SffEntry tiny;
    // At 200 bytes the image is shorter than the 768-byte palette that ends an image.
    tiny.pcx = Bytes(200, 0);
    tiny.pcx[3] = 8;
    SpriteArchive a = load_bytes(encode_sff({own(0, 0, 1), tiny, own(0, 2, 2, true)}));
    ASSERT_EQ(a.count, 3);
    EXPECT_TRUE(palette_empty(a.sprites[1].palette));
    EXPECT_NE(a.sprites[1].pcx_data, nullptr);
    // Sprite 2 asks for the shared palette and gets none: the tiny sprite, whose palette is empty,
    // is the latest with its own, so sprite 0's palette is not used.
    EXPECT_TRUE(palette_empty(a.sprites[2].palette));
}

TEST(ReadWholeFile, ReportsMissingAndUnreadableFiles) {
    ScratchDir dir("whole_file");
    std::string present = dir.write("data.bin", Bytes{1, 2, 3});
    std::string empty = dir.write("empty.bin", Bytes{});
    struct Case {
        std::string path;
        size_t size;
        std::vector<std::string> messages;
    };
    // An empty path reads nothing and reports nothing, while a missing file and an empty file give
    // the same message.
    const std::vector<Case> cases = {
        {present, 3, {}},
        {"", 0, {}},
        {dir.file("missing.bin"), 0, {"Can't find file: " + dir.file("missing.bin")}},
        {empty, 0, {"Can't find file: " + empty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ErrorCapture errors;
        FileBytes bytes;
        read_archive_file(bytes, file_name(c.path));
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(errors.messages, c.messages);
    }
    ErrorCapture errors;
    SpriteArchive archive;
    load_sprite_archive(archive, file_name(dir.file("missing.sff")));
    EXPECT_EQ(archive.count, 0);
    // The missing archive produces exactly one message, not one per stage of loading.
    EXPECT_EQ(errors.messages.size(), 1u);
}

TEST(PaletteFile, LoadsInReverseOrderWithEntryZeroMagenta) {
    ScratchDir dir("act");
    auto pal = test_palette(11);
    std::string path = dir.write("pal1.act", encode_act_palette(pal.data()));
    Bytes raw;
    read_file(path, raw);
    ASSERT_EQ(raw.size(), 768u);
    // ACT stores colours from 255 down to 0, so the first raw byte is the red of colour 255, which
    // is index 765 of the palette in memory.
    EXPECT_EQ(raw[0], pal[765]);  // the file starts with colour 255

    Palette p;
    ErrorCapture errors;
    load_act_palette(p, file_name(path));
    ASSERT_FALSE(palette_empty(p));
    auto expected = pal;
    // After loading, entry 0 is overwritten with 255, 0, 255 whatever the file holds; the other
    // entries match the palette.
    expected[0] = 255, expected[1] = 0, expected[2] = 255;
    EXPECT_EQ(std::vector<uint8_t>(p.table.get(), p.table.get() + 768), expected);
    EXPECT_TRUE(errors.messages.empty());

    // A second load keeps the first palette and says so.
    std::string other = dir.write("pal2.act", encode_act_palette(test_palette(50).data()));
    load_act_palette(p, file_name(other));
    EXPECT_EQ(errors.messages, (std::vector<std::string>{"palette already loaded"}));
    // Colour 1 still holds the first file's value, so the second load did not overwrite the table.
    EXPECT_EQ(p.table[3], pal[3]);
}

TEST(PaletteFile, WrongSizesAreIgnoredSilently) {
    ScratchDir dir("act_sizes");
    // Only exactly 768 bytes loads; shorter, longer and double-length files leave the palette
    // empty with no message.
    for (size_t size : {0, 767, 769, 1536}) {
        SCOPED_TRACE(size);
        std::string path = dir.write("bad.act", Bytes(size, 7));
        Palette p;
        ErrorCapture errors;
        load_act_palette(p, file_name(path));
        EXPECT_TRUE(palette_empty(p));
        EXPECT_TRUE(errors.messages.empty());
    }
    Palette p;
    // A missing file also leaves the palette empty; messages are not captured here.
    load_act_palette(p, file_name(dir.file("missing.act")));
    EXPECT_TRUE(palette_empty(p));
}

TEST(PaletteFile, CopiesAreDeepAndNullEmpties) {
    auto pal = test_palette(2);
    Palette a;
    palette_set(a, pal.data());
    // Copying makes a separate table, so the write through b leaves a unchanged.
    Palette b = a;
    b.table[0] = 99;
    EXPECT_EQ(a.table[0], pal[0]);
    b = b;  // self-assignment keeps the table
    EXPECT_EQ(b.table[0], 99);
    // Passing null empties the palette, and copying an empty palette gives another empty one.
    palette_set(b, nullptr);
    EXPECT_TRUE(palette_empty(b));
    Palette c = b;
    EXPECT_TRUE(palette_empty(c));
}

}  // namespace
