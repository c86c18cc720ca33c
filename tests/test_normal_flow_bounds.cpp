#include <gtest/gtest.h>

#include <cmath>

#include "core/depth_solvers.h"
#include "core/normal_flow_bounds.h"
#include "core/standard_step.h"
#include "tests/xorshift.h"

namespace {

struct Channelled {
    Step step;
    double hn;
    FlowBranch flow;
};

// Random channels of every kind: wide and narrow, triangles and rectangles,
// from slopes at which the friction slope near hn differs from Iso by less
// than the bisection's tolerance to slopes near the critical one, with and
// without velocity heads.
class RandomChannels {
public:
    double unit() { return random_.unit(); }
    double between(double lo, double hi) { return lo * std::pow(hi / lo, unit()); }

    bool next(Channelled& c) {
        const double bso = unit() < 0.1 ? 0.0 : between(0.2, 50.0);
        const double m = unit() < 0.2 ? 0.0 : 3.0 * unit(), n = unit() < 0.2 ? 0.0 : 3.0 * unit();
        if (bso == 0.0 && m + n == 0.0) return false;
        const double Q = between(0.01, 2000.0), kst = between(15.0, 90.0);
        const double Iso = between(1e-8, 0.05);
        const double beta = unit() < 0.1 ? 0.0 : 1.5 * unit();
        c.step = {{{bso, m, n}, Q, kst, Iso}, beta, 1.0};
        c.hn = normalDepth(Q, kst, bso, m, n, Iso);
        c.flow = flowBranch(c.step.channel, beta, c.hn);
        return c.hn > 0.0 && c.hn < 1000.0;
    }

private:
    Xorshift random_{0x2545F4914F6CDD1Du};
};

}  // namespace

// What the bounds promise, checked against the step carried out with the
// exact residual: from every depth inside them (both ends, their
// neighbours, and depths between) a step on either branch lands inside them
// and never takes hb.
TEST(NormalFlowBounds, EveryStepFromInsideStaysInsideWithoutTakingHb) {
    RandomChannels random;
    int certified = 0, keptCertified = 0, refused = 0;
    for (int i = 0; i < 40000; ++i) {
        Channelled c{};
        if (!random.next(c)) continue;
        // The kept branch as a march keeps it, on a mild channel, and no
        // branch kept.
        const StepBranch branch = random.unit() < 0.5 && c.flow.mild ? StepBranch{true, c.flow.hb}
                                                                     : StepBranch{false, c.flow.hb};
        DepthBounds bounds{};
        if (!normalFlowBounds(c.step, branch, c.hn, bounds)) {
            ++refused;
            continue;
        }
        ++certified;
        keptCertified += branch.kept;
        ASSERT_LT(bounds.low, c.hn);
        ASSERT_GT(bounds.high, c.hn);
        const Channel& ch = c.step.channel;
        SCOPED_TRACE(testing::Message() << "bso " << ch.section.bso << " m " << ch.section.m << " n " << ch.section.n
                                        << " Q " << ch.Q << " kst " << ch.kst << " Iso " << ch.Iso << " beta "
                                        << c.step.beta << " hn " << c.hn);
        double depths[12] = {bounds.low, std::nextafter(bounds.low, 2.0 * bounds.low), bounds.high,
                             std::nextafter(bounds.high, 0.0), c.hn, c.hn * (1.0 - 1e-6)};
        for (int k = 6; k < 12; ++k) depths[k] = bounds.low + (bounds.high - bounds.low) * random.unit();
        for (double hKnown : depths) {
            const StepDepth next = stepOnBranchExactly(c.step, branch, hKnown);
            ASSERT_FALSE(next.criticalAssumed) << "from " << hKnown << (branch.kept ? " kept" : "");
            ASSERT_GE(next.h, bounds.low) << "from " << hKnown << (branch.kept ? " kept" : "");
            ASSERT_LE(next.h, bounds.high) << "from " << hKnown << (branch.kept ? " kept" : "");
        }
    }
    // Most channels are certified, and some are not: the test sees both.
    EXPECT_GT(certified, 8000);
    EXPECT_GT(keptCertified, 3000);
    EXPECT_GT(refused, 1000);
}

// Where the promise cannot be shown, nothing is claimed.
TEST(NormalFlowBounds, ClaimsNothingWhereItCannotBeShown) {
    const Channel worked{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3};
    auto hnOf = [](const Channel& c) { return normalDepth(c.Q, c.kst, c.section.bso, c.section.m, c.section.n, c.Iso); };
    auto keptOf = [&](const Channel& c) { return StepBranch{true, flowBranch(c, 1.0, hnOf(c)).hb}; };
    const double hn = hnOf(worked);
    DepthBounds bounds{};
    ASSERT_TRUE(normalFlowBounds({worked, 1.0, 1.0}, keptOf(worked), hn, bounds));
    EXPECT_DOUBLE_EQ(bounds.low, 0.985 * hn);
    EXPECT_DOUBLE_EQ(bounds.high, 1.02 * hn);

    Channel flat = worked;
    flat.Iso = 1e-8;  // Sf near hn differs from Iso by far less than the tolerance
    Channel nearCritical = worked;
    nearCritical.Iso = 0.0105;  // hn 5 % above hb: a step from 0.985 hn may fall to the supercritical side
    ASSERT_LT(hnOf(nearCritical), 1.1 * keptOf(nearCritical).hb);
    ASSERT_GT(hnOf(nearCritical), keptOf(nearCritical).hb);
    Channel adverse = worked;
    adverse.Iso = -1e-3;
    const struct {
        const char* what;
        Step step;
        StepBranch branch;
        double hn;
    } cases[] = {
        {"slope too small", {flat, 1.0, 1.0}, keptOf(flat), hnOf(flat)},
        {"normal flow near critical", {nearCritical, 1.0, 1.0}, keptOf(nearCritical), hnOf(nearCritical)},
        {"normal flow near critical, no branch kept", {nearCritical, 1.0, 1.0}, {false, keptOf(nearCritical).hb},
         hnOf(nearCritical)},
        {"a kept branch without hb", {worked, 1.0, 1.0}, {true, 0.0}, hn},
        {"a kept branch with hb above hn", {worked, 1.0, 1.0}, {true, 1.5 * hn}, hn},
        {"adverse slope", {adverse, 1.0, 1.0}, keptOf(worked), hn},
        {"a step downstream", {worked, 1.0, -1.0}, keptOf(worked), hn},
        {"no normal depth", {worked, 1.0, 1.0}, keptOf(worked), NAN},
        {"a normal depth beyond any channel", {worked, 1.0, 1.0}, keptOf(worked), 2e6},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(normalFlowBounds(c.step, c.branch, c.hn, bounds)) << c.what;
    }
}
