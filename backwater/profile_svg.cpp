#include "backwater/profile_svg.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "backwater/backwater_outputs.h"
#include "text/svg_picture.h"

using svg_picture::Picture;
using svg_picture::Scale;
using svg_picture::niceCeil;
using svg_picture::tickLabel;
using svg_picture::tickStep;

namespace {

constexpr const char* LABEL = "font-family:sans-serif;font-size:13px;fill:#222";
constexpr const char* SMALL = "font-family:sans-serif;font-size:11px;fill:#333";
// The share of the levels' range left free above the highest line.
constexpr double HEADROOM = 0.08;

// The lines of the section, in the order of the legend. Each is drawn and
// named in the legend from its one entry here, so that a line and its key
// cannot differ; the class lets a script find the line in the picture.
enum SectionLine { BED, WATER, NORMAL, CRITICAL };
struct LineStyle {
    const char* name;    // class of the polyline
    const char* legend;  // its text in the legend
    const char* stroke;  // its style
};
constexpr LineStyle LINE_STYLES[] = {
    {"bed", "Sohle", "stroke:#8b5a2b;stroke-width:2.5"},
    {"water", "Wasserspiegel", "stroke:#1f5fbf;stroke-width:2.5"},
    {"normal", "Normalwasserspiegel (hn)", "stroke:#2e8b57;stroke-width:1.5;stroke-dasharray:8 5"},
    {"critical", "Grenztiefe (hgr)", "stroke:#c0392b;stroke-width:1.5;stroke-dasharray:3 4"},
};

}  // namespace

void writeProfileSvg(std::FILE* out, const BackwaterRun& run) {
    const BackwaterInput& in = run.input;
    const BackwaterResult& r = run.result;
    const int lastStation = FINE_STEP_COUNT - 1;
    // Stations count from the control profile in the direction of the march:
    // upstream the bed rises away from it, downstream it falls.
    const bool downstream = marchedDownstream(r);
    const std::int32_t length = marchLength(r);
    const bool hasLength = downstream || r.kind != LengthKind::None;

    // Horizontal range: a little past the length (or the jump), or the whole march.
    int xEndStation = lastStation;
    if (length < lastStation) {
        const double wanted = niceCeil(length * 1.15 + 20.0);
        xEndStation = wanted < lastStation ? static_cast<int>(wanted) : lastStation;
    }
    const double bed0 = bedLevel(in, 0.0);
    auto bedAt = [&](double x) { return bedLevel(in, downstream ? -x : x); };

    // Vertical range: every line over the horizontal range, finite values only.
    double yLo = INFINITY, yHi = -INFINITY;
    auto cover = [&](double y) {
        if (std::isfinite(y)) {
            yLo = y < yLo ? y : yLo;
            yHi = y > yHi ? y : yHi;
        }
    };
    for (double x : {0.0, static_cast<double>(xEndStation)}) {
        cover(bedAt(x));
        cover(bedAt(x) + r.hn);
        cover(bedAt(x) + r.hgr);
    }
    for (int j = 0; j <= xEndStation; ++j) cover(marchStation(run, j).wsp);
    // Where the jump stands between two stations, in the march's direction.
    const double jumpX = r.jump.atControl ? 0.0 : r.jump.station + 0.5;
    if (r.jump.located) {
        cover(bedAt(jumpX) + r.jump.h1);
        cover(bedAt(jumpX) + r.jump.h2);
    }
    // Headroom above the highest line, for its labels.
    if (yHi > yLo) yHi += HEADROOM * (yHi - yLo);
    double yStep = 0.0;
    if (yHi > yLo && std::isfinite(yHi - yLo)) {
        yStep = tickStep(yHi - yLo, 6);
        yLo = std::floor(yLo / yStep) * yStep;
        yHi = std::ceil(yHi / yStep) * yStep;
        if (yHi - yLo < yStep * 2) yHi = yLo + 2 * yStep;
    }
    // Levels so large that a metre no longer shows in a double, or no finite
    // level at all: a plain range of 0 to 1 keeps the picture drawable.
    if (!(yStep > 0.0 && std::isfinite(yLo) && std::isfinite(yHi) && yLo + yStep > yLo)) {
        yLo = 0.0;
        yHi = 1.0;
        yStep = 0.2;
    }
    const double xStep = tickStep(xEndStation, 8);

    const Scale X{0.0, static_cast<double>(xEndStation), PLOT_LEFT, PLOT_RIGHT};
    const Scale Y{yLo, yHi, PLOT_BOTTOM, PLOT_TOP};

    Picture p(out);
    p.begin(static_cast<int>(SVG_WIDTH), static_cast<int>(SVG_HEIGHT));

    char title[160];
    if (downstream) {
        std::snprintf(title, sizeof title, "Profiltyp %s: Laenge unterstrom %d m%s", profileTypeName(r.profile),
                      static_cast<int>(length), length == lastStation ? " (und mehr)" : "");
    } else if (r.kind == LengthKind::None) {
        std::snprintf(title, sizeof title, "Profiltyp %s: kein Rueckstau bzw. Senkung", profileTypeName(r.profile));
    } else {
        std::snprintf(title, sizeof title, "Profiltyp %s: %s %d m%s", profileTypeName(r.profile),
                      lengthKindName(r.kind), static_cast<int>(r.length),
                      r.length == lastStation ? " (und mehr)" : "");
    }
    p.text(SVG_WIDTH / 2, 30, "middle", "font-family:sans-serif;font-size:17px;font-weight:bold;fill:#111", title);
    // Where the length means little, the picture says so under its title.
    // Downstream the picture shows the march the warning of supercritical
    // flow asks for, and tells what that march found, if anything.
    BackwaterWarning warnings[MAX_BACKWATER_WARNINGS];
    const int warningCount = backwaterWarnings(in, r, warnings);
    const int shown = downstream && warningCount > 0 && warnings[0] == BackwaterWarning::Supercritical ? 1 : 0;
    if (shown < warningCount) {
        p.text(SVG_WIDTH / 2, 52, "middle", "font-family:sans-serif;font-size:12px;fill:#b03a2e",
               backwaterWarningText(warnings[shown]));
    }

    // Grid, ticks and axes.
    char label[DECIMAL_TEXT_SIZE];
    for (int i = 0; i <= 20 && i * xStep <= xEndStation + 1e-9; ++i) {
        const double x = i * xStep;
        p.line(X(x), PLOT_TOP, X(x), PLOT_BOTTOM, "stroke:#e3e3e3;stroke-width:1");
        tickLabel(x, xStep, label);
        p.text(X(x), PLOT_BOTTOM + 18, "middle", SMALL, label, "tick-x");
    }
    for (int i = 0; i <= 20 && yLo + i * yStep <= yHi + yStep * 1e-9; ++i) {
        const double y = yLo + i * yStep;
        p.line(PLOT_LEFT, Y(y), PLOT_RIGHT, Y(y), "stroke:#e3e3e3;stroke-width:1");
        tickLabel(y, yStep, label);
        p.text(PLOT_LEFT - 8, Y(y) + 4, "end", SMALL, label, "tick-y");
    }
    p.plotBox(static_cast<int>(PLOT_LEFT), static_cast<int>(PLOT_TOP), static_cast<int>(PLOT_RIGHT - PLOT_LEFT),
              static_cast<int>(PLOT_BOTTOM - PLOT_TOP));
    p.text((PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_BOTTOM + 42, "middle", LABEL,
           downstream ? "Entfernung unterstrom [m]" : "Entfernung oberstrom [m]");
    p.verticalText(24, (PLOT_TOP + PLOT_BOTTOM) / 2, LABEL, "Hoehe [m]");

    // The direction of flow, beside the axis name: towards the control
    // profile upstream of it, away from it downstream.
    const double arrowY = PLOT_BOTTOM + 38, arrowFrom = PLOT_RIGHT - 150, arrowTo = PLOT_RIGHT - 40;
    const double tip = downstream ? arrowTo : arrowFrom, tail = downstream ? arrowFrom : arrowTo;
    const double back = downstream ? -10.0 : 10.0;
    p.line(tail, arrowY, tip, arrowY, "stroke:#1f5fbf;stroke-width:2");
    const double arrow[] = {tip, arrowY, tip + back, arrowY - 5, tip + back, arrowY + 5};
    p.polygon("flow", arrow, 3, "fill:#1f5fbf");
    p.text((arrowFrom + arrowTo) / 2, arrowY - 8, "middle", SMALL, "Fliessrichtung");

    // The lines, clipped to the plot box.
    const double xEnd = xEndStation;
    // Into the plot box; a NaN, from inputs at the limits of a double, to its bottom.
    auto clampY = [&](double y) { return !(y <= PLOT_BOTTOM) ? PLOT_BOTTOM : y < PLOT_TOP ? PLOT_TOP : y; };
    // The bed and the lines parallel to it at a depth of `offset` above it.
    auto straight = [&](SectionLine line, double offset) {
        if (!std::isfinite(offset)) return;
        p.beginPolyline(LINE_STYLES[line].name, LINE_STYLES[line].stroke);
        p.point(X(0.0), clampY(Y(bedAt(0.0) + offset)));
        p.point(X(xEnd), clampY(Y(bedAt(xEnd) + offset)));
        p.endPolyline();
    };
    straight(BED, 0.0);
    straight(NORMAL, r.hn);
    straight(CRITICAL, r.hgr);
    const int every = xEndStation / 1500 + 1;
    p.beginPolyline(LINE_STYLES[WATER].name, LINE_STYLES[WATER].stroke);
    const bool stepAtJump = r.jump.located && !r.jump.atControl;
    for (int j = 0; j <= xEndStation; ++j) {
        // Every few stations, and both next to a jump, where the water
        // surface goes on level to the jump and rises or falls there as a
        // vertical step.
        const bool besideJump = stepAtJump && (j == r.jump.station || j == r.jump.station + 1);
        if (j % every != 0 && !besideJump) continue;
        const MarchStation s = marchStation(run, j);
        if (std::isfinite(s.wsp)) p.point(X(j), clampY(Y(s.wsp)));
        if (stepAtJump && j == r.jump.station && j + 1 <= xEndStation) {
            const double before = bedAt(jumpX) + s.h;
            const double after = bedAt(jumpX) + marchStation(run, j + 1).h;
            if (std::isfinite(before) && std::isfinite(after)) {
                p.point(X(jumpX), clampY(Y(before)));
                p.point(X(jumpX), clampY(Y(after)));
            }
        }
    }
    p.endPolyline();

    // The legend, below the axis name: a piece of each line and its name.
    double legendX = PLOT_LEFT;
    const double legendY = SVG_HEIGHT - 22;
    for (const LineStyle& entry : LINE_STYLES) {
        p.line(legendX, legendY - 4, legendX + 28, legendY - 4, entry.stroke);
        p.text(legendX + 34, legendY, "start", SMALL, entry.legend);
        legendX += 58 + 6.2 * static_cast<double>(std::strlen(entry.legend));
    }

    // The control profile, the jump and the end of the length.
    p.line(X(0.0), clampY(Y(bed0)), X(0.0), clampY(Y(in.wsp)), "stroke:#111;stroke-width:3");
    p.text(X(0.0) + 6, clampY(Y(in.wsp)) - 8, "start", SMALL, "Kontrollprofil");
    const double yBand = marchStation(run, length).wsp;
    if (r.jump.located) {
        // The jump stands between the last station before it and the next.
        const double x = jumpX;
        const double y1 = clampY(Y(bedAt(x) + r.jump.h1)), y2 = clampY(Y(bedAt(x) + r.jump.h2));
        if (std::isfinite(y1) && std::isfinite(y2)) {
            p.line(X(x), y1, X(x), y2, "stroke:#d35400;stroke-width:4", "jump");
            // Named at the end of the step away from the length's mark.
            const double top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
            const double mark = std::isfinite(yBand) ? clampY(Y(yBand)) : bottom;
            const double y = std::fabs(top - mark) > std::fabs(bottom - mark) ? top - 12 : bottom + 20;
            p.text(X(x) + 9, y, "start", "font-family:sans-serif;font-size:13px;font-weight:bold;fill:#d35400",
                   "Wechselsprung", "jump");
        }
    }
    if (hasLength && std::isfinite(yBand)) {
        const double y = clampY(Y(yBand));
        p.circle("band", X(length), y, 5, "fill:#1f5fbf");
        if (downstream) {
            std::snprintf(label, sizeof label, "Laenge %d m", static_cast<int>(length));
        } else {
            std::snprintf(label, sizeof label, "%s %d m", lengthKindName(r.kind), static_cast<int>(length));
        }
        const bool right = X(length) < (PLOT_LEFT + PLOT_RIGHT) / 2;
        p.text(X(length) + (right ? 9 : -9), y - 10, right ? "start" : "end", LABEL, label);
    }
    p.end();
}
