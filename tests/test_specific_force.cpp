#include <gtest/gtest.h>

#include <cmath>

#include "core/depth_solvers.h"
#include "core/specific_force.h"
#include "tests/reference_roots.h"

namespace {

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
        EXPECT_NEAR(specificForce({c.bso, c.m, c.n}, c.Q, c.beta, c.h), static_cast<double>(want), 1e-14 * want);
        // m and n enter only through their sum
        EXPECT_EQ(specificForce({c.bso, c.m, c.n}, c.Q, c.beta, c.h), specificForce({c.bso, c.n, c.m}, c.Q, c.beta, c.h));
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
                expectJustBelow(sequentDepth({b, 0.0, 0.0}, Q, 1.0, y1, hb), y2);
                const double Fr2 = q / y2 / std::sqrt(g * y2);
                expectJustBelow(sequentDepth({b, 0.0, 0.0}, Q, 1.0, y2, hb), y2 / 2 * (std::sqrt(1 + 8 * Fr2 * Fr2) - 1));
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
            expectJustBelow(sequentDepth({c.bso, c.m, c.n}, c.Q, c.beta, h1, hb), static_cast<double>(exact));
        }
        // At hb itself there is no other side.
        EXPECT_EQ(sequentDepth({c.bso, c.m, c.n}, c.Q, c.beta, hb, hb), hb);
        // The force is least at hb.
        const double Fb = specificForce({c.bso, c.m, c.n}, c.Q, c.beta, hb);
        EXPECT_LT(Fb, specificForce({c.bso, c.m, c.n}, c.Q, c.beta, hb * 0.99));
        EXPECT_LT(Fb, specificForce({c.bso, c.m, c.n}, c.Q, c.beta, hb * 1.01));
    }
}

// Depths and discharges at the limits of a double: a depth, never a hang.
TEST(SequentDepth, ExtremeDepthsGiveADepth) {
    const struct {
        double bso, Q, h1;
    } cases[] = {{1.0, 1.0, 1e-300}, {1.0, 1.0, 1e300}, {1e-6, 1e-12, 1e-9}, {5000.0, 1e12, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h1);
        const double hb = criticalDepth(c.bso, 0.0, 0.0, c.Q);
        const double h2 = sequentDepth({c.bso, 0.0, 0.0}, c.Q, 1.0, c.h1, hb);
        EXPECT_FALSE(std::isnan(h2));
        EXPECT_GE(h2, 0.0);
    }
}

}  // namespace
