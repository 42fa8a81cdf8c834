// sprite_archive.cpp: reading an archive file, the sprite archive format and sprite lookup.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "assets/assets.h"
#include "assets/assets_internal.h"
#include "deffile/deffile.h"

// Fills out with the file's bytes, or leaves it empty on every failure so callers only test
// empty(). A file without a full name is skipped with no report; a missing or empty file reports
// "Can't find", any other failure "Can't read", and only a good read reaches file_read_seen.
void read_archive_file(FileBytes& out, const FileName& file) {
    out.clear();
    if (file.fullname.empty()) return;
    switch (read_file(file.fullname, MaxArchiveFileSize, out)) {
        case ReadResult::Ok: file_read_seen(file.fullname, out.data(), out.size()); return;
        case ReadResult::Missing:
        case ReadResult::Empty: report_error(fill_message("Can't find file: %s", {file.fullname})); break;
        default: report_error(fill_message("Can't read file: %s", {file.fullname})); break;
    }
    out.clear();
}

// Records offset as visited and returns 0, which ends the caller's loop, when the next offset is
// 0, at or past the end of the file, or seen before. A chain 512 -> 600 -> 512 therefore stops at
// its second 512 instead of looping.
size_t next_subfile_offset(SubfileChain& chain, size_t offset, uint32_t next_offset) {
    chain.visited.insert(offset);
    if (next_offset == 0 || next_offset >= chain.file_size || chain.visited.count(next_offset) != 0) return 0;
    return next_offset;
}

// False only when the header itself does not fit; a data length running past the end still
// succeeds, with data_in_file false so the caller skips the bytes.
bool read_sff_subfile(const uint8_t* data, size_t size, size_t offset, SffSubfile& out) {
    if (!data || !span_fits(size, offset, SffSubfileHeaderSize)) return false;
    const uint8_t* h = data + offset;
    out.next_offset = get_u32le(h);
    out.data_length = get_u32le(h + 4);
    out.axis_x = get_i16le(h + 8);
    out.axis_y = get_i16le(h + 10);
    out.group = get_i16le(h + 12);
    out.number = get_i16le(h + 14);
    out.link_index = get_i16le(h + 16);
    out.same_palette = h[18];
    out.data_in_file = span_fits(size, offset + SffSubfileHeaderSize, out.data_length);
    return true;
}

namespace {

// Made as the decoders make the pixels of index 0, so the key matches them at every depth.
int32_t palette_key_colour(const uint8_t* table) { return table ? decoded_colour(table) : 0; }

// Shares the image bytes through the shared pointer and copies the key colour, but not the
// palette, so a linked sprite keeps the palette it was given.
void share_image(Sprite& sprite, const Sprite& source) {
    sprite.pcx_data = source.pcx_data;
    sprite.pcx_size = source.pcx_size;
    sprite.key_colour = source.key_colour;
}

}  // namespace

// A negative count leaves the archive as it was; otherwise every sprite is reset before the chain
// is walked.
void load_sprite_archive_bytes(SpriteArchive& archive, const uint8_t* data, size_t size) {
    int32_t count = archive_count(data, size, SffCountOffset, SffHeaderSize, SffSubfileHeaderSize);
    if (count < 0) return;
    archive.count = count;
    archive.sprites.assign(static_cast<size_t>(count), Sprite{});

    // Carries over from subfile to subfile: a subfile with same_palette set, or with no image,
    // keeps the last one.
    const uint8_t* current_palette = nullptr;
    SubfileChain chain{size, {}};
    size_t offset = SffHeaderSize;
    for (int32_t i = 0; i < count && offset != 0; ++i) {
        SffSubfile sub;
        if (!read_sff_subfile(data, size, offset, sub)) break;
        Sprite& sprite = archive.sprites[static_cast<size_t>(i)];
        sprite.group = sub.group;
        sprite.number = sub.number;
        sprite.axis_x = sub.axis_x;
        sprite.axis_y = sub.axis_y;

        const uint8_t* image = data + offset + SffSubfileHeaderSize;
        bool has_image = sub.data_length != 0 && sub.data_in_file;
        if (sub.same_palette == 0 && has_image) {
            // An image too short to end in a palette brings none.
            current_palette = sub.data_length >= PaletteBytes ? image + sub.data_length - PaletteBytes : nullptr;
        }
        palette_set(sprite.palette, current_palette);

        if (has_image) {
            // Copied, since the bytes passed in belong to the caller and, in load_sprite_archive,
            // are freed once loading ends.
            auto bytes = std::make_shared<uint8_t[]>(sub.data_length);
            std::memcpy(bytes.get(), image, sub.data_length);
            sprite.pcx_data = std::move(bytes);
            sprite.pcx_size = static_cast<int32_t>(sub.data_length);
            sprite.key_colour = palette_key_colour(current_palette);
        } else if (sub.data_length == 0) {
            // A zero data length marks a link. A target at or before i is already loaded and
            // shared now; a later one is stored in link_index for the pass below.
            int32_t link = sub.link_index;
            if (link < 0 || link >= count) {
                // Out of range: left without an image.
            } else if (i > 0 && link <= i) {
                share_image(sprite, archive.sprites[static_cast<size_t>(link)]);
            } else {
                sprite.link_index = link;
            }
        }
        offset = next_subfile_offset(chain, offset, sub.next_offset);
    }

    // From the end, so a chain of forward links resolves fully.
    for (int32_t i = count - 1; i >= 0; --i) {
        Sprite& sprite = archive.sprites[static_cast<size_t>(i)];
        if (sprite.link_index == -1) continue;
        // A sprite linked to itself only has its pending mark cleared. Going from the end, with 2
        // -> 4 -> 6, sprite 4 takes 6's image before sprite 2 takes 4's.
        if (sprite.link_index != i) share_image(sprite, archive.sprites[static_cast<size_t>(sprite.link_index)]);
        sprite.link_index = -1;
    }
}

// An empty read leaves the archive unchanged.
void load_sprite_archive(SpriteArchive& archive, const FileName& file) {
    FileBytes bytes;
    read_archive_file(bytes, file);
    if (bytes.empty()) return;
    load_sprite_archive_bytes(archive, bytes.data(), bytes.size());
}

const Sprite* find_sprite(const SpriteArchive& archive, int32_t group, int32_t number) {
    return find_first(archive.sprites, group, number);
}
