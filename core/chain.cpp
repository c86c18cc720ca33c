#include "core/chain.h"

#include <cmath>

#include "core/bisection.h"
#include "core/constants.h"
#include "core/depth_solvers.h"
#include "core/march.h"
#include "core/portable_pow.h"
#include "core/section.h"
#include "core/specific_force.h"

namespace {

// The band around hn inside which an M1, M2, S2 or S3 profile counts as
// normal flow.
constexpr double NORMAL_BAND = 0.01;
// An energy level at x = 0 this far from the given one is told [m].
constexpr double LEVEL_TOLERANCE = 0.001;

Channel channelOf(const ChainInput& in, int k) {
    const ChainReach& r = in.reach[k];
    return {r.section, in.Q, r.kst, r.Iso};
}

// Depth on the subcritical branch whose specific energy is E [m]: hb where E
// does not exceed Emin. E(h) rises above hb and E(h) >= h, so [hb, E] holds
// the root.
double subcriticalDepth(const ChainInput& in, const ReachState& r, int k, double E) {
    if (!(E > r.Emin)) return r.hb;
    const TrapezoidSection& s = in.reach[k].section;
    auto f = [&](double h) { return E - specificEnergy(s, in.Q, in.beta, h); };
    return solveDepthBisection(f, r.hb, E);
}

// Depth on the supercritical branch whose specific energy is E [m]: hb where
// E does not exceed Emin. E(h) falls below hb towards infinity at 0: the
// lower end is halved from hb until E(h) exceeds E there.
double supercriticalDepth(const ChainInput& in, const ReachState& r, int k, double E) {
    if (!(E > r.Emin)) return r.hb;
    const TrapezoidSection& s = in.reach[k].section;
    auto f = [&](double h) { return E - specificEnergy(s, in.Q, in.beta, h); };
    double lo = r.hb;
    double flo = f(lo);
    widenBracket(f, 0.5, [](double x, double fx) { return fx < 0.0 || !(x > 0.0); }, lo, flo);
    return solveRelativeBisectionFrom(f, lo, r.hb, flo);
}

SlopeClass slopeClass(const Channel& c, double hb) {
    if (c.Iso == 0.0) return SlopeClass::Horizontal;
    if (c.Iso < 0.0) return SlopeClass::Adverse;
    // Uniform flow at hb carries less than Q where hn lies above hb.
    return normalDepthResidual(c, hb) > 0.0 ? SlopeClass::Mild : SlopeClass::Steep;
}

// The reaches' stations, beds and critical and normal states. Answers
// false, with the reason, where a reach has no critical depth in the
// bracket of the solvers.
bool layOut(const ChainInput& in, ChainWork& w, ChainResult& r) {
    double x = 0.0, z = 0.0;
    int n = 0;
    for (int k = 0; k < in.reachCount; ++k) {
        const ChainReach& reach = in.reach[k];
        ReachState& s = r.reach[k];
        if (k > 0) z -= in.junction[k - 1].dz;
        s.x0 = x;
        s.z0 = z;
        x += reach.L;
        z -= reach.L * reach.Iso;
        s.x1 = x;
        s.z1 = z;
        const Channel c = channelOf(in, k);
        const double Qb = std::sqrt(in.beta) * in.Q;
        if (!criticalDepthInBracket(reach.section, Qb)) {
            r.failure = "Grenztiefe einer Strecke ausserhalb 0.05 bis 70 m";
            return false;
        }
        s.hb = criticalDepth(reach.section.bso, reach.section.m, reach.section.n, Qb);
        s.Emin = specificEnergy(reach.section, in.Q, in.beta, s.hb);
        s.slope = slopeClass(c, s.hb);
        s.hnFound = reach.Iso > 0.0 && normalDepthInBracket(c);
        s.hn = s.hnFound ? normalDepth(in.Q, reach.kst, reach.section.bso, reach.section.m, reach.section.n, reach.Iso)
                         : 0.0;
        // Stations: both ends and every whole metre between them.
        w.first[k] = n;
        w.x[n++] = s.x0;
        for (double m = std::floor(s.x0) + 1.0; m < s.x1; m += 1.0) w.x[n++] = m;
        w.x[n++] = s.x1;
        w.last[k] = n - 1;
    }
    r.length = x;
    for (int j = 0; j + 1 < in.reachCount; ++j) {
        const ChainJunction& jn = in.junction[j];
        JunctionState& js = r.junction[j];
        js.x = r.reach[j].x1;
        const double upper = r.reach[j].z1 + r.reach[j].Emin;
        const double lower = r.reach[j + 1].z0 + r.reach[j + 1].Emin;
        js.Hc = upper > lower ? upper : lower;
        if (jn.element == JunctionElement::Weir) {
            const double crest = r.reach[j].z1 + jn.p + weirHead(in.Q, jn.b, jn.mu);
            js.Hc = crest > js.Hc ? crest : js.Hc;
        }
    }
    for (int i = 0; i < n; ++i) {
        w.hSub[i] = NAN;
        w.hSuper[i] = NAN;
    }
    return true;
}

// One step of a march from station i to station `to`, 1 m steps by the
// march, shorter ones by a single step on the same branch.
StepDepth stepTo(March& march, const ChainInput& in, int k, StepBranch branch, double distance, double h) {
    if (distance == 1.0 || distance == -1.0) return marchStep(march, h);
    return stepOnBranch({channelOf(in, k), in.beta, distance}, branch, h);
}

// The subcritical depth at the downstream end of the chain; NaN where the
// downstream boundary holds no subcritical flow.
double downstreamDepth(const ChainInput& in, ChainResult& r) {
    const int k = in.reachCount - 1;
    const ReachState& s = r.reach[k];
    const DownstreamBoundary& d = in.downstream;
    switch (d.kind) {
        case DownstreamKind::Normal: return s.slope == SlopeClass::Mild && s.hnFound ? s.hn : NAN;
        case DownstreamKind::Critical: return s.hb;
        case DownstreamKind::Depth:
            if (d.h >= s.hb) return d.h;
            r.warned[static_cast<int>(ChainWarning::TailwaterBelowCritical)] = true;
            return s.hb;
        case DownstreamKind::Weir: {
            const double E = d.p + weirHead(in.Q, d.b, d.mu);
            return subcriticalDepth(in, s, k, E);
        }
    }
    return NAN;
}

// The subcritical solution, reach by reach from the downstream end.
void marchSubcritical(const ChainInput& in, ChainWork& w, ChainResult& r) {
    double hEnd = downstreamDepth(in, r);
    for (int k = in.reachCount - 1; k >= 0; --k) {
        const ReachState& s = r.reach[k];
        if (k < in.reachCount - 1) {
            // Across junction k: the energy carried up, or the control head.
            JunctionState& js = r.junction[k];
            const ReachState& below = r.reach[k + 1];
            const double hBelow = w.hSub[w.first[k + 1]];
            const double carried =
                std::isnan(hBelow) ? -INFINITY : below.z0 + specificEnergy(in.reach[k + 1].section, in.Q, in.beta, hBelow);
            js.controls = !(carried > js.Hc);
            hEnd = subcriticalDepth(in, s, k, (js.controls ? js.Hc : carried) - s.z1);
            const ChainJunction& jn = in.junction[k];
            if (!js.controls && jn.element == JunctionElement::Weir &&
                carried > s.z1 + jn.p + weirHead(in.Q, jn.b, jn.mu)) {
                r.warned[static_cast<int>(ChainWarning::WeirDrowned)] = true;
            }
        }
        if (std::isnan(hEnd)) continue;
        const StepBranch branch{true, s.hb};
        March march = startMarch({channelOf(in, k), in.beta, 1.0}, branch);
        double h = hEnd;
        w.hSub[w.last[k]] = h;
        for (int i = w.last[k] - 1; i >= w.first[k]; --i) {
            const StepDepth next = stepTo(march, in, k, branch, w.x[i + 1] - w.x[i], h);
            // S1 ends where it reaches hb; the profiles of the other slopes
            // go on at hb where a step finds no balance.
            if (next.criticalAssumed && s.slope == SlopeClass::Steep) break;
            h = next.h;
            w.hSub[i] = h;
        }
    }
}

// The supercritical inflow at x = 0; NaN for none.
double inflowDepth(const ChainInput& in, ChainResult& r) {
    const ReachState& s = r.reach[0];
    const UpstreamBoundary& u = in.upstream;
    const bool steep = s.slope == SlopeClass::Steep;
    switch (u.kind) {
        case UpstreamKind::Critical: return steep ? s.hb : NAN;
        case UpstreamKind::Normal: return steep && s.hnFound ? s.hn : NAN;
        case UpstreamKind::Depth:
        case UpstreamKind::Gate: {
            const double h = u.kind == UpstreamKind::Depth ? u.h : u.cc * u.a;
            if (h < s.hb) return h;
            r.warned[static_cast<int>(ChainWarning::InflowDrowned)] = true;
            return NAN;
        }
        case UpstreamKind::Level: return u.H > s.Emin ? supercriticalDepth(in, s, 0, u.H) : s.hb;
        case UpstreamKind::None: return NAN;
    }
    return NAN;
}

double forceOf(const ChainInput& in, int k, double h) {
    return specificForce(channelOf(in, k), in.beta, h);
}

// The flow at each station, from upstream: the supercritical solution
// marched downstream wherever the flow is supercritical, and the jump
// where the subcritical one takes over.
bool marchSupercritical(const ChainInput& in, ChainWork& w, ChainResult& r) {
    double hIn = inflowDepth(in, r);
    r.jumpCount = 0;
    for (int k = 0; k < in.reachCount; ++k) {
        const ReachState& s = r.reach[k];
        const int first = w.first[k], last = w.last[k];
        if (k > 0) {
            // Across junction k - 1: supercritical flow that reaches Hc
            // passes with its energy; below a control it restarts at the
            // supercritical depth of Hc.
            const JunctionState& js = r.junction[k - 1];
            const ReachState& above = r.reach[k - 1];
            const int upper = w.last[k - 1];
            hIn = NAN;
            if (w.regime[upper] == FlowRegime::Super) {
                const double level = above.z1 + specificEnergy(in.reach[k - 1].section, in.Q, in.beta, w.hSuper[upper]);
                if (level >= js.Hc) hIn = supercriticalDepth(in, s, k, level - s.z0);
            } else if (js.controls) {
                hIn = supercriticalDepth(in, s, k, js.Hc - s.z0);
            }
        }
        const StepBranch branch{true, s.hb};
        March march = startMarch({channelOf(in, k), in.beta, -1.0}, branch);
        double h = hIn;
        bool alive = !std::isnan(h);
        for (int i = first; i <= last; ++i) {
            bool endsHere = false;
            if (i > first && alive) {
                const StepDepth next = stepTo(march, in, k, branch, -(w.x[i] - w.x[i - 1]), h);
                h = next.h;
                // M3, H3 and A3 end at hb, this station the last they reach.
                endsHere = next.criticalAssumed && s.slope != SlopeClass::Steep;
            }
            w.hSuper[i] = alive ? h : NAN;
            if (endsHere) alive = false;
            const double hSub = w.hSub[i];
            const bool hasSub = !std::isnan(hSub);
            const bool hasSuper = !std::isnan(w.hSuper[i]);
            if (!hasSub && !hasSuper) {
                r.failure = "Keine Loesung: weder stroemender noch schiessender Abfluss an einem Profil";
                return false;
            }
            const bool sub = hasSub && (!hasSuper || forceOf(in, k, hSub) >= forceOf(in, k, w.hSuper[i]));
            w.regime[i] = sub ? FlowRegime::Sub : FlowRegime::Super;
            if (!sub || !hasSuper) continue;
            // The subcritical solution takes over from the supercritical one
            // here: the jump, unless the inflow is drowned at x = 0 or the
            // two meet at hb itself.
            alive = false;
            const bool atFoot = i == first;
            if (atFoot && k == 0) {
                r.warned[static_cast<int>(ChainWarning::InflowDrowned)] = true;
                continue;
            }
            ChainJump jump{k, w.x[i], w.hSuper[i], hSub};
            if (!atFoot && !std::isnan(w.hSub[i - 1]) && !std::isnan(w.hSuper[i - 1])) {
                const double d0 = forceOf(in, k, w.hSub[i - 1]) - forceOf(in, k, w.hSuper[i - 1]);
                const double d1 = forceOf(in, k, hSub) - forceOf(in, k, w.hSuper[i]);
                const double t = -d0 / (d1 - d0);
                jump.x = w.x[i - 1] + (w.x[i] - w.x[i - 1]) * t;
                jump.h1 = w.hSuper[i - 1] + (w.hSuper[i] - w.hSuper[i - 1]) * t;
                jump.h2 = w.hSub[i - 1] + (hSub - w.hSub[i - 1]) * t;
            }
            if (jump.h1 < jump.h2) r.jump[r.jumpCount++] = jump;
        }
    }
    return true;
}

// The profile type of station i of reach k, N aside.
ChainProfile stationType(const ReachState& s, FlowRegime regime, double h) {
    const bool sub = regime != FlowRegime::Super;
    switch (s.slope) {
        case SlopeClass::Mild: return sub ? (h > s.hn ? ChainProfile::M1 : ChainProfile::M2) : ChainProfile::M3;
        case SlopeClass::Steep: return sub ? ChainProfile::S1 : (h > s.hn ? ChainProfile::S2 : ChainProfile::S3);
        case SlopeClass::Horizontal: return sub ? ChainProfile::H2 : ChainProfile::H3;
        case SlopeClass::Adverse: return sub ? ChainProfile::A2 : ChainProfile::A3;
    }
    return ChainProfile::N;
}

bool withinBand(const ReachState& s, double h) {
    return s.hnFound && std::fabs(h / s.hn - 1.0) <= NORMAL_BAND;
}

double flowDepth(const ChainWork& w, int i) {
    return w.regime[i] == FlowRegime::Super ? w.hSuper[i] : w.hSub[i];
}

// Whether a jump stands at x inside reach k or at its foot.
bool jumpAt(const ChainResult& r, int k, double x) {
    for (int i = 0; i < r.jumpCount; ++i) {
        if (r.jump[i].reach == k && r.jump[i].x == x) return true;
    }
    return false;
}

// Each reach's profile types from upstream, with the stretches of normal
// flow, and whether a profile runs out at the far end of its reach.
void describeReaches(const ChainInput& in, ChainWork& w, ChainResult& r) {
    ChainProfile* type = w.type;
    for (int k = 0; k < in.reachCount; ++k) {
        ReachState& s = r.reach[k];
        const int first = w.first[k], last = w.last[k];
        for (int i = first; i <= last; ++i) type[i] = stationType(s, w.regime[i], flowDepth(w, i));
        // N away from the control: upstream of where a subcritical M1 or M2
        // enters the band, downstream of where an S2 or S3 does.
        for (int i = last; i >= first; --i) {
            if ((type[i] == ChainProfile::M1 || type[i] == ChainProfile::M2) && withinBand(s, flowDepth(w, i))) {
                for (int j = i; j >= first && w.regime[j] != FlowRegime::Super; --j) type[j] = ChainProfile::N;
                break;
            }
        }
        for (int i = first; i <= last; ++i) {
            if ((type[i] == ChainProfile::S2 || type[i] == ChainProfile::S3) && withinBand(s, flowDepth(w, i))) {
                for (int j = i; j <= last && w.regime[j] == FlowRegime::Super; ++j) type[j] = ChainProfile::N;
                break;
            }
        }
        s.profileCount = 0;
        for (int i = first; i <= last; ++i) {
            if (s.profileCount > 0 && s.profile[s.profileCount - 1] == type[i]) continue;
            if (s.profileCount == 8) continue;
            s.profile[s.profileCount++] = type[i];
        }
        // A profile that runs out at the far end of its reach, outside the band.
        const ChainProfile atFirst = type[first], atLast = type[last];
        const bool upstreamShort = (atFirst == ChainProfile::M1 || atFirst == ChainProfile::M2) &&
                                   !jumpAt(r, k, s.x0) && !withinBand(s, flowDepth(w, first));
        const bool downstreamShort = (atLast == ChainProfile::S2 || atLast == ChainProfile::S3) &&
                                     !withinBand(s, flowDepth(w, last));
        if (upstreamShort || downstreamShort) r.warned[static_cast<int>(ChainWarning::ReachShort)] = true;
        s.hStart = flowDepth(w, first);
        s.hEnd = flowDepth(w, last);
    }
}

void describeJunctions(const ChainInput& in, const ChainWork& w, ChainResult& r) {
    for (int j = 0; j + 1 < in.reachCount; ++j) {
        JunctionState& js = r.junction[j];
        const int upper = w.last[j], lower = w.first[j + 1];
        js.hUp = flowDepth(w, upper);
        // The flow that passes the junction: the supercritical depth below
        // it where a jump stands at its foot.
        js.hDown = jumpAt(r, j + 1, js.x) ? w.hSuper[lower] : flowDepth(w, lower);
        if (w.regime[upper] == FlowRegime::Super) {
            js.flow = JunctionFlow::Supercritical;
        } else {
            js.flow = js.controls ? JunctionFlow::Control : JunctionFlow::Subcritical;
        }
    }
}

// What the end of the chain and its start tell.
void describeEnds(const ChainInput& in, const ChainWork& w, ChainResult& r) {
    const int end = w.last[in.reachCount - 1];
    if (w.regime[end] == FlowRegime::Super) {
        const DownstreamKind d = in.downstream.kind;
        const bool tailwater = !std::isnan(w.hSub[end]) &&
                               (d == DownstreamKind::Weir || d == DownstreamKind::Normal ||
                                (d == DownstreamKind::Depth && !r.warned[static_cast<int>(ChainWarning::TailwaterBelowCritical)]));
        r.warned[static_cast<int>(tailwater ? ChainWarning::JumpBeyondEnd : ChainWarning::LeavesSupercritical)] = true;
    }
    if (in.upstream.kind == UpstreamKind::Level && w.regime[w.first[0]] == FlowRegime::Sub) {
        const double E = specificEnergy(in.reach[0].section, in.Q, in.beta, w.hSub[w.first[0]]);
        if (std::fabs(E - in.upstream.H) > LEVEL_TOLERANCE) r.warned[static_cast<int>(ChainWarning::LevelMismatch)] = true;
    }
}

// Marks the regime of the rows whose depth is the critical depth itself.
FlowRegime rowRegime(const ReachState& s, FlowRegime regime, double h) {
    return h == s.hb ? FlowRegime::Critical : regime;
}

// The rows: one per station, two at each junction, two more at each jump.
void writeStations(const ChainInput& in, const ChainWork& w, ChainResult& r) {
    int n = 0;
    int nextJump = 0;
    auto row = [&](double x, int k, double zs, double h, FlowRegime regime, StationEvent event, ChainProfile type) {
        ChainStation& st = r.station[n++];
        st = {x, zs, h, k, rowRegime(r.reach[k], regime, h), event, type};
    };
    for (int k = 0; k < in.reachCount; ++k) {
        const ReachState& s = r.reach[k];
        for (int i = w.first[k]; i <= w.last[k]; ++i) {
            const double zs = i == w.last[k] ? s.z1 : s.z0 - (w.x[i] - s.x0) * in.reach[k].Iso;
            StationEvent event = StationEvent::None;
            const bool foot = i == w.first[k] && k > 0, head = i == w.last[k] && k + 1 < in.reachCount;
            if (foot || head) {
                const JunctionState& js = r.junction[foot ? k - 1 : k];
                event = js.flow == JunctionFlow::Control ? StationEvent::Control : StationEvent::Junction;
            }
            bool jumpHere = false;
            while (nextJump < r.jumpCount && r.jump[nextJump].reach == k && r.jump[nextJump].x <= w.x[i]) {
                const ChainJump& jump = r.jump[nextJump++];
                // At the foot of a junction the junction's row shows the
                // flow arriving, then the jump.
                const ChainProfile before = stationType(s, FlowRegime::Super, jump.h1);
                const ChainProfile after = stationType(s, FlowRegime::Sub, jump.h2);
                if (foot && jump.x == w.x[i]) row(w.x[i], k, zs, jump.h1, FlowRegime::Super, event, before);
                const double zj = s.z0 - (jump.x - s.x0) * in.reach[k].Iso;
                row(jump.x, k, zj, jump.h1, FlowRegime::Super, StationEvent::Jump, before);
                row(jump.x, k, zj, jump.h2, FlowRegime::Sub, StationEvent::Jump, after);
                jumpHere = jump.x == w.x[i] && (foot || event == StationEvent::None);
            }
            if (!jumpHere) row(w.x[i], k, zs, flowDepth(w, i), w.regime[i], event, w.type[i]);
        }
    }
    r.stationCount = n;
}

// Whether every number the outputs show is finite: inputs far beyond any
// channel (a roughness of 1e-300) carry depths or forces past the range of
// a double.
bool resultsFinite(const ChainInput& in, const ChainResult& r) {
    for (int i = 0; i < r.stationCount; ++i) {
        const ChainStation& st = r.station[i];
        const ChainReach& reach = in.reach[st.reach];
        const double A = wettedArea(reach.section, st.h);
        const double v = in.Q / A;
        const double F = specificForce({reach.section, in.Q, reach.kst, reach.Iso}, in.beta, st.h);
        const double level = st.zs + st.h + in.beta * (v * v) * VELOCITY_HEAD_FACTOR;
        if (!(st.h > 0.0) || !std::isfinite(st.x + st.zs + st.h + A + v + F + level)) return false;
    }
    for (int k = 0; k < in.reachCount; ++k) {
        if (!std::isfinite(r.reach[k].hn + r.reach[k].hb)) return false;
    }
    return true;
}

}  // namespace

const char* chainProfileName(ChainProfile p) {
    static const char* const NAMES[] = {"N", "M1", "M2", "M3", "S1", "S2", "S3", "H2", "H3", "A2", "A3"};
    return NAMES[static_cast<int>(p)];
}

double specificEnergy(const TrapezoidSection& s, double Q, double beta, double h) {
    const double v = Q / wettedArea(s, h);
    return h + beta * (v * v) * VELOCITY_HEAD_FACTOR;
}

double weirHead(double Q, double b, double mu) {
    const double sqrt2g = std::sqrt(2.0 * GRAVITY);
    return portablePow(1.5 * Q / (mu * b * sqrt2g), 2.0 / 3.0);
}

void computeChain(const ChainInput& in, ChainWork& w, ChainResult& r) {
    r.solved = false;
    r.failure = "";
    r.jumpCount = 0;
    r.stationCount = 0;
    for (bool& warned : r.warned) warned = false;
    if (!layOut(in, w, r)) return;
    marchSubcritical(in, w, r);
    if (!marchSupercritical(in, w, r)) return;
    describeJunctions(in, w, r);
    describeReaches(in, w, r);
    describeEnds(in, w, r);
    writeStations(in, w, r);
    if (!resultsFinite(in, r)) {
        r.failure = "Ergebnisse ausserhalb des Zahlenbereichs: Eingaben jenseits jedes Gerinnes";
        return;
    }
    r.solved = true;
}
