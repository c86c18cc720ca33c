// The relations of the core written out once more, operation by operation in
// plain double arithmetic, with the constants as decimal literals: each
// residual (critical and normal depth, the step upstream and downstream, the
// specific force), each solver result, the marches in both directions and
// each water level of the core must agree with them to the last bit. A regrouped sum, a quotient taken another way or
// an exponent replaced by the fraction it approaches changes no printed digit
// of the worked examples, but it changes bits here.
//
// Powers go through portablePow on both sides: its own accuracy is tested on
// its own, this test is about the formulas around it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "backwater/backwater.h"
#include "calculator/uniform_flow.h"
#include "core/depth_solvers.h"
#include "core/portable_pow.h"
#include "core/portable_trig.h"
#include "core/specific_force.h"
#include "core/standard_step.h"

namespace {

double knownCriticalResidual(double h, double bso, double m, double n, double Q) {
    const double B = (m + n) * h + bso;
    const double X = B * (Q * Q * 0.10193679918450560136);
    const double P = portablePow(X, 0.33333333333);
    const double W = (m + n) * h * 0.5 + bso;
    return h - P * (1.0 / W);
}

double knownNormalResidual(double h, double Q, double kst, double bso, double m, double n, double Iso) {
    const double U = (std::sqrt(1.0 + n * n) + std::sqrt(1.0 + m * m)) * h + bso;
    const double A = (m + n) * 0.5 * h * h + bso * h;
    const double R = A / U;
    const double K = A * (portablePow(R, 0.666666666666) * kst);
    return Q - std::sqrt(Iso) * K;
}

double knownStepResidual(double h, double hKnown, double beta, double bso, double m, double n, double Q, double l,
                         double kst, double Iso) {
    const double AK = (m + n) * 0.5 * hKnown * hKnown + bso * hKnown;
    const double AT = (m + n) * 0.5 * h * h + bso * h;
    const double vK = Q / AK;
    const double vKsq = vK * vK;
    const double vT = Q / AT;
    const double vTsq = vT * vT;
    const double E = (vKsq - vTsq) * beta * 0.05096839959225280068 + hKnown;
    const double S = (hKnown + h) * bso + (m + n) * 0.5 * (hKnown * hKnown + h * h);
    const double vm = 2.0 * Q / S;
    const double T = vm * vm * l;
    const double P = (std::sqrt(1.0 + n * n) + std::sqrt(1.0 + m * m)) * (hKnown + h) + 2.0 * bso;
    const double Rm = S / P;
    const double hf = T / (portablePow(Rm, 1.33333333333333) * (kst * kst));
    return ((hf + E) - l * Iso) - h;
}

// The balance of a section l downstream of the known one, as first written:
// the loss taken off the known energy, the fall of the bed added.
double knownDownstreamResidual(double h, double hKnown, double beta, double bso, double m, double n, double Q, double l,
                               double kst, double Iso) {
    const double AK = (m + n) * 0.5 * hKnown * hKnown + bso * hKnown;
    const double AT = (m + n) * 0.5 * h * h + bso * h;
    const double vK = Q / AK;
    const double vKsq = vK * vK;
    const double vT = Q / AT;
    const double vTsq = vT * vT;
    const double E = (vKsq - vTsq) * beta * 0.05096839959225280068 + hKnown;
    const double S = (hKnown + h) * bso + (m + n) * 0.5 * (hKnown * hKnown + h * h);
    const double vm = 2.0 * Q / S;
    const double T = vm * vm * l;
    const double P = (std::sqrt(1.0 + n * n) + std::sqrt(1.0 + m * m)) * (hKnown + h) + 2.0 * bso;
    const double Rm = S / P;
    const double hf = T / (portablePow(Rm, 1.33333333333333) * (kst * kst));
    return ((E - hf) + l * Iso) - h;
}

double knownSpecificForce(double h, double bso, double m, double n, double Q, double beta) {
    const double A = (m + n) * 0.5 * h * h + bso * h;
    return beta * Q * Q * 0.10193679918450560136 / A + bso * h * h * 0.5 + (m + n) * h * h * h / 6.0;
}

// The bisection as first written down: the sign test as a product.
template <class F>
double knownBisection(F f, double L, double H) {
    double lo = L, hi = H, flo = f(lo);
    for (;;) {
        const double mid = (lo + hi) * 0.5;
        const double fmid = f(mid);
        if (fmid == 0.0) return mid;
        if (flo * fmid < 0.0) {
            hi = mid;
        } else {
            lo = mid;
            flo = fmid;
        }
        if (!(hi - lo > 1e-7)) return lo;
    }
}

struct ChannelCase {
    const char* name;
    double bso, m, n, Q, kst, Iso, beta;
};

const ChannelCase CHANNELS[] = {
    {"example", 2.0, 1.5, 1.5, 10.0, 30.0, 1e-3, 1.0},
    {"steep", 2.0, 1.5, 1.5, 10.0, 30.0, 0.05, 1.0},
    {"triangle", 0.0, 1.0, 2.0, 3.0, 35.0, 5e-4, 1.0},
    {"rectangle", 4.0, 0.0, 0.0, 8.0, 40.0, 5e-4, 1.1},
    {"beta 0", 3.0, 1.0, 0.5, 4.0, 30.0, 1e-3, 0.0},
    {"beta 1.5", 20.0, 2.0, 0.5, 150.0, 45.0, 2e-4, 1.5},
};

TEST(KnownAnswers, ResidualsToTheLastBit) {
    for (const ChannelCase& c : CHANNELS) {
        SCOPED_TRACE(c.name);
        for (double h = 0.05; h < 12.0; h *= 1.037) {
            SCOPED_TRACE(h);
            const Channel channel{{c.bso, c.m, c.n}, c.Q, c.kst, c.Iso};
            ASSERT_EQ(criticalDepthResidual(channel.section, c.Q, h), knownCriticalResidual(h, c.bso, c.m, c.n, c.Q));
            ASSERT_EQ(normalDepthResidual(channel, h), knownNormalResidual(h, c.Q, c.kst, c.bso, c.m, c.n, c.Iso));
            ASSERT_EQ(specificForce(channel, c.beta, h), knownSpecificForce(h, c.bso, c.m, c.n, c.Q, c.beta));
            for (double l : {1.0, 100.0}) {
                SCOPED_TRACE(l);
                const double hKnown = 1.7;
                ASSERT_EQ(stepResidual({channel, c.beta, l}, hKnown, h),
                          knownStepResidual(h, hKnown, c.beta, c.bso, c.m, c.n, c.Q, l, c.kst, c.Iso));
                ASSERT_EQ(stepResidual({channel, c.beta, -l}, hKnown, h),
                          knownDownstreamResidual(h, hKnown, c.beta, c.bso, c.m, c.n, c.Q, l, c.kst, c.Iso));
            }
        }
    }
}

TEST(KnownAnswers, SolverResultsToTheLastBit) {
    for (const ChannelCase& c : CHANNELS) {
        SCOPED_TRACE(c.name);
        const double hgr = knownBisection([&](double h) { return knownCriticalResidual(h, c.bso, c.m, c.n, c.Q); },
                                          0.05, 70.0);
        EXPECT_EQ(criticalDepth(c.bso, c.m, c.n, c.Q), hgr);
        const double hn = knownBisection(
            [&](double h) { return knownNormalResidual(h, c.Q, c.kst, c.bso, c.m, c.n, c.Iso); }, 0.05, 70.0);
        EXPECT_EQ(normalDepth(c.Q, c.kst, c.bso, c.m, c.n, c.Iso), hn);
        for (double hKnown : {0.3, 1.0, 1.7, 3.0, 8.0}) {
            for (double l : {1.0, 100.0}) {
                SCOPED_TRACE(testing::Message() << "hKnown " << hKnown << " l " << l);
                const double next = knownBisection(
                    [&](double h) { return knownStepResidual(h, hKnown, c.beta, c.bso, c.m, c.n, c.Q, l, c.kst, c.Iso); },
                    0.6 * hKnown, 3.0 * hKnown);
                EXPECT_EQ(nextProfileDepth(hKnown, c.beta, c.bso, c.m, c.n, c.Q, l, c.kst, c.Iso), next);
            }
        }
    }
}

TEST(KnownAnswers, WaterLevelsOfTheProfileTable) {
    // wsp[i] = (wsp - hu) + i l Iso + hp[i], summed in this order.
    auto march = std::make_unique<BackwaterMarches>();
    auto result = std::make_unique<BackwaterResult>();
    for (const ChannelCase& c : CHANNELS) {
        SCOPED_TRACE(c.name);
        const BackwaterInput in{{c.bso, c.m, c.n}, c.Q, c.kst, c.Iso, c.beta, 37.3, 2.9, 431.17, 400};
        computeBackwater(in, *march, *result);
        for (int i = 0; i < result->profiles.count; ++i) {
            ASSERT_EQ(result->profiles.wsp[i], (in.wsp - in.hu) + i * in.l * in.Iso + result->profiles.hp[i]) << i;
        }
    }
}

// The supercritical profiles, marched downstream at 1 m from the control
// profile by the rule written out: hb the root of the critical relation of
// sqrt(beta) Q; hb itself where the residual at hb is not positive; else a
// lower end of 0.6 min(h, hb), halved until the residual is negative there,
// and the bisection up to hb.
TEST(KnownAnswers, DownstreamMarchesToTheLastBit) {
    const struct {
        const char* name;
        double bso, m, n, Q, kst, Iso, beta, hu;
    } cases[] = {
        {"M3 below a gate", 2.0, 1.5, 1.5, 10.0, 30.0, 1e-3, 1.0, 0.3},
        {"M3, beta 1.5", 20.0, 2.0, 0.5, 150.0, 45.0, 2e-4, 1.5, 0.6},
        {"S2", 2.0, 1.5, 1.5, 10.0, 30.0, 0.05, 1.0, 0.9},
        {"S3", 2.0, 1.5, 1.5, 10.0, 30.0, 0.05, 1.0, 0.5},
        {"S3 of a triangle, beta 1.1", 0.0, 1.0, 2.0, 3.0, 45.0, 0.03, 1.1, 0.2},
    };
    auto march = std::make_unique<BackwaterMarches>();
    auto result = std::make_unique<BackwaterResult>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BackwaterInput in{{c.bso, c.m, c.n}, c.Q, c.kst, c.Iso, c.beta, 10.0, c.hu, 100.0 + c.hu, 5};
        computeBackwater(in, *march, *result);
        ASSERT_EQ(result->direction, MarchDirection::Downstream);
        const double Qb = std::sqrt(c.beta) * c.Q;
        const double hb = knownBisection([&](double h) { return knownCriticalResidual(h, c.bso, c.m, c.n, Qb); },
                                         0.05, 70.0);
        double h = c.hu;
        for (int j = 0; j < FINE_STEP_COUNT; ++j) {
            ASSERT_EQ(march->downstream.depth[j], h) << "station " << j;
            auto f = [&](double x) { return knownDownstreamResidual(x, h, c.beta, c.bso, c.m, c.n, c.Q, 1.0, c.kst, c.Iso); };
            if (!(f(hb) > 0.0)) {
                h = hb;
                continue;
            }
            double lo = 0.6 * (h < hb ? h : hb);
            for (int i = 0; i < 1100 && !(f(lo) < 0.0) && lo > 0.0; ++i) lo *= 0.5;
            h = knownBisection(f, lo, hb);
        }
    }
}

// Quostel's chain, written out: the velocity by its slope, the discharge,
// the energy heads, the parabola and the critical state.
UniformFlowResult knownUniformFlow(double bso, double m, double n, double Iso, double kst, double h) {
    UniformFlowResult r{};
    r.A = (m + n) * 0.5 * h * h + bso * h;
    r.U = (std::sqrt(1.0 + m * m) + std::sqrt(1.0 + n * n)) * h + bso;
    r.R = r.A / r.U;
    if (Iso < 0.05) {
        r.v = kst * portablePow(r.R, 0.6666666666) * std::sqrt(Iso);
    } else {
        r.v = kst * portablePow(r.R, 0.52) * portablePow(portableAsin(portableAtan(Iso)), 0.4);
    }
    r.Q = r.v * r.A;
    r.hE = h + r.v * r.v * 0.05096839959225280068;
    const double B = (m + n) * h + bso;
    const double b = 0.5 * B;
    r.k = 3.0 * r.A / (4.0 * b * b * b);
    r.hp = r.k * b * b;
    r.hgr = knownBisection([&](double x) { return knownCriticalResidual(x, bso, m, n, r.Q); }, 0.05, 70.0);
    const double Agr = (m + n) * 0.5 * r.hgr * r.hgr + bso * r.hgr;
    const double vgr = r.Q / Agr;
    r.hEm = r.hgr + vgr * vgr * 0.05096839959225280068;
    r.Fr = r.v / std::sqrt(9.81 * r.hgr);
    return r;
}

TEST(KnownAnswers, UniformFlowToTheLastBit) {
    const struct {
        double bso, m, n, kst;
    } sections[] = {{2.0, 1.5, 1.5, 30.0}, {5.0, 0.0, 0.0, 40.0}, {0.3, 1.0, 2.0, 75.0}, {12.0, 2.0, 0.5, 95.0}};
    for (const auto& c : sections) {
        for (double Iso : {1e-4, 1e-3, 0.0499, 0.05, 0.07, 0.1}) {
            for (double h = 0.01; h < 40.0; h *= 1.7) {
                SCOPED_TRACE(testing::Message() << "bso " << c.bso << " Iso " << Iso << " h " << h);
                const UniformFlowResult got = computeUniformFlow({{c.bso, c.m, c.n}, c.kst, Iso, h});
                const UniformFlowResult want = knownUniformFlow(c.bso, c.m, c.n, Iso, c.kst, h);
                ASSERT_EQ(got.A, want.A);
                ASSERT_EQ(got.U, want.U);
                ASSERT_EQ(got.R, want.R);
                ASSERT_EQ(got.v, want.v);
                ASSERT_EQ(got.Q, want.Q);
                ASSERT_EQ(got.hE, want.hE);
                ASSERT_EQ(got.k, want.k);
                ASSERT_EQ(got.hp, want.hp);
                ASSERT_EQ(got.hgr, want.hgr);
                ASSERT_EQ(got.hEm, want.hEm);
                ASSERT_EQ(got.Fr, want.Fr);
            }
        }
    }
}

}  // namespace
