// The noise, draw by draw: with the amplitude 0 a noisy buffer holds nothing but the offsets, and
// sample i times 32767 is the source's i-th draw of that generation. The source is process-wide and
// never reseeded, so this test is an executable of its own: its first generation meets the first draw.
#include <gtest/gtest.h>

#include <cmath>

#include "waveform.h"

namespace {

// The classic C library generator from seed 1, worked out apart from the program:
// next = next * 1103515245 + 12345 (mod 2^32), draw = next / 65536 % 32768.
const struct {
    int number; // counted from 0 since the process started
    int value;
} draws[] = {
    {0, 16838},   {1, 5758},   {2, 10113},   {3, 17515},   {4, 31051},   {5, 5627},    {6, 23010},   {7, 7419},
    {250, 20195}, {498, 9619}, {499, 27665}, {500, 21293}, {501, 29441}, {502, 19484}, {503, 12759}, {504, 15400},
    {505, 6211},  {506, 4144}, {507, 15335}, {750, 24549}, {998, 16473}, {999, 18604},
};
constexpr int firstLargestDraw = 58508; // the first draw of 32767, the offset 1.0

bool cleanSine()
{
    for (double sample : data)
        if (sample != 0.0)
            return false;
    return true;
}

// The generation that makes draws first .. first + 499.
void expectTheDrawsInOrder(int noise, int first)
{
    ASSERT_FALSE(cleanSine()) << "a caller's chkNoise = " << noise << " gives a clean sine";
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        const double scaled = data[i] * 32767;
        ASSERT_TRUE(scaled == std::round(scaled) && scaled >= 0 && scaled <= 32767)
            << "every noisy sample slightly off: sample " << i << " is " << data[i]
            << ", not a draw over 32767 (chkNoise = " << noise << ")";
    }
    for (const auto &draw : draws) {
        const int sample = draw.number - first;
        if (sample < 0 || sample >= SAMPLE_COUNT)
            continue;
        EXPECT_EQ(data[sample] * 32767, draw.value)
            << "the noise lands on other samples than the draws' order says: sample " << sample << " should hold draw "
            << draw.number << " (chkNoise = " << noise << ")";
    }
}

TEST(Noise, EverySampleTakesTheNextDrawOverRandom15MaxInOrder)
{
    T = 250.0;
    Amp = 0.0;
    chkNoise = 1;
    Generate_sin_data();
    expectTheDrawsInOrder(1, 0);

    // Any nonzero chkNoise is noise on.
    chkNoise = 2;
    Generate_sin_data();
    expectTheDrawsInOrder(2, SAMPLE_COUNT);

    chkNoise = 1;
    int drawn = 2 * SAMPLE_COUNT;
    for (; drawn + SAMPLE_COUNT <= firstLargestDraw; drawn += SAMPLE_COUNT)
        Generate_sin_data();
    Generate_sin_data();
    EXPECT_EQ(data[firstLargestDraw - drawn], 1.0) << "an offset of exactly 1.0 never occurs";
}

} // namespace
