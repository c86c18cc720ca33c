// Writing the pictures as SVG (the longitudinal sections, the design
// sweeps, the rating curve): round tick steps and their labels, the mapping
// of a data range onto pixels, and the elements of a picture (lines,
// polylines, polygons, texts) with their coordinates in pixels to two
// decimals. Only text is written here, so both programs use it.
//
// Every number is written by the text/ layer or from integers, never by the
// C library's printf of a double, and every tick step is formed from exact
// powers of ten: a picture has the same bytes on every platform. Texts are
// escaped for XML, so that any caption may be written.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "text/decimal_text.h"
#include "text/fixed_format.h"

namespace svg_picture {

// 10^k for |k| <= 22, from exact operations alone: 10^k itself is a double
// for k <= 22, and 1 / 10^k is one correctly rounded division, the double
// nearest 10^-k.
inline double powerOfTen(int k) {
    double p = 1.0;
    for (int i = 0; i < (k < 0 ? -k : k); ++i) p *= 10.0;
    return k < 0 ? 1.0 / p : p;
}

// The smallest of 1, 2, 5 times a power of ten that is at least `value`
// (> 0): the decade below `value` and the multiples 1, 2, 5 and 10 of it.
// Between 1e-15 and 1e21 (any picture of a channel) the decade is found by
// comparison with exact powers of ten; beyond that, by the C library's
// logarithm, for a picture that is drawable rather than round.
inline double niceCeil(double value) {
    double decade;
    if (value >= 1e-15 && value < 1e21) {
        int k = 0;
        while (powerOfTen(k + 1) <= value) ++k;
        while (powerOfTen(k) > value) --k;
        decade = powerOfTen(k);
    } else {
        decade = std::pow(10.0, std::floor(std::log10(value)));
    }
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * decade >= value) return m * decade;
    }
    return 10.0 * decade;
}

// A tick spacing of 1, 2 or 5 times a power of ten giving about `count` ticks.
inline double tickStep(double span, int count) {
    return niceCeil(span / count);
}

// The shortest decimal text of a tick value, without noise from the step
// arithmetic: as many decimals as the step has.
inline void tickLabel(double value, double step, char (&text)[DECIMAL_TEXT_SIZE]) {
    if (std::fabs(value) < 0.5 * step * 1e-6) value = 0.0;
    if (std::fabs(value) >= 1e7 || step < 1e-6) {
        // Far beyond what a channel has: short, if not round.
        text[writeGeneral(value, 6, text)] = '\0';
        return;
    }
    // A step of 1, 2 or 5 times 10^-d has d decimals; the margin keeps
    // the logarithm's last bit of 10^-d from asking for one more.
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char room[FIXED_TEXT_SIZE + 1];
    const char* const end = fixed_format::appendExactly(room, value, 0, decimals);
    const long length = end - room < static_cast<long>(sizeof text) ? end - room : static_cast<long>(sizeof text) - 1;
    for (long i = 0; i < length; ++i) text[i] = room[i];
    text[length] = '\0';
}

// A data range [lo, hi] onto the pixels [pixelLo, pixelHi].
struct Scale {
    double lo, hi;  // data range
    double pixelLo, pixelHi;
    double operator()(double value) const { return pixelLo + (value - lo) / (hi - lo) * (pixelHi - pixelLo); }
};

// An axis of round ticks over [lo, hi]: lo and hi moved out to multiples of
// a tick step of 1, 2 or 5 times a power of ten giving about `count` ticks.
// An empty or reversed span (one value, or none) is widened about its value
// by a round amount, so that a single value lies in the middle.
struct Axis {
    double lo, hi, step;
};

inline Axis roundAxis(double lo, double hi, int count) {
    if (!(hi > lo)) {
        const double pad = niceCeil(std::fabs(lo) > 0.0 ? std::fabs(lo) * 0.1 : 1.0);
        lo -= pad;
        hi = lo + 2.0 * pad;
    }
    const double step = tickStep(hi - lo, count);
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

class Picture {
public:
    explicit Picture(std::FILE* out) : out_(out) {}

    // The XML declaration, the root element of the picture's size in pixels
    // (whole numbers) and a white background.
    void begin(int width, int height) {
        put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
        whole(width);
        put("\" height=\"");
        whole(height);
        put("\" viewBox=\"0 0 ");
        whole(width);
        put(" ");
        whole(height);
        put("\">\n<rect width=\"100%\" height=\"100%\" style=\"fill:white\"/>\n");
    }
    void end() { put("</svg>\n"); }

    // The plot box, whole pixels, named "plot".
    void plotBox(int left, int top, int width, int height) {
        put("<rect id=\"plot\" x=\"");
        whole(left);
        put("\" y=\"");
        whole(top);
        put("\" width=\"");
        whole(width);
        put("\" height=\"");
        whole(height);
        put("\" style=\"fill:none;stroke:#444\"/>\n");
    }

    void line(double x1, double y1, double x2, double y2, const char* style, const char* name = nullptr) {
        put("<line");
        if (name != nullptr) attribute("class", name);
        number(" x1=\"", x1);
        number("\" y1=\"", y1);
        number("\" x2=\"", x2);
        number("\" y2=\"", y2);
        put("\" style=\"");
        escaped(style);
        put("\"/>\n");
    }

    void text(double x, double y, const char* anchor, const char* style, const char* content,
              const char* name = nullptr) {
        number("<text x=\"", x);
        number("\" y=\"", y);
        put("\" text-anchor=\"");
        escaped(anchor);
        put("\" style=\"");
        escaped(style);
        put("\"");
        if (name != nullptr) attribute("class", name);
        put(">");
        escaped(content);
        put("</text>\n");
    }

    // A text turned a quarter left about its anchor (x whole pixels, y the
    // middle of its line), as an axis name beside a vertical axis.
    void verticalText(int x, double y, const char* style, const char* content) {
        put("<text x=\"");
        whole(x);
        number("\" y=\"", y);
        put("\" text-anchor=\"middle\" transform=\"rotate(-90 ");
        whole(x);
        number(" ", y);
        put(")\" style=\"");
        escaped(style);
        put("\">");
        escaped(content);
        put("</text>\n");
    }

    // A polygon of n corners (x, y pairs).
    void polygon(const char* name, const double* xy, int n, const char* style) {
        put("<polygon class=\"");
        escaped(name);
        put("\" points=\"");
        for (int i = 0; i < n; ++i) {
            number(i == 0 ? "" : " ", xy[2 * i]);
            number(",", xy[2 * i + 1]);
        }
        put("\" style=\"");
        escaped(style);
        put("\"/>\n");
    }

    void circle(const char* name, double cx, double cy, int r, const char* style) {
        put("<circle class=\"");
        escaped(name);
        number("\" cx=\"", cx);
        number("\" cy=\"", cy);
        put("\" r=\"");
        whole(r);
        put("\" style=\"");
        escaped(style);
        put("\"/>\n");
    }

    void beginPolyline(const char* name, const char* style) {
        put("<polyline class=\"");
        escaped(name);
        put("\" style=\"fill:none;");
        escaped(style);
        put("\" points=\"");
        first_ = true;
    }
    void point(double x, double y) {
        number(first_ ? "" : " ", x);
        number(",", y);
        first_ = false;
    }
    void endPolyline() { put("\"/>\n"); }

    // A rectangle of fill `style`, x0 <= x1 and y0 <= y1.
    void rect(const char* name, double x0, double y0, double x1, double y1, const char* style) {
        put("<rect class=\"");
        escaped(name);
        number("\" x=\"", x0);
        number("\" y=\"", y0);
        number("\" width=\"", x1 - x0);
        number("\" height=\"", y1 - y0);
        put("\" style=\"");
        escaped(style);
        put("\"/>\n");
    }

    // Grid lines and labelled ticks of both axes at the multiples of their
    // steps, the plot box over them, and the axes' names (the vertical one
    // turned) beside it.
    void axes(const Scale& X, double xStep, const Scale& Y, double yStep, const char* xName, const char* yName) {
        constexpr const char* GRID = "stroke:#e3e3e3;stroke-width:1";
        constexpr const char* TICK = "font-family:sans-serif;font-size:11px;fill:#333";
        constexpr const char* NAME = "font-family:sans-serif;font-size:13px;fill:#222";
        char label[DECIMAL_TEXT_SIZE];
        // Either way up: the chain's stations grow downwards.
        const double top = Y.pixelHi < Y.pixelLo ? Y.pixelHi : Y.pixelLo;
        const double bottom = Y.pixelHi < Y.pixelLo ? Y.pixelLo : Y.pixelHi;
        // At most 40 ticks an axis, whatever the caller's step.
        const double xFirst = std::ceil(X.lo / xStep - 1e-9), yFirst = std::ceil(Y.lo / yStep - 1e-9);
        for (double k = xFirst; k * xStep <= X.hi + xStep * 1e-9 && k < xFirst + 40; ++k) {
            const double x = k * xStep;
            line(X(x), top, X(x), bottom, GRID);
            tickLabel(x, xStep, label);
            text(X(x), bottom + 18, "middle", TICK, label, "tick-x");
        }
        for (double k = yFirst; k * yStep <= Y.hi + yStep * 1e-9 && k < yFirst + 40; ++k) {
            const double y = k * yStep;
            line(X.pixelLo, Y(y), X.pixelHi, Y(y), GRID);
            tickLabel(y, yStep, label);
            text(X.pixelLo - 8, Y(y) + 4, "end", TICK, label, "tick-y");
        }
        plotBox(static_cast<int>(X.pixelLo), static_cast<int>(top), static_cast<int>(X.pixelHi - X.pixelLo),
                static_cast<int>(bottom - top));
        text((X.pixelLo + X.pixelHi) / 2, bottom + 40, "middle", NAME, xName, "axis-x");
        verticalText(static_cast<int>(X.pixelLo) - 62, (top + bottom) / 2, NAME, yName);
    }

    // Writes `text` as it stands: markup of the caller's own.
    void put(const char* text) { std::fputs(text, out_); }

private:
    // `before`, then `value` with two decimals, as printf's "%.2f".
    void number(const char* before, double value) {
        put(before);
        char text[FIXED_TEXT_SIZE + 1];
        *appendFixed<0, 2>(text, value) = '\0';
        put(text);
    }
    void whole(std::int64_t value) {
        char text[24];
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        put(text);
    }
    void attribute(const char* name, const char* value) {
        put(" ");
        put(name);
        put("=\"");
        escaped(value);
        put("\"");
    }
    // The text with &, <, >, " and ' as XML's entities.
    void escaped(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            switch (*c) {
                case '&': put("&amp;"); break;
                case '<': put("&lt;"); break;
                case '>': put("&gt;"); break;
                case '"': put("&quot;"); break;
                case '\'': put("&apos;"); break;
                default: std::fputc(*c, out_);
            }
        }
    }

    std::FILE* out_;
    bool first_ = true;
};

}  // namespace svg_picture
