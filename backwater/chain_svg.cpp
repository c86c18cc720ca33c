#include "backwater/chain_svg.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "backwater/chain_messages.h"
#include "text/svg_picture.h"
#include "text/decimal_text.h"

using svg_picture::Picture;
using svg_picture::Scale;
using svg_picture::tickLabel;
using svg_picture::tickStep;

namespace {

// The picture and its plot box, in its own pixels: every line of the
// section lies inside the box; above it the title and the warnings, below
// it the axis, the direction of flow and the legend in two rows.
constexpr int SVG_WIDTH = 1000, SVG_HEIGHT = 600;
constexpr double PLOT_LEFT = 90, PLOT_RIGHT = 960, PLOT_TOP = 80, PLOT_BOTTOM = 470;

// Whole-metre points of the water line at most, so that a chain of 100 km
// stays a file of some hundred kilobytes: one point every few metres is
// still far finer than a pixel. The rows of every junction, jump and
// control, and both ends of every reach, are kept on top of them.
constexpr std::int64_t WATER_POINTS = 2000;

// Room left above the highest line, as a share of the levels' range: the
// reach labels stand there.
constexpr double HEADROOM = 0.18;

// Width of a character of the small font, for fitting labels [px].
constexpr double SMALL_CHAR = 6.2;

constexpr const char* TITLE = "font-family:sans-serif;font-size:17px;font-weight:bold;fill:#111";
constexpr const char* LABEL = "font-family:sans-serif;font-size:13px;fill:#222";
constexpr const char* SMALL = "font-family:sans-serif;font-size:11px;fill:#333";
constexpr const char* WARNING = "font-family:sans-serif;font-size:12px;fill:#b03a2e";
// The names of marks in the plot, with a white rim that keeps them
// readable where they cross a line.
constexpr const char* JUMP_LABEL =
    "font-family:sans-serif;font-size:12px;font-weight:bold;fill:#d35400;stroke:white;stroke-width:3;paint-order:stroke";
constexpr const char* CONTROL_LABEL =
    "font-family:sans-serif;font-size:11px;font-weight:bold;fill:#c0392b;stroke:white;stroke-width:3;paint-order:stroke";
constexpr const char* MARK_LABEL = "font-family:sans-serif;font-size:11px;fill:#333;stroke:white;stroke-width:3;paint-order:stroke";

// The elements of the section, in the order of the legend. Each is drawn
// and keyed in the legend from its one entry here; the class lets a script
// find it in the picture.
enum Element { BED, WATER, NORMAL, CRITICAL, JUMP, CONTROL, WEIR, BOUNDARY };
enum class Key { Line, Step, Triangle, Block, Boundary };
struct ElementStyle {
    const char* name;    // class of its lines
    const char* legend;  // its text in the legend
    const char* style;   // its stroke or fill
    Key key;             // how the legend shows it
};
constexpr ElementStyle STYLES[] = {
    {"bed", "Sohle", "stroke:#8b5a2b;stroke-width:2.5", Key::Line},
    {"water", "Wasserspiegel", "stroke:#1f5fbf;stroke-width:2.5", Key::Line},
    {"normal", "Normalwasserspiegel (hn)", "stroke:#2e8b57;stroke-width:1.5;stroke-dasharray:8 5", Key::Line},
    {"critical", "Grenztiefe (hgr)", "stroke:#c0392b;stroke-width:1.5;stroke-dasharray:3 4", Key::Line},
    {"jump", "Wechselsprung", "stroke:#d35400;stroke-width:4", Key::Step},
    {"control", "Kontrolle: Grenztiefe", "fill:#c0392b", Key::Triangle},
    {"weir", "Wehr, Schuetz", "fill:#6b6f73;stroke:#3d4145;stroke-width:1", Key::Block},
    {"boundary", "Streckengrenze", "stroke:#8a8a8a;stroke-width:1;stroke-dasharray:2 3", Key::Boundary},
};

// A number for a caption, the same text on every platform: its shortest
// text (20, 1500.25, 0.0015, 1e-05), but in plain notation where that
// would be a power of ten of a large number (100000, not 1e+05).
struct Plain {
    char text[FIXED_TEXT_SIZE + 1];
    explicit Plain(double value) {
        char shortest[DECIMAL_TEXT_SIZE];
        const int n = writeShortest(value, shortest);
        bool exponent = false;
        for (int i = 0; i < n; ++i) {
            text[i] = shortest[i];
            exponent = exponent || shortest[i] == 'e';
        }
        text[n] = '\0';
        if (!exponent || !(std::fabs(value) >= 1.0 && std::fabs(value) < 1e15)) return;
        // A large number in few digits: whole, or with the decimals it has.
        char* end = appendFixed<0, 3>(text, value);
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        *end = '\0';
    }
};

// Appends `part` to the text of `size` bytes at `text`, cut at its end.
void append(char* text, std::size_t size, const char* part) {
    std::size_t n = std::strlen(text);
    while (n + 1 < size && *part != '\0') text[n++] = *part++;
    text[n] = '\0';
}

// The bed level at x in reach k [m].
double bedAt(const ChainInput& in, const ChainResult& r, int k, double x) {
    return r.reach[k].z0 - (x - r.reach[k].x0) * in.reach[k].Iso;
}

// The level at which the flow passes a controlling junction j through its
// critical depth [m]: where the head Hc comes from, on the crest of a weir
// (two thirds of the head H over a rectangular crest of width b: critical
// flow carries E = 3/2 hc there), at the end of the upper reach (a break
// from mild to steep, a free overfall over a drop) or at the start of the
// lower one (a contraction).
double controlLevel(const ChainInput& in, const ChainResult& r, int j) {
    const ReachState& above = r.reach[j];
    const ReachState& below = r.reach[j + 1];
    const ChainJunction& jn = in.junction[j];
    const double upper = above.z1 + above.Emin, lower = below.z0 + below.Emin;
    if (jn.element == JunctionElement::Weir) {
        const double H = weirHead(in.Q, jn.b, jn.mu);
        const double crest = above.z1 + jn.p + H;
        if (crest >= upper && crest >= lower) return above.z1 + jn.p + 2.0 / 3.0 * H;
    }
    return upper >= lower ? above.z1 + above.hb : below.z0 + below.hb;
}

// The vertical range of the picture: the levels' range with the headroom,
// widened to whole tick steps. Levels so large that a metre no longer shows
// in a double, or no finite level at all, give a plain range of 0 to 1.
void verticalRange(double lo, double hi, double& yLo, double& yHi, double& yStep) {
    yStep = 0.0;
    if (hi > lo && std::isfinite(hi - lo)) {
        const double span = hi - lo;
        hi += HEADROOM * span;
        lo -= 0.02 * span;
        yStep = tickStep(hi - lo, 8);
        lo = std::floor(lo / yStep) * yStep;
        hi = std::ceil(hi / yStep) * yStep;
        if (hi - lo < yStep * 2) hi = lo + 2 * yStep;
    }
    if (!(yStep > 0.0 && std::isfinite(lo) && std::isfinite(hi) && lo + yStep > lo && hi - lo > 0.0)) {
        lo = 0.0;
        hi = 1.0;
        yStep = 0.2;
    }
    yLo = lo;
    yHi = hi;
}

// Labels placed from left to right along one row, each only where it
// clears the one before it.
struct LabelRow {
    double right = -1e300;  // right end of the last label [px]
    // Whether a label from `left` to `left + width` fits; if so, takes its room.
    bool take(double left, double width) {
        if (left < right + 6.0) return false;
        right = left + width;
        return true;
    }
};

// The boxes of the labels set into the plot so far: a label is set only
// where it covers none of them and stays inside the plot box. A chain has
// at most one jump per reach and one at the foot of each junction, a
// control per junction, two ends and a gate: the room is fixed.
struct LabelBoxes {
    static constexpr int ROOM = 4 * CHAIN_MAX_REACHES + 8;
    double box[ROOM][4];  // left, top, right, bottom [px]
    int count = 0;
    // Whether a label of `width` with its baseline at y, from `left`, is free;
    // if so, takes its room.
    bool take(double left, double y, double width) {
        const double l = left - 3, t = y - 12, r = left + width + 3, b = y + 3;
        if (count == ROOM || l < PLOT_LEFT || r > PLOT_RIGHT || t < PLOT_TOP || b > PLOT_BOTTOM) return false;
        for (int i = 0; i < count; ++i) {
            if (l < box[i][2] && box[i][0] < r && t < box[i][3] && box[i][1] < b) return false;
        }
        reserve(l, t, r, b);
        return true;
    }
    void reserve(double l, double t, double r, double b) {
        if (count == ROOM) return;
        box[count][0] = l;
        box[count][1] = t;
        box[count][2] = r;
        box[count][3] = b;
        ++count;
    }
};

double textWidth(const char* text) {
    return SMALL_CHAR * static_cast<double>(std::strlen(text));
}

class ChainPicture {
public:
    ChainPicture(std::FILE* out, const ChainInput& in, const ChainResult& r) : p_(out), in_(in), r_(r) {}

    void write() {
        p_.begin(SVG_WIDTH, SVG_HEIGHT);
        title();
        if (!r_.solved || r_.stationCount < 2 || !(r_.length > 0.0)) {
            p_.text(SVG_WIDTH / 2.0, 56, "middle", WARNING, r_.solved || r_.failure == nullptr ? "Keine Stationen" : r_.failure);
            p_.end();
            return;
        }
        scales();
        axes();
        boundaries();
        lines();
        jumps();
        controls();
        structures();
        legend();
        p_.end();
    }

private:
    // "Laengsschnitt der Kette: 3 Strecken, 4400 m, Q = 20 m3/s", the
    // warnings below it.
    void title() {
        char text[200] = "Laengsschnitt der Kette: ";
        char count[16];
        std::snprintf(count, sizeof count, "%d", in_.reachCount);
        append(text, sizeof text, count);
        append(text, sizeof text, in_.reachCount == 1 ? " Strecke, " : " Strecken, ");
        append(text, sizeof text, Plain(r_.length).text);
        append(text, sizeof text, " m, Q = ");
        append(text, sizeof text, Plain(in_.Q).text);
        append(text, sizeof text, " m3/s");
        p_.text(SVG_WIDTH / 2.0, 28, "middle", TITLE, text);
        if (!r_.solved) return;
        // The first two warnings, and how many more there are.
        int shown = 0, more = 0;
        for (int w = 0; w < CHAIN_WARNING_COUNT; ++w) {
            if (!r_.warned[w]) continue;
            if (shown == 2) {
                ++more;
                continue;
            }
            warning_[shown++] = w;
        }
        for (int i = 0; i < shown; ++i) {
            char line[200] = "Achtung: ";
            append(line, sizeof line, chain_text::WARNINGS[warning_[i]].text);
            if (i == 1 && more > 0) {
                char rest[48];
                std::snprintf(rest, sizeof rest, " (und %d weitere)", more);
                append(line, sizeof line, rest);
            }
            p_.text(SVG_WIDTH / 2.0, 48 + 16 * i, "middle", WARNING, line, "warning");
        }
    }

    // The levels of every line, the headroom above them, and the scales.
    void scales() {
        double lo = INFINITY, hi = -INFINITY;
        auto cover = [&](double y) {
            if (std::isfinite(y)) {
                lo = y < lo ? y : lo;
                hi = y > hi ? y : hi;
            }
        };
        for (int k = 0; k < in_.reachCount; ++k) {
            const ReachState& s = r_.reach[k];
            for (double z : {s.z0, s.z1}) {
                cover(z);
                cover(z + s.hb);
                if (s.hnFound) cover(z + s.hn);
            }
            if (k + 1 < in_.reachCount && in_.junction[k].element == JunctionElement::Weir) cover(s.z1 + in_.junction[k].p);
        }
        const ReachState& last = r_.reach[in_.reachCount - 1];
        if (in_.downstream.kind == DownstreamKind::Weir) cover(last.z1 + in_.downstream.p);
        for (int i = 0; i < r_.stationCount; ++i) cover(r_.station[i].zs + r_.station[i].h);
        linesTop_ = hi;
        double yLo, yHi;
        verticalRange(lo, hi, yLo, yHi, yStep_);
        X_ = Scale{0.0, r_.length, PLOT_LEFT, PLOT_RIGHT};
        Y_ = Scale{yLo, yHi, PLOT_BOTTOM, PLOT_TOP};
        yLo_ = yLo;
        yHi_ = yHi;
    }

    // Into the plot box; a NaN to its bottom and left.
    static double clampY(double y) { return !(y <= PLOT_BOTTOM) ? PLOT_BOTTOM : y < PLOT_TOP ? PLOT_TOP : y; }
    static double clampX(double x) { return !(x >= PLOT_LEFT) ? PLOT_LEFT : x > PLOT_RIGHT ? PLOT_RIGHT : x; }
    double px(double x) const { return clampX(X_(x)); }
    double py(double z) const { return clampY(Y_(z)); }

    // Grid, ticks, the plot box, the axis names and the direction of flow.
    void axes() {
        char label[DECIMAL_TEXT_SIZE];
        const double xStep = tickStep(r_.length, 8);
        for (int i = 0; i <= 20 && i * xStep <= r_.length * (1.0 + 1e-12); ++i) {
            const double x = i * xStep;
            p_.line(px(x), PLOT_TOP, px(x), PLOT_BOTTOM, "stroke:#e3e3e3;stroke-width:1");
            tickLabel(x, xStep, label);
            p_.text(px(x), PLOT_BOTTOM + 18, "middle", SMALL, label, "tick-x");
        }
        for (int i = 0; i <= 20 && yLo_ + i * yStep_ <= yHi_ + yStep_ * 1e-9; ++i) {
            const double y = yLo_ + i * yStep_;
            p_.line(PLOT_LEFT, py(y), PLOT_RIGHT, py(y), "stroke:#e3e3e3;stroke-width:1");
            tickLabel(y, yStep_, label);
            p_.text(PLOT_LEFT - 8, py(y) + 4, "end", SMALL, label, "tick-y");
        }
        p_.plotBox(static_cast<int>(PLOT_LEFT), static_cast<int>(PLOT_TOP), static_cast<int>(PLOT_RIGHT - PLOT_LEFT),
                   static_cast<int>(PLOT_BOTTOM - PLOT_TOP));
        p_.text((PLOT_LEFT + PLOT_RIGHT) / 2, PLOT_BOTTOM + 40, "middle", LABEL, "Station x ab Kettenanfang [m]");
        p_.verticalText(24, (PLOT_TOP + PLOT_BOTTOM) / 2, LABEL, "Hoehe [m]");
        // Downstream is to the right, as x grows.
        const double arrowY = PLOT_BOTTOM + 36, tail = PLOT_RIGHT - 150, tip = PLOT_RIGHT - 40;
        p_.line(tail, arrowY, tip, arrowY, "stroke:#1f5fbf;stroke-width:2");
        const double arrow[] = {tip, arrowY, tip - 10, arrowY - 5, tip - 10, arrowY + 5};
        p_.polygon("flow", arrow, 3, "fill:#1f5fbf");
        p_.text((tail + tip) / 2, arrowY - 8, "middle", SMALL, "Fliessrichtung");
    }

    // Each reach boundary as a thin vertical line, each reach named above
    // its lines ("Strecke 2", its profile types below) where the name fits
    // its width, else by its number alone, else not at all.
    void boundaries() {
        for (int j = 0; j + 1 < in_.reachCount; ++j) {
            const double x = px(r_.junction[j].x);
            p_.line(x, PLOT_TOP, x, PLOT_BOTTOM, STYLES[BOUNDARY].style, STYLES[BOUNDARY].name);
        }
        // The band of the reach names, kept free of other labels.
        labels_.reserve(PLOT_LEFT, PLOT_TOP, PLOT_RIGHT, PLOT_TOP + 33);
        LabelRow names, types;
        for (int k = 0; k < in_.reachCount; ++k) {
            const ReachState& s = r_.reach[k];
            const double left = px(s.x0), right = px(s.x1), middle = (left + right) / 2;
            char name[32], number[16], profile[64] = "";
            std::snprintf(number, sizeof number, "%d", k + 1);
            std::snprintf(name, sizeof name, "Strecke %d", k + 1);
            for (int i = 0; i < s.profileCount; ++i) {
                if (i > 0) append(profile, sizeof profile, "+");
                append(profile, sizeof profile, chainProfileName(s.profile[i]));
            }
            const double room = right - left - 4.0;
            const char* label = textWidth(name) <= room ? name : textWidth(number) <= room + 8.0 ? number : nullptr;
            if (label != nullptr && names.take(middle - textWidth(label) / 2, textWidth(label))) {
                p_.text(middle, PLOT_TOP + 15, "middle", SMALL, label, "reach");
            }
            if (textWidth(profile) <= room && types.take(middle - textWidth(profile) / 2, textWidth(profile))) {
                p_.text(middle, PLOT_TOP + 29, "middle", SMALL, profile, "reach-profile");
            }
        }
    }

    // The bed (its drops as vertical steps), hn and hc of each reach, and
    // the water line of the stations.
    void lines() {
        p_.beginPolyline(STYLES[BED].name, STYLES[BED].style);
        for (int k = 0; k < in_.reachCount; ++k) {
            p_.point(px(r_.reach[k].x0), py(r_.reach[k].z0));
            p_.point(px(r_.reach[k].x1), py(r_.reach[k].z1));
        }
        p_.endPolyline();
        for (int k = 0; k < in_.reachCount; ++k) {
            const ReachState& s = r_.reach[k];
            if (s.hnFound) straight(NORMAL, s, s.hn);
            straight(CRITICAL, s, s.hb);
        }
        // One point every `every` whole metres, and every row that carries
        // an event (a junction, a jump, a control) or ends a reach: the
        // regime changes at these alone.
        const std::int64_t every = static_cast<std::int64_t>(r_.length / WATER_POINTS) + 1;
        p_.beginPolyline(STYLES[WATER].name, STYLES[WATER].style);
        for (int i = 0; i < r_.stationCount; ++i) {
            const ChainStation& st = r_.station[i];
            const ReachState& s = r_.reach[st.reach];
            const bool whole = st.x == std::floor(st.x) && static_cast<std::int64_t>(st.x) % every == 0;
            const bool event = st.event != StationEvent::None || st.x == s.x0 || st.x == s.x1;
            const double level = st.zs + st.h;
            if ((whole || event) && std::isfinite(level)) p_.point(px(st.x), py(level));
        }
        p_.endPolyline();
    }

    // A line at `offset` above the bed of reach s.
    void straight(Element line, const ReachState& s, double offset) {
        if (!std::isfinite(offset)) return;
        p_.beginPolyline(STYLES[line].name, STYLES[line].style);
        p_.point(px(s.x0), py(s.z0 + offset));
        p_.point(px(s.x1), py(s.z1 + offset));
        p_.endPolyline();
    }

    // A weir body at x, its crest at `crest`, standing on `foot`, drawn on
    // the upstream side of x: the weir closes the reach above it.
    void weirBody(double x, double foot, double crest) {
        const double right = px(x), left = clampX(right - 6.0);
        const double top = py(crest), bottom = py(foot);
        const double corners[] = {left, bottom, left, top, right, top, right, bottom};
        p_.polygon(STYLES[WEIR].name, corners, 4, STYLES[WEIR].style);
    }

    // Weirs between reaches and at the end, and a gate at the start.
    void structures() {
        for (int j = 0; j + 1 < in_.reachCount; ++j) {
            if (in_.junction[j].element != JunctionElement::Weir) continue;
            const ReachState& above = r_.reach[j];
            weirBody(above.x1, above.z1 < r_.reach[j + 1].z0 ? above.z1 : r_.reach[j + 1].z0, above.z1 + in_.junction[j].p);
        }
        const ReachState& last = r_.reach[in_.reachCount - 1];
        if (in_.downstream.kind == DownstreamKind::Weir) weirBody(last.x1, last.z1, last.z1 + in_.downstream.p);
        if (in_.upstream.kind == UpstreamKind::Gate) {
            // The gate's lip at a above the bed, the gate up to the top of
            // the lines.
            const ReachState& first = r_.reach[0];
            const double x = clampX(X_(0.0) + 3.0);
            const double lip = py(first.z0 + in_.upstream.a);
            const double top = py(linesTop_);
            p_.line(x, lip, x, top < lip ? top : lip, "stroke:#3d4145;stroke-width:5", "gate");
            label(x, top, lip, "Schuetz", MARK_LABEL, SMALL_CHAR, "gate-label");
        }
    }

    // A label beside a mark at x that spans the pixels top to bottom: to
    // its right above it, else to its left, else higher, else below it,
    // wherever it covers no other label; none where no place is free.
    void label(double x, double top, double bottom, const char* text, const char* style, double charWidth,
               const char* name) {
        const double width = charWidth * static_cast<double>(std::strlen(text));
        const double ys[] = {top - 6, top - 20, bottom + 15};
        for (double y : ys) {
            if (labels_.take(x + 8, y, width)) {
                p_.text(x + 8, y, "start", style, text, name);
                return;
            }
            if (labels_.take(x - 8 - width, y, width)) {
                p_.text(x - 8, y, "end", style, text, name);
                return;
            }
        }
    }

    // Each jump: a thick vertical step from its depth before to its depth
    // after, above the bed of its reach at its station, and its name.
    void jumps() {
        for (int i = 0; i < r_.jumpCount; ++i) {
            const ChainJump& jump = r_.jump[i];
            const double z = bedAt(in_, r_, jump.reach, jump.x);
            const double x = px(jump.x), y1 = py(z + jump.h1), y2 = py(z + jump.h2);
            p_.line(x, y1, x, y2, STYLES[JUMP].style, STYLES[JUMP].name);
            label(x, y1 < y2 ? y1 : y2, y1 < y2 ? y2 : y1, "Wechselsprung", JUMP_LABEL, 7.0, "jump-label");
        }
    }

    // A triangle pointing down at the level of critical flow, at x, and
    // its name.
    void control(const char* name, double x, double level) {
        const double cx = x < PLOT_LEFT + 6 ? PLOT_LEFT + 6 : x > PLOT_RIGHT - 6 ? PLOT_RIGHT - 6 : x;
        const double y = py(level);
        const double top = y - 11 < PLOT_TOP ? PLOT_TOP : y - 11;
        const double corners[] = {cx - 6, top, cx + 6, top, cx, top + 11};
        p_.polygon(name, corners, 3, STYLES[CONTROL].style);
        label(cx, top, top + 11, "Grenztiefe", CONTROL_LABEL, SMALL_CHAR + 0.4, "control-label");
    }

    // Each controlling junction, and each end of the chain that the flow
    // passes at critical depth (a free overfall, a free entrance to a
    // steep reach), marked "Grenztiefe".
    void controls() {
        const ChainStation& first = r_.station[0];
        if (first.regime == FlowRegime::Critical) control("end-control", px(first.x), first.zs + first.h);
        for (int j = 0; j + 1 < in_.reachCount; ++j) {
            if (r_.junction[j].flow == JunctionFlow::Control) {
                control(STYLES[CONTROL].name, px(r_.junction[j].x), controlLevel(in_, r_, j));
            }
        }
        const ChainStation& last = r_.station[r_.stationCount - 1];
        if (last.regime == FlowRegime::Critical) control("end-control", px(last.x), last.zs + last.h);
    }

    // A piece of each element and its name, in two rows below the axis.
    void legend() {
        double x = PLOT_LEFT;
        int row = 0;
        for (const ElementStyle& entry : STYLES) {
            const double width = 44 + SMALL_CHAR * static_cast<double>(std::strlen(entry.legend));
            if (x + width > SVG_WIDTH - 20) {
                x = PLOT_LEFT;
                ++row;
            }
            const double y = SVG_HEIGHT - 46 + 22 * row;
            switch (entry.key) {
                case Key::Line: p_.line(x, y - 4, x + 28, y - 4, entry.style); break;
                case Key::Step: p_.line(x + 14, y - 11, x + 14, y + 3, entry.style); break;
                case Key::Triangle: {
                    const double corners[] = {x + 8, y - 11, x + 20, y - 11, x + 14, y};
                    p_.polygon("legend", corners, 3, entry.style);
                    break;
                }
                case Key::Block: {
                    const double corners[] = {x + 11, y + 2, x + 11, y - 11, x + 17, y - 11, x + 17, y + 2};
                    p_.polygon("legend", corners, 4, entry.style);
                    break;
                }
                case Key::Boundary: p_.line(x + 14, y - 12, x + 14, y + 3, entry.style); break;
            }
            p_.text(x + 34, y, "start", SMALL, entry.legend);
            x += width + 14;
        }
    }

    Picture p_;
    const ChainInput& in_;
    const ChainResult& r_;
    int warning_[2] = {0, 0};
    LabelBoxes labels_;
    Scale X_{0.0, 1.0, PLOT_LEFT, PLOT_RIGHT};
    Scale Y_{0.0, 1.0, PLOT_BOTTOM, PLOT_TOP};
    double yLo_ = 0.0, yHi_ = 1.0, yStep_ = 0.2;
    double linesTop_ = 0.0;  // the highest level of the lines [m]
};

}  // namespace

void writeChainSvg(std::FILE* out, const ChainInput& in, const ChainResult& r) {
    ChainPicture(out, in, r).write();
}
