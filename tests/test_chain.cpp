// The chain of reaches against an independent integration of the gradually
// varied flow equation (tests/chain_reference.h), a chain of one reach
// against the single-reach computation, and the stations it lays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backwater/backwater.h"
#include "backwater/chain_file.h"
#include "tests/chain_reference.h"

namespace {

using chain_reference::LD;

// Tolerances of the comparison with the integration: depths at junctions,
// reach ends and jumps relative, jump stations max(1 m, 0.5 % of the
// reach's length).
constexpr double DEPTH_TOLERANCE = 1e-3;
constexpr double JUMP_METRES = 1.0;
constexpr double JUMP_FRACTION = 0.005;
// The standard step next to a control at the critical depth, where dh/dx is
// unbounded, is a little less accurate over its first metres.
constexpr double NEAR_CRITICAL_TOLERANCE = 2.5e-3;
constexpr double NEAR_CRITICAL_METRES = 3.0;
// hn and hb: the depth solvers stop at a bracket of 1e-7 m.
constexpr double SOLVER_TOLERANCE = 1e-7;  // [m]

// The storage of a computation; large, so kept off the stack.
struct Computed {
    ChainInput in;
    ChainWork work;
    ChainResult result;
};

std::unique_ptr<Computed> computeText(const std::string& text) {
    auto c = std::make_unique<Computed>();
    ChainFileError error{};
    const ChainFileOutcome outcome = readChainText(text.data(), static_cast<long>(text.size()), c->in, error);
    EXPECT_EQ(outcome, ChainFileOutcome::Read) << "line " << error.line << ": " << error.reason;
    if (outcome != ChainFileOutcome::Read) return nullptr;
    computeChain(c->in, c->work, c->result);
    return c;
}

std::string profileOf(const ReachState& s) {
    std::string p;
    for (int i = 0; i < s.profileCount; ++i) {
        if (i > 0) p += "+";
        p += chainProfileName(s.profile[i]);
    }
    return p;
}

std::vector<ChainWarning> warningsOf(const bool (&warned)[CHAIN_WARNING_COUNT]) {
    std::vector<ChainWarning> w;
    for (int i = 0; i < CHAIN_WARNING_COUNT; ++i) {
        if (warned[i]) w.push_back(static_cast<ChainWarning>(i));
    }
    return w;
}

void expectDepth(double actual, LD expected, const char* what, double tolerance = DEPTH_TOLERANCE) {
    EXPECT_NEAR(actual / static_cast<double>(expected), 1.0, tolerance)
        << what << ": " << actual << " against " << static_cast<double>(expected);
}

// One chain of the table, and what it stands for: the reaches where its
// jumps stand (1-based, from upstream), the junctions that control and the
// warnings. These say what the case covers; the numbers come from the
// integration.
struct ChainCase {
    const char* name;
    const char* text;
    std::vector<int> jumpReaches;
    std::vector<int> controls;
    std::vector<ChainWarning> warnings;
};

using W = ChainWarning;

// Q = 20 m^3/s through the trapezoid bso 4, m = n = 2, kst 35 unless said:
// hb 1.124 m; hn 2.243 m at Iso 0.0006, 0.915 m at 0.02.
const ChainCase CASES[] = {
    {"mild to steep: critical depth at the break",
     "flow Q=20\nupstream critical\nreach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006\n"
     "reach L=800 bso=4 m=2 n=2 kst=35 Iso=0.02\ndownstream normal\n",
     {}, {1}, {W::LeavesSupercritical}},
    {"steep to mild, the jump on the steep reach (S1)",
     "flow Q=20\nupstream critical\nreach L=600 bso=4 m=2 n=2 kst=35 Iso=0.02\n"
     "reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0004\ndownstream normal\n",
     {1}, {}, {}},
    {"steep to mild, the jump on the mild reach (M3)",
     "flow Q=20\nupstream critical\nreach L=300 bso=4 m=2 n=2 kst=60 Iso=0.08\n"
     "reach L=2000 bso=4 m=2 n=2 kst=40 Iso=0.0015\ndownstream normal\n",
     {2}, {}, {}},
    {"section change at a junction, subcritical through it",
     "flow Q=20\nupstream critical\nreach L=2000 bso=6 m=2 n=2 kst=35 Iso=0.0005\n"
     "reach L=2000 bso=3 m=1.5 n=1.5 kst=35 Iso=0.0008\ndownstream normal\n",
     {}, {}, {W::ReachShort}},
    {"a contraction that forces the jump above the junction",
     "flow Q=20\nupstream critical\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.02\n"
     "reach L=500 bso=1.5 m=0 n=0 kst=80 Iso=0.05\ndownstream critical\n",
     {1}, {1}, {W::LeavesSupercritical}},
    {"free overfall over a drop, the jump at its foot",
     "flow Q=20\nupstream critical\nreach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndrop dz=1.5\n"
     "reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.001\ndownstream normal\n",
     {2}, {1}, {W::ReachShort}},
    {"free overfall over a drop, M3 below it",
     "flow Q=20\nupstream critical\nreach L=2500 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndrop dz=1.5\n"
     "reach L=2000 bso=4 m=2 n=2 kst=40 Iso=0.0015\ndownstream normal\n",
     {2}, {1}, {}},
    {"free weir with a drop behind it",
     "flow Q=20\nupstream critical\nreach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006\nweir p=1.5 b=6 mu=0.6 dz=0.5\n"
     "reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0008\ndownstream normal\n",
     {2}, {1}, {W::ReachShort}},
    {"drowned weir",
     "flow Q=20\nupstream critical\nreach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006\nweir p=0.3 b=6 mu=0.6\n"
     "reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream depth h=3.5\n",
     {}, {}, {W::WeirDrowned, W::ReachShort}},
    {"gate into a mild reach",
     "flow Q=20\nupstream gate a=0.3 cc=0.61\nreach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream normal\n",
     {1}, {}, {}},
    {"stilling basin below a gate, the jump in it",
     "flow Q=20\nupstream gate a=0.3\nreach L=80 bso=4 m=2 n=2 kst=60 Iso=0\n"
     "reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream depth h=3\n",
     {1}, {}, {W::ReachShort}},
    {"adverse reach below a gate",
     "flow Q=20\nupstream gate a=0.3\nreach L=150 bso=4 m=2 n=2 kst=35 Iso=-0.002\n"
     "reach L=2500 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream normal\n",
     {1}, {}, {}},
    {"three reaches, two controls",
     "flow Q=20\nupstream critical\nreach L=2500 bso=4 m=2 n=2 kst=35 Iso=0.0006\n"
     "reach L=400 bso=4 m=2 n=2 kst=35 Iso=0.02\nweir p=2 b=5 mu=0.6\n"
     "reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0005\ndownstream normal\n",
     {2, 3}, {1, 2}, {}},
    {"reaches too short for their profiles",
     "flow Q=20\nupstream critical\nreach L=200 bso=4 m=2 n=2 kst=35 Iso=0.0006\n"
     "reach L=100 bso=4 m=2 n=2 kst=35 Iso=0.02\ndownstream critical\n",
     {}, {1}, {W::LeavesSupercritical, W::ReachShort}},
    {"free overfall at the end",
     "flow Q=20\nupstream none\nreach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream critical\n", {}, {}, {}},
    {"upstream level on a steep reach",
     "flow Q=20\nupstream level H=3\nreach L=400 bso=4 m=2 n=2 kst=35 Iso=0.02\n"
     "reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream normal\n",
     {1}, {}, {}},
    {"upstream level drowned by the flow below",
     "flow Q=20\nupstream level H=1.75\nreach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream normal\n", {}, {},
     {W::InflowDrowned, W::LevelMismatch}},
    {"tailwater too low to hold the jump",
     "flow Q=20\nupstream critical\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.02\ndownstream depth h=1.2\n", {}, {},
     {W::JumpBeyondEnd}},
    {"tailwater below the critical depth",
     "flow Q=20\nupstream critical\nreach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream depth h=0.8\n", {}, {},
     {W::TailwaterBelowCritical, W::ReachShort}},
    {"known depth into a steep reach, beta 1.1, rectangle below",
     "flow Q=20 beta=1.1\nupstream depth h=0.4\nreach L=400 bso=3 m=1 n=1.5 kst=40 Iso=0.03\n"
     "reach L=3000 bso=5 m=0 n=0 kst=30 Iso=0.001\ndownstream normal\n",
     {1}, {}, {}},
};

// The depth tolerance of a row: wider next to where its branch starts at
// the critical depth.
double rowTolerance(const chain_reference::Branch& b, double x) {
    const bool atCritical = b.exists && b.hStart == b.r->hb;
    return atCritical && std::fabs(x - static_cast<double>(b.xStart)) <= NEAR_CRITICAL_METRES ? NEAR_CRITICAL_TOLERANCE
                                                                                                 : DEPTH_TOLERANCE;
}

TEST(Chain, AgreesWithTheIntegrationOfTheGraduallyVariedFlowEquation) {
    for (const ChainCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const auto computed = computeText(c.text);
        ASSERT_TRUE(computed);
        const ChainInput& in = computed->in;
        const ChainResult& r = computed->result;
        const chain_reference::Solution e = chain_reference::solve(in);
        ASSERT_TRUE(e.solved);
        ASSERT_TRUE(r.solved) << r.failure;

        // What the case stands for, in the integration.
        std::vector<int> jumpReaches, controls;
        for (const auto& j : e.jumps) jumpReaches.push_back(j.reach + 1);
        for (std::size_t j = 0; j < e.junction.size(); ++j) {
            if (e.junction[j].flow == JunctionFlow::Control) controls.push_back(static_cast<int>(j) + 1);
        }
        EXPECT_EQ(jumpReaches, c.jumpReaches);
        EXPECT_EQ(controls, c.controls);
        EXPECT_EQ(warningsOf(e.warned), c.warnings);

        // The program against the integration.
        EXPECT_EQ(warningsOf(r.warned), warningsOf(e.warned));
        for (int k = 0; k < in.reachCount; ++k) {
            SCOPED_TRACE("reach " + std::to_string(k + 1));
            const ReachState& s = r.reach[k];
            const chain_reference::ReachOutcome& o = e.reach[k];
            EXPECT_EQ(s.slope, o.slope);
            EXPECT_EQ(s.hnFound, o.hasHn);
            if (o.hasHn) {
                EXPECT_NEAR(s.hn, static_cast<double>(o.hn), SOLVER_TOLERANCE);
            }
            EXPECT_NEAR(s.hb, static_cast<double>(o.hb), SOLVER_TOLERANCE);
            EXPECT_EQ(profileOf(s), o.profile);
            expectDepth(s.hStart, o.hStart, "h_start");
            expectDepth(s.hEnd, o.hEnd, "h_end");
        }
        for (int j = 0; j + 1 < in.reachCount; ++j) {
            SCOPED_TRACE("junction " + std::to_string(j + 1));
            const JunctionState& s = r.junction[j];
            const chain_reference::JunctionOutcome& o = e.junction[j];
            EXPECT_EQ(s.x, static_cast<double>(o.x));
            EXPECT_EQ(s.flow, o.flow);
            expectDepth(s.hUp, o.hUp, "h_up");
            expectDepth(s.hDown, o.hDown, "h_down");
        }
        ASSERT_EQ(static_cast<std::size_t>(r.jumpCount), e.jumps.size());
        for (int i = 0; i < r.jumpCount; ++i) {
            SCOPED_TRACE("jump " + std::to_string(i + 1));
            const ChainJump& s = r.jump[i];
            const chain_reference::JumpOutcome& o = e.jumps[static_cast<std::size_t>(i)];
            EXPECT_EQ(s.reach, o.reach);
            const double tolerance = std::max(JUMP_METRES, JUMP_FRACTION * in.reach[s.reach].L);
            EXPECT_NEAR(s.x, static_cast<double>(o.x), tolerance);
            expectDepth(s.h1, o.h1, "h1");
            expectDepth(s.h2, o.h2, "h2");
        }
        // Every row's depth on its own branch, wherever the integration has
        // that branch (the two may differ on which side of a jump a
        // station falls, not on the depths of either side).
        int compared = 0;
        for (int i = 0; i < r.stationCount; ++i) {
            const ChainStation& st = r.station[i];
            if (st.event == StationEvent::Jump) continue;
            const bool super = st.regime == FlowRegime::Super ||
                               (st.regime == FlowRegime::Critical && std::isnan(e.sub[st.reach].depthAt(st.x)));
            const chain_reference::Branch& b = super ? e.super[st.reach] : e.sub[st.reach];
            const LD h = b.depthAt(st.x);
            if (std::isnan(h)) {
                // A branch ends at hb between the station and its neighbour.
                EXPECT_NEAR(st.h / static_cast<double>(e.reach[st.reach].hb), 1.0, 0.05) << "x " << st.x;
                continue;
            }
            ++compared;
            const double tolerance = rowTolerance(b, st.x);
            if (std::fabs(st.h / static_cast<double>(h) - 1.0) > tolerance) {
                ADD_FAILURE() << "x " << st.x << " reach " << st.reach + 1 << ": " << st.h << " against "
                              << static_cast<double>(h);
                break;
            }
        }
        EXPECT_GT(compared, r.stationCount / 2);
    }
}

// The rows of every chain of the table: a station at each whole metre, at
// both ends of each reach (two at each junction, upstream side first) and
// two at each jump, in order of x, with the bed falling by Iso per metre
// and by dz at each junction.
TEST(Chain, RowsStandAtEveryMetreJunctionAndJump) {
    for (const ChainCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const auto computed = computeText(c.text);
        ASSERT_TRUE(computed);
        const ChainInput& in = computed->in;
        const ChainResult& r = computed->result;
        ASSERT_TRUE(r.solved);
        std::vector<double> metres;
        int junctionRows = 0, jumpRows = 0;
        for (int i = 0; i < r.stationCount; ++i) {
            const ChainStation& st = r.station[i];
            ASSERT_TRUE(std::isfinite(st.h) && st.h > 0.0) << "row " << i;
            if (i > 0) {
                const ChainStation& prev = r.station[i - 1];
                ASSERT_GE(st.x, prev.x) << "row " << i;
                ASSERT_LE(st.x - prev.x, 1.0) << "row " << i;
                ASSERT_GE(st.reach, prev.reach) << "row " << i;
            }
            if (st.x == std::floor(st.x) && (metres.empty() || metres.back() != st.x)) metres.push_back(st.x);
            if (st.event == StationEvent::Junction || st.event == StationEvent::Control) ++junctionRows;
            if (st.event == StationEvent::Jump) ++jumpRows;
            // The bed: z0 of the reach less Iso per metre.
            const ReachState& s = r.reach[st.reach];
            EXPECT_NEAR(st.zs, s.z0 - (st.x - s.x0) * in.reach[st.reach].Iso, 1e-9) << "row " << i;
        }
        for (std::size_t m = 0; m < metres.size(); ++m) ASSERT_EQ(metres[m], static_cast<double>(m));
        EXPECT_EQ(metres.back(), r.length);
        EXPECT_EQ(junctionRows, 2 * (in.reachCount - 1));
        EXPECT_EQ(jumpRows, 2 * r.jumpCount);
        for (int j = 0; j + 1 < in.reachCount; ++j) {
            EXPECT_EQ(r.reach[j].x1, r.reach[j + 1].x0);
            EXPECT_NEAR(r.reach[j + 1].z0, r.reach[j].z1 - in.junction[j].dz, 1e-12);
        }
    }
}

// Exchanging the bank slopes m and n changes no bit of a chain: every
// relation depends on m + n and on the two banks' lengths alike.
TEST(Chain, ExchangingTheBankSlopesChangesNothing) {
    const char* text =
        "flow Q=12\nupstream gate a=0.25\nreach L=300 bso=2 m=0.5 n=3 kst=40 Iso=0.001\n"
        "reach L=200 bso=2.5 m=2 n=1 kst=70 Iso=0.03\nreach L=800 bso=3 m=0 n=1.5 kst=30 Iso=0.0008\n"
        "downstream depth h=2\n";
    const char* swapped =
        "flow Q=12\nupstream gate a=0.25\nreach L=300 bso=2 m=3 n=0.5 kst=40 Iso=0.001\n"
        "reach L=200 bso=2.5 m=1 n=2 kst=70 Iso=0.03\nreach L=800 bso=3 m=1.5 n=0 kst=30 Iso=0.0008\n"
        "downstream depth h=2\n";
    const auto a = computeText(text);
    const auto b = computeText(swapped);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->result.solved && b->result.solved);
    ASSERT_GT(a->result.jumpCount, 0);
    ASSERT_EQ(a->result.stationCount, b->result.stationCount);
    ASSERT_EQ(a->result.jumpCount, b->result.jumpCount);
    for (int i = 0; i < a->result.stationCount; ++i) {
        ASSERT_EQ(a->result.station[i].h, b->result.station[i].h) << "row " << i;
    }
    for (int i = 0; i < a->result.jumpCount; ++i) EXPECT_EQ(a->result.jump[i].x, b->result.jump[i].x);
}

// A chain of one reach gives the single-reach results: the same 1 m march
// from the same control, so the same depths at the same stations, and the
// jump within one station of the single-reach jump.
struct OneReachCase {
    const char* name;
    TrapezoidSection section;
    double Q, kst, Iso, beta;
    double hu;       // the control: downstream depth (M1, M2, S1) or inflow depth (M3, S2, S3)
    ProfileType type;
};

const OneReachCase ONE_REACH[] = {
    {"M1", {2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 3.0, ProfileType::M1},
    {"M2", {2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 1.1, ProfileType::M2},
    {"S1 behind a weir", {2.0, 1.5, 1.5}, 10.0, 30.0, 0.05, 1.0, 3.0, ProfileType::S1},
    {"S1, rectangle, beta 1.1", {5.0, 0.0, 0.0}, 20.0, 60.0, 0.02, 1.1, 4.0, ProfileType::S1},
    {"M3 below a gate", {2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3, 1.0, 0.3, ProfileType::M3},
    {"M3, wide", {40.0, 2.0, 2.0}, 300.0, 35.0, 3e-4, 1.0, 0.3, ProfileType::M3},
    {"S2", {2.0, 1.5, 1.5}, 10.0, 30.0, 0.05, 1.0, 0.8, ProfileType::S2},
    {"S3", {2.0, 1.5, 1.5}, 10.0, 30.0, 0.05, 1.0, 0.3, ProfileType::S3},
};

TEST(Chain, OneReachGivesTheSingleReachResults) {
    constexpr int LENGTH = 1000;  // [m]
    auto marches = std::make_unique<BackwaterMarches>();
    auto single = std::make_unique<BackwaterResult>();
    auto chain = std::make_unique<Computed>();
    for (const OneReachCase& c : ONE_REACH) {
        SCOPED_TRACE(c.name);
        const BackwaterInput bin{c.section, c.Q, c.kst, c.Iso, c.beta, 10.0, c.hu, 100.0 + c.hu, 5};
        computeBackwater(bin, *marches, *single);
        ASSERT_EQ(single->profile, c.type);
        const bool upstreamMarch = single->direction == MarchDirection::Upstream;

        ChainInput& in = chain->in;
        in.Q = c.Q;
        in.beta = c.beta;
        in.reachCount = 1;
        in.reach[0] = {LENGTH, c.section, c.kst, c.Iso};
        if (upstreamMarch) {
            // The control at the downstream end; for S1 the supercritical
            // normal flow comes from upstream.
            in.upstream = {c.type == ProfileType::S1 ? UpstreamKind::Normal : UpstreamKind::None, 0, 0, 0, 0};
            in.downstream = {DownstreamKind::Depth, c.hu, 0, 0, 0};
        } else {
            // The control at the upstream end; below M3 the subcritical
            // normal flow, S2 and S3 leave the chain supercritical.
            in.upstream = {UpstreamKind::Depth, c.hu, 0, 0, 0};
            in.downstream = {c.type == ProfileType::M3 ? DownstreamKind::Normal : DownstreamKind::Critical, 0, 0, 0, 0};
        }
        computeChain(in, chain->work, chain->result);
        const ChainResult& r = chain->result;
        ASSERT_TRUE(r.solved) << r.failure;
        EXPECT_EQ(r.reach[0].hn, single->hn);

        // Station i metres from the control in the direction of its march;
        // the single reach's depth there, on the branch the chain shows.
        const double* depth = upstreamMarch ? marches->upstream.depth : marches->downstream.depth;
        int compared = 0;
        for (int i = 0; i < r.stationCount; ++i) {
            const ChainStation& st = r.station[i];
            if (st.event == StationEvent::Jump) continue;
            const bool fromControl = upstreamMarch ? st.regime != FlowRegime::Super : st.regime != FlowRegime::Sub;
            if (!fromControl) continue;
            const int fromStart = static_cast<int>(upstreamMarch ? LENGTH - st.x : st.x);
            ASSERT_EQ(st.x, std::floor(st.x));
            EXPECT_EQ(st.h, depth[fromStart]) << "x " << st.x;
            ++compared;
        }
        EXPECT_GT(compared, 0);
        const bool jumps = c.type == ProfileType::S1 || c.type == ProfileType::M3;
        ASSERT_EQ(r.jumpCount, jumps ? 1 : 0);
        if (!jumps) continue;
        ASSERT_TRUE(single->jump.located);
        // The single reach's station is the last before the jump, counted
        // from its control: the chain's jump lies within the next metre.
        const double last = upstreamMarch ? LENGTH - single->jump.station : single->jump.station;
        const double next = upstreamMarch ? last - 1.0 : last + 1.0;
        EXPECT_LE(std::fabs(r.jump[0].x - last) + std::fabs(r.jump[0].x - next), 1.0 + 1e-9)
            << r.jump[0].x << " against " << last;
        // The depths before and after it within their change over that
        // metre: the flow from the control there, and on the other side the
        // normal flow (S1) or the sequent depths of the M3 depths (M3),
        // written out anew. The 1 m march of uniform flow keeps hn to 1e-5.
        const double* fromControl = depth + single->jump.station;
        const double hn = single->hn;
        auto sequent = [&](double h1) {
            const LD F = reference::specificForce(c.section.bso, c.section.m, c.section.n, c.Q, c.beta, h1);
            return static_cast<double>(reference::illinoisRoot(
                [&](LD h) { return reference::specificForce(c.section.bso, c.section.m, c.section.n, c.Q, c.beta, h) - F; },
                single->hgr, 100.0L));
        };
        const double h1[2] = {upstreamMarch ? hn : fromControl[0], upstreamMarch ? hn : fromControl[1]};
        const double h2[2] = {upstreamMarch ? fromControl[0] : sequent(fromControl[0]),
                              upstreamMarch ? fromControl[1] : sequent(fromControl[1])};
        constexpr double drift = 1e-5;
        EXPECT_GE(r.jump[0].h1, std::min(h1[0], h1[1]) * (1 - drift));
        EXPECT_LE(r.jump[0].h1, std::max(h1[0], h1[1]) * (1 + drift));
        EXPECT_GE(r.jump[0].h2, std::min(h2[0], h2[1]) * (1 - drift));
        EXPECT_LE(r.jump[0].h2, std::max(h2[0], h2[1]) * (1 + drift));
    }
}

}  // namespace
