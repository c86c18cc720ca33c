/*
 * Computes one CSV row per value of a swept field. runSweep splits the range into blocks of BLOCK
 * values, parallelFor computes each value of a block with the worker's own BackwaterRun, and the
 * rows of a block are handed on in order before the next block starts. computeValue feeds each
 * value through a SweepDialog, which answers field reads from the spec and collects messages
 * instead of showing them. It then formats the results into a fixed ROW_SIZE slot of the shared
 * row buffer.
 */
#include "backwater/sweep.h"

#include <cstring>
#include <memory>
#include <vector>

#include "backwater/backwater_outputs.h"
#include "backwater/calculate_command.h"
#include "backwater/parallel_for.h"
#include "backwater/pelvarin_fields.h"
#include "checks/channel_checks.h"
#include "text/decimal_text.h"

namespace {

// Maps the command-line names of the sweepable fields to control identifiers; sweepableField
// matches them exactly and case-sensitively.
const struct {
    const char* name;
    int control;
} SWEEPABLE[] = {
    {"Q", IDC_Q},     {"hu", IDC_HU}, {"kst", IDC_KST}, {"Iso", IDC_ISO},
    {"bso", IDC_BSO}, {"m", IDC_M},   {"n", IDC_N},     {"beta", IDC_BETA},
};

// Longest row: the value, three depths of 17 digits, the words, two
// lengths, the jump and its depths, and the messages of one value.
constexpr int ROW_SIZE = 1024;
// Messages beyond this length are cut by append, which never writes past the array.
constexpr int MESSAGES_SIZE = 640;
// Values computed before their rows are written.
constexpr long BLOCK = 256;

// The window of one value: the texts of the fields, the swept one by the
// value's shortest text; the messages collected, joined by " | ".
class SweepDialog final : public DialogPort {
public:
    // Keeps a reference to the spec and the pointer to the value text, so both must outlive the
    // dialog, as they do inside computeValue.
    SweepDialog(const SweepSpec& spec, const char* valueText) : spec_(spec), valueText_(valueText) {}

    void readField(int controlId, char* buffer, int bufferSize) override {
        const char* text = "";
        // The swept control always reads the value's text, even if the spec lists it too; a
        // control listed twice reads its last text, and an unlisted one reads as empty.
        if (controlId == spec_.sweptControl) {
            text = valueText_;
        } else {
            for (int i = 0; i < spec_.fieldCount; ++i) {
                if (spec_.controls[i] == controlId) text = spec_.texts[i];
            }
        }
        // Copying at most bufferSize - 1 characters and then writing the terminator keeps a long
        // text cut and NUL-terminated; bufferSize must be at least 1.
        std::strncpy(buffer, text, static_cast<std::size_t>(bufferSize - 1));
        buffer[bufferSize - 1] = '\0';
    }

    // Written results are dropped; computeValue reads them from the run instead.
    void writeField(int, const char*) override {}

    void showMessage(const char* text, const char*) override {
        // The separator goes only between messages, and the caption is ignored.
        if (messages[0] != '\0') append(" | ");
        append(text);
    }

    char messages[MESSAGES_SIZE] = {};

private:
    void append(const char* text) {
        const std::size_t used = std::strlen(messages);
        // The room left is the capacity minus what is used minus one byte for the NUL, which
        // strncat adds.
        std::strncat(messages, text, sizeof messages - used - 1);
    }

    const SweepSpec& spec_;
    const char* valueText_;
};

// Copies into [p, end) and silently stops at end, so a row too long is cut rather than
// overflowing.
struct Appender {
    char* p;
    char* end;
    void text(const char* s) {
        while (*s != '\0' && p < end) *p++ = *s++;
    }
    void format(const char* f, double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, f, v);
        text(buffer);
    }
    void integer(long v) {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%ld", v);
        text(buffer);
    }
};

// A CSV field: quoted where it holds a comma or a quote.
void field(Appender& a, const char* s) {
    // A newline forces quoting too; inside quotes each quote is doubled, so a"b becomes "a""b" in
    // quotes.
    if (std::strpbrk(s, ",\"\n") == nullptr) {
        a.text(s);
        return;
    }
    a.text("\"");
    for (; *s != '\0'; ++s) {
        if (*s == '"') a.text("\"");
        const char c[2] = {*s, '\0'};
        a.text(c);
    }
    a.text("\"");
}

// Value i: its row and its point.
void computeValue(const SweepSpec& spec, long i, BackwaterRun& run, char* row, SweepPoint& point) {
    const double value = rangeValue(spec.range, i);
    char valueText[DECIMAL_TEXT_SIZE + 1];
    // writeShortest fills at most DECIMAL_TEXT_SIZE characters and answers the length; the extra
    // byte holds the terminator.
    valueText[writeShortest(value, reinterpret_cast<char(&)[DECIMAL_TEXT_SIZE]>(valueText))] = '\0';
    SweepDialog dialog(spec, valueText);
    FieldReader reader(dialog, CHECK_CAPTIONS);
    // Each worker's run is reused across values, so its input is reset before it is read again.
    run.input = BackwaterInput{};
    // The computation runs only when reading the input succeeded.
    const bool computed = readBackwaterInput(reader, run.input) && computeCheckedBackwater(reader, run, MarchExtent::Summary);
    // Two bytes are held back for the '\n' and '\0' written at the end, so even a cut row stays
    // within ROW_SIZE.
    Appender a{row, row + ROW_SIZE - 2};
    a.text(valueText);
    point = {value, computed, false, 0.0, false, 0.0, ProfileType::None};
    if (computed) {
        const BackwaterInput& in = run.input;
        const BackwaterResult& r = run.result;
        BackwaterWarning warnings[MAX_BACKWATER_WARNINGS];
        const int count = backwaterWarnings(in, r, warnings);
        // Warnings go through showMessage so they join any check messages in the last column.
        for (int w = 0; w < count; ++w) dialog.showMessage(backwaterWarningText(warnings[w]), CAPTION_WARNING);
        const bool downstream = marchedDownstream(r);
        a.format(",%.17g", r.hn);
        a.format(",%.17g", r.hgr);
        a.format(",%.17g", r.branch.hb);
        a.text(",");
        a.text(profileTypeName(r.profile));
        a.text(",");
        a.text(lengthKindName(r.kind));
        a.text(",");
        a.integer(r.length);
        a.text(downstream ? ",downstream," : ",upstream,");
        if (downstream) a.integer(r.downstreamLength);
        a.text(",");
        if (r.jump.located) {
            // Downstream stations are made negative, matching the sign of SweepPoint's lengths.
            const long station = downstream ? -static_cast<long>(r.jump.station) : r.jump.station;
            a.integer(station);
            a.format(",%.17g", r.jump.h1);
            a.format(",%.17g", r.jump.h2);
            point.hasJump = true;
            point.jump = static_cast<double>(station);
        } else {
            a.text(",,");
        }
        point.profile = r.profile;
        point.hasLength = downstream || r.kind != LengthKind::None;
        point.length = downstream ? -static_cast<double>(r.downstreamLength) : static_cast<double>(r.length);
    } else {
        // Eleven commas leave the cells hn through jump_h2 empty, the same count the computed
        // branch writes.
        a.text(",,,,,,,,,,,");
    }
    a.text(",");
    field(a, dialog.messages);
    *a.p++ = '\n';
    *a.p = '\0';
}

// Runs the sweep block by block, handing each block's rows and points, in
// order, to `deliver`.
template <class Deliver>
bool runSweep(const SweepSpec& spec, int threads, Deliver deliver) {
    const int workers = workerCount(threads, spec.range.rows);
    std::vector<std::unique_ptr<BackwaterRun>> runs;
    for (int t = 0; t < workers; ++t) runs.push_back(std::make_unique<BackwaterRun>());
    std::vector<char> rows(static_cast<std::size_t>(BLOCK * ROW_SIZE));
    std::vector<SweepPoint> points(static_cast<std::size_t>(BLOCK));
    for (long first = 0; first < spec.range.rows; first += BLOCK) {
        // The last block may be short: 600 rows give blocks of 256, 256 and 88.
        const long count = spec.range.rows - first < BLOCK ? spec.range.rows - first : BLOCK;
        parallelFor(count, workers, [&](int worker, long k) {
            computeValue(spec, first + k, *runs[worker], rows.data() + k * ROW_SIZE, points[k]);
        });
        // A false answer from deliver stops the sweep; later blocks are never computed.
        if (!deliver(first, count, rows.data(), points.data())) return false;
    }
    return true;
}

}  // namespace

bool sweepableField(const char* name, int& control) {
    for (const auto& f : SWEEPABLE) {
        if (std::strcmp(f.name, name) == 0) {
            control = f.control;
            return true;
        }
    }
    return false;
}

bool writeSweep(std::FILE* out, const SweepSpec& spec, int threads, SweepPoint* points) {
    std::fprintf(out, "%s,hn,hgr,hb,profile,kind,length,direction,downstream_length,jump,jump_h1,jump_h2,warnings\n",
                 spec.sweptName);
    const bool delivered = runSweep(spec, threads, [&](long first, long count, const char* rows, const SweepPoint* block) {
        for (long k = 0; k < count; ++k) {
            // Points are indexed by absolute value number, so the caller's array needs room for
            // range.rows entries.
            if (points != nullptr) points[first + k] = block[k];
            if (std::fputs(rows + k * ROW_SIZE, out) == EOF) return false;
        }
        return true;
    });
    // The final flush and error test catch failures the individual fputs calls did not report.
    return delivered && std::fflush(out) == 0 && !std::ferror(out);
}
