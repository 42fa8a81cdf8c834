// The shipped music decoded through the game's decoder: each looping track lasts a minute or more
// and its end runs into its start without a click (the step across the join no bigger than the
// track's usual step from one sample to the next); the victory music plays once and is shorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/music.h"

namespace {

struct Shipped {
    const char* file;
    bool loops;
};

std::vector<int16_t> decode_whole(const std::string& path, int& rate) {
    MusicFormat format = MusicFormat::None;
    std::string error;
    auto decoder = open_music(path, format, error);
    EXPECT_TRUE(decoder) << path << ": " << error;
    std::vector<int16_t> out;
    if (!decoder) return out;
    EXPECT_EQ(format, MusicFormat::Ogg) << path;
    EXPECT_EQ(decoder->channels(), 1) << path;
    rate = decoder->rate();
    std::vector<int16_t> buffer(4096);
    for (long got; (got = decoder->read(buffer.data(), 4096)) > 0;) out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    EXPECT_TRUE(decoder->error().empty()) << path << ": " << decoder->error();
    return out;
}

TEST(ShippedMusic, LongEnoughAndLoopsWithoutASeam) {
    const Shipped tracks[] = {{"title.ogg", true}, {"select.ogg", true}, {"harbour.ogg", true},
                              {"temple.ogg", true}, {"victory.ogg", false}};
    for (const Shipped& t : tracks) {
        const std::string path = std::string(VOSTRI_SOURCE_DIR) + "/game/sound/" + t.file;
        int rate = 0;
        const std::vector<int16_t> pcm = decode_whole(path, rate);
        ASSERT_GT(pcm.size(), 1u) << t.file;
        const double seconds = double(pcm.size()) / rate;
        if (!t.loops) {
            EXPECT_LT(seconds, 60.0) << t.file;
            EXPECT_GT(seconds, 3.0) << t.file;
            continue;
        }
        EXPECT_GE(seconds, 60.0) << t.file;
        std::vector<int> steps;
        for (size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(int(pcm[i]) - int(pcm[i - 1])));
        std::sort(steps.begin(), steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        const int join = std::abs(int(pcm.front()) - int(pcm.back()));
        EXPECT_LE(join, usual) << t.file << ": join " << join << ", 99% of steps within " << usual << ", median "
                               << steps[steps.size() / 2];
        // Not silence: a track someone hears.
        double sum = 0;
        for (int16_t v : pcm) sum += double(v) * v;
        EXPECT_GT(std::sqrt(sum / double(pcm.size())), 1500.0) << t.file;
    }
}

}  // namespace
