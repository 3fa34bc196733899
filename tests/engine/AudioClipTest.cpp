// Clips whose samples are made on first use: the length is known before, the maker runs once
// however many threads ask at the same moment, and a maker that gives the wrong number of
// samples cannot change the clip's length.
#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(AudioClip, SamplesGivenAtOnceAreReady) {
    eng::AudioClip c("tone", 1000, std::vector<float>(250, 0.5f));
    EXPECT_TRUE(c.ready());
    EXPECT_EQ(c.frames(), 250u);
    EXPECT_DOUBLE_EQ(c.length(), 0.25);
    EXPECT_EQ(c.samples().size(), 250u);
}

TEST(AudioClip, AMakerRunsOnceOnFirstUseAndItsLengthHolds) {
    struct Case {
        const char* what;
        std::size_t declared, made;
    };
    for (const Case& k : {Case{"exact", 400, 400}, Case{"too short", 400, 100},
                          Case{"too long", 400, 900}, Case{"empty", 0, 10}}) {
        std::atomic<int> calls = 0;
        eng::AudioClip c("made", 1000, k.declared, [&] {
            ++calls;
            return std::vector<float>(k.made, 0.25f);
        });
        EXPECT_FALSE(c.ready()) << k.what;
        EXPECT_DOUBLE_EQ(c.length(), double(k.declared) / 1000) << k.what;
        EXPECT_EQ(calls.load(), 0) << k.what << ": nothing is made before it is asked for";

        std::vector<std::thread> askers;
        std::atomic<std::size_t> seenSizes = 0;
        for (int i = 0; i < 4; ++i)
            askers.emplace_back([&] { seenSizes += c.samples().size(); });
        for (auto& t : askers)
            t.join();
        EXPECT_EQ(calls.load(), 1) << k.what;
        EXPECT_TRUE(c.ready()) << k.what;
        EXPECT_EQ(seenSizes.load(), 4 * k.declared) << k.what;
        if (k.made < k.declared && k.declared > 0) {
            EXPECT_FLOAT_EQ(c.samples()[k.made - 1], 0.25f) << k.what;
            EXPECT_FLOAT_EQ(c.samples().back(), 0.f) << k.what << ": padded with silence";
        }
    }
}

TEST(AudioClip, NoMakerMeansSilence) {
    eng::AudioClip c("quiet", 1000, 30, nullptr);
    EXPECT_TRUE(c.ready());
    EXPECT_EQ(c.samples(), std::vector<float>(30, 0.f));
}

} // namespace
