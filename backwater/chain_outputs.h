// What a computed chain of reaches gives: a summary of NAME=VALUE lines and
// the stations as CSV.
#pragma once

#include <cstdio>

#include "core/chain.h"

// chain_length, reaches; per reach its stations, slope class, hn, hc,
// profile types and end depths; per junction its station, element, depths
// and flow; per jump its reach, station and depths; a warning=CODE line per
// warning. Depths and stations with 17 significant digits.
void writeChainSummary(std::FILE* out, const ChainInput& in, const ChainResult& r);

// A row per station: x[m],reach,zs[m],h[m],wsp[m],v[m/s],hE[m],F[m3],regime,
// profile,event, numbers in the shortest form that reads back to the same
// double.
void writeChainCsv(std::FILE* out, const ChainInput& in, const ChainResult& r);

// "mild", "steep", "horizontal", "adverse".
const char* slopeClassName(SlopeClass slope);

// The words of the summary and the CSV: "plain", "drop", "weir";
// "subcritical", "supercritical", "control"; "sub", "super", "crit"; "",
// "junction", "jump", "control".
const char* junctionElementName(JunctionElement element);
const char* junctionFlowName(JunctionFlow flow);
const char* flowRegimeName(FlowRegime regime);
const char* stationEventName(StationEvent event);

// A station's values beyond its depth, as the CSV gives them: area,
// velocity, water level, energy level (with beta's velocity head) and
// specific force.
struct ChainStationValues {
    double A;    // [m^2]
    double v;    // [m/s]
    double wsp;  // [m]
    double hE;   // [m]
    double F;    // [m^3]
};
ChainStationValues chainStationValues(const ChainInput& in, const ChainStation& station);

// A reach's profile types joined by "+" (e.g. "S2+N+S1") into `text`.
constexpr int CHAIN_PROFILE_TEXT_SIZE = 8 * 3 + 1;
void reachProfileText(const ReachState& reach, char (&text)[CHAIN_PROFILE_TEXT_SIZE]);
