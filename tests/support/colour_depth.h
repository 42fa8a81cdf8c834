// colour_depth.h: sets the library's colour depth for one scope, for tests that decode and
// draw at each depth the game runs in.
#pragma once
#include <allegro.h>

// RAII: the depth given while alive, the previous one afterwards.
struct DepthScope {
    int saved = get_color_depth();
    explicit DepthScope(int depth) { set_color_depth(depth); }
    ~DepthScope() { set_color_depth(saved); }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};

// The high- and true-colour depths sprites are decoded and drawn in.
constexpr int DrawDepths[] = {15, 16, 24, 32};
