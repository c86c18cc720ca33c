/*
 * Finds critical and normal depths by bisecting each one's residual on the fixed depth bracket.
 * The bracket checks compare the residual's signs at its two ends, and criticalState derives its
 * values from the bisected critical depth.
 */
#include "core/depth_solvers.h"

#include <cmath>

#include "core/bisection.h"
#include "core/constants.h"
#include "core/portable_pow.h"
#include "core/section.h"

double criticalDepthResidual(TrapezoidSection s, double Q, double h) {
    const double B = (s.m + s.n) * h + s.bso;  // water-surface width
    const double X = B * (Q * Q * INV_GRAVITY);
    // With the exponent a third, P equals A at critical flow, so dividing by the mean width A/h
    // turns it into a depth to compare with h.
    const double P = portablePow(X, CRITICAL_DEPTH_EXPONENT);
    const double W = (s.m + s.n) * h * 0.5 + s.bso;  // mean width A/h
    return h - P * (1.0 / W);
}

double normalDepthResidual(const Channel& c, double h) {
    const double U = wettedPerimeter(c.section, h);
    const double A = wettedArea(c.section, h);
    const double R = A / U;
    const double K = A * (portablePow(R, NORMAL_DEPTH_EXPONENT) * c.kst);  // conveyance
    // Strickler uniform flow: Q = sqrt(Iso) kst A R^e, so the residual is zero at the normal
    // depth.
    return c.Q - std::sqrt(c.Iso) * K;
}

double criticalDepth(double bso, double m, double n, double Q) {
    const TrapezoidSection s{bso, m, n};
    return solveDepthBisection([=](double h) { return criticalDepthResidual(s, Q, h); }, DEPTH_BRACKET_LOW,
                               DEPTH_BRACKET_HIGH);
}

double normalDepth(double Q, double kst, double bso, double m, double n, double Iso) {
    const Channel c{{bso, m, n}, Q, kst, Iso};
    return solveDepthBisection([&c](double h) { return normalDepthResidual(c, h); }, DEPTH_BRACKET_LOW,
                               DEPTH_BRACKET_HIGH);
}

bool criticalDepthInBracket(TrapezoidSection s, double Q) {
    // A sign change between the ends shows that a root lies inside the bracket.
    return signsDiffer(criticalDepthResidual(s, Q, DEPTH_BRACKET_LOW), criticalDepthResidual(s, Q, DEPTH_BRACKET_HIGH));
}

bool normalDepthInBracket(const Channel& c) {
    return signsDiffer(normalDepthResidual(c, DEPTH_BRACKET_LOW), normalDepthResidual(c, DEPTH_BRACKET_HIGH));
}

CriticalState criticalState(TrapezoidSection s, double Q, double v) {
    const double hgr = criticalDepth(s.bso, s.m, s.n, Q);
    const double vgr = Q / wettedArea(s, hgr);
    // Energy head from the critical velocity; Froude number of the given v measured against hgr.
    return {hgr, energyHead(hgr, vgr), froudeNumber(v, hgr)};
}
