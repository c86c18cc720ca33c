#include "backwater/report_file.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "backwater/fixed_format.h"
#include "core/section.h"

namespace {

// Longest write of the report: a profile row of eight numbers near the limit
// of a double, each at most FIXED_TEXT_SIZE characters, and its text.
constexpr int WRITE_SIZE = 8 * FIXED_TEXT_SIZE + 256;

// Appends `text` padded on the left with spaces to `width`.
char* appendPadded(char* out, char* end, const char* text, int length, int width) {
    for (int pad = width - length; pad > 0 && out < end; --pad) *out++ = ' ';
    for (int i = 0; i < length && out < end; ++i) *out++ = text[i];
    return out;
}

// Appends an integer as "%<width>d" writes it.
char* appendInteger(char* out, char* end, std::int64_t value, int width) {
    char digits[24];
    int count = 0;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[count++] = '-';
    char text[24];
    for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    return appendPadded(out, end, text, count, width);
}

// Formats one write of the report from its printf-style format, with the
// conversions "%<width>.<precision>f" and "%<width>d" or "%i" filled from
// `values` in order (integers held as doubles), and puts it out with every
// "\n" as CR LF. The numbers go through formatFixed, so that every platform
// writes the same bytes, NaNs and infinities included.
void put(ReportStream& stream, const char* format, std::initializer_list<double> values = {}) {
    char text[WRITE_SIZE];
    char* const end = text + sizeof text;
    char* out = text;
    const double* value = values.begin();
    for (const char* p = format; *p != '\0' && out < end; ++p) {
        if (*p == '\n') {
            *out++ = '\r';
            if (out < end) *out++ = '\n';
            continue;
        }
        if (*p != '%') {
            *out++ = *p;
            continue;
        }
        int width = 0, precision = 6;
        for (++p; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
        if (*p == '.') {
            precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p) precision = precision * 10 + (*p - '0');
        }
        if (value == values.end()) break;  // a format without its value writes nothing more
        if (*p == 'f') {
            char number[FIXED_TEXT_SIZE];
            out = appendPadded(out, end, number, formatFixed(*value++, precision, number), width);
        } else {  // 'd' or 'i'
            out = appendInteger(out, end, static_cast<std::int64_t>(*value++), width);
        }
    }
    std::fwrite(text, 1, static_cast<std::size_t>(out - text), stream.file);
}

// The rows are gathered in a block of a quarter of a megabyte and written a
// block at a time: a report of 15,000 rows takes four writes (each a call
// into JavaScript in the web page, where a write costs most).
constexpr int ROW_BLOCK_SIZE = 1 << 18;
static_assert(ROW_BLOCK_SIZE >= 2 * PROFILE_ROW_SIZE, "a block holds at least one row of any length");
char rowBlock[ROW_BLOCK_SIZE];

// Appends a text known where the code is written: a copy of fixed length.
template <std::size_t SIZE>
char* appendText(char* out, const char (&text)[SIZE]) {
    std::memcpy(out, text, SIZE - 1);
    return out + (SIZE - 1);
}

}  // namespace

char* writeProfileRow(char* out, int i, double dist, double h, double wsp, double A, double U, double R, double v) {
    char* p = appendText(out, "\r\nh");
    p = appendFixedAs<3, 0>(p, i);  // an int is exact in a double: "%3d" and "%3.0f" write the same
    p = appendText(p, ": \t");
    p = appendFixedAs<7, 1>(p, dist);
    p = appendText(p, " \t");
    p = appendFixedAs<5, 2>(p, h);
    p = appendText(p, " \t ");
    p = appendFixedAs<5, 2>(p, wsp);
    p = appendText(p, " \t ");
    p = appendFixedAs<5, 1>(p, A);
    p = appendText(p, " \t ");
    p = appendFixedAs<5, 1>(p, U);
    p = appendText(p, " \t ");
    p = appendFixedAs<5, 2>(p, R);
    p = appendText(p, " \t ");
    return appendFixedAs<5, 3>(p, v);
}

void composeReportName(const char* fieldText, char (&name)[REPORT_NAME_SIZE]) {
    std::snprintf(name, REPORT_NAME_SIZE, "%.49s.txt", fieldText);
}

bool reportFileExists(const char* name) {
    return regularFileExists(name);
}

CreateOutcome createReportFile(const char* name, ReportStream& stream) {
    std::snprintf(stream.name, REPORT_NAME_SIZE, "%s", name);
    return createNewFile(name, stream.file);
}

void writeReportBody(ReportStream& f, const BackwaterInput& in, const BackwaterResult& r) {
    put(f, "Eingegebene Daten: ");
    put(f, "\n\nbso: %.2f[m] \t\tm: %.2f[-] \t\tn: %.2f[-] \t\tQ: %.2f[m^3/s]",
        {in.section.bso, in.section.m, in.section.n, in.Q});
    put(f, "\nkst: %.2f[m^(1/3)/s] \tIso: %.5f[-] \tbeta: %.3f[-] \t\tl: %.2f[m]", {in.kst, in.Iso, in.beta, in.l});
    put(f, "\nhu: %.2f[m] \t\twsp: %.2f[m] \t\tPa: %i[-]", {in.hu, in.wsp, static_cast<double>(in.Pa)});
    put(f, "\n\nBerechnete Daten: ");
    put(f, "\n\nhn: \t %.3f[m]", {r.hn});
    put(f, "\nAn: \t %.3f[m^2]", {r.An});
    put(f, "\nUn: \t %.3f[m]", {r.Un});
    put(f, "\nRn: \t %.3f[m]", {r.Rn});
    put(f, "\nvn: \t %.3f[m/s]", {r.vn});
    put(f, "\nhEn: \t %.3f[m]", {r.hEn});
    put(f, "\nhgr: \t %.3f[m]", {r.hgr});
    put(f, "\nhemin: \t %.3f[m]", {r.hemin});
    put(f, "\nFr: \t %.3f[-]\n", {r.Fr});
    switch (r.kind) {
        case LengthKind::Backwater: put(f, "\n\nStauweite: \t %10d[m]\n", {static_cast<double>(r.length)}); break;
        case LengthKind::Drawdown: put(f, "\n\nSenkungsweite: \t %10d[m]\n", {static_cast<double>(r.length)}); break;
        case LengthKind::None: put(f, "Kein R\xFC" "ckstau bzw. Senkung"); break;  // 0xFC: u umlaut in Windows-1252
    }
    put(f, "\n\nErlaeuterungen zu den verwendeten Variablen:");
    put(f, "\nhn: Wassertiefe, An: Benetzte Flaeche, Un: Benetzter Umfang,");
    put(f, "\nRn: Hydraulischer Radius, vn:Fliessgeschwindigkeit, hEn: Energiehoehe,");
    put(f, "\nhgr: Grenzabflusstiefe, hemin: Mindestenergiehoehe, Fr: Frouds Zahl\n");
    put(f, "\nProfil \t dist\t \t hp \t wsp \t\t A \t U \t R \t v\n");
    put(f, "\n[-]\t[m]\t\t[m]\t[m]\t\t[m^2]\t[m]\t[m]\t[m/s]\n");

    const TrapezoidSection s = in.section;
    char* const block = rowBlock;
    char* end = block;
    for (int i = 0; i < r.profiles.count; ++i) {
        const double h = r.profiles.hp[i];
        const double A = wettedArea(s, h);
        end = writeProfileRow(end, i, i * in.l, h, r.profiles.wsp[i], A, wettedPerimeter(s, h), hydraulicRadius(s, h),
                              in.Q / A);
        if (block + ROW_BLOCK_SIZE - end < PROFILE_ROW_SIZE || i + 1 == r.profiles.count) {
            std::fwrite(block, 1, static_cast<std::size_t>(end - block), f.file);
            end = block;
        }
    }
}

bool reportWritten(ReportStream& stream) {
    return std::fflush(stream.file) == 0 && !std::ferror(stream.file);
}

bool finishReportFile(ReportStream& f) {
    put(f, "\n\nPelvarin 1.0");
    put(f, "\nStau- und Senkungsweite im prismatischen Trapezgerinne");
    put(f, "\nWasserspiegellage nach dem Standard-Step-Verfahren");
    const bool written = reportWritten(f);
    const bool closed = std::fclose(f.file) == 0;
    f.file = nullptr;
    return written && closed;
}

void discardReportFile(ReportStream& stream) {
    if (stream.file != nullptr) std::fclose(stream.file);
    stream.file = nullptr;
    std::remove(stream.name);
}
