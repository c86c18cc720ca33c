#include "backwater/sweep_svg.h"

// A first picture: the length against the swept value, gaps where a value
// has none.
void writeSweepSvg(std::FILE* out, const SweepSpec& spec, const SweepPoint* points, long count) {
    double lo = 0.0, hi = 1.0;
    for (long i = 0; i < count; ++i) {
        if (!points[i].hasLength) continue;
        lo = points[i].length < lo ? points[i].length : lo;
        hi = points[i].length > hi ? points[i].length : hi;
    }
    const double x0 = spec.range.from, x1 = spec.range.to > spec.range.from ? spec.range.to : spec.range.from + 1.0;
    auto X = [&](double v) { return 70.0 + 880.0 * (v - x0) / (x1 - x0); };
    auto Y = [&](double v) { return 440.0 - 380.0 * (v - lo) / (hi - lo); };
    std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"500\" viewBox=\"0 0 1000 500\">\n", out);
    bool open = false;
    for (long i = 0; i < count; ++i) {
        if (!points[i].hasLength) {
            if (open) std::fputs("\"/>\n", out);
            open = false;
            continue;
        }
        if (!open) std::fputs("<polyline style=\"fill:none;stroke:#1f5fbf;stroke-width:2\" points=\"", out);
        open = true;
        std::fprintf(out, "%.2f,%.2f ", X(points[i].value), Y(points[i].length));
    }
    if (open) std::fputs("\"/>\n", out);
    std::fputs("</svg>\n", out);
}

void writeChainSweepSvg(std::FILE* out, const ChainInput& in, const ValueRange& range,
                        const std::vector<ChainSweepPoint>& points) {
    double length = 0.0;
    for (int k = 0; k < in.reachCount; ++k) length += in.reach[k].L;
    const double x0 = range.from, x1 = range.to > range.from ? range.to : range.from + 1.0;
    auto X = [&](double v) { return 70.0 + 880.0 * (v - x0) / (x1 - x0); };
    auto Y = [&](double x) { return 60.0 + 380.0 * (length > 0.0 ? x / length : 0.0); };
    std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"500\" viewBox=\"0 0 1000 500\">\n", out);
    for (const ChainSweepPoint& p : points) {
        for (double x : p.jumps) std::fprintf(out, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"2\"/>\n", X(p.Q), Y(x));
    }
    std::fputs("</svg>\n", out);
}
