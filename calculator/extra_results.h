// The results engineers check next to the eleven of uniform flow: the top
// width and the hydraulic depth, the Froude number on the hydraulic depth,
// the critical slope, the bed shear stress, and the specific force with the
// sequent depth of a hydraulic jump. Symbols and units as in
// core/section.h.
#pragma once

#include "calculator/uniform_flow.h"

// Density of water [kg/m^3], for the shear stress.
constexpr double WATER_DENSITY = 1000.0;

struct ExtraResults {
    double B;     // top width [m]
    double D;     // hydraulic depth A / B [m]
    double FrD;   // v / sqrt(g D) [-]
    double Ic;    // critical slope: the slope whose uniform flow of Q has the depth hgr [-]
    double tau;   // mean bed shear stress rho g R Iso [N/m^2]
    double F;     // specific force Q^2 / (g A) + A ybar [m^3]
    double hs;    // sequent depth of h: the other side of hgr, the same specific force [m]
    bool IcFound; // a slope within (0, 0.1] carries Q at hgr, by the velocity formula of that slope
    bool hsFound; // hgr was found in its bracket and h is not hgr itself
};

// The extra results of uniform flow `in`, whose eleven results are `r`.
// The critical slope and the sequent depth need the critical depth: where
// hgr lies outside its solver's bracket, or h is hgr, they have no value.
ExtraResults computeExtraResults(const UniformFlowInput& in, const UniformFlowResult& r);
