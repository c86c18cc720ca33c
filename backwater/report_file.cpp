#include "backwater/report_file.h"

#include <cstring>

#include "core/section.h"
#include "text/fixed_format.h"

namespace {

// The report is gathered in a block of a quarter of a megabyte and written a
// block at a time: a report of 15,000 rows takes four writes (each a call
// into JavaScript in the web page, where a write costs most).
constexpr int ROW_BLOCK_SIZE = 1 << 18;
char rowBlock[ROW_BLOCK_SIZE];

// Longest head of the report: 21 numbers, each at most FIXED_TEXT_SIZE
// characters or its width of at most 10, and less than 2 KB of text. The
// block holds it and a row of any length after it.
constexpr int HEAD_SIZE = 21 * (FIXED_TEXT_SIZE + 10) + 2048;
static_assert(ROW_BLOCK_SIZE >= HEAD_SIZE + 2 * PROFILE_ROW_SIZE, "a block holds the head and at least one row of any length");

// Appends a text known where the code is written: a copy of fixed length.
template <std::size_t SIZE>
char* appendText(char* out, const char (&text)[SIZE]) {
    std::memcpy(out, text, SIZE - 1);
    return out + (SIZE - 1);
}

// Writes a text known where the code is written to the file.
template <std::size_t SIZE>
void putText(ReportStream& stream, const char (&text)[SIZE]) {
    std::fwrite(text, 1, SIZE - 1, stream.file);
}

// Writes the inputs, the results, the length line and the explanations to
// `out`, which has room for HEAD_SIZE characters; answers the end. Each
// number is written as printf's "%<width>.<precision>f" writes it, the
// integers Pa and the length too ("%i" and "%10d" write an int as "%.0f"
// and "%10.0f" write it, exact in a double).
char* writeHead(char* p, const BackwaterInput& in, const BackwaterResult& r) {
    p = appendText(p, "Eingegebene Daten: ");
    p = appendText(p, "\r\n\r\nbso: ");
    p = appendFixed<0, 2>(p, in.section.bso);
    p = appendText(p, "[m] \t\tm: ");
    p = appendFixed<0, 2>(p, in.section.m);
    p = appendText(p, "[-] \t\tn: ");
    p = appendFixed<0, 2>(p, in.section.n);
    p = appendText(p, "[-] \t\tQ: ");
    p = appendFixed<0, 2>(p, in.Q);
    p = appendText(p, "[m^3/s]\r\nkst: ");
    p = appendFixed<0, 2>(p, in.kst);
    p = appendText(p, "[m^(1/3)/s] \tIso: ");
    p = appendFixed<0, 5>(p, in.Iso);
    p = appendText(p, "[-] \tbeta: ");
    p = appendFixed<0, 3>(p, in.beta);
    p = appendText(p, "[-] \t\tl: ");
    p = appendFixed<0, 2>(p, in.l);
    p = appendText(p, "[m]\r\nhu: ");
    p = appendFixed<0, 2>(p, in.hu);
    p = appendText(p, "[m] \t\twsp: ");
    p = appendFixed<0, 2>(p, in.wsp);
    p = appendText(p, "[m] \t\tPa: ");
    p = appendFixed<0, 0>(p, in.Pa);
    p = appendText(p, "[-]");

    p = appendText(p, "\r\n\r\nBerechnete Daten: ");
    p = appendText(p, "\r\n\r\nhn: \t ");
    p = appendFixed<0, 3>(p, r.hn);
    p = appendText(p, "[m]\r\nAn: \t ");
    p = appendFixed<0, 3>(p, r.An);
    p = appendText(p, "[m^2]\r\nUn: \t ");
    p = appendFixed<0, 3>(p, r.Un);
    p = appendText(p, "[m]\r\nRn: \t ");
    p = appendFixed<0, 3>(p, r.Rn);
    p = appendText(p, "[m]\r\nvn: \t ");
    p = appendFixed<0, 3>(p, r.vn);
    p = appendText(p, "[m/s]\r\nhEn: \t ");
    p = appendFixed<0, 3>(p, r.hEn);
    p = appendText(p, "[m]\r\nhgr: \t ");
    p = appendFixed<0, 3>(p, r.hgr);
    p = appendText(p, "[m]\r\nhemin: \t ");
    p = appendFixed<0, 3>(p, r.hemin);
    p = appendText(p, "[m]\r\nFr: \t ");
    p = appendFixed<0, 3>(p, r.Fr);
    p = appendText(p, "[-]\r\n");

    switch (r.kind) {
        case LengthKind::Backwater:
            p = appendText(p, "\r\n\r\nStauweite: \t ");
            p = appendFixed<10, 0>(p, r.length);
            p = appendText(p, "[m]\r\n");
            break;
        case LengthKind::Drawdown:
            p = appendText(p, "\r\n\r\nSenkungsweite: \t ");
            p = appendFixed<10, 0>(p, r.length);
            p = appendText(p, "[m]\r\n");
            break;
        case LengthKind::None: p = appendText(p, "Kein R\xFC" "ckstau bzw. Senkung"); break;  // 0xFC: u umlaut in Windows-1252
    }
    p = appendText(p, "\r\n\r\nErlaeuterungen zu den verwendeten Variablen:");
    p = appendText(p, "\r\nhn: Wassertiefe, An: Benetzte Flaeche, Un: Benetzter Umfang,");
    p = appendText(p, "\r\nRn: Hydraulischer Radius, vn:Fliessgeschwindigkeit, hEn: Energiehoehe,");
    p = appendText(p, "\r\nhgr: Grenzabflusstiefe, hemin: Mindestenergiehoehe, Fr: Frouds Zahl\r\n");
    p = appendText(p, "\r\nProfil \t dist\t \t hp \t wsp \t\t A \t U \t R \t v\r\n");
    return appendText(p, "\r\n[-]\t[m]\t\t[m]\t[m]\t\t[m^2]\t[m]\t[m]\t[m/s]\r\n");
}

}  // namespace

char* writeProfileRow(char* out, int i, double dist, double h, double wsp, double A, double U, double R, double v) {
    char* p = appendText(out, "\r\nh");
    p = appendFixed<3, 0>(p, i);  // an int is exact in a double: "%3d" and "%3.0f" write the same
    p = appendText(p, ": \t");
    p = appendFixed<7, 1>(p, dist);
    p = appendText(p, " \t");
    p = appendFixed<5, 2>(p, h);
    p = appendText(p, " \t ");
    p = appendFixed<5, 2>(p, wsp);
    p = appendText(p, " \t ");
    p = appendFixed<5, 1>(p, A);
    p = appendText(p, " \t ");
    p = appendFixed<5, 1>(p, U);
    p = appendText(p, " \t ");
    p = appendFixed<5, 2>(p, R);
    p = appendText(p, " \t ");
    return appendFixed<5, 3>(p, v);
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
    const TrapezoidSection s = in.section;
    char* const block = rowBlock;
    char* end = writeHead(block, in, r);
    for (int i = 0; i < r.profiles.count; ++i) {
        if (block + ROW_BLOCK_SIZE - end < PROFILE_ROW_SIZE) {
            std::fwrite(block, 1, static_cast<std::size_t>(end - block), f.file);
            end = block;
        }
        const double h = r.profiles.hp[i];
        const double A = wettedArea(s, h);
        end = writeProfileRow(end, i, i * in.l, h, r.profiles.wsp[i], A, wettedPerimeter(s, h), hydraulicRadius(s, h),
                              in.Q / A);
    }
    std::fwrite(block, 1, static_cast<std::size_t>(end - block), f.file);
}

bool reportWritten(ReportStream& stream) {
    return std::fflush(stream.file) == 0 && !std::ferror(stream.file);
}

bool finishReportFile(ReportStream& f) {
    putText(f, "\r\n\r\nPelvarin 1.0");
    putText(f, "\r\nStau- und Senkungsweite im prismatischen Trapezgerinne");
    putText(f, "\r\nWasserspiegellage nach dem Standard-Step-Verfahren");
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
