#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/bisection.h"
#include "core/depth_solvers.h"
#include "core/standard_step.h"
#include "tests/reference_roots.h"
#include "tests/xorshift.h"

namespace {

// Narrows [lo, hi], across which f changes sign, to the two neighbouring
// doubles between which it does.
template <class F>
void narrowToNeighbours(const F& f, double& lo, double& hi) {
    const bool loPositive = f(lo) > 0.0;
    for (double mid = lo + (hi - lo) / 2; mid != lo && mid != hi; mid = lo + (hi - lo) / 2) {
        ((f(mid) > 0.0) == loPositive ? lo : hi) = mid;
    }
}

TEST(StandardStep, WorkedMarchFallsTowardsNormalDepth) {
    // bso 2, m = n = 1.5, Q 10, kst 30, Iso 1e-3, beta 1, l 100, from 3 m.
    double h = 3.0;
    const double expected[] = {2.92, 2.84, 2.76};
    for (double approx : expected) {
        SCOPED_TRACE(approx);
        const double exact = static_cast<double>(
            reference::stepDepth(h, 1.0, 2.0, 1.5, 1.5, 10.0, 100.0, 30.0, 1e-3, 0.6 * h, 3.0 * h));
        const double next = nextProfileDepth(h, 1.0, 2.0, 1.5, 1.5, 10.0, 100.0, 30.0, 1e-3);
        EXPECT_NEAR(next, approx, 0.005);
        EXPECT_LE(next, exact + 1e-9);
        EXPECT_LT(exact - next, 1e-7);
        h = next;
    }
}

TEST(StandardStep, AgreesWithAnIndependentRootOverManyChannels) {
    const struct {
        double hKnown, beta, bso, m, n, Q, l, kst, Iso;
    } cases[] = {
        {1.2, 1.1, 5.0, 0.0, 0.0, 12.0, 50.0, 40.0, 5e-4},    // rectangle, backwater
        {0.4, 1.0, 0.0, 1.0, 2.0, 0.3, 10.0, 25.0, 2e-3},     // triangle
        {2.5, 1.3, 10.0, 2.0, 0.5, 60.0, 200.0, 35.0, 1e-4},  // unequal banks
        {0.9, 0.0, 3.0, 1.0, 1.0, 4.0, 1.0, 30.0, 1e-3},      // beta 0, 1 m step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hKnown " << c.hKnown << " Q " << c.Q);
        const double next = nextProfileDepth(c.hKnown, c.beta, c.bso, c.m, c.n, c.Q, c.l, c.kst, c.Iso);
        // The deep root: the residual is positive at 0.6 hKnown for these
        // subcritical cases, so the search follows the upper sign change.
        const double exact = static_cast<double>(reference::stepDepth(c.hKnown, c.beta, c.bso, c.m, c.n, c.Q, c.l,
                                                                      c.kst, c.Iso, 0.6 * c.hKnown, 3 * c.hKnown));
        EXPECT_LT(std::fabs(next - exact), 1e-7);
        EXPECT_LE(next, exact + 1e-9);
        // exchanging the banks changes nothing
        EXPECT_EQ(next, nextProfileDepth(c.hKnown, c.beta, c.bso, c.n, c.m, c.Q, c.l, c.kst, c.Iso));
    }
}

TEST(StandardStep, NoDischargeLowersTheDepthByTheBedRise) {
    // Q = 0: residual hKnown - l Iso - h.
    const double h = nextProfileDepth(1.0, 1.0, 2.0, 1.5, 1.5, 0.0, 100.0, 30.0, 1e-3);
    EXPECT_LE(h, 0.9);
    EXPECT_LT(0.9 - h, 1e-7);
    EXPECT_DOUBLE_EQ(stepResidual({{{2.0, 1.5, 1.5}, 0.0, 30.0, 1e-3}, 1.0, 100.0}, 1.0, 0.8), 1.0 - 0.1 - 0.8);
    // l Iso > 0.4 hKnown: negative over the whole bracket, just below 3 hKnown.
    const double high = nextProfileDepth(1.0, 1.0, 2.0, 1.5, 1.5, 0.0, 500.0, 30.0, 1e-3);
    EXPECT_EQ(high, 3.0 - 2.4 * std::ldexp(1.0, -25));
}

TEST(StandardStep, BetaZeroDropsTheVelocityHeads) {
    // The energy balance written out anew: hKnown + beta (vK^2 - vT^2)/(2g)
    // + hf - l Iso - h, hf = l vm^2 / (kst^2 Rm^(4/3)) from the mean section.
    const double bso = 2, m = 1.5, n = 1.5, Q = 6, kst = 30, Iso = 1e-3;
    auto balance = [&](double beta, double l, double hK, double h) {
        const double AK = (m + n) / 2 * hK * hK + bso * hK, AT = (m + n) / 2 * h * h + bso * h;
        const double UK = bso + 2 * std::sqrt(1 + m * m) * hK, UT = bso + 2 * std::sqrt(1 + n * n) * h;
        const double vK = Q / AK, vT = Q / AT, vm = Q / ((AK + AT) / 2), Rm = (AK + AT) / (UK + UT);
        const double hf = l * vm * vm / (kst * kst * std::pow(Rm, 4.0 / 3));
        return hK + beta * (vK * vK - vT * vT) / (2 * 9.81) + hf - l * Iso - h;
    };
    const struct {
        double hKnown, l;
    } cases[] = {{1.5, 80.0}, {2.5, 200.0}, {1.2, 30.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hKnown " << c.hKnown << " l " << c.l);
        // The residual with beta 0 has no velocity heads, with beta 1 both.
        for (double h : {0.7 * c.hKnown, c.hKnown, 1.6 * c.hKnown}) {
            for (double beta : {0.0, 1.0}) {
                EXPECT_NEAR(stepResidual({{{bso, m, n}, Q, kst, Iso}, beta, c.l}, c.hKnown, h),
                            balance(beta, c.l, c.hKnown, h), 1e-12);
            }
        }
        // Without velocity heads the balance falls with h: its one root in
        // [0.6 hKnown, 3 hKnown], narrowed to neighbouring doubles, is the
        // step's to the bisection's width (the step returns the lower end).
        double lo = 0.6 * c.hKnown, hi = 3.0 * c.hKnown;
        auto withoutHeads = [&](double h) { return balance(0.0, c.l, c.hKnown, h); };
        ASSERT_GT(withoutHeads(lo), 0.0);
        ASSERT_LT(withoutHeads(hi), 0.0);
        narrowToNeighbours(withoutHeads, lo, hi);
        const double step0 = nextProfileDepth(c.hKnown, 0.0, bso, m, n, Q, c.l, kst, Iso);
        EXPECT_LE(step0, hi);
        EXPECT_LT(lo - step0, 1e-7);
        // The velocity heads move the root by far more than that width.
        const double step1 = nextProfileDepth(c.hKnown, 1.0, bso, m, n, Q, c.l, kst, Iso);
        EXPECT_GT(std::fabs(step1 - step0), 1e-4);
    }
}

TEST(StandardStep, IsTheBisectionOfTheResidualOverItsBracket) {
    // nextProfileDepth forms the terms of the known section once per call;
    // it must return the very bits of a plain bisection of stepResidual, and
    // the bisection makes the smallest k steps with 2.4 hKnown 2^-k <= 1e-7.
    const struct {
        double hKnown, Q;
        int steps;
    } cases[] = {{0.1, 0.05, 22}, {1.0, 2.0, 25}, {10.0, 300.0, 28}, {100.0, 20000.0, 32}, {3.0, 10.0, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hKnown);
        int calls = 0;
        const double plain = solveDepthBisection(
            [&](double h) {
                ++calls;
                return stepResidual({{{2.0, 1.5, 0.5}, c.Q, 30.0, 1e-3}, 1.1, 100.0}, c.hKnown, h);
            },
            0.6 * c.hKnown, 3.0 * c.hKnown);
        EXPECT_EQ(calls, c.steps + 1);
        EXPECT_EQ(nextProfileDepth(c.hKnown, 1.1, 2.0, 1.5, 0.5, c.Q, 100.0, 30.0, 1e-3), plain);
    }
}

// Steps upstream on the subcritical branch, from many known depths at and
// above hb, on mild channels and on steep ones (S1): wherever the balance
// has a root above hb, the step finds it, to within the tolerance of an
// independent root; where it has none, the depth is hb itself, or (the lower
// end of the bracket lying between the two roots) a root below it.
TEST(StandardStep, SubcriticalBranchFindsTheIndependentRoot) {
    const struct {
        double beta, bso, m, n, Q, kst, Iso;
    } channels[] = {
        {1.0, 2.0, 1.5, 1.5, 10.0, 30.0, 1e-3},  {1.5, 4.0, 0.0, 0.0, 8.0, 40.0, 5e-4},
        {1.0, 0.0, 1.0, 2.0, 3.0, 35.0, 5e-4},   {1.1, 20.0, 2.0, 0.5, 150.0, 45.0, 2e-4},
        {1.0, 2.0, 1.5, 1.5, 10.0, 30.0, 4e-3},  {0.3, 1.0, 0.5, 0.5, 2.0, 60.0, 1e-3},
        {1.0, 2.0, 1.5, 1.5, 10.0, 30.0, 0.05},  {1.2, 5.0, 0.0, 0.0, 20.0, 60.0, 0.02},  // steep
    };
    int subcritical = 0, assumed = 0, below = 0;
    for (const auto& c : channels) {
        SCOPED_TRACE(testing::Message() << "channel bso " << c.bso << " Q " << c.Q << " Iso " << c.Iso);
        const Channel channel{{c.bso, c.m, c.n}, c.Q, c.kst, c.Iso};
        const double hn = normalDepth(c.Q, c.kst, c.bso, c.m, c.n, c.Iso);
        const FlowBranch flow = flowBranch(channel, c.beta, hn);
        ASSERT_TRUE(flow.mild || flow.steep);
        EXPECT_EQ(flow.hb, criticalDepth(c.bso, c.m, c.n, std::sqrt(c.beta) * c.Q));
        const double hb = flow.hb;
        for (double l : {1.0, 100.0, 1000.0}) {
            for (double ratio = 1.0; ratio < 3.0; ratio += 0.01) {
                const double hK = ratio * hb;
                SCOPED_TRACE(testing::Message() << "l " << l << " hKnown " << hK);
                auto ref = [&](long double h) {
                    return reference::stepResidual(hK, c.beta, c.bso, c.m, c.n, c.Q, l, c.kst, c.Iso, h);
                };
                const StepDepth step = stepOnBranch({channel, c.beta, l}, {true, hb}, hK);
                const long double atHb = ref(hb), atTop = ref(3.0 * hK);
                if (std::fabs(atHb) < 1e-9 || atTop >= 0) continue;  // too close to call, or no bracket
                if (atHb > 0) {
                    ++subcritical;
                    const double exact = static_cast<double>(reference::illinoisRoot(ref, hb, 3.0 * hK));
                    ASSERT_FALSE(step.criticalAssumed);
                    ASSERT_LT(std::fabs(step.h - exact), 1e-7);
                    ASSERT_LE(step.h, exact + 1e-9);
                } else if (step.criticalAssumed) {
                    ++assumed;
                    ASSERT_EQ(step.h, hb);
                } else {
                    // The lower end lay between the roots: the plain bisection
                    // found the deep sign change, below hb.
                    ++below;
                    ASSERT_LT(step.h, hb);
                    ASSERT_GT(ref(step.h), 0);
                    ASSERT_LT(ref(step.h + 2e-7), 0);
                }
            }
        }
    }
    EXPECT_GT(subcritical, 1000);
    EXPECT_GT(assumed, 100);
    std::printf("steps on the branch: %d to the subcritical root, %d at hb, %d to a root below hb\n", subcritical,
                assumed, below);
}

TEST(StandardStep, BranchOfSteepAndMildChannelsAndWithoutVelocityHeads) {
    // Steep: normal depth below critical depth. beta 0: no critical depth.
    // A discharge whose critical depth lies below the depth bracket.
    const Channel steep{{2.0, 1.5, 1.5}, 10.0, 30.0, 0.05};
    const FlowBranch steepBranch = flowBranch(steep, 1.0, normalDepth(10.0, 30.0, 2.0, 1.5, 1.5, 0.05));
    EXPECT_TRUE(steepBranch.steep);
    EXPECT_FALSE(steepBranch.mild);
    const Channel mild{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3};
    const double hn = normalDepth(10.0, 30.0, 2.0, 1.5, 1.5, 1e-3);
    EXPECT_TRUE(flowBranch(mild, 1.0, hn).mild);
    const FlowBranch noHeads = flowBranch(mild, 0.0, hn);
    EXPECT_FALSE(noHeads.mild || noHeads.steep || noHeads.hbFound);
    EXPECT_EQ(noHeads.hb, 0.0);
    const Channel tinyChannel{{10.0, 0.0, 0.0}, 0.05, 1.0, 1e-5};
    const FlowBranch tiny = flowBranch(tinyChannel, 1.0, normalDepth(0.05, 1.0, 10.0, 0.0, 0.0, 1e-5));
    EXPECT_FALSE(tiny.hbFound);
    EXPECT_FALSE(tiny.mild || tiny.steep);
    // Off the branch every step is nextProfileDepth's.
    for (double hK : {0.5, 1.05, 1.3, 3.0}) {
        SCOPED_TRACE(hK);
        EXPECT_EQ(stepOnBranch({mild, 1.0, 1.0}, {false, 1.048}, hK).h,
                  nextProfileDepth(hK, 1.0, 2.0, 1.5, 1.5, 10.0, 1.0, 30.0, 1e-3));
    }
}

// The step decides each sign with a quick power where the margin allows; its
// results must be those of the rule carried out with the exact residual, to
// the last bit, on every channel.
TEST(StandardStep, QuickSignsGiveTheBitsOfTheExactResidual) {
    Xorshift random{0x9E3779B97F4A7C15u};
    auto unit = [&random] { return random.unit(); };
    auto between = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit()); };
    int steps = 0, onBranch = 0, downstreamSteps = 0;
    for (int channel = 0; channel < 3000; ++channel) {
        const double bso = unit() < 0.1 ? 0.0 : between(0.5, 50.0);
        const double m = unit() < 0.2 ? 0.0 : 3.0 * unit(), n = unit() < 0.2 ? 0.0 : 3.0 * unit();
        if (bso == 0.0 && m + n == 0.0) continue;
        const double Q = between(0.1, 500.0), kst = between(20.0, 90.0);
        const double Iso = unit() < 0.8 ? between(1e-4, 5e-3) : between(5e-3, 0.1);
        const double beta = unit() < 0.1 ? 0.0 : 1.5 * unit();
        const Channel c{{bso, m, n}, Q, kst, Iso};
        const double hn = normalDepth(Q, kst, bso, m, n, Iso);
        const FlowBranch flow = flowBranch(c, beta, hn);
        const StepBranch branch{flow.mild || flow.steep, flow.hb};
        const double hb = flow.hb > 0.0 ? flow.hb : hn;
        for (int k = 0; k < 25; ++k) {
            const double hK = between(0.3 * hb, 4.0 * hn);
            const double l = std::pow(10.0, static_cast<int>(4 * unit()));  // 1, 10, 100 or 1000 m
            SCOPED_TRACE(testing::Message() << "bso " << bso << " m " << m << " n " << n << " Q " << Q << " kst "
                                            << kst << " Iso " << Iso << " beta " << beta << " hK " << hK
                                            << " l " << l);
            const Step step{c, beta, l};
            const StepDepth expected = stepOnBranchExactly(step, branch, hK);
            const StepDepth got = stepOnBranch(step, branch, hK);
            ASSERT_EQ(got.h, expected.h);
            ASSERT_EQ(got.criticalAssumed, expected.criticalAssumed);
            ++steps;
            onBranch += branch.kept && hK >= flow.hb;
            // The same distance downstream, from below hb, where there is one.
            if (!(beta > 0.0 && flow.hb > 0.0)) continue;
            const Step down{c, beta, -l};
            const double hKDown = flow.hb * (0.05 + 0.95 * unit());
            SCOPED_TRACE(testing::Message() << "downstream from " << hKDown);
            const StepDepth expectedDown = stepOnBranchExactly(down, {true, flow.hb}, hKDown);
            const StepDepth gotDown = stepOnBranch(down, {true, flow.hb}, hKDown);
            ASSERT_EQ(gotDown.h, expectedDown.h);
            ASSERT_EQ(gotDown.criticalAssumed, expectedDown.criticalAssumed);
            ++downstreamSteps;
        }
    }
    EXPECT_GT(steps, 60000);
    EXPECT_GT(onBranch, 10000);
    EXPECT_GT(downstreamSteps, 40000);
}

// Next to a root the quick value cannot vouch for the sign: there the step
// must use the exact residual, bit for bit. Away from it, the sign agrees.
TEST(StandardStep, TheExactResidualDecidesNextToARoot) {
    const struct {
        double hKnown, beta, bso, m, n, Q, l, kst, Iso;
    } cases[] = {
        {3.0, 1.0, 2.0, 1.5, 1.5, 10.0, 1.0, 30.0, 1e-3},   {3.0, 1.0, 2.0, 1.5, 1.5, 10.0, 100.0, 30.0, 1e-3},
        {1.2, 1.1, 5.0, 0.0, 0.0, 12.0, 50.0, 40.0, 5e-4},  {0.4, 1.0, 0.0, 1.0, 2.0, 0.3, 10.0, 25.0, 2e-3},
        {2.5, 1.5, 10.0, 2.0, 0.5, 60.0, 1000.0, 35.0, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hKnown " << c.hKnown << " l " << c.l);
        const Step step{{{c.bso, c.m, c.n}, c.Q, c.kst, c.Iso}, c.beta, c.l};
        auto exact = [&](double h) { return stepResidual(step, c.hKnown, h); };
        auto forSign = [&](double h) { return stepResidualForSign(step, c.hKnown, h); };
        // The two neighbouring doubles between which the residual changes sign.
        double lo = solveDepthBisection(exact, 0.6 * c.hKnown, 3.0 * c.hKnown);
        double hi = lo + 2e-7;
        ASSERT_NE(exact(lo) > 0.0, exact(hi) > 0.0);
        narrowToNeighbours(exact, lo, hi);
        for (double h : {lo, hi, std::nextafter(lo, 0.0), std::nextafter(hi, 10.0)}) {
            EXPECT_EQ(forSign(h), exact(h)) << h;
        }
        for (double h = 0.6 * c.hKnown; h < 3.0 * c.hKnown; h += 0.0137 * c.hKnown) {
            EXPECT_EQ(forSign(h) > 0.0, exact(h) > 0.0) << h;
            EXPECT_EQ(forSign(h) < 0.0, exact(h) < 0.0) << h;
        }
    }
}

}  // namespace

namespace {

// Where the friction loss is tiny beside the depths (a trickle of water),
// the quick value and the exact residual differ near a root less by the
// power's error than by the roundings of their sums, taken in another order:
// within a few units in the last place of the depth their signs can differ.
// There the sign test must see that it cannot decide and form the exact
// residual.
TEST(StandardStep, RoundingsOfTheSumsDecideNextToARootOfATinyLoss) {
    const struct {
        double hKnown, beta, bso, m, n, Q, l, kst, Iso;
    } cases[] = {
        {1.0, 1.0, 2.0, 1.5, 1.5, 1e-3, 1.0, 30.0, 1e-3},    {1.0, 1.0, 2.0, 1.5, 1.5, 1e-2, 1.0, 30.0, 1e-3},
        {0.7, 1.1, 5.0, 0.0, 0.0, 1e-4, 10.0, 40.0, 5e-4},   {2.5, 1.5, 10.0, 2.0, 0.5, 1e-3, 100.0, 35.0, 1e-4},
        {1.3, 0.0, 3.0, 1.0, 1.0, 1e-3, 1.0, 30.0, 1e-3},    {4.0, 1.0, 0.0, 1.0, 2.0, 1e-2, 1000.0, 25.0, 2e-4},
    };
    int insideBand = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hKnown " << c.hKnown << " Q " << c.Q << " l " << c.l);
        const Step step{{{c.bso, c.m, c.n}, c.Q, c.kst, c.Iso}, c.beta, c.l};
        auto exact = [&](double h) { return stepResidual(step, c.hKnown, h); };
        auto forSign = [&](double h) { return stepResidualForSign(step, c.hKnown, h); };
        // The two neighbouring doubles between which the residual changes sign.
        double lo = nextProfileDepth(c.hKnown, c.beta, c.bso, c.m, c.n, c.Q, c.l, c.kst, c.Iso);
        double hi = lo + 2e-7;
        ASSERT_NE(exact(lo) > 0.0, exact(hi) > 0.0);
        narrowToNeighbours(exact, lo, hi);
        double h = lo;
        for (int i = 0; i < 500; ++i) h = std::nextafter(h, 0.0);
        for (int i = 0; i < 1000; ++i, h = std::nextafter(h, 10.0)) {
            const double e = exact(h), q = forSign(h);
            ASSERT_EQ(q > 0.0, e > 0.0) << h;
            ASSERT_EQ(q < 0.0, e < 0.0) << h;
            // The loss is so small beside the depths that the exact residual
            // here lies far inside the roundings of the sums.
            if (std::fabs(e) < 0x1p-45 * c.hKnown) ++insideBand;
        }
    }
    EXPECT_GT(insideBand, 100);
}

// The same on random channels with trickles from 1e-4 to 1e-1 m^3/s.
TEST(StandardStep, RoundingsOfTheSumsOnRandomTrickles) {
    Xorshift random{0xD1B54A32D192ED03u};
    auto unit = [&random] { return random.unit(); };
    auto between = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit()); };
    for (int channel = 0; channel < 300; ++channel) {
        const double bso = unit() < 0.1 ? 0.0 : between(0.5, 50.0);
        const double m = unit() < 0.2 ? 0.0 : 3.0 * unit(), n = bso == 0.0 ? 0.5 + unit() : 3.0 * unit();
        const double Q = between(1e-4, 0.1), kst = between(20.0, 90.0), Iso = between(1e-4, 0.01);
        const double beta = 1.5 * unit(), hK = between(0.3, 5.0), l = std::pow(10.0, static_cast<int>(4 * unit()));
        SCOPED_TRACE(testing::Message() << "bso " << bso << " m " << m << " n " << n << " Q " << Q << " kst " << kst
                                        << " Iso " << Iso << " beta " << beta << " hK " << hK << " l " << l);
        const Step step{{{bso, m, n}, Q, kst, Iso}, beta, l};
        auto exact = [&](double h) { return stepResidual(step, hK, h); };
        auto forSign = [&](double h) { return stepResidualForSign(step, hK, h); };
        double lo = nextProfileDepth(hK, beta, bso, m, n, Q, l, kst, Iso);
        double hi = lo + 2e-7;
        if ((exact(lo) > 0.0) == (exact(hi) > 0.0)) continue;  // no root in the bracket
        narrowToNeighbours(exact, lo, hi);
        double h = lo;
        for (int i = 0; i < 300; ++i) h = std::nextafter(h, 0.0);
        for (int i = 0; i < 600; ++i, h = std::nextafter(h, 1e9)) {
            const double e = exact(h), q = forSign(h);
            ASSERT_EQ(q > 0.0, e > 0.0) << h;
            ASSERT_EQ(q < 0.0, e < 0.0) << h;
        }
    }
}

}  // namespace

namespace {

// Steps downstream on the supercritical branch (S2, S3, M3), from known
// depths below hb, at spacings of 1 to 1000 m: the root below hb of the
// balance written out afresh, or hb itself where the energy at hand cannot
// carry the flow on as supercritical.
TEST(DownstreamStep, FindsTheSupercriticalRootBelowHb) {
    const struct {
        double beta, bso, m, n, Q, kst, Iso;
    } channels[] = {
        {1.0, 2.0, 1.5, 1.5, 10.0, 30.0, 0.05},   // steep: S2 and S3
        {1.2, 5.0, 0.0, 0.0, 20.0, 60.0, 0.02},   // steep rectangle
        {1.0, 0.0, 1.0, 2.0, 3.0, 45.0, 0.03},    // steep triangle
        {1.0, 2.0, 1.5, 1.5, 10.0, 30.0, 1e-3},   // mild: M3
        {1.5, 20.0, 2.0, 0.5, 150.0, 45.0, 2e-4}, // mild, beta 1.5
    };
    int supercritical = 0, assumed = 0;
    for (const auto& c : channels) {
        SCOPED_TRACE(testing::Message() << "bso " << c.bso << " Q " << c.Q << " Iso " << c.Iso);
        const Channel channel{{c.bso, c.m, c.n}, c.Q, c.kst, c.Iso};
        const double hb = criticalDepth(c.bso, c.m, c.n, std::sqrt(c.beta) * c.Q);
        for (double l : {1.0, 10.0, 100.0, 1000.0}) {
            for (double ratio = 0.05; ratio <= 1.0; ratio += 0.01) {
                const double hK = ratio * hb;
                SCOPED_TRACE(testing::Message() << "l " << l << " hKnown " << hK);
                auto ref = [&](long double h) {
                    return reference::stepResidual(hK, c.beta, c.bso, c.m, c.n, c.Q, l, c.kst, c.Iso, h, -1);
                };
                const StepDepth step = stepOnBranch({channel, c.beta, -l}, {true, hb}, hK);
                const long double atHb = ref(hb);
                if (std::fabs(atHb) < 1e-9) continue;  // too close to call
                if (atHb < 0) {
                    ++assumed;
                    ASSERT_TRUE(step.criticalAssumed);
                    ASSERT_EQ(step.h, hb);
                    continue;
                }
                ++supercritical;
                const double exact = static_cast<double>(reference::illinoisRoot(ref, 1e-6L * hb, hb));
                ASSERT_FALSE(step.criticalAssumed);
                ASSERT_LT(std::fabs(step.h - exact), 1e-7);
                ASSERT_LE(step.h, exact + 1e-9);
            }
        }
    }
    EXPECT_GT(supercritical, 1000);
    EXPECT_GT(assumed, 50);
}

TEST(DownstreamStep, ResidualIsTheBalanceDownstream) {
    // hKnown + beta vK^2/2g + l Iso - hf - h - beta vT^2/2g, beta 0 and Q 0
    // leaving the bed's fall alone.
    const Step still{{{2.0, 1.5, 1.5}, 0.0, 30.0, 0.01}, 1.0, -10.0};
    EXPECT_DOUBLE_EQ(stepResidual(still, 1.0, 0.8), 1.0 + 0.1 - 0.8);
    const Step step{{{2.0, 1.5, 1.5}, 10.0, 30.0, 0.05}, 1.1, -7.0};
    for (double h : {0.3, 0.6, 0.9}) {
        const double want = static_cast<double>(
            reference::stepResidual(0.5, 1.1, 2.0, 1.5, 1.5, 10.0, 7.0, 30.0, 0.05, h, -1));
        EXPECT_NEAR(stepResidual(step, 0.5, h), want, 1e-12 * (1 + std::fabs(want)));
    }
}

}  // namespace
