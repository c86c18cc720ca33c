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
