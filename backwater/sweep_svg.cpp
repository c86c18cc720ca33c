#include "backwater/sweep_svg.h"

#include <cmath>
#include <cstring>

#include "text/decimal_text.h"
#include "text/svg_picture.h"

using svg_picture::Axis;
using svg_picture::Picture;
using svg_picture::Scale;
using svg_picture::roundAxis;

namespace {

// Both pictures: title and subtitle above, a strip for the names of the
// stretches between them and the plot, the axes' names and the legend below.
constexpr int WIDTH = 900, HEIGHT = 580;
constexpr double LEFT = 100, RIGHT = 860, TOP = 100, BOTTOM = 450;
constexpr double STRIP = 22;  // height of the strip of names above the plot
constexpr double LEGEND_Y = 548;

constexpr const char* TITLE = "font-family:sans-serif;font-size:17px;font-weight:bold;fill:#111";
constexpr const char* SUBTITLE = "font-family:sans-serif;font-size:12px;fill:#444";
constexpr const char* SMALL = "font-family:sans-serif;font-size:11px;fill:#333";
constexpr const char* NAME = "font-family:sans-serif;font-size:12px;font-weight:bold;fill:#222";

constexpr const char* LENGTH_STROKE = "stroke:#1f5fbf;stroke-width:2";
constexpr const char* LENGTH_FILL = "fill:#1f5fbf";
constexpr const char* JUMP_STROKE = "stroke:#d35400;stroke-width:2;stroke-dasharray:6 3";
constexpr const char* JUMP_FILL = "fill:#d35400";
constexpr const char* REFUSED_FILL = "fill:#d9d9d9";
// Neighbouring stretches of the swept value alternate between two tints.
constexpr const char* STRETCH_FILL[] = {"fill:#eef3fa", "fill:#fbf3e9"};

// Up to this many values each one gets its own mark; beyond, the lines alone.
constexpr long MARKED_VALUES = 60;

// The axis name of each field a sweep varies, as the window labels it.
const struct {
    const char* name;
    const char* axis;
} SWEPT_AXES[] = {
    {"Q", "Q: Wassermenge [m3/s]"},
    {"hu", "hu: Wassertiefe am Kontrollprofil [m]"},
    {"kst", "kst: Geschwindigkeitsbeiwert [m^(1/3)/s]"},
    {"Iso", "Iso: Sohlgefaelle [-]"},
    {"bso", "bso: Sohlbreite [m]"},
    {"m", "m: Boeschungsneigung rechts [-]"},
    {"n", "n: Boeschungsneigung links [-]"},
    {"beta", "beta: Geschwindigkeitshoehenbeiwert [-]"},
};

const char* sweptAxis(const char* name) {
    for (const auto& a : SWEPT_AXES) {
        if (std::strcmp(a.name, name) == 0) return a.axis;
    }
    return name;
}

// "NAME von FROM bis LAST, Schritt STEP (N Werte)": what was swept.
void describeRange(const char* name, const ValueRange& range, double last, long count, char (&text)[256]) {
    char from[DECIMAL_TEXT_SIZE], to[DECIMAL_TEXT_SIZE], step[DECIMAL_TEXT_SIZE];
    // Twelve digits: the last value without the noise of the steps' sum.
    from[writeGeneral(range.from, 12, from)] = '\0';
    to[writeGeneral(last, 12, to)] = '\0';
    step[writeGeneral(range.step, 12, step)] = '\0';
    std::snprintf(text, sizeof text, "%s von %s bis %s, Schritt %s (%ld %s)", name, from, to, step, count,
                  count == 1 ? "Wert" : "Werte");
}

// The x axis of the swept values, from the first to the last.
Axis valueAxis(double first, double last) {
    return roundAxis(first, last, 8);
}

// The border between the stretches of neighbouring values a and b: halfway.
double stretchEdge(const Scale& X, double a, double b) {
    return X(a + (b - a) / 2);
}

// A series of values against the swept one, drawn as lines through the
// values that have one, broken where one has none and where the stretch
// changes (another profile type measures another length); a value alone
// gets a mark, so that it shows, and with few values every one does.
template <class Has, class Y, class Key>
void series(Picture& p, const char* name, const Scale& X, const Y& y, const double* xs, long count, Has has, Key key,
            const char* stroke, const char* fill) {
    long i = 0;
    while (i < count) {
        if (!has(i)) {
            ++i;
            continue;
        }
        long end = i;
        while (end < count && has(end) && key(end) == key(i)) ++end;
        if (end - i > 1) {
            p.beginPolyline(name, stroke);
            for (long k = i; k < end; ++k) p.point(X(xs[k]), y(k));
            p.endPolyline();
        }
        if (end - i == 1 || count <= MARKED_VALUES) {
            for (long k = i; k < end; ++k) p.circle(name, X(xs[k]), y(k), 4, fill);
        }
        i = end;
    }
}

// The legend: a line, a dot or a box for each entry and its text, in a row.
struct LegendEntry {
    const char* kind;  // "line", "dot" or "box"
    const char* style;
    const char* text;
};

void legend(Picture& p, const LegendEntry* entries, int count) {
    double x = LEFT;
    for (int i = 0; i < count; ++i) {
        const LegendEntry& e = entries[i];
        if (std::strcmp(e.kind, "line") == 0) {
            p.line(x, LEGEND_Y - 4, x + 28, LEGEND_Y - 4, e.style);
        } else if (std::strcmp(e.kind, "dot") == 0) {
            p.circle("legend", x + 14, LEGEND_Y - 4, 4, e.style);
        } else {
            p.rect("legend", x + 4, LEGEND_Y - 12, x + 24, LEGEND_Y + 2, e.style);
        }
        p.text(x + 34, LEGEND_Y, "start", SMALL, e.text);
        x += 58 + 6.2 * static_cast<double>(std::strlen(e.text));
    }
}

// The stretches of the swept value: runs of neighbouring values with the
// same key (a profile type, or none for refused values), each shaded over
// the plot's height and named in the strip above it where its name fits.
// `name` answers nullptr for refused values, "" for a stretch not shown.
template <class Key, class Name>
void stretches(Picture& p, const Scale& X, const double* xs, long count, Key key, Name name) {
    long i = 0;
    int tint = 0;
    double lastLabelEnd = -1e300;
    while (i < count) {
        long end = i;
        while (end < count && key(end) == key(i)) ++end;
        const double x0 = i == 0 ? LEFT : stretchEdge(X, xs[i - 1], xs[i]);
        const double x1 = end == count ? RIGHT : stretchEdge(X, xs[end - 1], xs[end]);
        const char* label = name(i);
        const bool refused = label == nullptr;
        if (!refused && label[0] == '\0') {  // a stretch that is not shown
            i = end;
            continue;
        }
        p.rect(refused ? "refused" : "stretch", x0, TOP, x1, BOTTOM, refused ? REFUSED_FILL : STRETCH_FILL[tint]);
        p.rect(refused ? "refused" : "stretch", x0, TOP - STRIP, x1, TOP, refused ? REFUSED_FILL : STRETCH_FILL[tint]);
        if (!refused) tint = 1 - tint;
        if (i > 0) p.line(x0, TOP - STRIP, x0, BOTTOM, "stroke:#9aa5b1;stroke-width:1");
        const char* shown = refused ? "abgewiesen" : label;
        const double width = 7.5 * static_cast<double>(std::strlen(shown)) + 6;
        const double middle = (x0 + x1) / 2;
        if (x1 - x0 >= width && middle - width / 2 > lastLabelEnd) {
            p.text(middle, TOP - 7, "middle", refused ? SMALL : NAME, shown, refused ? "refused" : "profile");
            lastLabelEnd = middle + width / 2;
        }
        i = end;
    }
}

}  // namespace

void writeSweepSvg(std::FILE* out, const SweepSpec& spec, const SweepPoint* points, long count) {
    std::vector<double> xs(static_cast<std::size_t>(count));
    // Lengths and jumps share the vertical axis: metres from the control
    // profile, upstream positive, downstream negative; 0 always shows.
    double lo = 0.0, hi = 0.0;
    for (long i = 0; i < count; ++i) {
        const SweepPoint& pt = points[i];
        xs[static_cast<std::size_t>(i)] = pt.value;
        if (pt.hasLength) {
            lo = pt.length < lo ? pt.length : lo;
            hi = pt.length > hi ? pt.length : hi;
        }
        if (pt.hasJump) {
            lo = pt.jump < lo ? pt.jump : lo;
            hi = pt.jump > hi ? pt.jump : hi;
        }
    }
    if (hi - lo < 10.0) hi = lo + 10.0;
    // Headroom above the highest value and below the lowest, for the names
    // of the sides.
    const double room = 0.08 * (hi - lo);
    hi += room;
    lo -= lo < 0.0 ? room : 0.0;
    const double last = count > 0 ? points[count - 1].value : spec.range.from;
    const Axis ax = valueAxis(spec.range.from, last);
    const Axis ay = roundAxis(lo, hi, 7);
    const Scale X{ax.lo, ax.hi, LEFT, RIGHT};
    const Scale Y{ay.lo, ay.hi, BOTTOM, TOP};

    Picture p(out);
    p.begin(WIDTH, HEIGHT);
    char title[160];
    std::snprintf(title, sizeof title, "Stau- bzw. Senkungsweite und Wechselsprung ueber %s", spec.sweptName);
    p.text(WIDTH / 2.0, 30, "middle", TITLE, title);
    char subtitle[256];
    describeRange(spec.sweptName, spec.range, last, count, subtitle);
    p.text(WIDTH / 2.0, 52, "middle", SUBTITLE, subtitle);

    const double* x = xs.data();
    auto stretchOf = [&](long i) { return points[i].computed ? static_cast<int>(points[i].profile) : -1; };
    stretches(
        p, X, x, count, stretchOf,
        [&](long i) -> const char* {
            if (!points[i].computed) return nullptr;
            return points[i].profile == ProfileType::None ? "hu = hn" : profileTypeName(points[i].profile);
        });
    p.axes(X, ax.step, Y, ay.step, sweptAxis(spec.sweptName), "Entfernung vom Kontrollprofil [m]");

    // The control profile, and which side is which.
    p.line(LEFT, Y(0.0), RIGHT, Y(0.0), "stroke:#111;stroke-width:1.5", "control");
    p.text(RIGHT - 6, Y(0.0) - 6, "end", SMALL, "Kontrollprofil");
    if (Y(0.0) - TOP > 30) p.text(LEFT + 6, TOP + 16, "start", SMALL, "oberstrom");
    if (BOTTOM - Y(0.0) > 30) p.text(LEFT + 6, BOTTOM - 8, "start", SMALL, "unterstrom");

    series(
        p, "length", X, [&](long i) { return Y(points[i].length); }, x, count,
        [&](long i) { return points[i].hasLength; }, stretchOf, LENGTH_STROKE, LENGTH_FILL);
    series(
        p, "jump", X, [&](long i) { return Y(points[i].jump); }, x, count, [&](long i) { return points[i].hasJump; },
        stretchOf, JUMP_STROKE, JUMP_FILL);

    // The legend names what the picture shows.
    bool jumps = false, refused = false;
    for (long i = 0; i < count; ++i) {
        jumps |= points[i].hasJump;
        refused |= !points[i].computed;
    }
    LegendEntry entries[3] = {{"line", LENGTH_STROKE, "Stau- bzw. Senkungsweite (unterstrom negativ)"}};
    int shown = 1;
    if (jumps) entries[shown++] = {"line", JUMP_STROKE, "Wechselsprung (Station)"};
    if (refused) entries[shown++] = {"box", REFUSED_FILL, "Eingabe abgewiesen: keine Werte"};
    legend(p, entries, shown);
    p.end();
}

void writeChainSweepSvg(std::FILE* out, const ChainInput& in, const ValueRange& range,
                        const std::vector<ChainSweepPoint>& points) {
    const long count = static_cast<long>(points.size());
    std::vector<double> xs(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) xs[i] = points[i].Q;
    double length = 0.0;
    for (int k = 0; k < in.reachCount; ++k) length += in.reach[k].L;
    if (!(length > 0.0)) length = 1.0;

    const double last = count > 0 ? points.back().Q : range.from;
    const Axis ax = valueAxis(range.from, last);
    const Axis ay = roundAxis(0.0, length, 8);
    const Scale X{ax.lo, ax.hi, LEFT, RIGHT};
    // Stations grow downwards, as the water flows: the upstream end on top.
    const Scale Y{0.0, length, TOP, BOTTOM};

    Picture p(out);
    p.begin(WIDTH, HEIGHT);
    p.text(WIDTH / 2.0, 30, "middle", TITLE, "Wechselsprung in der Strecke ueber dem Abfluss");
    char subtitle[256];
    describeRange("Q", range, last, count, subtitle);
    p.text(WIDTH / 2.0, 52, "middle", SUBTITLE, subtitle);

    // The reaches as horizontal bands, each named at its left.
    double x0 = 0.0;
    for (int k = 0; k < in.reachCount; ++k) {
        const double x1 = x0 + in.reach[k].L;
        p.rect("reach", LEFT, Y(x0), RIGHT, Y(x1), STRETCH_FILL[k % 2]);
        if (k > 0) {
            p.line(LEFT, Y(x0), RIGHT, Y(x0), "stroke:#5d6d7e;stroke-width:1.2;stroke-dasharray:5 3", "junction");
            const JunctionElement e = in.junction[k - 1].element;
            if (e != JunctionElement::Plain) {
                p.text(RIGHT - 6, Y(x0) - 4, "end", SMALL, e == JunctionElement::Drop ? "Absturz" : "Wehr");
            }
        }
        x0 = x1;
    }
    // The discharges without a solution, as gaps the height of the plot.
    stretches(
        p, X, xs.data(), count, [&](long i) { return points[static_cast<std::size_t>(i)].computed ? 0 : -1; },
        [&](long i) -> const char* { return points[static_cast<std::size_t>(i)].computed ? "" : nullptr; });
    p.axes(X, ax.step, Y, ay.step, "Q: Wassermenge [m3/s]", "Station ab oberem Ende [m]");
    // Each reach named at the top left of its band, over the grid.
    x0 = 0.0;
    for (int k = 0; k < in.reachCount; ++k) {
        const double x1 = x0 + in.reach[k].L;
        char name[32 + DECIMAL_TEXT_SIZE];
        char slope[DECIMAL_TEXT_SIZE];
        slope[writeShortest(in.reach[k].Iso, slope)] = '\0';
        std::snprintf(name, sizeof name, "Strecke %d (Iso %s)", k + 1, slope);
        if (Y(x1) - Y(x0) >= 16) p.text(LEFT + 6, Y(x0) + 14, "start", NAME, name, "reach");
        x0 = x1;
    }
    const int r = count <= 200 ? 4 : 2;
    for (const ChainSweepPoint& pt : points) {
        for (double x : pt.jumps) p.circle("jump", X(pt.Q), Y(x), r, JUMP_FILL);
    }
    bool unsolved = false;
    for (const ChainSweepPoint& pt : points) unsolved |= !pt.computed;
    const LegendEntry entries[] = {
        {"dot", JUMP_FILL, "Wechselsprung"},
        {"box", STRETCH_FILL[0], "Strecken, Grenzen gestrichelt"},
        {"box", REFUSED_FILL, "keine Loesung"},
    };
    legend(p, entries, unsolved ? 3 : 2);
    p.end();
}
