// bitmap_stretch.cpp: the stretches that end every frame (the 320x240 scene to the 640x480 frame
// buffer, the frame buffer to a screen of its own size) as plain pixel copies.
#include <cstring>

#include "assets/assets.h"

namespace {

// The library's stretch, for the sizes the copies below do not cover.
void library_stretch(BITMAP* source, BITMAP* target, int sw, int sh, int dw, int dh) {
    stretch_blit(source, target, 0, 0, sw, sh, 0, 0, dw, dh);
}

// True when nothing of [0, dw) x [0, dh) of the target is clipped away.
bool unclipped(BITMAP* target, int dw, int dh) {
    if (!target->clip) return true;
    return target->cl <= 0 && target->ct <= 0 && target->cr >= dw && target->cb >= dh;
}

template <typename Pixel>
void double_pixels(BITMAP* source, BITMAP* target, int sw, int sh) {
    const size_t row_bytes = size_t(sw) * 2 * sizeof(Pixel);
    for (int y = 0; y < sh; ++y) {
        const Pixel* in = reinterpret_cast<const Pixel*>(source->line[y]);
        Pixel* out = reinterpret_cast<Pixel*>(target->line[2 * y]);
        for (int x = 0; x < sw; ++x) out[2 * x] = out[2 * x + 1] = in[x];
        std::memcpy(target->line[2 * y + 1], out, row_bytes);
    }
}

}  // namespace

void stretch_from_origin(BITMAP* source, BITMAP* target, int sw, int sh, int dw, int dh) {
    if (!source || !target) return;
    const int depth = bitmap_color_depth(source);
    const bool plain = is_memory_bitmap(source) && is_memory_bitmap(target) && depth == bitmap_color_depth(target) &&
                       sw > 0 && sh > 0 && sw <= source->w && sh <= source->h && dw <= target->w &&
                       dh <= target->h && unclipped(target, dw, dh);
    if (!plain) return library_stretch(source, target, sw, sh, dw, dh);
    if (dw == sw && dh == sh) {
        const size_t row_bytes = size_t(sw) * size_t((depth + 7) / 8);
        for (int y = 0; y < sh; ++y) std::memcpy(target->line[y], source->line[y], row_bytes);
        return;
    }
    if (dw == 2 * sw && dh == 2 * sh) {
        if (depth == 15 || depth == 16) return double_pixels<uint16_t>(source, target, sw, sh);
        if (depth == 32) return double_pixels<uint32_t>(source, target, sw, sh);
    }
    library_stretch(source, target, sw, sh, dw, dh);
}
