// An independent solution of a chain of reaches for the tests, in long
// double, written from the rules of the chain alone: it calls nothing of the
// code under test and never takes a standard step.
//
// Each profile is the gradually varied flow equation
//   dx/dh = (1 - beta Q^2 B / (g A^3)) / (Iso - Sf),  Sf = Q^2 / (kst^2 A^2 R^(4/3)),
// integrated for x as a function of h: in this form the integrand stays
// finite at the critical depth (where dh/dx does not), so profiles that
// start or end at hb are integrated as accurately as the rest. A profile is
// monotonic in h, so the distance marched to a depth, s(h), is a cumulative
// integral over a grid of depths (10-point Gauss-Legendre per interval,
// geometric towards hn, where s grows without bound), and the depth at a
// distance is the root of s(h) - s inside the interval that holds it.
//
// The chain: the subcritical solution from the downstream boundary, carried
// upstream across each junction by the energy balance
//   z_end + E(h) = z_start + E(h')
// and restarted at the control head Hc (the largest of z_end + Emin above,
// z_start + Emin below and, for a weir, z_end + p + H) where it does not
// reach it; the supercritical solution from the upstream boundary and from
// below every control; the jump where the continuous curves first meet
// with F(h_sub) >= F(h_super).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/chain.h"
#include "tests/reference_roots.h"

namespace chain_reference {

using LD = long double;
constexpr LD G = 9.81L;

// The 10-point Gauss-Legendre rule on [-1, 1], its nodes found by Newton's
// method on the Legendre polynomial.
struct GaussLegendre {
    static constexpr int N = 10;
    LD node[N], weight[N];
    GaussLegendre() {
        const LD pi = 3.141592653589793238462643383279502884L;
        for (int i = 0; i < N; ++i) {
            LD x = std::cos(pi * (i + 0.75L) / (N + 0.5L));
            LD dp = 0;
            for (int it = 0; it < 100; ++it) {
                LD p0 = 1, p1 = x;
                for (int k = 2; k <= N; ++k) {
                    const LD p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = N * (x * p1 - p0) / (x * x - 1);
                const LD dx = p1 / dp;
                x -= dx;
                if (std::fabs(dx) < 1e-19L) break;
            }
            node[i] = x;
            weight[i] = 2 / ((1 - x * x) * dp * dp);
        }
    }
};

inline const GaussLegendre& gaussLegendre() {
    static const GaussLegendre rule;
    return rule;
}

struct Reach {
    LD L, bso, m, n, kst, Iso;
    LD x0, x1, z0, z1;
    LD hb, hn, Emin;
    bool hasHn;
    SlopeClass slope;
};

struct Flow {
    LD Q, beta;
};

inline LD area(const Reach& r, LD h) { return reference::area(r.bso, r.m, r.n, h); }
inline LD topWidth(const Reach& r, LD h) { return r.bso + (r.m + r.n) * h; }
inline LD energy(const Reach& r, const Flow& f, LD h) {
    const LD v = f.Q / area(r, h);
    return h + f.beta * v * v / (2 * G);
}
inline LD force(const Reach& r, const Flow& f, LD h) { return reference::specificForce(r.bso, r.m, r.n, f.Q, f.beta, h); }

// dx/dh of the gradually varied flow equation.
inline LD dxdh(const Reach& r, const Flow& f, LD h) {
    const LD A = area(r, h), P = reference::perimeter(r.bso, r.m, r.n, h);
    const LD Sf = f.Q * f.Q / (r.kst * r.kst * A * A * std::pow(A / P, 4.0L / 3));
    return (1 - f.beta * f.Q * f.Q * topWidth(r, h) / (G * A * A * A)) / (r.Iso - Sf);
}

// |x(b) - x(a)|, by Gauss-Legendre.
inline LD distanceBetween(const Reach& r, const Flow& f, LD a, LD b) {
    const GaussLegendre& gl = gaussLegendre();
    const LD mid = (a + b) / 2, half = (b - a) / 2;
    LD sum = 0;
    for (int i = 0; i < GaussLegendre::N; ++i) sum += gl.weight[i] * dxdh(r, f, mid + half * gl.node[i]);
    return std::fabs(sum * half);
}

// Depth on the subcritical branch of specific energy E; hb at or below Emin.
inline LD subcriticalDepth(const Reach& r, const Flow& f, LD E) {
    if (!(E > r.Emin)) return r.hb;
    return reference::illinoisRoot([&](LD h) { return energy(r, f, h) - E; }, r.hb, E);
}

// Depth on the supercritical branch of specific energy E; hb at or below Emin.
inline LD supercriticalDepth(const Reach& r, const Flow& f, LD E) {
    if (!(E > r.Emin)) return r.hb;
    LD lo = r.hb / 2;
    while (energy(r, f, lo) < E) lo /= 2;
    return reference::illinoisRoot([&](LD h) { return energy(r, f, h) - E; }, lo, r.hb);
}

// One profile: from depth hStart at xStart, marched downstream (dir +1,
// supercritical) or upstream (dir -1, subcritical).
struct Branch {
    const Reach* r = nullptr;
    Flow f{};
    int dir = 0;
    LD xStart = 0, hStart = 0;
    bool exists = false;
    bool uniform = false;  // starts at hn and stays there
    bool ends = false;     // reaches hb at sEnd and ends there
    LD sEnd = INFINITY;
    std::vector<LD> h, s;  // grid of depths, and the distance marched to each

    // Depth at station x; NaN where the profile does not reach.
    LD depthAt(LD x) const {
        if (!exists) return NAN;
        const LD dist = dir * (x - xStart);
        if (dist < -1e-9L) return NAN;
        if (dist <= 0) return hStart;
        if (uniform) return hStart;
        if (ends && dist > sEnd) return dist <= sEnd + 1e-9L ? h.back() : NAN;
        const auto it = std::upper_bound(s.begin(), s.end(), dist);
        if (it == s.end()) return h.back();  // beyond the grid: hn to the last digit
        const std::size_t i = static_cast<std::size_t>(it - s.begin()) - 1;
        return depthInInterval(i, dist);
    }

    // The depth at distance dist inside grid interval i: Newton's method on
    // s(h) - dist, whose derivative is |dx/dh|, kept inside the interval
    // (a bisection step wherever Newton would leave it).
    LD depthInInterval(std::size_t i, LD dist) const {
        LD lo = h[i], hi = h[i + 1];
        const LD sLo = s[i];
        LD d = lo + (hi - lo) * (dist - sLo) / (s[i + 1] - sLo);
        for (int it = 0; it < 100; ++it) {
            const LD g = sLo + distanceBetween(*r, f, h[i], d) - dist;
            if (g == 0) return d;
            // s grows from lo towards hi, whichever way the depths run.
            if (g > 0) {
                hi = d;
            } else {
                lo = d;
            }
            const LD slope = std::fabs(dxdh(*r, f, d)) * (h[i + 1] > h[i] ? 1 : -1);
            LD next = d - g / slope;
            const bool inside = (next - lo) * (next - hi) < 0;
            if (!inside || !std::isfinite(next)) next = (lo + hi) / 2;
            if (std::fabs(next - d) <= 1e-14L * (1 + std::fabs(d))) return next;
            d = next;
        }
        return d;
    }

    // Station where the profile reaches depth hTarget (between hStart and
    // its limit); NaN where it never does.
    LD stationOf(LD hTarget) const {
        if (!exists || uniform) return NAN;
        const bool rising = h.back() > h.front();
        if (rising ? (hTarget < h.front() || hTarget > h.back()) : (hTarget > h.front() || hTarget < h.back())) {
            return NAN;
        }
        std::size_t i = 0;
        while (i + 2 < h.size() && (rising ? h[i + 1] < hTarget : h[i + 1] > hTarget)) ++i;
        return xStart + dir * (s[i] + distanceBetween(*r, f, h[i], hTarget));
    }
};

// The profile from (xStart, hStart) over at most `reach` metres.
inline Branch makeBranch(const Reach& r, const Flow& f, int dir, LD xStart, LD hStart, LD reach) {
    Branch b;
    b.r = &r;
    b.f = f;
    b.dir = dir;
    b.xStart = xStart;
    b.hStart = hStart;
    b.exists = !std::isnan(hStart);
    if (!b.exists) return b;
    b.h.push_back(hStart);
    b.s.push_back(0);
    const bool super = dir > 0;
    // Where the profile goes: hn (approached without end), hb (reached at a
    // finite distance, where it ends), or deeper without bound (H2, A2).
    enum { ToNormal, ToCritical, Unbounded } kind;
    if (r.slope == SlopeClass::Steep) {
        kind = super ? ToNormal : ToCritical;
    } else if (r.slope == SlopeClass::Mild) {
        kind = super ? ToCritical : ToNormal;
    } else {
        kind = super ? ToCritical : Unbounded;
    }
    if (kind == ToNormal && std::fabs(hStart - r.hn) <= 1e-15L * r.hn) {
        b.uniform = true;
        return b;
    }
    if (kind == ToCritical) {
        b.ends = true;
        const int intervals = 400;
        for (int i = 1; i <= intervals; ++i) {
            const LD hi = hStart + (r.hb - hStart) * i / intervals;
            b.s.push_back(b.s.back() + distanceBetween(r, f, b.h.back(), hi));
            b.h.push_back(hi);
        }
        b.h.back() = r.hb;
        b.sEnd = b.s.back();
        return b;
    }
    for (int i = 1; i < 20000 && b.s.back() <= reach + 2; ++i) {
        LD hi;
        if (kind == ToNormal) {
            // The gap to hn shrinks by 8 % an interval: the integrand, near
            // 1/(h - hn), varies by as much inside each.
            hi = r.hn + (hStart - r.hn) * std::pow(0.92L, static_cast<LD>(i));
            if (std::fabs(hi - r.hn) < 1e-17L * r.hn) break;
        } else {
            hi = b.h.back() * 1.01L;
        }
        b.s.push_back(b.s.back() + distanceBetween(r, f, b.h.back(), hi));
        b.h.push_back(hi);
    }
    return b;
}

// The solution of a chain, in the terms of ChainResult.
struct ReachOutcome {
    SlopeClass slope;
    bool hasHn;
    LD hn, hb;
    LD xJump;       // where the supercritical flow ends: the jump, or x1 (NaN for no supercritical flow)
    bool jump;      // a jump stands at xJump
    std::string profile;
    LD hStart, hEnd;
};

struct JunctionOutcome {
    LD x, Hc;
    bool controls;
    LD hUp, hDown;
    JunctionFlow flow;
};

struct JumpOutcome {
    int reach;  // 0-based
    LD x, h1, h2;
};

struct Solution {
    bool solved = false;
    std::vector<Reach> reaches;
    std::vector<Branch> sub, super;
    std::vector<ReachOutcome> reach;
    std::vector<JunctionOutcome> junction;
    std::vector<JumpOutcome> jumps;
    bool warned[CHAIN_WARNING_COUNT] = {};

    // Depth of the flow on branch `regime` of reach k at x; NaN where none.
    LD depth(int k, bool superBranch, LD x) const {
        return superBranch ? super[k].depthAt(x) : sub[k].depthAt(x);
    }
};

inline const char* profileName(ChainProfile p) {
    static const char* const NAMES[] = {"N", "M1", "M2", "M3", "S1", "S2", "S3", "H2", "H3", "A2", "A3"};
    return NAMES[static_cast<int>(p)];
}

inline ChainProfile typeOf(const Reach& r, bool super, LD h) {
    switch (r.slope) {
        case SlopeClass::Mild: return super ? ChainProfile::M3 : h > r.hn ? ChainProfile::M1 : ChainProfile::M2;
        case SlopeClass::Steep: return !super ? ChainProfile::S1 : h > r.hn ? ChainProfile::S2 : ChainProfile::S3;
        case SlopeClass::Horizontal: return super ? ChainProfile::H3 : ChainProfile::H2;
        case SlopeClass::Adverse: return super ? ChainProfile::A3 : ChainProfile::A2;
    }
    return ChainProfile::N;
}

inline bool inBand(const Reach& r, LD h) { return r.hasHn && std::fabs(h / r.hn - 1) <= 0.01L; }

inline Solution solve(const ChainInput& in) {
    Solution sol;
    const Flow f{in.Q, in.beta};
    const int K = in.reachCount;
    auto warn = [&](ChainWarning w) { sol.warned[static_cast<int>(w)] = true; };

    // The reaches: stations, beds, critical and normal depths.
    LD x = 0, z = 0;
    for (int k = 0; k < K; ++k) {
        const ChainReach& c = in.reach[k];
        Reach r{};
        r.L = c.L;
        r.bso = c.section.bso;
        r.m = c.section.m;
        r.n = c.section.n;
        r.kst = c.kst;
        r.Iso = c.Iso;
        if (k > 0) z -= in.junction[k - 1].dz;
        r.x0 = x;
        r.z0 = z;
        x += r.L;
        z -= r.L * r.Iso;
        r.x1 = x;
        r.z1 = z;
        r.hb = reference::criticalDepth(r.bso, r.m, r.n, std::sqrt(f.beta) * f.Q);
        r.Emin = energy(r, f, r.hb);
        r.hasHn = r.Iso > 0;
        r.hn = r.hasHn ? reference::normalDepth(f.Q, r.kst, r.bso, r.m, r.n, r.Iso) : 0;
        r.slope = r.Iso == 0 ? SlopeClass::Horizontal
                  : r.Iso < 0 ? SlopeClass::Adverse
                  : r.hn > r.hb ? SlopeClass::Mild
                                : SlopeClass::Steep;
        sol.reaches.push_back(r);
    }
    const std::vector<Reach>& R = sol.reaches;
    auto weirHead = [&](LD b, LD mu) { return std::pow(3 * f.Q / (2 * mu * b * std::sqrt(2 * G)), 2.0L / 3); };
    for (int j = 0; j + 1 < K; ++j) {
        JunctionOutcome jo{};
        jo.x = R[j].x1;
        jo.Hc = std::max(R[j].z1 + R[j].Emin, R[j + 1].z0 + R[j + 1].Emin);
        if (in.junction[j].element == JunctionElement::Weir) {
            jo.Hc = std::max(jo.Hc, R[j].z1 + in.junction[j].p + weirHead(in.junction[j].b, in.junction[j].mu));
        }
        sol.junction.push_back(jo);
    }

    // The subcritical solution, from the downstream end.
    sol.sub.resize(K);
    sol.super.resize(K);
    {
        const Reach& last = R[K - 1];
        const DownstreamBoundary& d = in.downstream;
        LD hEnd = NAN;
        switch (d.kind) {
            case DownstreamKind::Normal: hEnd = last.slope == SlopeClass::Mild ? last.hn : NAN; break;
            case DownstreamKind::Critical: hEnd = last.hb; break;
            case DownstreamKind::Depth:
                if (d.h >= last.hb) {
                    hEnd = d.h;
                } else {
                    hEnd = last.hb;
                    warn(ChainWarning::TailwaterBelowCritical);
                }
                break;
            case DownstreamKind::Weir: hEnd = subcriticalDepth(last, f, d.p + weirHead(d.b, d.mu)); break;
        }
        for (int k = K - 1; k >= 0; --k) {
            if (k < K - 1) {
                JunctionOutcome& jo = sol.junction[k];
                const LD hBelow = sol.sub[k + 1].depthAt(R[k + 1].x0);
                const LD carried = std::isnan(hBelow) ? -INFINITY : R[k + 1].z0 + energy(R[k + 1], f, hBelow);
                jo.controls = !(carried > jo.Hc);
                hEnd = subcriticalDepth(R[k], f, (jo.controls ? jo.Hc : carried) - R[k].z1);
                const ChainJunction& cj = in.junction[k];
                if (!jo.controls && cj.element == JunctionElement::Weir &&
                    carried > R[k].z1 + cj.p + weirHead(cj.b, cj.mu)) {
                    warn(ChainWarning::WeirDrowned);
                }
            }
            sol.sub[k] = makeBranch(R[k], f, -1, R[k].x1, hEnd, R[k].L);
        }
    }

    // The supercritical solution from upstream, and the jumps.
    LD hIn = NAN;
    {
        const Reach& r0 = R[0];
        const UpstreamBoundary& u = in.upstream;
        const bool steep = r0.slope == SlopeClass::Steep;
        switch (u.kind) {
            case UpstreamKind::Critical: hIn = steep ? r0.hb : NAN; break;
            case UpstreamKind::Normal: hIn = steep ? r0.hn : NAN; break;
            case UpstreamKind::Depth:
            case UpstreamKind::Gate: {
                const LD h = u.kind == UpstreamKind::Depth ? static_cast<LD>(u.h) : static_cast<LD>(u.cc) * u.a;
                if (h < r0.hb) {
                    hIn = h;
                } else {
                    warn(ChainWarning::InflowDrowned);
                }
                break;
            }
            case UpstreamKind::Level: hIn = supercriticalDepth(r0, f, u.H); break;
            case UpstreamKind::None: break;
        }
    }
    sol.reach.resize(K);
    for (int k = 0; k < K; ++k) {
        const Reach& r = R[k];
        ReachOutcome& ro = sol.reach[k];
        ro.slope = r.slope;
        ro.hasHn = r.hasHn;
        ro.hn = r.hn;
        ro.hb = r.hb;
        if (k > 0) {
            const JunctionOutcome& jo = sol.junction[k - 1];
            const ReachOutcome& above = sol.reach[k - 1];
            hIn = NAN;
            if (!std::isnan(above.xJump) && !above.jump) {
                // Supercritical at the end of the reach above.
                const LD level = R[k - 1].z1 + energy(R[k - 1], f, sol.super[k - 1].depthAt(R[k - 1].x1));
                if (level >= jo.Hc) hIn = supercriticalDepth(r, f, level - r.z0);
            } else if (jo.controls) {
                hIn = supercriticalDepth(r, f, jo.Hc - r.z0);
            }
        }
        sol.super[k] = makeBranch(r, f, +1, r.x0, hIn, r.L);
        const Branch& sp = sol.super[k];
        const Branch& sb = sol.sub[k];
        ro.jump = false;
        ro.xJump = NAN;
        if (!sp.exists) {
            if (std::isnan(sb.depthAt(r.x0))) return sol;  // neither regime at the start of the reach
            continue;
        }
        // Where both exist, the first station with F_sub >= F_super.
        const LD superEnd = sp.ends ? std::min(r.x1, r.x0 + sp.sEnd) : r.x1;
        const LD subStart = sb.exists ? (sb.ends ? std::max(r.x0, r.x1 - sb.sEnd) : r.x0) : INFINITY;
        auto D = [&](LD at) { return force(r, f, sb.depthAt(at)) - force(r, f, sp.depthAt(at)); };
        LD xj = NAN;
        const LD lo = std::max(r.x0, subStart);
        if (lo <= superEnd) {
            if (D(lo) >= 0) {
                xj = lo;
            } else {
                const LD dx = 2;
                for (LD a = lo; a < superEnd; a += dx) {
                    const LD b = std::min(superEnd, a + dx);
                    // The ends of the two branches (S1 going up to hb, M3 to
                    // hb) are kept a hair inside, where both depths exist.
                    const LD bIn = b == superEnd && sp.ends ? b - 1e-12L * (1 + b) : b;
                    if (D(bIn) >= 0) {
                        xj = reference::illinoisRoot(D, a, bIn);
                        break;
                    }
                }
            }
        }
        if (!std::isnan(xj)) {
            if (xj == r.x0 && k == 0) {
                warn(ChainWarning::InflowDrowned);
                continue;
            }
            ro.jump = true;
            ro.xJump = xj;
            sol.jumps.push_back({k, xj, sp.depthAt(xj), sb.depthAt(xj)});
        } else if (sp.ends && superEnd < r.x1) {
            return sol;  // the supercritical flow ends at hb with no subcritical flow to take over
        } else {
            ro.xJump = r.x1;  // supercritical to the end
        }
    }

    // Regime and depth at a station of reach k.
    auto superAt = [&](int k, LD at) {
        const ReachOutcome& ro = sol.reach[k];
        return !std::isnan(ro.xJump) && (ro.jump ? at < ro.xJump : true);
    };
    auto depthAt = [&](int k, LD at) { return superAt(k, at) ? sol.super[k].depthAt(at) : sol.sub[k].depthAt(at); };

    // Profile types at the stations of the chain: both ends of each reach
    // and every whole metre between; N on the side of an M1, M2, S2 or S3
    // profile away from its control, from where it enters the 1 % band.
    for (int k = 0; k < K; ++k) {
        const Reach& r = R[k];
        ReachOutcome& ro = sol.reach[k];
        std::vector<LD> xs{r.x0};
        for (LD m = std::floor(r.x0) + 1; m < r.x1; m += 1) xs.push_back(m);
        xs.push_back(r.x1);
        std::vector<ChainProfile> type(xs.size());
        std::vector<bool> super(xs.size());
        std::vector<LD> hs(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            super[i] = superAt(k, xs[i]);
            hs[i] = depthAt(k, xs[i]);
            type[i] = typeOf(r, super[i], hs[i]);
        }
        for (std::size_t i = xs.size(); i-- > 0;) {
            if ((type[i] == ChainProfile::M1 || type[i] == ChainProfile::M2) && inBand(r, hs[i])) {
                for (std::size_t j = i + 1; j-- > 0 && !super[j];) type[j] = ChainProfile::N;
                break;
            }
        }
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if ((type[i] == ChainProfile::S2 || type[i] == ChainProfile::S3) && inBand(r, hs[i])) {
                for (std::size_t j = i; j < xs.size() && super[j]; ++j) type[j] = ChainProfile::N;
                break;
            }
        }
        ro.profile.clear();
        ChainProfile lastType = ChainProfile::N;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (i > 0 && type[i] == lastType) continue;
            if (i > 0) ro.profile += "+";
            ro.profile += profileName(type[i]);
            lastType = type[i];
        }
        const bool jumpAtFoot = ro.jump && ro.xJump == r.x0;
        const bool upstreamShort = (type.front() == ChainProfile::M1 || type.front() == ChainProfile::M2) &&
                                   !jumpAtFoot && !inBand(r, hs.front());
        const bool downstreamShort =
            (type.back() == ChainProfile::S2 || type.back() == ChainProfile::S3) && !inBand(r, hs.back());
        if (upstreamShort || downstreamShort) warn(ChainWarning::ReachShort);
        ro.hStart = hs.front();
        ro.hEnd = hs.back();
    }
    for (int j = 0; j + 1 < K; ++j) {
        JunctionOutcome& jo = sol.junction[j];
        jo.hUp = sol.reach[j].hEnd;
        const ReachOutcome& below = sol.reach[j + 1];
        jo.hDown = below.jump && below.xJump == R[j + 1].x0 ? sol.super[j + 1].depthAt(jo.x) : below.hStart;
        jo.flow = superAt(j, R[j].x1) ? JunctionFlow::Supercritical
                  : jo.controls       ? JunctionFlow::Control
                                      : JunctionFlow::Subcritical;
    }
    // The ends.
    const Reach& last = R[K - 1];
    if (superAt(K - 1, last.x1)) {
        const DownstreamKind d = in.downstream.kind;
        const bool tailwater = !std::isnan(sol.sub[K - 1].depthAt(last.x1)) &&
                               (d == DownstreamKind::Weir || d == DownstreamKind::Normal ||
                                (d == DownstreamKind::Depth && !sol.warned[static_cast<int>(ChainWarning::TailwaterBelowCritical)]));
        warn(tailwater ? ChainWarning::JumpBeyondEnd : ChainWarning::LeavesSupercritical);
    }
    if (in.upstream.kind == UpstreamKind::Level && !superAt(0, 0)) {
        if (std::fabs(energy(R[0], f, sol.sub[0].depthAt(0)) - in.upstream.H) > 0.001L) warn(ChainWarning::LevelMismatch);
    }
    sol.solved = true;
    return sol;
}

}  // namespace chain_reference
