// assets_internal.h: little-endian field readers shared by the archive and image readers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline uint16_t get_u16le(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t get_i16le(const uint8_t* p) { return static_cast<int16_t>(get_u16le(p)); }
inline uint32_t get_u32le(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t get_i32le(const uint8_t* p) { return static_cast<int32_t>(get_u32le(p)); }

// True when [offset, offset + length) lies inside a buffer of size bytes.
inline bool span_fits(size_t size, size_t offset, size_t length) {
    return offset <= size && length <= size - offset;
}

// First item of an archive's list with this group and number: archives are
// searched in file order and the first match wins.
template <typename Item>
const Item* find_first(const std::vector<Item>& items, int32_t group, int32_t number) {
    for (const Item& item : items) {
        if (item.group == group && item.number == number) return &item;
    }
    return nullptr;
}

// The count of an archive header: every entry needs a subfile header of its
// own after the file header, so a count the file cannot hold is cut instead of
// sizing a huge array. -1 when the file is too short to hold the count.
inline int32_t archive_count(const uint8_t* data, size_t size, size_t count_offset, size_t header_size,
                             size_t subfile_header_size) {
    if (!data || size < count_offset + 4) return -1;
    size_t room = size > header_size ? (size - header_size) / subfile_header_size : 0;
    uint32_t declared = get_u32le(data + count_offset);
    return static_cast<int32_t>(declared < room ? declared : room);
}
