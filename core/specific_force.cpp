#include "core/specific_force.h"

#include "core/bisection.h"
#include "core/constants.h"

namespace {

// Doublings or halvings of the bracket's far end: from any depth a double
// holds to beyond either end of its range.
constexpr int BRACKET_STEPS = 1100;

}  // namespace

double specificForce(TrapezoidSection s, double Q, double beta, double h) {
    const double A = wettedArea(s, h);
    return beta * Q * Q * INV_GRAVITY / A + s.bso * h * h * 0.5 + (s.m + s.n) * h * h * h / 6.0;
}

double sequentDepth(TrapezoidSection s, double Q, double beta, double h1, double hb) {
    const double F1 = specificForce(s, Q, beta, h1);
    auto f = [&](double h) { return specificForce(s, Q, beta, h) - F1; };
    if (!(f(hb) < 0.0)) return hb;
    const double factor = h1 < hb ? 2.0 : 0.5;
    double far = hb;
    double ffar = f(far);
    for (int k = 0; k < BRACKET_STEPS && !(ffar >= 0.0); ++k) {
        far *= factor;
        ffar = f(far);
    }
    if (!(ffar >= 0.0)) return far;
    // From the far end, whose force is at least F(h1), towards hb.
    return h1 < hb ? solveRelativeBisectionFrom(f, hb, far, f(hb)) : solveRelativeBisectionFrom(f, far, hb, ffar);
}
