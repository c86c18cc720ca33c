/*
 * Checks computeUniformFlow on a trapezoid given as bottom width and two bank slopes, with kst,
 * bed slope and depth, against worked values, closed forms and the reference critical depth. Each
 * test builds its own input and runs the computation, so nothing is shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "core/depth_solvers.h"
#include "tests/reference_roots.h"
#include "calculator/uniform_flow.h"

namespace {

// With 1e-3 and 0.07 the two slopes fall on either side of 0.05, so both velocity formulas meet
// rounded worked values.
TEST(UniformFlow, WorkedExamples) {
    const struct {
        const char* name;
        UniformFlowInput in;
        double v, Q, hE, hgr, hEm, Fr;
    } cases[] = {
        {"mild", {{2, 1.5, 1.5}, 30, 1e-3, 1}, 0.69, 2.43, 1.02, 0.47, 0.66, 0.32},
        {"steep", {{2, 1.5, 1.5}, 30, 0.07, 1}, 8.10, 28.4, 4.35, 1.80, 2.37, 1.93},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UniformFlowResult r = computeUniformFlow(c.in);
        EXPECT_NEAR(r.v, c.v, 0.005);
        EXPECT_NEAR(r.Q, c.Q, 0.05);
        EXPECT_NEAR(r.hE, c.hE, 0.005);
        EXPECT_NEAR(r.hgr, c.hgr, 0.005);
        EXPECT_NEAR(r.hEm, c.hEm, 0.005);
        EXPECT_NEAR(r.Fr, c.Fr, 0.005);
        // The geometry does not depend on the slope: the top width is 2 + 1.5 + 1.5 = 5, A = (2 +
        // 5) / 2 = 3.5, U = 2 + 2 sqrt(1 + 1.5^2), and with b = 2.5 half the top width k = 3 A /
        // (4 b^3) and hp = k b^2 = 1.05.
        EXPECT_DOUBLE_EQ(r.A, 3.5);
        EXPECT_NEAR(r.U, 2 + 2 * std::sqrt(3.25), 1e-14);
        EXPECT_NEAR(r.R, 3.5 / (2 + 2 * std::sqrt(3.25)), 1e-15);
        EXPECT_NEAR(r.k, 3 * 3.5 / (4 * 2.5 * 2.5 * 2.5), 1e-15);
        EXPECT_NEAR(r.hp, 1.05, 1e-14);
        // hgr is the critical depth of the computed discharge
        EXPECT_LT(std::fabs(r.hgr - static_cast<double>(reference::criticalDepth(2, 1.5, 1.5, r.Q))), 1e-7);
    }
}

TEST(UniformFlow, VelocityFormulaFollowsTheBedSlope) {
    const double R = 3.5 / (2 + 2 * std::sqrt(3.25));
    // The doubles just below and just above 0.05 pin the switch: below it v = kst R^0.6666666666
    // sqrt(Iso), from 0.05 on v = kst R^0.52 asin(atan(Iso))^0.4.
    const double below = std::nextafter(0.05, 0.0), above = std::nextafter(0.05, 1.0);
    const struct {
        double Iso;
        double v;
    } cases[] = {
        {1e-3, 30 * std::pow(R, 0.6666666666) * std::sqrt(1e-3)},
        {below, 30 * std::pow(R, 0.6666666666) * std::sqrt(below)},
        {0.05, 30 * std::pow(R, 0.52) * std::pow(std::asin(std::atan(0.05)), 0.4)},
        {above, 30 * std::pow(R, 0.52) * std::pow(std::asin(std::atan(above)), 0.4)},
        {0.1, 30 * std::pow(R, 0.52) * std::pow(std::asin(std::atan(0.1)), 0.4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Iso);
        const UniformFlowResult r = computeUniformFlow({{2, 1.5, 1.5}, 30, c.Iso, 1});
        EXPECT_NEAR(r.v, c.v, 1e-13);
        EXPECT_NEAR(r.Q, c.v * 3.5, 1e-12);
    }
}

TEST(UniformFlow, RectangleParabola) {
    // m = n = 0: B = bso, U = bso + 2h, hp = 3A/(2 bso) = 1.5 h.
    for (double h : {0.2, 1.0, 7.5}) {
        SCOPED_TRACE(h);
        const UniformFlowResult r = computeUniformFlow({{4, 0, 0}, 35, 1e-3, h});
        EXPECT_NEAR(r.U, 4 + 2 * h, 1e-13);
        EXPECT_NEAR(r.hp, 1.5 * h, 1e-13);
    }
}

// A 1 m rectangle 0.01 m deep carries about 4.3e-4, whose critical depth lies beyond the search
// bracket; hgr and hEm then both report its upper end, 70, and Fr is still formed from hgr with g
// = 9.81.
TEST(UniformFlow, SmallDischargeShowsTheUpperEndOfTheBracket) {
    const UniformFlowResult r = computeUniformFlow({{1, 0, 0}, 30, 1e-3, 0.01});
    EXPECT_NEAR(r.Q, 4.3e-4, 0.05e-4);
    EXPECT_NEAR(r.hgr, 70.0, 1e-7);
    EXPECT_FALSE(criticalDepthInBracket({1, 0, 0}, r.Q));
    EXPECT_NEAR(r.hEm, 70.0, 1e-6);
    EXPECT_NEAR(r.Fr, r.v / std::sqrt(9.81 * r.hgr), 1e-15);
}

// Swapping m and n must give bit-identical results, not merely close ones.
TEST(UniformFlow, ExchangingTheBanksChangesNothing) {
    const UniformFlowResult a = computeUniformFlow({{1.5, 0.5, 2.5}, 40, 4e-3, 1.3});
    const UniformFlowResult b = computeUniformFlow({{1.5, 2.5, 0.5}, 40, 4e-3, 1.3});
    EXPECT_EQ(a.Q, b.Q);
    EXPECT_EQ(a.hgr, b.hgr);
    EXPECT_EQ(a.hp, b.hp);
}

}  // namespace
