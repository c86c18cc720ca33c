// What a computed backwater gives beyond the report, for scripts and
// spreadsheets: a summary of NAME=VALUE lines and the 1 m march of the
// profile as CSV.
#pragma once

#include <cstdio>

#include "backwater/calculate_command.h"
#include "core/profile_type.h"

// "Stauweite", "Senkungsweite" or "Kein".
const char* lengthKindName(LengthKind kind);

// hn, hgr, hb, profile, kind, length and one warning line per warning, then
// the direction of the march (upstream or downstream), for M3, S2 and S3
// downstream_length, and where there is a jump its station (positive
// upstream, negative downstream) with the depths on either side of it, as
// NAME=VALUE lines; depths with 17 significant digits.
void writeSummary(std::FILE* out, const BackwaterRun& run);

// Whether the profile is marched downstream (M3, S2, S3).
bool marchedDownstream(const BackwaterResult& r);

// The length of the profile in the direction of its march: the report's
// length upstream, downstream_length downstream.
std::int32_t marchLength(const BackwaterResult& r);

// The station j metres from the control profile in the direction of the
// march: its distance x (positive upstream, negative downstream), depth,
// water level, bed level, area, velocity and energy level (with beta).
// Beyond a jump the flow is uniform: S1 and M3 stations past it show the
// normal depth.
struct MarchStation {
    double x, h, wsp, zs, A, v, hE;
};
MarchStation marchStation(const BackwaterRun& run, int j);
// The station at x metres from the control profile (negative downstream)
// with depth h, formed as marchStation forms it.
MarchStation marchStationAt(const BackwaterInput& in, int x, double h);

// The 1 m march of the profile, stations 0 to FINE_STEP_COUNT - 1 in the
// direction of its march, as CSV with a header line, "," between fields and
// "." as decimal point, each number in the shortest form that reads back to
// the same double.
void writeMarchCsv(std::FILE* out, const BackwaterRun& run);
