#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "backwater/backwater.h"
#include "core/specific_force.h"
#include "tests/reference_roots.h"
#include "tests/xorshift.h"

// Counts every allocation of the test program, to show that a computation
// allocates nothing.
namespace {
std::atomic<long> allocations{0};
}
// Kept out of line, so that the compiler does not pair the malloc and free
// inside them with the new and delete of their callers.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The example channel, with the control profile 1 m above normal depth.
BackwaterInput example() {
    return {{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 100.0, 3.0, 103.0, 20};
}

// Fixture with the program-lifetime storage; large, so kept off the stack.
class Backwater : public testing::Test {
protected:
    std::unique_ptr<BackwaterMarches> marches = std::make_unique<BackwaterMarches>();
    std::unique_ptr<BackwaterResult> result = std::make_unique<BackwaterResult>();
    const double* march = marches->upstream.depth;
    const double* downstream = marches->downstream.depth;
    const BackwaterResult& compute(const BackwaterInput& in) {
        computeBackwater(in, *marches, *result);
        return *result;
    }
    // The warnings of the computed input, in order.
    std::vector<BackwaterWarning> warningsOf(const BackwaterInput& in) {
        BackwaterWarning warnings[MAX_BACKWATER_WARNINGS];
        const int count = backwaterWarnings(in, compute(in), warnings);
        return {warnings, warnings + count};
    }
    // Whether a step took hb somewhere in either upstream march.
    bool criticalAssumed() const { return result->firstAssumedRow >= 0 || result->firstAssumedStation >= 0; }
};

// Distance upstream at which the depth of the gradually varied flow from hu
// reaches hEnd, from the equation written for x as a function of h:
//   dx/dh = (1 - beta Q^2 B / (g A^3)) / (Sf - Iso),  Sf = Q^2 / (kst^2 A^2 R^(4/3)),
// integrated by Simpson's rule in long double. In this form the integrand
// stays finite at the critical depth, where dh/dx does not, so drawdowns that
// start next to the critical depth are integrated as accurately as the rest.
long double gvfDistance(const BackwaterInput& in, long double hEnd) {
    auto dxdh = [&](long double h) {
        const long double A = reference::area(in.section.bso, in.section.m, in.section.n, h);
        const long double U = reference::perimeter(in.section.bso, in.section.m, in.section.n, h);
        const long double B = (in.section.m + in.section.n) * h + in.section.bso;
        const long double Sf = in.Q * in.Q / (in.kst * in.kst * A * A * std::pow(A / U, 4.0L / 3));
        return (1 - in.beta * in.Q * in.Q * B / (9.81L * A * A * A)) / (Sf - in.Iso);
    };
    const int intervals = 20000;  // even
    const long double step = (hEnd - in.hu) / intervals;
    long double sum = dxdh(in.hu) + dxdh(hEnd);
    for (int i = 1; i < intervals; ++i) sum += (i % 2 ? 4 : 2) * dxdh(in.hu + i * step);
    return sum * step / 3;
}

// The length the program should find: where the continuous profile enters
// the 1 % band around the normal depth.
long double gvfLength(const BackwaterInput& in, long double hn) {
    return gvfDistance(in, in.hu > hn ? 1.01L * hn : 0.99L * hn);
}

TEST_F(Backwater, NormalAndCriticalStateOfTheExampleChannel) {
    const BackwaterInput in = example();
    const BackwaterResult& r = compute(in);
    const double hn = static_cast<double>(reference::normalDepth(10, 30, 2, 1.5, 1.5, 1e-3));
    const double hgr = static_cast<double>(reference::criticalDepth(2, 1.5, 1.5, 10));
    EXPECT_LT(std::fabs(r.hn - hn), 1e-7);
    EXPECT_LT(std::fabs(r.hgr - hgr), 1e-7);
    EXPECT_NEAR(r.An, 1.5 * hn * hn + 2 * hn, 1e-6);
    EXPECT_NEAR(r.Un, 2 + 2 * std::sqrt(3.25) * hn, 1e-6);
    EXPECT_NEAR(r.Rn, r.An / r.Un, 1e-15);
    EXPECT_NEAR(r.vn, 10 / r.An, 1e-15);
    EXPECT_NEAR(r.hEn, hn + r.vn * r.vn / (2 * 9.81), 1e-6);
    const double Agr = 1.5 * hgr * hgr + 2 * hgr;
    EXPECT_NEAR(r.hemin, hgr + 100 / (Agr * Agr) / (2 * 9.81), 1e-6);
    EXPECT_NEAR(r.Fr, r.vn / std::sqrt(9.81 * r.hgr), 1e-15);
}

TEST_F(Backwater, ProfileTableMarchesUpstreamAtSpacingL) {
    const BackwaterInput in = example();
    const BackwaterResult& r = compute(in);
    ASSERT_EQ(r.profiles.count, 20);
    EXPECT_EQ(r.profiles.hp[0], 3.0);
    EXPECT_NEAR(r.profiles.wsp[0], 103.0, 1e-13);
    for (int i = 1; i < r.profiles.count; ++i) {
        const double prev = r.profiles.hp[i - 1];
        const double exact = static_cast<double>(
            reference::stepDepth(prev, 1.0, 2, 1.5, 1.5, 10, 100, 30, 1e-3, 0.6 * prev, 3 * prev));
        EXPECT_LT(std::fabs(r.profiles.hp[i] - exact), 1e-7) << i;
        // water level: bed at the control profile, raised by i l Iso, plus depth
        EXPECT_NEAR(r.profiles.wsp[i], 100.0 + i * 0.1 + r.profiles.hp[i], 1e-12) << i;
    }
}

TEST_F(Backwater, LengthAgreesWithTheGraduallyVariedFlowEquation) {
    // bso, m, n, Q, kst, Iso, beta, l, hu, wsp, Pa
    const struct {
        const char* name;
        BackwaterInput in;
    } cases[] = {
        {"example backwater", example()},
        {"drawdown well above critical", {{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 100.0, 1.5, 101.5, 5}},
        {"drawdown at hu/hgr 1.24", {{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 100.0, 1.3, 101.3, 5}},
        {"drawdown from just above critical", {{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 100.0, 1.05, 101.05, 5}},
        {"drawdown, long spacing", {{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 1000.0, 1.1, 101.1, 20}},
        {"near-critical backwater", {{2.0, 1.5, 1.5}, 10.0, 30.0, 6e-3, 1.0, 100.0, 1.6, 101.6, 5}},
        {"near-critical drawdown", {{2.0, 1.5, 1.5}, 10.0, 30.0, 6e-3, 1.0, 100.0, 1.1, 101.1, 5}},
        {"rectangle backwater", {{4.0, 0.0, 0.0}, 8.0, 40.0, 5e-4, 1.1, 50.0, 2.5, 50.0, 5}},
        {"rectangle drawdown, beta 1.5", {{4.0, 0.0, 0.0}, 8.0, 40.0, 5e-4, 1.5, 50.0, 0.9, 50.0, 5}},
        {"rectangle backwater, beta 1.5", {{4.0, 0.0, 0.0}, 8.0, 40.0, 5e-4, 1.5, 50.0, 1.6, 50.0, 5}},
        {"triangle drawdown", {{0.0, 1.0, 2.0}, 3.0, 35.0, 5e-4, 1.0, 10.0, 1.1, 20.0, 5}},
        {"wide channel drawdown", {{40.0, 2.0, 2.0}, 300.0, 35.0, 3e-4, 1.0, 200.0, 2.5, 50.0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BackwaterResult& r = compute(c.in);
        ASSERT_TRUE(r.branch.mild);
        ASSERT_GE(c.in.hu, r.branch.hb);
        const long double expected = gvfLength(c.in, r.hn);
        EXPECT_EQ(r.kind, c.in.hu > r.hn ? LengthKind::Backwater : LengthKind::Drawdown);
        EXPECT_NEAR(static_cast<double>(r.length), static_cast<double>(expected),
                    std::max(5.0, 0.01 * static_cast<double>(expected)));
        EXPECT_GT(r.length, 50);
        EXPECT_FALSE(criticalAssumed());
    }
}

TEST_F(Backwater, MarchesStayOnTheSubcriticalBranch) {
    // A drawdown from just above critical depth, at a spacing of 1000 m:
    // every profile is the root of the energy balance on the subcritical
    // branch (above hb), found independently; the 1 m march rises towards
    // the normal depth, apart from the bisection's last 1e-7 m.
    const BackwaterInput in{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 1000.0, 1.05, 101.05, 6};
    const BackwaterResult& r = compute(in);
    const double hb = r.branch.hb;
    for (int i = 1; i < r.profiles.count; ++i) {
        SCOPED_TRACE(i);
        const double prev = r.profiles.hp[i - 1];
        const double exact = static_cast<double>(
            reference::stepDepth(prev, 1.0, 2.0, 1.5, 1.5, 10.0, 1000.0, 30.0, 1e-3, hb, 3 * prev));
        EXPECT_LT(std::fabs(r.profiles.hp[i] - exact), 1e-7);
    }
    for (int j = 1; j < FINE_STEP_COUNT; ++j) {
        if (!(march[j] > march[j - 1] - 1e-7 && march[j] < r.hn + 1e-7)) {
            ADD_FAILURE() << "station " << j << ": " << march[j - 1] << " then " << march[j];
            break;
        }
    }
}

TEST_F(Backwater, CriticalDepthIsAssumedWhereNoSubcriticalBalanceExists) {
    // A backwater on a steeper channel (hn 1.44, hb 1.05) at a spacing of
    // 1000 m: the energy falls by more over one spacing than the flow has
    // above its minimum, so the profile table meets a step without a
    // subcritical balance and takes the critical depth. The 1 m march
    // needs no such step.
    const BackwaterInput in{{2.0, 1.5, 1.5}, 10.0, 30.0, 4e-3, 1.0, 1000.0, 2.0, 102.0, 20};
    const BackwaterResult& r = compute(in);
    EXPECT_TRUE(criticalAssumed());
    bool tookHb = false;
    for (int i = 0; i < r.profiles.count; ++i) tookHb |= r.profiles.hp[i] == r.branch.hb;
    EXPECT_TRUE(tookHb);
    for (int i = 0; i < r.profiles.count; ++i) EXPECT_GE(r.profiles.hp[i], r.branch.hb) << i;
}

TEST_F(Backwater, KindAndLengthAtTheBandLimits) {
    BackwaterInput in = example();
    const double hn = compute(in).hn;
    const struct {
        const char* name;
        double hu;
        LengthKind kind;
    } cases[] = {
        {"equal", hn, LengthKind::None},
        {"just below", std::nextafter(hn, 0.0), LengthKind::Drawdown},
        {"band edge below", 0.99 * hn, LengthKind::Drawdown},
        {"just above", std::nextafter(hn, 10.0), LengthKind::Backwater},
        {"band edge above", 1.01 * hn, LengthKind::Backwater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // each computation starts afresh, right after one with a long run
        in.hu = 3.0;
        ASSERT_GT(compute(in).length, 1000);
        in.hu = c.hu;
        const BackwaterResult& r = compute(in);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.length, 0);
    }
}

TEST_F(Backwater, LengthDoesNotDependOnSpacingOrProfileCount) {
    BackwaterInput in = example();
    const int reference = compute(in).length;
    for (const auto& lPa : {std::pair{1.0, 1}, {1000.0, 15000}, {7.3, -3}, {250.0, 0}}) {
        SCOPED_TRACE(testing::Message() << "l " << lPa.first << " Pa " << lPa.second);
        in.l = lPa.first;
        in.Pa = lPa.second;
        const BackwaterResult& r = compute(in);
        EXPECT_EQ(r.length, reference);
        EXPECT_EQ(r.profiles.count, lPa.second > 0 ? lPa.second : 0);
    }
}

TEST_F(Backwater, SingleProfileAndNoProfiles) {
    BackwaterInput in = example();
    in.Pa = 1;
    const BackwaterResult& one = compute(in);
    ASSERT_EQ(one.profiles.count, 1);
    EXPECT_EQ(one.profiles.hp[0], in.hu);
    EXPECT_NEAR(one.profiles.wsp[0], in.wsp, 1e-13);
    for (int Pa : {0, -3, INT32_MIN}) {
        SCOPED_TRACE(Pa);
        in.Pa = Pa;
        const BackwaterResult& none = compute(in);
        EXPECT_EQ(none.profiles.count, 0);
        EXPECT_EQ(none.kind, LengthKind::Backwater);
        EXPECT_GT(none.length, 0);
    }
}

TEST_F(Backwater, RunThroughAllStationsGivesTheLastStation) {
    // A very flat channel backed up by 10 m: the backwater reaches far
    // beyond 15 km.
    BackwaterInput in{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-5, 1.0, 100.0, 15.0, 115.0, 3};
    const BackwaterResult& r = compute(in);
    EXPECT_EQ(r.kind, LengthKind::Backwater);
    EXPECT_EQ(r.length, FINE_STEP_COUNT - 1);
}

TEST_F(Backwater, ComputationAllocatesNothing) {
    BackwaterInput in = example();
    in.Pa = 15000;
    const long before = allocations.load();
    compute(in);
    EXPECT_EQ(allocations.load(), before);
}

// Every profile type against the gradually varied flow equation, integrated
// in the direction of its march (gvfDistance gives the distance upstream,
// negative downstream), with depths, hb and sequent depths found anew.
struct ExpectedProfile {
    ProfileType type;
    long double hn, hb;
    long double end;       // the depth where the length ends: the band, or the sequent depth of hn at a jump
    long double distance;  // to it along the channel, positive upstream
};

ExpectedProfile expectedProfile(const BackwaterInput& in) {
    const TrapezoidSection& s = in.section;
    ExpectedProfile e{};
    e.hn = reference::normalDepth(in.Q, in.kst, s.bso, s.m, s.n, in.Iso);
    e.hb = reference::criticalDepth(s.bso, s.m, s.n, std::sqrt(static_cast<long double>(in.beta)) * in.Q);
    const long double Fn = reference::specificForce(s.bso, s.m, s.n, in.Q, in.beta, e.hn);
    auto F = [&](long double h) { return reference::specificForce(s.bso, s.m, s.n, in.Q, in.beta, h) - Fn; };
    const bool mild = e.hn > e.hb;
    if (mild) {
        e.type = in.hu > e.hn ? ProfileType::M1 : in.hu >= e.hb ? ProfileType::M2 : ProfileType::M3;
    } else {
        e.type = in.hu > e.hb ? ProfileType::S1 : in.hu >= e.hn ? ProfileType::S2 : ProfileType::S3;
    }
    switch (e.type) {
        case ProfileType::S1: e.end = reference::illinoisRoot(F, e.hb, 1e4L); break;
        case ProfileType::M3: e.end = reference::illinoisRoot(F, 1e-9L, e.hb); break;
        default: e.end = (in.hu > e.hn ? 1.01L : 0.99L) * e.hn;
    }
    e.distance = gvfDistance(in, e.end);
    return e;
}

// Within max(5 m, 1 %) of the continuous profile.
void expectLength(double got, long double expected) {
    const double want = static_cast<double>(expected);
    EXPECT_NEAR(got, want, std::max(5.0, 0.01 * std::fabs(want)));
}

TEST_F(Backwater, EveryProfileTypeAgreesWithTheGraduallyVariedFlowEquation) {
    // bso, m, n, Q, kst, Iso, beta, l, hu, wsp, Pa
    const struct {
        const char* name;
        BackwaterInput in;
        ProfileType type;
    } cases[] = {
        {"S1 behind a weir", {{2.0, 1.5, 1.5}, 10.0, 30.0, 0.05, 1.0, 10.0, 3.0, 103.0, 5}, ProfileType::S1},
        {"S1, deep pool", {{2.0, 1.5, 1.5}, 10.0, 30.0, 0.1, 1.0, 10.0, 30.0, 130.0, 5}, ProfileType::S1},
        {"S1, rectangle", {{5.0, 0.0, 0.0}, 20.0, 60.0, 0.02, 1.0, 10.0, 4.0, 104.0, 5}, ProfileType::S1},
        {"S1, barely steep", {{2.0, 1.5, 1.5}, 10.0, 30.0, 0.015, 1.0, 10.0, 2.5, 102.5, 5}, ProfileType::S1},
        {"M3 below a gate", {{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 10.0, 0.3, 100.3, 5}, ProfileType::M3},
        {"M3, rectangle, beta 1.1", {{4.0, 0.0, 0.0}, 8.0, 40.0, 5e-4, 1.1, 10.0, 0.1, 100.1, 5}, ProfileType::M3},
        {"M3, wide", {{40.0, 2.0, 2.0}, 300.0, 35.0, 3e-4, 1.0, 10.0, 0.3, 100.3, 5}, ProfileType::M3},
        {"M3 drowned at the gate", {{40.0, 2.0, 2.0}, 300.0, 35.0, 3e-4, 1.0, 10.0, 0.8, 100.8, 5}, ProfileType::M3},
        {"S1, jump below the control", {{2.0, 1.5, 1.5}, 10.0, 30.0, 0.05, 1.0, 10.0, 1.3, 101.3, 5}, ProfileType::S1},
        {"S2 below a break of slope", {{2.0, 1.5, 1.5}, 10.0, 30.0, 0.05, 1.0, 10.0, 1.0, 101.0, 5}, ProfileType::S2},
        {"S2, rectangle", {{5.0, 0.0, 0.0}, 20.0, 60.0, 0.02, 1.2, 10.0, 1.1, 101.1, 5}, ProfileType::S2},
        {"S3 below a gate", {{2.0, 1.5, 1.5}, 10.0, 30.0, 0.05, 1.0, 10.0, 0.4, 100.4, 5}, ProfileType::S3},
        {"S3, triangle", {{0.0, 1.0, 2.0}, 3.0, 45.0, 0.03, 1.0, 10.0, 0.3, 100.3, 5}, ProfileType::S3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BackwaterResult& r = compute(c.in);
        const ExpectedProfile e = expectedProfile(c.in);
        ASSERT_EQ(e.type, c.type);
        EXPECT_EQ(r.profile, c.type);
        // Where the force of the control depth is below that of the normal
        // flow on the other side, the jump stands at the control profile
        // (M3: drowned) or below it (S1): no length.
        const bool atControl = c.type == ProfileType::S1 ? e.end > c.in.hu : c.type == ProfileType::M3 && e.end < c.in.hu;
        if (c.type == ProfileType::S1) {
            EXPECT_EQ(r.direction, MarchDirection::Upstream);
            ASSERT_TRUE(r.jump.located);
            EXPECT_EQ(r.jump.atControl, atControl);
            expectLength(r.length, atControl ? 0.0L : e.distance);
            EXPECT_EQ(r.jump.station, r.length);
            EXPECT_EQ(r.jump.h1, r.hn);
            EXPECT_NEAR(r.jump.h2, static_cast<double>(e.end), 1e-6);
        } else {
            EXPECT_EQ(r.direction, MarchDirection::Downstream);
            expectLength(r.downstreamLength, atControl ? 0.0L : -e.distance);
            EXPECT_EQ(r.jump.located, c.type == ProfileType::M3);
            if (r.jump.located) {
                EXPECT_EQ(r.jump.atControl, atControl);
                EXPECT_EQ(r.jump.station, r.downstreamLength);
                EXPECT_EQ(r.jump.h1, downstream[r.downstreamLength]);
                if (atControl) {
                    EXPECT_EQ(r.jump.h1, c.in.hu);
                    EXPECT_LT(r.jump.h2, r.hn);
                } else {
                    // just before the jump the force is above the normal flow's:
                    // the depth after it a little above the normal depth
                    EXPECT_GE(r.jump.h2, r.hn - 1e-7);
                    EXPECT_NEAR(r.jump.h2, r.hn, 0.05 * r.hn);
                }
            }
        }
    }
}

// The same on random channels of every type, the lengths that the 1 m march
// can show (5 m to 14 km), away from the boundaries between the types.
TEST_F(Backwater, RandomChannelsOfEveryTypeAgreeWithTheGraduallyVariedFlowEquation) {
    Xorshift random{0x5851F42D4C957F2Du};
    auto unit = [&random] { return random.unit(); };
    auto between = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit()); };
    int checked[9] = {};
    for (int i = 0; i < 300; ++i) {
        BackwaterInput in{};
        in.section = {unit() < 0.15 ? 0.0 : between(0.5, 30.0), unit() < 0.3 ? 0.0 : 2.5 * unit(), 0.0};
        in.section.n = in.section.bso == 0.0 ? 0.5 + 2.0 * unit() : 2.5 * unit();
        in.Q = between(0.5, 300.0);
        in.kst = between(25.0, 80.0);
        in.Iso = between(2e-4, 0.08);
        in.beta = 1.0 + 0.5 * unit();
        in.l = 10.0;
        in.Pa = 3;
        const ExpectedProfile probe = expectedProfile({in.section, in.Q, in.kst, in.Iso, in.beta, 10.0, 1.0, 1.0, 3});
        if (!(probe.hn > 0.06 && probe.hn < 60 && probe.hb > 0.06 && probe.hb < 60)) continue;
        if (std::fabs(probe.hn / probe.hb - 1) < 0.05) continue;  // near-critical: the types blur
        // A control depth in one of the zones, away from its edges.
        const double lo = static_cast<double>(std::min(probe.hn, probe.hb)), hi = static_cast<double>(std::max(probe.hn, probe.hb));
        const double zone = unit();
        in.hu = zone < 0.33 ? between(0.3 * lo, 0.95 * lo) : zone < 0.66 ? between(1.03 * lo, 0.97 * hi) : between(1.05 * hi, 4 * hi);
        in.wsp = 100.0 + in.hu;
        const ExpectedProfile e = expectedProfile(in);
        if (e.type == ProfileType::M1 || e.type == ProfileType::M2) continue;  // tested above
        const long double along = e.type == ProfileType::S1 ? e.distance : -e.distance;
        if (!(along > 3 && along < 14000)) continue;
        SCOPED_TRACE(testing::Message() << profileTypeName(e.type) << " bso " << in.section.bso << " m "
                                        << in.section.m << " n " << in.section.n << " Q " << in.Q << " kst "
                                        << in.kst << " Iso " << in.Iso << " beta " << in.beta << " hu " << in.hu);
        const BackwaterResult& r = compute(in);
        ASSERT_EQ(r.profile, e.type);
        expectLength(e.type == ProfileType::S1 ? r.length : r.downstreamLength, along);
        ++checked[static_cast<int>(e.type)];
    }
    for (ProfileType type : {ProfileType::S1, ProfileType::M3, ProfileType::S2, ProfileType::S3}) {
        EXPECT_GT(checked[static_cast<int>(type)], 10) << profileTypeName(type);
    }
    std::printf("checked: S1 %d, M3 %d, S2 %d, S3 %d\n", checked[static_cast<int>(ProfileType::S1)],
                checked[static_cast<int>(ProfileType::M3)], checked[static_cast<int>(ProfileType::S2)],
                checked[static_cast<int>(ProfileType::S3)]);
}

// The boundaries between the types: a control depth at hb, at the sequent
// depth of the normal flow, and channels whose normal depth lies within the
// bisection's tolerance of hb.
TEST_F(Backwater, BoundariesBetweenTheTypes) {
    BackwaterInput mild = example();
    const BackwaterResult& r0 = compute(mild);
    const double hbMild = r0.branch.hb, hnMild = r0.hn;

    // hu = hb: M2 on a mild channel (marched upstream, no warning of
    // supercritical flow), S2 on a steep one.
    mild.hu = hbMild;
    EXPECT_EQ(compute(mild).profile, ProfileType::M2);
    EXPECT_EQ(result->direction, MarchDirection::Upstream);
    EXPECT_TRUE(warningsOf(mild).empty());
    BackwaterInput steep = example();
    steep.Iso = 0.05;
    steep.hu = compute(steep).branch.hb;
    EXPECT_EQ(compute(steep).profile, ProfileType::S2);
    EXPECT_EQ(result->direction, MarchDirection::Downstream);

    // S1 with the control at the sequent depth of hn: the forces balance at
    // the control itself, and the jump stands there. A hair deeper, the
    // jump moves to the first station upstream.
    const double hnSteep = result->hn, hbSteep = result->branch.hb;
    const double sequent = sequentDepth({steep.section, steep.Q, steep.kst, steep.Iso}, steep.beta, hnSteep, hbSteep);
    steep.hu = sequent;
    const BackwaterResult& balanced = compute(steep);
    EXPECT_EQ(balanced.profile, ProfileType::S1);
    EXPECT_TRUE(balanced.jump.atControl);
    EXPECT_EQ(balanced.length, 0);
    steep.hu = sequent * (1 + 1e-6);
    const BackwaterResult& deeper = compute(steep);
    EXPECT_FALSE(deeper.jump.atControl);
    EXPECT_EQ(deeper.length, 0);

    // M3 from just above the supercritical sequent depth of hn: the jump is
    // drowned at the control. A hair shallower, it stands at the first
    // station downstream.
    const double supercritical = sequentDepth({mild.section, mild.Q, mild.kst, mild.Iso}, mild.beta, hnMild, hbMild);
    mild.hu = supercritical * (1 + 1e-6);
    const BackwaterResult& drowned = compute(mild);
    EXPECT_EQ(drowned.profile, ProfileType::M3);
    EXPECT_TRUE(drowned.jump.located && drowned.jump.atControl);
    EXPECT_EQ(warningsOf(mild),
              (std::vector<BackwaterWarning>{BackwaterWarning::Supercritical, BackwaterWarning::DrownedJump}));
    mild.hu = supercritical * (1 - 1e-6);
    const BackwaterResult& shallower = compute(mild);
    EXPECT_TRUE(shallower.jump.located && !shallower.jump.atControl);
    EXPECT_EQ(shallower.downstreamLength, 0);
    EXPECT_EQ(warningsOf(mild), std::vector<BackwaterWarning>{BackwaterWarning::Supercritical});

    // Near-critical channels: slopes around the one whose normal depth is
    // hb. Every type gives a finite result, with lengths within the march.
    double lo = 1e-3, hi = 0.05;  // mild at lo, steep at hi
    for (int i = 0; i < 60; ++i) {
        BackwaterInput in = example();
        in.Iso = 0.5 * (lo + hi);
        const BackwaterResult& r = compute(in);
        (r.hn > r.branch.hb ? lo : hi) = in.Iso;
    }
    for (double Iso : {lo, hi, std::nextafter(lo, 0.0), std::nextafter(hi, 1.0)}) {
        for (double ratio : {0.5, 0.999, 1.0, 1.001, 2.0}) {
            BackwaterInput in = example();
            in.Iso = Iso;
            in.hu = ratio * hbMild;
            SCOPED_TRACE(testing::Message() << "Iso " << Iso << " hu " << in.hu);
            const BackwaterResult& r = compute(in);
            EXPECT_TRUE(r.branch.mild || r.branch.steep);
            EXPECT_NEAR(r.hn, r.branch.hb, 1e-6);
            EXPECT_GE(r.length, 0);
            EXPECT_LE(r.length, FINE_STEP_COUNT - 1);
            EXPECT_GE(r.downstreamLength, 0);
            EXPECT_LE(r.downstreamLength, FINE_STEP_COUNT - 1);
            if (r.jump.located) {
                EXPECT_TRUE(std::isfinite(r.jump.h1) && std::isfinite(r.jump.h2));
            }
            const double* depths = r.direction == MarchDirection::Downstream ? downstream : march;
            for (int j = 0; j < FINE_STEP_COUNT; ++j) ASSERT_TRUE(depths[j] > 0 && std::isfinite(depths[j])) << j;
        }
    }
}

// Supercritical profiles whose march downstream outruns its 14998 m: a
// wide, smooth river below a gate (S3 of some 23 km; M3 whose jump lies
// near 15.7 km) says so, as the marches upstream do; the same channel
// steeper or rougher, ending within the march, does not.
TEST_F(Backwater, DownstreamMarchesThatOutrunTheirStations) {
    const struct {
        const char* name;
        double kst, Iso, hu;
        ProfileType type;
        bool beyond;
    } cases[] = {
        {"S3 of 23 km", 140.0, 0.0004, 0.2, ProfileType::S3, true},
        {"M3 with its jump at 15.7 km", 130.0, 0.0003, 0.6, ProfileType::M3, true},
        {"M3 with its jump within the march", 60.0, 0.0003, 0.6, ProfileType::M3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackwaterInput in{{1000.0, 0.0, 0.0}, 60000.0, c.kst, c.Iso, 1.0, 10.0, c.hu, 100.0 + c.hu, 5};
        const BackwaterResult& r = compute(in);
        ASSERT_EQ(r.profile, c.type);
        const std::vector<BackwaterWarning> warnings = warningsOf(in);
        const bool beyond = std::find(warnings.begin(), warnings.end(), BackwaterWarning::DownstreamBeyondMarch) !=
                            warnings.end();
        EXPECT_EQ(beyond, c.beyond);
        EXPECT_EQ(r.jump.located, c.type == ProfileType::M3 && !c.beyond);
        if (c.beyond) {
            EXPECT_EQ(r.downstreamLength, FINE_STEP_COUNT - 1);
        }
    }
}

}  // namespace

// A summary marches only as far as its values need; everything it shows is
// the full computation's. Random channels of every profile type, control
// depths in every zone and at hn and hb themselves, with and without
// velocity heads, down to slopes too flat for the summary to stop early.
TEST_F(Backwater, SummaryShowsWhatTheFullComputationShows) {
    auto summaryMarches = std::make_unique<BackwaterMarches>();
    auto summary = std::make_unique<BackwaterResult>();
    Xorshift random{0x9E3779B97F4A7C15u};
    auto unit = [&random] { return random.unit(); };
    auto between = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit()); };
    int stoppedEarly = 0, bounded = 0, compared = 0;
    int types[9] = {};
    for (int i = 0; i < 250; ++i) {
        BackwaterInput in{};
        in.section = {unit() < 0.15 ? 0.0 : between(0.5, 30.0), unit() < 0.3 ? 0.0 : 2.5 * unit(), 0.0};
        in.section.n = in.section.bso == 0.0 ? 0.5 + 2.0 * unit() : 2.5 * unit();
        in.Q = between(0.05, 500.0);
        in.kst = between(20.0, 80.0);
        in.Iso = unit() < 0.1 ? between(1e-8, 1e-5) : between(2e-4, 0.08);
        in.beta = unit() < 0.1 ? 0.0 : 1.5 * unit();
        in.l = 1.0;
        in.Pa = 2;
        in.hu = 1.0;
        in.wsp = 100.0;
        const BackwaterResult& probe = compute(in);
        const double hn = probe.hn, hb = probe.branch.hb;
        const double zone = unit();
        in.hu = zone < 0.05 ? hn : zone < 0.1 && hb > 0.0 ? hb : between(0.05, 3.0) * (unit() < 0.5 ? hn : std::max(hb, 0.01));
        if (!(in.hu > 0.0 && in.hu <= 1000.0)) continue;
        SCOPED_TRACE(testing::Message() << "bso " << in.section.bso << " m " << in.section.m << " n "
                                        << in.section.n << " Q " << in.Q << " kst " << in.kst << " Iso " << in.Iso
                                        << " beta " << in.beta << " hu " << in.hu);
        const BackwaterResult& full = compute(in);
        BackwaterWarning fullWarnings[MAX_BACKWATER_WARNINGS];
        const int fullCount = backwaterWarnings(in, full, fullWarnings);
        computeBackwater(in, *summaryMarches, *summary, MarchExtent::Summary);
        const BackwaterResult& s = *summary;
        EXPECT_EQ(s.profile, full.profile);
        EXPECT_EQ(s.direction, full.direction);
        EXPECT_EQ(s.kind, full.kind);
        EXPECT_EQ(s.length, full.length);
        EXPECT_EQ(s.downstreamLength, full.downstreamLength);
        EXPECT_EQ(s.jump.located, full.jump.located);
        EXPECT_EQ(s.jump.atControl, full.jump.atControl);
        EXPECT_EQ(s.jump.station, full.jump.station);
        EXPECT_EQ(std::memcmp(&s.jump.h1, &full.jump.h1, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&s.jump.h2, &full.jump.h2, sizeof(double)), 0);
        EXPECT_EQ(s.profiles.hp[0], full.profiles.hp[0]);
        EXPECT_EQ(s.profiles.hp[1], full.profiles.hp[1]);
        BackwaterWarning summaryWarnings[MAX_BACKWATER_WARNINGS];
        const int summaryCount = backwaterWarnings(in, s, summaryWarnings);
        ASSERT_EQ(summaryCount, fullCount);
        for (int w = 0; w < fullCount; ++w) EXPECT_EQ(summaryWarnings[w], fullWarnings[w]);
        // The stations it marched are the full march's, and the ones it
        // left out lie within the bounds it gives.
        const int up = s.upstreamStations;
        ASSERT_GE(up, 1);
        ASSERT_LE(up, FINE_STEP_COUNT);
        EXPECT_EQ(std::memcmp(summaryMarches->upstream.depth, march, sizeof(double) * up), 0);
        if (!std::isnan(s.upstreamRest.low)) {
            for (int j = up; j < FINE_STEP_COUNT; ++j) {
                ASSERT_GE(march[j], s.upstreamRest.low) << "station " << j;
                ASSERT_LE(march[j], s.upstreamRest.high) << "station " << j;
            }
            // Only subcritical flow is bounded; a step that took hb anywhere
            // would have been seen by the full march.
            EXPECT_EQ(s.direction, MarchDirection::Upstream);
        }
        if (s.direction == MarchDirection::Downstream) {
            EXPECT_EQ(std::memcmp(summaryMarches->downstream.depth, downstream, sizeof(double) * s.downstreamStations), 0);
        }
        stoppedEarly += up < FINE_STEP_COUNT;
        bounded += !std::isnan(s.upstreamRest.low);
        ++compared;
        ++types[static_cast<int>(s.profile)];
    }
    // Each way of stopping is seen: at the band with bounds, at a jump, at
    // the band of a profile marched downstream.
    EXPECT_GT(compared, 200);
    EXPECT_GT(stoppedEarly, compared / 3);
    EXPECT_GT(bounded, compared / 5);
    for (ProfileType type : {ProfileType::M1, ProfileType::M2, ProfileType::M3, ProfileType::S1, ProfileType::S2,
                             ProfileType::S3}) {
        EXPECT_GE(types[static_cast<int>(type)], 3) << profileTypeName(type);
    }
}
