#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/depth_solvers.h"
#include "core/march.h"
#include "core/section.h"
#include "core/standard_step.h"
#include "tests/xorshift.h"

namespace {

// A random channel with the branch a march upstream keeps to.
struct RandomMarch {
    Channel channel;
    double beta;
    double hn;
    FlowBranch flow;
    StepBranch branch;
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

// Marches with a memory, upstream as the backwater command does and
// downstream from below hb, and checks every step against the rule carried
// out with the exact residual: backwater and drawdown curves, marches into
// hb, supercritical curves towards hn or hb, with and without velocity
// heads, at spacings of 1 to 1000 m.
TEST(March, GivesTheBitsOfTheExactRuleInBothDirections) {
    RandomMarches random{0xD1B54A32D192ED03u};
    long steps = 0, recalled = 0, proven = 0, unproven = 0, downstreamSteps = 0, downstreamRecalled = 0;
    for (int channel = 0; channel < 400; ++channel) {
        RandomMarch march;
        if (!random.next(march)) continue;
        const double hb = march.flow.hb > 0.0 ? march.flow.hb : march.hn;
        const double l = std::pow(10.0, static_cast<int>(4 * random.unit()));
        const double from = random.between(0.5 * hb, 4.0 * march.hn);
        const double fromBelow = hb * (0.05 + 0.9 * random.unit());
        SCOPED_TRACE(testing::Message() << "bso " << march.channel.section.bso << " m " << march.channel.section.m
                                        << " n " << march.channel.section.n << " Q " << march.channel.Q << " kst "
                                        << march.channel.kst << " Iso " << march.channel.Iso << " beta "
                                        << march.beta << " l " << l << " from " << from << " or " << fromBelow);
        struct Direction {
            Step step;
            StepBranch branch;
            double h;
        };
        const bool supercritical = march.beta > 0.0 && march.flow.hbFound;
        const Direction directions[] = {
            {{march.channel, march.beta, l}, march.branch, from},
            {{march.channel, march.beta, -l}, {true, march.flow.hb}, fromBelow},
        };
        for (const Direction& d : directions) {
            if (d.step.l < 0.0 && !supercritical) continue;
            March m = startMarch(d.step, d.branch);
            double h = d.h;
            for (int i = 0; i < 400; ++i) {
                const StepDepth expected = stepOnBranchExactly(d.step, d.branch, h);
                const StepDepth got = marchStep(m, h);
                ASSERT_EQ(got.h, expected.h) << "step " << i << " from " << h << " l " << d.step.l;
                ASSERT_EQ(got.criticalAssumed, expected.criticalAssumed) << "step " << i << " l " << d.step.l;
                h = got.h;
            }
            if (d.step.l > 0.0) {
                steps += 400;
                recalled += m.memory.recalled;
                proven += m.memory.proven;
                unproven += m.memory.unproven;
            } else {
                downstreamSteps += 400;
                downstreamRecalled += m.memory.recalled;
                EXPECT_EQ(m.memory.proven + m.memory.unproven, 0) << "a step downstream guessed";
            }
        }
    }
    std::printf("upstream %ld steps: %ld recalled, %ld guessed and proven, %ld guessed and run again; "
                "downstream %ld steps: %ld recalled\n",
                steps, recalled, proven, unproven, downstreamSteps, downstreamRecalled);
    // Every way through the step is taken, the proven guess most often.
    EXPECT_GT(recalled, steps / 10);
    EXPECT_GT(proven, steps / 4);
    EXPECT_GT(unproven, 0);
    EXPECT_LT(unproven, proven / 10);
    EXPECT_GT(downstreamSteps, 40000);
    EXPECT_GT(downstreamRecalled, downstreamSteps / 10);
}

// A march whose memory holds three roots at known depths beside hK, on a
// line through `root` plus an error: its guess lies that error away.
March guessingMarch(const Step& step, StepBranch branch, double hK, double root, double slope, double error,
                    double miss) {
    March march = startMarch(step, branch);
    for (int j = 0; j < 3; ++j) {
        const double x = hK * (1.0 + 0.01 * (j + 1));
        rememberStep(march.memory, x, {0.0, false}, root + slope * (x - hK) + error, nullptr);
    }
    march.memory.miss = miss;
    return march;
}

// A guess only decides which residuals are evaluated: whatever the memory
// holds (bar a recalled step), the depth is the exact rule's. Windows of
// every width and place, from far off the root to just beside it.
TEST(March, NoGuessChangesADepth) {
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
            const StepDepth expected = stepOnBranchExactly(step, march.branch, hK);
            const double error = (random.unit() < 0.5 ? -1.0 : 1.0) * std::pow(10.0, -12.0 + 12.0 * random.unit());
            const double slope = 2.0 * random.unit();
            const double miss = random.unit() < 0.3 ? -1.0 : std::fabs(error) * random.unit() * 4.0;
            March m = guessingMarch(step, march.branch, hK, expected.h, slope, error, miss);
            SCOPED_TRACE(testing::Message() << "bso " << march.channel.section.bso << " Q " << march.channel.Q
                                            << " Iso " << march.channel.Iso << " beta " << march.beta << " l " << l
                                            << " hK " << hK << " error " << error);
            const StepDepth got = marchStep(m, hK);
            ASSERT_EQ(got.h, expected.h);
            ASSERT_EQ(got.criticalAssumed, expected.criticalAssumed);
            proven += m.memory.proven;
            unproven += m.memory.unproven;
            ++steps;
        }
    }
    std::printf("%ld steps: %ld guesses proven, %ld run again\n", steps, proven, unproven);
    EXPECT_GT(proven, steps / 5);
    EXPECT_GT(unproven, steps / 5);
}

// A long reach of a small channel, the known depth far above hb: the step
// bisects [hb, 3 hK] (the residual at 0.6 hK is already negative), and its
// root lies below 0.6 hK, so that the bisection's midpoints reach down to
// where the mean hydraulic radius of the step still falls with the depth.
const Channel LOW_ROOT_CHANNEL{{0.86, 0.58, 1.1}, 1.04, 58.0, 0.0019};
constexpr double LOW_ROOT_L = 750.0;
constexpr double LOW_ROOT_HK = 2.25;

// The same channel guessed around its low root: every guess, near or far,
// proven or not, leaves the exact rule's depth.
TEST(March, NoGuessChangesADepthBelowTheUsualBracket) {
    const double hn = normalDepth(LOW_ROOT_CHANNEL.Q, LOW_ROOT_CHANNEL.kst, LOW_ROOT_CHANNEL.section.bso,
                                  LOW_ROOT_CHANNEL.section.m, LOW_ROOT_CHANNEL.section.n, LOW_ROOT_CHANNEL.Iso);
    const FlowBranch flow = flowBranch(LOW_ROOT_CHANNEL, 1.0, hn);
    ASSERT_TRUE(flow.mild);
    const StepBranch branch{true, flow.hb};
    const Step step{LOW_ROOT_CHANNEL, 1.0, LOW_ROOT_L};
    const StepDepth expected = stepOnBranchExactly(step, branch, LOW_ROOT_HK);
    // The case this is about: hb below 0.42 hK, the root below 0.6 hK.
    ASSERT_FALSE(expected.criticalAssumed);
    ASSERT_LT(flow.hb, 0.42 * LOW_ROOT_HK);
    ASSERT_LT(expected.h, 0.42 * LOW_ROOT_HK);
    long proven = 0;
    for (double error : {-1e-3, -1e-6, -1e-9, 0.0, 1e-9, 1e-6, 1e-3, 0.1}) {
        for (double miss : {-1.0, 1e-12, 1e-4}) {
            SCOPED_TRACE(testing::Message() << "error " << error << " miss " << miss);
            March m = guessingMarch(step, branch, LOW_ROOT_HK, expected.h, 0.3, error, miss);
            const StepDepth got = marchStep(m, LOW_ROOT_HK);
            EXPECT_EQ(got.h, expected.h);
            EXPECT_EQ(got.criticalAssumed, expected.criticalAssumed);
            proven += m.memory.proven;
        }
    }
    EXPECT_GT(proven, 0);
}

// Mean hydraulic radius of a step from hK to h [m].
double meanRadius(const TrapezoidSection& s, double hK, double h) {
    return (wettedArea(s, hK) + wettedArea(s, h)) / (wettedPerimeter(s, hK) + wettedPerimeter(s, h));
}

// The proof of a guessed step rests on the residual falling from where
// signs are settled: there the mean radius must not fall, nor the residual
// rise. Below (sqrt 2 - 1) hK the mean radius of a triangle does fall, so
// signs settled there would rest on nothing: the row of a long reach of a
// triangle, hb at 0.28 hK.
TEST(March, SettlesSignsOnlyWhereTheResidualFalls) {
    const Channel triangle{{0.0, 1.39, 2.08}, 0.74, 26.0, 0.0015};
    const TrapezoidSection& s = triangle.section;
    const double hn = normalDepth(triangle.Q, triangle.kst, s.bso, s.m, s.n, triangle.Iso);
    const FlowBranch flow = flowBranch(triangle, 1.0, hn);
    const double hK = 1.85;
    const Step step{triangle, 1.0, 625.0};
    ASSERT_LT(flow.hb, 0.3 * hK);
    const double from = settlesSignsFrom(step, {true, flow.hb}, hK);
    ASSERT_TRUE(std::isfinite(from));
    double lastRadius = meanRadius(s, hK, from), lastResidual = stepResidual(step, hK, from);
    for (double h = from; h <= 3.0 * hK; h += 1e-3 * hK) {
        SCOPED_TRACE(h);
        const double radius = meanRadius(s, hK, h);
        const double f = stepResidual(step, hK, h);
        ASSERT_GE(radius, lastRadius * (1.0 - 1e-15));
        ASSERT_LE(f, lastResidual);
        lastRadius = radius;
        lastResidual = f;
    }
    // Where the mean radius still falls: above hb, but no sign is settled.
    EXPECT_GT(meanRadius(s, hK, 0.3 * hK), meanRadius(s, hK, 0.4 * hK));
    // Nothing is settled downstream, nor on a kept-off branch with velocity
    // heads; without velocity heads the radius alone decides.
    EXPECT_TRUE(std::isnan(settlesSignsFrom({triangle, 1.0, -625.0}, {true, flow.hb}, 0.5 * flow.hb)));
    EXPECT_TRUE(std::isnan(settlesSignsFrom(step, {false, flow.hb}, hK)));
    EXPECT_EQ(settlesSignsFrom({triangle, 0.0, 625.0}, {false, 0.0}, hK), 0.42 * hK);
}

// A march marches: depth[0] is where it starts, each next depth the step
// from the one before, the step after the last made and dropped; the first
// depth that a step took as hb is told by its index.
TEST(March, SectionsFollowTheSteps) {
    const Channel channel{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3};
    const double hn = normalDepth(10.0, 30.0, 2.0, 1.5, 1.5, 1e-3);
    const FlowBranch flow = flowBranch(channel, 1.0, hn);
    const struct {
        const char* name;
        Step step;
        StepBranch branch;
        double h;
        bool reachesHb;
    } cases[] = {
        {"M1 upstream", {channel, 1.0, 10.0}, {true, flow.hb}, 3.0, false},
        {"M3 downstream, to hb", {channel, 1.0, -10.0}, {true, flow.hb}, 0.3, true},
        {"M2 from hb", {channel, 1.0, 50.0}, {true, flow.hb}, flow.hb, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double depth[40];
        March march = startMarch(c.step, c.branch);
        const int firstAssumed = marchSections(march, c.h, 40, depth);
        double h = c.h;
        int assumed = NONE_ASSUMED;
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(depth[i], h) << i;
            const StepDepth next = stepOnBranchExactly(c.step, c.branch, h);
            if (next.criticalAssumed && assumed == NONE_ASSUMED) assumed = i + 1;
            h = next.h;
        }
        EXPECT_EQ(firstAssumed, assumed);
        EXPECT_EQ(firstAssumed != NONE_ASSUMED, c.reachesHb);
    }
}

}  // namespace
