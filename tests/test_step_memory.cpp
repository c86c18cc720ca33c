#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/depth_solvers.h"
#include "core/standard_step.h"
#include "core/step_memory.h"
#include "tests/xorshift.h"

namespace {

// A random channel with the branch a march upstream keeps to.
struct RandomMarch {
    Channel channel;
    double beta;
    double hn;
    FlowBranch flow;
    SubcriticalBranch branch;
};

class RandomMarches {
public:
    explicit RandomMarches(std::uint64_t seed) : random_{seed} {}

    double unit() { return random_.unit(); }
    double between(double lo, double hi) { return lo * std::pow(hi / lo, unit()); }

    bool next(RandomMarch& march) {
        const double bso = unit() < 0.1 ? 0.0 : between(0.5, 50.0);
        const double m = unit() < 0.2 ? 0.0 : 3.0 * unit(), n = unit() < 0.2 ? 0.0 : 3.0 * unit();
        if (bso == 0.0 && m + n == 0.0) return false;
        const double Q = between(0.1, 500.0), kst = between(20.0, 90.0);
        const double Iso = unit() < 0.8 ? between(1e-4, 5e-3) : between(5e-3, 0.1);
        const double beta = unit() < 0.1 ? 0.0 : 1.5 * unit();
        march.channel = {{bso, m, n}, Q, kst, Iso};
        march.beta = beta;
        march.hn = normalDepth(Q, kst, bso, m, n, Iso);
        march.flow = flowBranch(march.channel, beta, march.hn);
        march.branch = {march.flow.mild || march.flow.steep, march.flow.hb};
        return true;
    }

private:
    Xorshift random_;
};

// Marches upstream with a memory, as the backwater command does, and checks
// every step against the rule carried out with the exact residual: backwater
// and drawdown curves, marches into hb, with and without velocity heads, at
// spacings of 1 to 1000 m.
TEST(StepMemory, MarchesGiveTheBitsOfTheExactRule) {
    RandomMarches random{0xD1B54A32D192ED03u};
    long steps = 0, recalled = 0, proven = 0, unproven = 0;
    for (int channel = 0; channel < 400; ++channel) {
        RandomMarch march;
        if (!random.next(march)) continue;
        const double hb = march.flow.hb > 0.0 ? march.flow.hb : march.hn;
        const double l = std::pow(10.0, static_cast<int>(4 * random.unit()));
        const Step step{march.channel, march.beta, l};
        StepMemory memory{};
        double h = random.between(0.5 * hb, 4.0 * march.hn);
        SCOPED_TRACE(testing::Message() << "bso " << march.channel.section.bso << " m " << march.channel.section.m
                                        << " n " << march.channel.section.n << " Q " << march.channel.Q << " kst "
                                        << march.channel.kst << " Iso " << march.channel.Iso << " beta "
                                        << march.beta << " l " << l << " from " << h);
        for (int i = 0; i < 400; ++i) {
            const StepDepth expected = nextProfileDepthOnBranchExactly(step, march.branch, h);
            const StepDepth got = nextProfileDepthOnBranch(step, march.branch, h, &memory);
            ASSERT_EQ(got.h, expected.h) << "step " << i << " from " << h;
            ASSERT_EQ(got.criticalAssumed, expected.criticalAssumed) << "step " << i;
            h = got.h;
            ++steps;
        }
        recalled += memory.recalled;
        proven += memory.proven;
        unproven += memory.unproven;
    }
    std::printf("%ld steps: %ld recalled, %ld guessed and proven, %ld guessed and run again\n", steps, recalled,
                proven, unproven);
    // Every way through the step is taken, the proven guess most often.
    EXPECT_GT(recalled, steps / 10);
    EXPECT_GT(proven, steps / 4);
    EXPECT_GT(unproven, 0);
    EXPECT_LT(unproven, proven / 10);
}

// A guess only decides which residuals are evaluated: whatever the memory
// holds (bar a recalled step), the depth is the exact rule's. Windows of
// every width and place, from far off the root to just beside it.
TEST(StepMemory, NoGuessChangesADepth) {
    RandomMarches random{0x94D049BB133111EBu};
    long steps = 0, proven = 0, unproven = 0;
    for (int channel = 0; channel < 1500; ++channel) {
        RandomMarch march;
        if (!random.next(march)) continue;
        const double hb = march.flow.hb > 0.0 ? march.flow.hb : march.hn;
        for (int k = 0; k < 20; ++k) {
            const double hK = random.between(0.3 * hb, 4.0 * march.hn);
            const double l = std::pow(10.0, static_cast<int>(4 * random.unit()));
            const Step step{march.channel, march.beta, l};
            const StepDepth expected = nextProfileDepthOnBranchExactly(step, march.branch, hK);
            // The parabola through three roots at known depths beside hK;
            // with the roots placed on a line through the true depth plus
            // an error, the guess lies that error away from it.
            const double error = (random.unit() < 0.5 ? -1.0 : 1.0) * std::pow(10.0, -12.0 + 12.0 * random.unit());
            const double slope = 2.0 * random.unit();
            StepMemory memory{};
            serveMarch(memory, step, march.branch);
            for (int j = 0; j < 3; ++j) {
                const double x = hK * (1.0 + 0.01 * (j + 1));
                const double root = expected.h + slope * (x - hK) + error;
                rememberStep(memory, x, {0.0, false}, root, nullptr);
            }
            memory.miss = random.unit() < 0.3 ? -1.0 : std::fabs(error) * random.unit() * 4.0;
            SCOPED_TRACE(testing::Message() << "bso " << march.channel.section.bso << " Q " << march.channel.Q
                                            << " Iso " << march.channel.Iso << " beta " << march.beta << " l " << l
                                            << " hK " << hK << " error " << error);
            const StepDepth got = nextProfileDepthOnBranch(step, march.branch, hK, &memory);
            ASSERT_EQ(got.h, expected.h);
            ASSERT_EQ(got.criticalAssumed, expected.criticalAssumed);
            proven += memory.proven;
            unproven += memory.unproven;
            ++steps;
        }
    }
    std::printf("%ld steps: %ld guesses proven, %ld run again\n", steps, proven, unproven);
    EXPECT_GT(proven, steps / 5);
    EXPECT_GT(unproven, steps / 5);
}

// A memory serves one march: given another step, or another branch, it
// forgets what it holds instead of recalling a depth of the other march.
TEST(StepMemory, ServesOneMarch) {
    const Channel channel{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3};
    const double hb = flowBranch(channel, 1.0, normalDepth(10.0, 30.0, 2.0, 1.5, 1.5, 1e-3)).hb;
    const SubcriticalBranch branch{true, hb};
    StepMemory memory{};
    double h = 3.0;
    for (int i = 0; i < 10; ++i) h = nextProfileDepthOnBranch({channel, 1.0, 100.0}, branch, h, &memory).h;
    const double from = memory.hKnown[memory.latest];
    Channel wider = channel;
    wider.section.bso = 2.5;
    const struct {
        Step step;
        SubcriticalBranch branch;
    } others[] = {
        {{channel, 1.0, 50.0}, branch},  {{channel, 1.1, 100.0}, branch}, {{wider, 1.0, 100.0}, branch},
        {{channel, 1.0, 100.0}, {false, hb}},
    };
    for (const auto& other : others) {
        StepMemory copy = memory;
        EXPECT_EQ(nextProfileDepthOnBranch(other.step, other.branch, from, &copy).h,
                  nextProfileDepthOnBranchExactly(other.step, other.branch, from).h);
        EXPECT_EQ(copy.recalled, 0);
        EXPECT_EQ(copy.count, 1);
    }
    // The same march recalls it.
    const long before = memory.recalled;
    EXPECT_EQ(nextProfileDepthOnBranch({channel, 1.0, 100.0}, branch, from, &memory).h,
              nextProfileDepthOnBranchExactly({channel, 1.0, 100.0}, branch, from).h);
    EXPECT_EQ(memory.recalled, before + 1);
}

}  // namespace
