// byte_writer.h: little-endian appends for the format writers.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "toolkit.h"

inline void put_u8(Bytes& b, unsigned v) { b.push_back(static_cast<uint8_t>(v)); }
inline void put_u16(Bytes& b, unsigned v) {
    put_u8(b, v & 0xFF);
    put_u8(b, (v >> 8) & 0xFF);
}
inline void put_u32(Bytes& b, uint32_t v) {
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}
inline void put_text(Bytes& b, std::string_view text) { b.insert(b.end(), text.begin(), text.end()); }
inline void pad_to(Bytes& b, size_t size) {
    if (b.size() < size) b.resize(size, 0);
}
// Overwrites 4 bytes at offset (a field known only after what follows is written).
inline void patch_u32(Bytes& b, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}
