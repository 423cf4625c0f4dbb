// The generator as the user sees it: the numbers in the buffer.
#include <gtest/gtest.h>

#include <vector>

#include "random15.h"
#include "test_support.h"
#include "waveform.h"

namespace {

// Sets the globals the generator reads, then runs it. They keep their values afterwards, so a test
// can call Generate_sin_data again with the same settings.
void generate(double period, double amplitude, int noise)
{
    T = period;
    Amp = amplitude;
    chkNoise = noise;
    Generate_sin_data();
}

TEST(Waveform, StartingWaveformHasTheKnownSamples)
{
    generate(250.0, 1.0, 0);
    expectKnownSamples(buffer(), startingWaveform);
    EXPECT_EQ(data[0], 0.0); // exactly: the offset is exactly 0 with noise off
}

TEST(Waveform, PeriodSetsTheNumberOfCycles)
{
    const struct {
        double period;
        int cycles; // rising crossings after sample 0
    } cases[] = {{250.0, 1}, {125.0, 3}, {500.0, 0}, {100.0, 4}};
    // The buffer's 500 samples start on a crossing that isn't counted: period 100 gives 5 cycles,
    // with crossings at 100, 200, 300 and 400, so 4.
    for (const auto &c : cases) {
        generate(c.period, 1.0, 0);
        EXPECT_EQ(risingCrossings(buffer()), c.cycles) << "T = " << c.period;
    }
    generate(125.0, 1.0, 0);
    expectKnownSamples(buffer(), sineOfPeriod125);
    EXPECT_NEAR(data[125], 0.0, 1e-12); // one period in
}

TEST(Waveform, NegativePeriodOrAmplitudeMirrorsTheSine)
{
    generate(250.0, 1.0, 0);
    // A copy, because the next generate overwrites the buffer.
    const std::vector<double> rising = buffer();
    for (auto [period, amplitude] : {std::pair{-250.0, 1.0}, std::pair{250.0, -1.0}}) {
        generate(period, amplitude, 0);
        EXPECT_LT(data[1], 0.0) << "starts by falling";
        // Exact equality is fair here: the sine is odd, so only the sign changes, and 0 equals -0
        // at sample 0.
        for (int i = 0; i < SAMPLE_COUNT; i++)
            ASSERT_EQ(data[i], -rising[i]) << "sample " << i << ", T " << period << ", Amp " << amplitude;
    }
}

TEST(Waveform, AmplitudeScalesTheHeight)
{
    generate(250.0, 2.0, 0);
    // The peak is at a quarter period, 62.5, so sample 62 falls just short of it.
    EXPECT_NEAR(data[62], 2 * 0.999921, 1e-6);
    generate(250.0, 0.0, 0);
    for (int i = 0; i < SAMPLE_COUNT; i++)
        ASSERT_EQ(data[i], 0.0) << "sample " << i;
}

TEST(Waveform, NoiseLiftsEverySampleByItsOwnOffsetInZeroToOne)
{
    generate(250.0, 0.0, 1); // nothing but the offsets
    int distinct = 0;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        ASSERT_GE(data[i], 0.0);
        ASSERT_LE(data[i], 1.0);
        // Counts changes between neighbours, 499 at most; the limit of 490 leaves room for a few
        // equal by chance.
        if (i > 0 && data[i] != data[i - 1])
            distinct++;
    }
    EXPECT_GT(distinct, 490);
    double mean = 0;
    for (double sample : data)
        mean += sample / SAMPLE_COUNT;
    // The mean of 500 evenly spread offsets strays by about 0.013, so 0.05 is nearly four times
    // that.
    EXPECT_NEAR(mean, 0.5, 0.05); // not centred on zero

    generate(250.0, 1.0, 1);
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        // The sine's -1 to 1 plus an offset of 0 to 1.
        ASSERT_GE(data[i], -1.0);
        ASSERT_LE(data[i], 2.0);
    }
}

TEST(Waveform, ConsecutiveBuffersAreEqualWithoutNoiseAndDifferWithIt)
{
    generate(250.0, 1.0, 0);
    const std::vector<double> first = buffer();
    Generate_sin_data();
    EXPECT_EQ(buffer(), first);

    chkNoise = 1;
    Generate_sin_data();
    const std::vector<double> noisy = buffer();
    Generate_sin_data();
    // One differing sample is enough to make the vectors unequal.
    EXPECT_NE(buffer(), noisy);
}

TEST(Random15, YieldsFifteenBitsAndReachesBothEnds)
{
    bool sawZero = false, sawMax = false;
    // About a million draws over 32768 values give each some 32 chances, so missing either end is
    // very unlikely.
    for (int i = 0; i < 1 << 20; i++) {
        int r = Random15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RANDOM15_MAX);
        sawZero |= r == 0;
        sawMax |= r == RANDOM15_MAX;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawMax);
}

} // namespace
