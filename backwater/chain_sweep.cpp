/*
 * Writes a CSV design sweep of a chain of reaches over a range of discharges. Each worker owns a
 * full copy of the input plus its own work and result storage. parallelFor hands each row index to
 * one worker, which builds that row's text, and optionally its point, into a slot of its own. Once
 * every row is done, the largest jump count fixes the header, and rows with fewer jumps get empty
 * cells before their junction part.
 */
#include "backwater/chain_sweep.h"

#include <memory>
#include <string>

#include "backwater/chain_messages.h"
#include "backwater/parallel_for.h"
#include "text/decimal_text.h"

namespace {

// The largest discharge a chain takes [m^3/s], as its reader.
constexpr double DISCHARGE_MAX = 1e6;

struct Worker {
    ChainInput input;
    ChainWork work;
    ChainResult result;
};

// One discharge's row, in two parts: its jumps, and the rest from the
// junctions on, so that the jumps can be padded to the most of any row.
struct Row {
    std::string jumps;
    std::string rest;
    // Stays 0 for a refused row, so the padding gives it only empty jump cells.
    int jumpCount;
};

void appendNumber(std::string& s, double v) {
    char text[40];
    // The leading comma opens a new cell; 17 significant digits are enough to read the same double
    // back.
    std::snprintf(text, sizeof text, ",%.17g", v);
    s += text;
}

void appendInteger(std::string& s, int v) {
    char text[16];
    std::snprintf(text, sizeof text, ",%d", v);
    s += text;
}

void computeRow(Worker& w, double Q, Row& row, ChainSweepPoint* point) {
    row = {"", "", 0};
    char value[DECIMAL_TEXT_SIZE + 1];
    // writeShortest answers the length, and the buffer is one longer for the NUL.
    value[writeShortest(Q, reinterpret_cast<char(&)[DECIMAL_TEXT_SIZE]>(value))] = '\0';
    row.jumps = value;
    const int junctions = w.input.reachCount - 1;
    if (point != nullptr) *point = {Q, false, {}};
    const char* refusal = nullptr;
    // The negated test also refuses a NaN, since every comparison with NaN is false.
    if (!(Q > 0.0 && Q <= DISCHARGE_MAX)) {
        refusal = "Wert ausserhalb des zulaessigen Bereichs: Q";
    } else {
        w.input.Q = Q;
        computeChain(w.input, w.work, w.result);
        if (!w.result.solved) refusal = w.result.failure;
    }
    // With 3 reaches this gives "Q,", then ",,,," for the two junctions, then ",reason" in the
    // warnings cell.
    if (refusal != nullptr) {
        row.jumps += ",";
        for (int j = 0; j < junctions; ++j) row.rest += ",,";
        row.rest += ",";
        row.rest += refusal;
        return;
    }
    const ChainResult& r = w.result;
    row.jumpCount = r.jumpCount;
    appendInteger(row.jumps, r.jumpCount);
    for (int i = 0; i < r.jumpCount; ++i) {
        // Reaches are 1-based in the CSV.
        appendInteger(row.jumps, r.jump[i].reach + 1);
        appendNumber(row.jumps, r.jump[i].x);
        appendNumber(row.jumps, r.jump[i].h1);
        appendNumber(row.jumps, r.jump[i].h2);
    }
    for (int j = 0; j < junctions; ++j) {
        appendNumber(row.rest, r.junction[j].hUp);
        appendNumber(row.rest, r.junction[j].hDown);
    }
    row.rest += ",";
    bool first = true;
    for (int c = 0; c < CHAIN_WARNING_COUNT; ++c) {
        if (!r.warned[c]) continue;
        if (!first) row.rest += " | ";
        first = false;
        row.rest += chain_text::WARNINGS[c].code;
    }
    if (point != nullptr) {
        point->computed = true;
        for (int i = 0; i < r.jumpCount; ++i) point->jumps.push_back(r.jump[i].x);
    }
}

}  // namespace

bool writeChainSweep(std::FILE* out, const ChainInput& in, const ValueRange& range, int threads,
                     std::vector<ChainSweepPoint>* points) {
    const int workers = workerCount(threads, range.rows);
    std::vector<std::unique_ptr<Worker>> storage;
    for (int t = 0; t < workers; ++t) {
        storage.push_back(std::make_unique<Worker>());
        storage.back()->input = in;
    }
    std::vector<Row> rows(static_cast<std::size_t>(range.rows));
    if (points != nullptr) points->assign(static_cast<std::size_t>(range.rows), ChainSweepPoint{});
    // Each index k writes only rows[k] and (*points)[k], so no lock is needed.
    parallelFor(range.rows, workers, [&](int worker, long k) {
        computeRow(*storage[worker], rangeValue(range, k), rows[static_cast<std::size_t>(k)],
                   points != nullptr ? &(*points)[static_cast<std::size_t>(k)] : nullptr);
    });
    int most = 0;
    for (const Row& row : rows) most = row.jumpCount > most ? row.jumpCount : most;
    std::fputs("Q,jumps", out);
    for (int i = 1; i <= most; ++i) std::fprintf(out, ",jump.%d.reach,jump.%d.x,jump.%d.h1,jump.%d.h2", i, i, i, i);
    for (int j = 1; j < in.reachCount; ++j) std::fprintf(out, ",junction.%d.h_up,junction.%d.h_down", j, j);
    std::fputs(",warnings\n", out);
    for (const Row& row : rows) {
        std::fputs(row.jumps.c_str(), out);
        for (int i = row.jumpCount; i < most; ++i) std::fputs(",,,,", out);
        std::fputs(row.rest.c_str(), out);
        std::fputc('\n', out);
    }
    // The fputs results go unchecked, so a failed write shows only here.
    return std::fflush(out) == 0 && !std::ferror(out);
}
