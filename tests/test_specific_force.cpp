#include <gtest/gtest.h>

#include <cmath>

#include "core/depth_solvers.h"
#include "core/specific_force.h"
#include "tests/reference_roots.h"

namespace {

// A channel of section s carrying Q: roughness and slope do not enter.
Channel carrying(TrapezoidSection s, double Q) {
    return {s, Q, 30.0, 1e-3};
}

// Within the bisection's width of the exact depth, and not above it.
void expectJustBelow(double got, double exact) {
    const double width = 1e-7 * std::min(1.0, exact);
    EXPECT_LE(got, exact * (1 + 1e-12));
    EXPECT_GT(got, exact - 1.0001 * width);
}

TEST(SpecificForce, IsTheMomentumFunction) {
    const struct {
        double bso, m, n, Q, beta, h;
    } cases[] = {{2.0, 1.5, 1.5, 10.0, 1.0, 0.8}, {5.0, 0.0, 0.0, 8.0, 1.1, 2.0}, {0.0, 1.0, 2.0, 3.0, 1.5, 0.4}};
    for (const auto& c : cases) {
        const long double want = reference::specificForce(c.bso, c.m, c.n, c.Q, c.beta, c.h);
        EXPECT_NEAR(specificForce(carrying({c.bso, c.m, c.n}, c.Q), c.beta, c.h), static_cast<double>(want), 1e-14 * want);
        // m and n enter only through their sum
        EXPECT_EQ(specificForce(carrying({c.bso, c.m, c.n}, c.Q), c.beta, c.h), specificForce(carrying({c.bso, c.n, c.m}, c.Q), c.beta, c.h));
    }
}

// A rectangle with beta 1: the sequent depths of the Belanger equation,
// y2 / y1 = (sqrt(1 + 8 Fr1^2) - 1) / 2 with Fr1 = v1 / sqrt(g y1), from
// either side.
TEST(SequentDepth, RectangleFollowsTheClosedForm) {
    const double g = 9.81;
    for (double b : {0.5, 4.0, 30.0}) {
        for (double q : {0.2, 1.0, 5.0, 20.0}) {  // discharge per metre of width
            const double Q = q * b;
            const double hc = std::cbrt(q * q / g);
            const double hb = criticalDepth(b, 0.0, 0.0, Q);
            for (double ratio : {0.2, 0.5, 0.9, 0.99}) {
                SCOPED_TRACE(testing::Message() << "b " << b << " q " << q << " y1 " << ratio << " hc");
                const double y1 = ratio * hc;
                const double Fr1 = q / y1 / std::sqrt(g * y1);
                const double y2 = y1 / 2 * (std::sqrt(1 + 8 * Fr1 * Fr1) - 1);
                expectJustBelow(sequentDepth(carrying({b, 0.0, 0.0}, Q), 1.0, y1, hb), y2);
                const double Fr2 = q / y2 / std::sqrt(g * y2);
                expectJustBelow(sequentDepth(carrying({b, 0.0, 0.0}, Q), 1.0, y2, hb), y2 / 2 * (std::sqrt(1 + 8 * Fr2 * Fr2) - 1));
            }
        }
    }
}

// Trapezoids and triangles, beta 1 to 1.5: the depth on the other side of
// hb with the same force, as a root of the force written out afresh.
TEST(SequentDepth, TrapezoidAgreesWithAnIndependentRoot) {
    const struct {
        double bso, m, n, Q, beta;
    } cases[] = {
        {2.0, 1.5, 1.5, 10.0, 1.0}, {0.5, 1.0, 1.0, 0.2, 1.0},   {0.0, 1.0, 2.0, 3.0, 1.1},
        {20.0, 2.0, 0.5, 150.0, 1.5}, {6.1, 1.5, 1.5, 126.0, 1.0}, {1.0, 0.0, 3.0, 0.05, 1.3},
    };
    for (const auto& c : cases) {
        const double hb = criticalDepth(c.bso, c.m, c.n, std::sqrt(c.beta) * c.Q);
        for (double ratio : {0.1, 0.3, 0.6, 0.95, 1.05, 1.5, 3.0, 10.0}) {
            SCOPED_TRACE(testing::Message() << "bso " << c.bso << " Q " << c.Q << " beta " << c.beta << " h1 "
                                            << ratio << " hb");
            const double h1 = ratio * hb;
            const long double F1 = reference::specificForce(c.bso, c.m, c.n, c.Q, c.beta, h1);
            auto f = [&](long double h) { return reference::specificForce(c.bso, c.m, c.n, c.Q, c.beta, h) - F1; };
            const long double exact = ratio < 1 ? reference::illinoisRoot(f, hb, 1e4L) : reference::illinoisRoot(f, 1e-9L, hb);
            expectJustBelow(sequentDepth(carrying({c.bso, c.m, c.n}, c.Q), c.beta, h1, hb), static_cast<double>(exact));
        }
        // At hb itself there is no other side.
        EXPECT_EQ(sequentDepth(carrying({c.bso, c.m, c.n}, c.Q), c.beta, hb, hb), hb);
        // The force is least at hb.
        const double Fb = specificForce(carrying({c.bso, c.m, c.n}, c.Q), c.beta, hb);
        EXPECT_LT(Fb, specificForce(carrying({c.bso, c.m, c.n}, c.Q), c.beta, hb * 0.99));
        EXPECT_LT(Fb, specificForce(carrying({c.bso, c.m, c.n}, c.Q), c.beta, hb * 1.01));
    }
}

// Depths and discharges at the limits of a double: a depth on the other
// side of hb whose force balances that of h1 (to twice the bisection's
// relative width and more, a force growing with the square of the depth),
// found by widening the bracket over hundreds of doublings or halvings.
TEST(SequentDepth, ExtremeDepthsBalanceTheirForce) {
    const struct {
        double bso, Q, h1;
    } cases[] = {{1.0, 1.0, 1e-300}, {1.0, 1.0, 1e150}, {1e-6, 1e-12, 1e-9}, {5000.0, 1e12, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bso " << c.bso << " Q " << c.Q << " h1 " << c.h1);
        const Channel channel = carrying({c.bso, 0.0, 0.0}, c.Q);
        const double q = c.Q / c.bso;
        const double hb = std::cbrt(q * q / 9.81);  // of a rectangle, beyond the solvers' bracket
        const double h2 = sequentDepth(channel, 1.0, c.h1, hb);
        EXPECT_EQ(h2 > hb, c.h1 < hb);
        const long double F1 = reference::specificForce(c.bso, 0.0, 0.0, c.Q, 1.0, c.h1);
        const long double F2 = reference::specificForce(c.bso, 0.0, 0.0, c.Q, 1.0, h2);
        ASSERT_TRUE(std::isfinite(static_cast<double>(F1)));
        EXPECT_LT(std::fabs(F2 - F1), 4e-7L * F1);
    }
    // A force beyond the range of a double: no balance, but a depth, not a hang.
    const double hb = criticalDepth(1.0, 0.0, 0.0, 1.0);
    EXPECT_FALSE(std::isnan(sequentDepth(carrying({1.0, 0.0, 0.0}, 1.0), 1.0, 1e300, hb)));
}

}  // namespace
