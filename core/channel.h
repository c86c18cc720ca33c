// A prismatic channel carrying a discharge: what every relation of flow
// along the channel needs besides a depth. Symbols and units as in
// section.h.
#pragma once

#include "core/section.h"

struct Channel {
    TrapezoidSection section;
    double Q;    // discharge [m^3/s]
    double kst;  // Strickler coefficient [m^(1/3)/s]
    double Iso;  // bed slope [-]
};
