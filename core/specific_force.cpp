/*
 * Forms the specific force of the channel's trapezoidal section and finds a jump's sequent depth:
 * it widens a bracket outward from hb, then bisects F(h) - F(h1) inside it.
 */
#include "core/specific_force.h"

#include "core/bisection.h"
#include "core/constants.h"

double specificForce(const Channel& channel, double beta, double h) {
    const TrapezoidSection& s = channel.section;
    const double Q = channel.Q;
    const double A = wettedArea(s, h);
    // The last two terms are the hydrostatic force. For example, with bso = 2, m = n = 0 and h = 1
    // they add 2 · 1 / 2 = 1 m^3.
    return beta * Q * Q * INV_GRAVITY / A + s.bso * h * h * 0.5 + (s.m + s.n) * h * h * h / 6.0;
}

double sequentDepth(const Channel& channel, double beta, double h1, double hb) {
    const double F1 = specificForce(channel, beta, h1);
    auto f = [&](double h) { return specificForce(channel, beta, h) - F1; };
    if (!(f(hb) < 0.0)) return hb;
    double far = hb;
    double ffar = f(far);
    const bool found =
        widenBracket(f, h1 < hb ? 2.0 : 0.5, [](double, double fx) { return fx >= 0.0; }, far, ffar);
    // If no depth reached F(h1), far is the last depth tried and far is returned.
    if (!found) return far;
    // Over [hb, far] or [far, hb], from its lower end.
    return h1 < hb ? solveRelativeBisectionFrom(f, hb, far, f(hb)) : solveRelativeBisectionFrom(f, far, hb, ffar);
}
