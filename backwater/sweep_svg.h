// The picture of a design sweep: the backwater or drawdown length and the
// jump's station against the swept value, as SVG.
#pragma once

#include <cstdio>

#include <vector>

#include "backwater/chain_sweep.h"
#include "backwater/sweep.h"

void writeSweepSvg(std::FILE* out, const SweepSpec& spec, const SweepPoint* points, long count);

// The picture of a sweep of a chain's discharge: each jump's station
// against the discharge, the reaches of `in` as horizontal bands.
void writeChainSweepSvg(std::FILE* out, const ChainInput& in, const ValueRange& range,
                        const std::vector<ChainSweepPoint>& points);
