// A longitudinal section of a computed chain of reaches as SVG: the bed
// with its drops and weir crests, the water surface, hn and hc of each
// reach, the reach boundaries, each jump and each control, and the
// direction of flow.
#pragma once

#include <cstdio>

#include "core/chain.h"

void writeChainSvg(std::FILE* out, const ChainInput& in, const ChainResult& r);
