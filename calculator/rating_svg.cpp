#include "calculator/rating_svg.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "calculator/solve_unknown.h"
#include "text/decimal_text.h"
#include "text/svg_picture.h"

using svg_picture::Axis;
using svg_picture::Picture;
using svg_picture::Scale;
using svg_picture::roundAxis;

namespace {

constexpr int WIDTH = 900, HEIGHT = 560;
constexpr double LEFT = 100, RIGHT = 860, TOP = 80, BOTTOM = 450;
constexpr double LEGEND_Y = 530;

constexpr const char* TITLE = "font-family:sans-serif;font-size:17px;font-weight:bold;fill:#111";
constexpr const char* SUBTITLE = "font-family:sans-serif;font-size:12px;fill:#444";
constexpr const char* SMALL = "font-family:sans-serif;font-size:11px;fill:#333";

// The lines, in the order of the legend.
const struct {
    const char* name;    // class of the polyline
    const char* legend;  // its text in the legend
    const char* stroke;
    const char* fill;    // of the marks of single rows
} LINES[] = {
    {"depth", "Normalwassertiefe h", "stroke:#1f5fbf;stroke-width:2.5", "fill:#1f5fbf"},
    {"critical", "Grenztiefe hgr", "stroke:#c0392b;stroke-width:1.5;stroke-dasharray:3 4", "fill:#c0392b"},
};

// Up to this many rows each one gets its own mark; beyond, the lines alone.
constexpr long MARKED_ROWS = 60;

bool drawable(const RatingPoint& p, int line) {
    const double y = line == 0 ? p.h : p.hgr;
    return p.found && std::isfinite(p.Q) && std::isfinite(y);
}

}  // namespace

RatingPoint ratingPoint(const UniformFlowInput& channel, const ValueRange& range, bool byDischarge, long i) {
    UniformFlowInput in = channel;
    const double value = rangeValue(range, i);
    if (byDischarge) {
        const Solution depth = solveForDischarge(channel, UnknownInput::Depth, value);
        if (depth.outcome != SolveOutcome::Found) return {false, value, 0.0, 0.0};
        in.h = depth.value;
    } else {
        in.h = value;
    }
    const UniformFlowResult r = computeUniformFlow(in);
    return {true, byDischarge ? value : r.Q, in.h, r.hgr};
}

void writeRatingSvg(std::FILE* out, const UniformFlowInput& channel, const ValueRange& range, bool byDischarge) {
    std::vector<RatingPoint> points(static_cast<std::size_t>(range.rows));
    double qLo = INFINITY, qHi = -INFINITY, hHi = 0.0;
    for (long i = 0; i < range.rows; ++i) {
        RatingPoint& p = points[static_cast<std::size_t>(i)];
        p = ratingPoint(channel, range, byDischarge, i);
        // A discharge without a depth still has its place on the axis.
        if (!std::isfinite(p.Q)) continue;
        qLo = p.Q < qLo ? p.Q : qLo;
        qHi = p.Q > qHi ? p.Q : qHi;
        for (int line = 0; line < 2; ++line) {
            const double y = line == 0 ? p.h : p.hgr;
            if (drawable(p, line)) hHi = y > hHi ? y : hHi;
        }
    }
    // The discharge from 0, as a rating curve starts at the dry bed, unless
    // the rows lie far from it; the depth from the bed, with headroom.
    if (!(qHi >= qLo)) qLo = qHi = byDischarge ? range.from : 0.0;
    if (qLo > 0.0 && qLo < 0.5 * qHi) qLo = 0.0;
    const Axis ax = roundAxis(qLo, qHi, 8);
    const Axis ay = roundAxis(0.0, hHi > 0.0 ? hHi * 1.08 : 1.0, 7);
    const Scale X{ax.lo, ax.hi, LEFT, RIGHT};
    const Scale Y{ay.lo, ay.hi, BOTTOM, TOP};

    Picture p(out);
    p.begin(WIDTH, HEIGHT);
    p.text(WIDTH / 2.0, 30, "middle", TITLE, "Abflusskurve: Normalwassertiefe ueber dem Abfluss");
    char from[DECIMAL_TEXT_SIZE], to[DECIMAL_TEXT_SIZE], step[DECIMAL_TEXT_SIZE];
    from[writeGeneral(range.from, 12, from)] = '\0';
    to[writeGeneral(rangeValue(range, range.rows - 1), 12, to)] = '\0';
    step[writeGeneral(range.step, 12, step)] = '\0';
    char subtitle[64 + 3 * DECIMAL_TEXT_SIZE];
    std::snprintf(subtitle, sizeof subtitle, "%s von %s bis %s, Schritt %s (%ld %s)", byDischarge ? "Q" : "h", from, to,
                  step, range.rows, range.rows == 1 ? "Zeile" : "Zeilen");
    p.text(WIDTH / 2.0, 52, "middle", SUBTITLE, subtitle);
    p.axes(X, ax.step, Y, ay.step, "Q: Abfluss [m3/s]", "Wassertiefe [m]");

    // Each line through the rows that have it, broken at those without; a
    // row alone between gaps gets a mark, and with few rows every one.
    const long count = range.rows;
    for (int line = 1; line >= 0; --line) {
        long i = 0;
        while (i < count) {
            if (!drawable(points[static_cast<std::size_t>(i)], line)) {
                ++i;
                continue;
            }
            long end = i;
            while (end < count && drawable(points[static_cast<std::size_t>(end)], line)) ++end;
            auto y = [&](long k) {
                const RatingPoint& r = points[static_cast<std::size_t>(k)];
                return Y(line == 0 ? r.h : r.hgr);
            };
            if (end - i > 1) {
                p.beginPolyline(LINES[line].name, LINES[line].stroke);
                for (long k = i; k < end; ++k) p.point(X(points[static_cast<std::size_t>(k)].Q), y(k));
                p.endPolyline();
            }
            if (end - i == 1 || count <= MARKED_ROWS) {
                for (long k = i; k < end; ++k) {
                    p.circle(LINES[line].name, X(points[static_cast<std::size_t>(k)].Q), y(k), line == 0 ? 4 : 3,
                             LINES[line].fill);
                }
            }
            i = end;
        }
    }
    // Discharges without a depth, at the foot of the plot where they lie.
    bool missing = false;
    for (const RatingPoint& r : points) {
        if (r.found || !(r.Q >= ax.lo && r.Q <= ax.hi)) continue;
        p.line(X(r.Q), BOTTOM - 8, X(r.Q), BOTTOM, "stroke:#7f8c8d;stroke-width:2", "missing");
        missing = true;
    }

    double x = LEFT;
    for (const auto& line : LINES) {
        p.line(x, LEGEND_Y - 4, x + 28, LEGEND_Y - 4, line.stroke);
        p.text(x + 34, LEGEND_Y, "start", SMALL, line.legend);
        x += 58 + 6.2 * static_cast<double>(std::strlen(line.legend));
    }
    if (missing) {
        p.line(x + 14, LEGEND_Y - 10, x + 14, LEGEND_Y + 2, "stroke:#7f8c8d;stroke-width:2");
        p.text(x + 34, LEGEND_Y, "start", SMALL, "keine Tiefe bis 1000 m");
    }
    p.end();
}
