#include "backwater/chain_svg.h"

namespace {

constexpr double WIDTH = 1000.0, HEIGHT = 500.0;
constexpr double LEFT = 70.0, RIGHT = 970.0, TOP = 60.0, BOTTOM = 440.0;

}  // namespace

void writeChainSvg(std::FILE* out, const ChainInput& in, const ChainResult& r) {
    (void)in;
    double zLo = 0.0, zHi = 0.0;
    for (int i = 0; i < r.stationCount; ++i) {
        const ChainStation& s = r.station[i];
        zLo = s.zs < zLo ? s.zs : zLo;
        zHi = s.zs + s.h > zHi ? s.zs + s.h : zHi;
    }
    const double span = zHi > zLo ? zHi - zLo : 1.0;
    auto X = [&](double x) { return LEFT + (RIGHT - LEFT) * (r.length > 0.0 ? x / r.length : 0.0); };
    auto Y = [&](double z) { return BOTTOM - (BOTTOM - TOP) * (z - zLo) / span; };
    std::fprintf(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">\n",
                 WIDTH, HEIGHT, WIDTH, HEIGHT);
    std::fputs("<polyline id=\"bed\" style=\"fill:none;stroke:#8b5a2b;stroke-width:2.5\" points=\"", out);
    for (int i = 0; i < r.stationCount; ++i) std::fprintf(out, "%.2f,%.2f ", X(r.station[i].x), Y(r.station[i].zs));
    std::fputs("\"/>\n<polyline id=\"water\" style=\"fill:none;stroke:#1f5fbf;stroke-width:2.5\" points=\"", out);
    for (int i = 0; i < r.stationCount; ++i) {
        std::fprintf(out, "%.2f,%.2f ", X(r.station[i].x), Y(r.station[i].zs + r.station[i].h));
    }
    std::fputs("\"/>\n</svg>\n", out);
}
