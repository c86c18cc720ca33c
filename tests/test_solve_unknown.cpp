#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calculator/extra_results.h"
#include "calculator/solve_unknown.h"
#include "core/depth_solvers.h"
#include "tests/reference_roots.h"

namespace {

// The discharge of `in` with the unknown at `value`.
double dischargeWith(const UniformFlowInput& in, UnknownInput x, double value) {
    const UniformFlowInput with = withUnknown(in, x, value);
    return uniformDischarge(with, with.h);
}

// Every unknown, on a table of channels, for discharges of half to twice the
// channel's own: the value found carries at most Q, and the value a
// bisection width above it at least Q.
TEST(SolveUnknown, EveryUnknownRoundTripsToTheDischarge) {
    const UniformFlowInput channels[] = {
        {{2.0, 1.5, 1.5}, 30.0, 1e-3, 1.0},  {{5.0, 0.0, 0.0}, 40.0, 5e-4, 1.2},  {{0.4, 2.0, 0.5}, 60.0, 0.02, 0.3},
        {{12.0, 1.0, 3.0}, 35.0, 0.07, 2.5}, {{1.0, 0.0, 0.0}, 30.0, 1e-3, 0.01}, {{300.0, 2.0, 2.0}, 45.0, 2e-4, 8.0},
    };
    const UnknownInput unknowns[] = {UnknownInput::Depth,     UnknownInput::BedWidth,  UnknownInput::RightBank, UnknownInput::LeftBank,
                                UnknownInput::BothBanks, UnknownInput::Roughness, UnknownInput::Slope};
    int found = 0;
    for (const UniformFlowInput& in : channels) {
        const double Q0 = uniformDischarge(in, in.h);
        for (UnknownInput x : unknowns) {
            for (double factor : {0.5, 0.9, 1.0, 1.1, 2.0}) {
                const double Q = factor * Q0;
                SCOPED_TRACE(testing::Message() << "bso " << in.section.bso << " Iso " << in.Iso << " unknown "
                                                << static_cast<int>(x) << " Q " << Q);
                const Solution s = solveForDischarge(in, x, Q);
                if (s.outcome != SolveOutcome::Found) continue;
                ++found;
                const double width = 1e-7 * std::min(1.0, s.value) * (1 + 1e-9) + 1e-300;
                EXPECT_LE(dischargeWith(in, x, s.value), Q);
                EXPECT_GE(dischargeWith(in, x, s.value + width), Q);
            }
            // The channel's own discharge is carried by its own value.
            const Solution own = solveForDischarge(in, x, Q0);
            ASSERT_EQ(own.outcome, SolveOutcome::Found);
        }
    }
    EXPECT_GT(found, 150);
}

// The depth of a given discharge lies less than the bisection's width below
// the depth whose discharge is Q: the discharge grows with the depth. Depths
// far below a millimetre are found to a ten-millionth of themselves, not of
// a metre.
TEST(SolveUnknown, TheDepthCarriesTheDischargeDownToAFilm) {
    const struct {
        const char* name;
        UniformFlowInput channel;
        double Q;
    } cases[] = {
        {"mild trapezoid", {{2.0, 1.5, 1.5}, 30.0, 1e-3, 0.0}, 2.4256},
        {"steep slope", {{2.0, 1.5, 1.5}, 30.0, 0.07, 0.0}, 28.4},
        {"rectangle, small discharge", {{1.0, 0.0, 0.0}, 30.0, 1e-3, 0.0}, 4.3e-4},
        {"wide, large discharge", {{5000.0, 0.0, 0.0}, 40.0, 0.01, 0.0}, 2e6},
        {"a trickle", {{2.0, 1.5, 1.5}, 30.0, 1e-3, 0.0}, 1e-12},
        {"a drop", {{2.0, 1.5, 1.5}, 30.0, 1e-3, 0.0}, 1e-11},
        {"a film", {{0.5, 0.0, 0.0}, 60.0, 0.05, 0.0}, 1e-200},
        {"triangle, tiny", {{1e-6, 1.0, 1.0}, 30.0, 1e-3, 0.0}, 1e-20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Solution s = solveForDischarge(c.channel, UnknownInput::Depth, c.Q);
        ASSERT_EQ(s.outcome, SolveOutcome::Found);
        const double h = s.value;
        EXPECT_LE(uniformDischarge(c.channel, h), c.Q);
        EXPECT_GE(uniformDischarge(c.channel, h + 1e-7 * std::min(1.0, h)), c.Q);
        // the discharge of computeUniformFlow at that depth, to the bit
        UniformFlowInput in = c.channel;
        in.h = h;
        EXPECT_EQ(computeUniformFlow(in).Q, uniformDischarge(c.channel, h));
    }
}

TEST(SolveUnknown, BeyondTheFieldsRangeOrInTheJump) {
    const UniformFlowInput mild{{2.0, 1.5, 1.5}, 30.0, 1e-3, 1.0};
    const double Q = uniformDischarge(mild, 1.0);
    // more than kst 150, a width of 5000 m or slopes of 100 can carry
    EXPECT_EQ(solveForDischarge(mild, UnknownInput::Roughness, 6 * Q).outcome, SolveOutcome::AboveRange);
    EXPECT_EQ(solveForDischarge(mild, UnknownInput::BedWidth, 1e7).outcome, SolveOutcome::AboveRange);
    EXPECT_EQ(solveForDischarge(mild, UnknownInput::BothBanks, 1e5).outcome, SolveOutcome::AboveRange);
    EXPECT_EQ(solveForDischarge(mild, UnknownInput::Depth, 1e9).outcome, SolveOutcome::AboveRange);
    // less than the triangle of bso 0, or the bank of slope 0, carries
    EXPECT_EQ(solveForDischarge(mild, UnknownInput::BedWidth, 0.5 * uniformDischarge({{0.0, 1.5, 1.5}, 30.0, 1e-3, 0.0}, 1.0)).outcome,
              SolveOutcome::BelowRange);
    EXPECT_EQ(solveForDischarge(mild, UnknownInput::RightBank, 0.5 * uniformDischarge({{2.0, 0.0, 1.5}, 30.0, 1e-3, 0.0}, 1.0)).outcome,
              SolveOutcome::BelowRange);

    // The slope: at a small hydraulic radius the steep-slope formula gives
    // more than the Strickler velocity at 0.05, so the discharge jumps up
    // there and a discharge between the two is carried by no slope.
    const UniformFlowInput small{{1.0, 0.0, 0.0}, 30.0, 0.05, 0.2};
    const double below = mildSlopeDischarge(small, 0.2), above = uniformDischarge(small, 0.2);
    ASSERT_LT(below, above);
    EXPECT_EQ(solveForDischarge(small, UnknownInput::Slope, 0.5 * (below + above)).outcome, SolveOutcome::NoValue);
    const Solution steep = solveForDischarge(small, UnknownInput::Slope, above * 1.01);
    ASSERT_EQ(steep.outcome, SolveOutcome::Found);
    EXPECT_GE(steep.value, 0.05);
    // The discharge of the limit itself is carried by the limit itself,
    // where the steep-slope formula begins; the mild one's end carries none.
    const Solution atLimit = solveForDischarge(small, UnknownInput::Slope, above);
    ASSERT_EQ(atLimit.outcome, SolveOutcome::Found);
    EXPECT_EQ(atLimit.value, 0.05);
    EXPECT_EQ(solveForDischarge(small, UnknownInput::Slope, below).outcome, SolveOutcome::NoValue);
    // At a large one the jump goes down: a discharge between the two is
    // carried on both sides, and the mild slope is taken.
    const UniformFlowInput wide{{200.0, 0.0, 0.0}, 30.0, 0.05, 40.0};
    const double belowWide = mildSlopeDischarge(wide, 40.0), aboveWide = uniformDischarge(wide, 40.0);
    ASSERT_GT(belowWide, aboveWide);
    const Solution both = solveForDischarge(wide, UnknownInput::Slope, 0.5 * (belowWide + aboveWide));
    ASSERT_EQ(both.outcome, SolveOutcome::Found);
    EXPECT_LT(both.value, 0.05);
}

// The extra results against closed forms: a rectangle and a triangle, whose
// hydraulic depth is h and h/2; the sequent depth of the rectangle by the
// Belanger equation; the critical slope as the Strickler slope of the
// critical depth, found anew.
TEST(ExtraResults, AgreeWithClosedForms) {
    const double g = 9.81;
    const struct {
        const char* name;
        UniformFlowInput in;
        double D;  // hydraulic depth
    } cases[] = {
        {"rectangle, subcritical", {{3.0, 0.0, 0.0}, 35.0, 1e-3, 1.2}, 1.2},
        {"rectangle, supercritical", {{3.0, 0.0, 0.0}, 70.0, 0.03, 0.4}, 0.4},
        {"triangle", {{1e-9, 1.0, 1.0}, 40.0, 2e-3, 0.8}, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UniformFlowResult r = computeUniformFlow(c.in);
        const ExtraResults e = computeExtraResults(c.in, r);
        const TrapezoidSection& s = c.in.section;
        EXPECT_NEAR(e.B, s.bso + (s.m + s.n) * c.in.h, 1e-12);
        EXPECT_NEAR(e.D, c.D, 1e-8);
        EXPECT_NEAR(e.FrD, r.v / std::sqrt(g * c.D), 1e-7 * e.FrD);
        EXPECT_NEAR(e.tau, 1000 * g * r.R * c.in.Iso, 1e-9 * e.tau);
        const double h = c.in.h;
        EXPECT_NEAR(e.F, r.Q * r.Q / (g * r.A) + s.bso * h * h / 2 + (s.m + s.n) * h * h * h / 6, 1e-12 * e.F);

        // The critical depth found anew, and the slope whose Strickler
        // discharge at it is Q: Q = kst A R^0.6666666666 Iso^0.5.
        const double hc = static_cast<double>(reference::criticalDepth(s.bso, s.m, s.n, r.Q));
        const double Ac = reference::area(s.bso, s.m, s.n, hc), Rc = Ac / reference::perimeter(s.bso, s.m, s.n, hc);
        const double Ic = std::pow(r.Q / (c.in.kst * Ac * std::pow(Rc, 0.6666666666)), 2);
        ASSERT_LT(Ic, 0.05);
        ASSERT_TRUE(e.IcFound);
        EXPECT_NEAR(e.Ic, Ic, 1e-5 * Ic);

        ASSERT_TRUE(e.hsFound);
        if (s.m + s.n == 0.0) {
            const double Fr = r.v / std::sqrt(g * h);
            EXPECT_NEAR(e.hs, h / 2 * (std::sqrt(1 + 8 * Fr * Fr) - 1), 2e-7);
        }
        // Either way the same force on the other side of hgr.
        const long double F = reference::specificForce(s.bso, s.m, s.n, r.Q, 1.0, h);
        EXPECT_NEAR(static_cast<double>(reference::specificForce(s.bso, s.m, s.n, r.Q, 1.0, e.hs)), static_cast<double>(F),
                    1e-6 * static_cast<double>(F));
        EXPECT_EQ(e.hs > r.hgr, h < r.hgr);
    }
}

TEST(ExtraResults, NoValueWithoutACriticalDepth) {
    // hgr below 0.05 m: no critical slope, no sequent depth.
    const UniformFlowInput trickle{{1.0, 0.0, 0.0}, 30.0, 1e-3, 0.01};
    const UniformFlowResult r = computeUniformFlow(trickle);
    const ExtraResults e = computeExtraResults(trickle, r);
    EXPECT_FALSE(e.IcFound);
    EXPECT_FALSE(e.hsFound);
    // A critical slope above 0.1 (a very rough, shallow channel): no value.
    const UniformFlowInput rough{{0.5, 0.0, 0.0}, 5.0, 1e-3, 0.3};
    const ExtraResults r2 = computeExtraResults(rough, computeUniformFlow(rough));
    EXPECT_FALSE(r2.IcFound);
}

}  // namespace
