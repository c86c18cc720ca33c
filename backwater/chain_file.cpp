/*
 * Parses a chain description, one item per line, into a ChainInput. readFrom pulls lines from a
 * file or from a memory buffer through nextLine. readLine strips comments and splits the line into
 * words, then hands the words to the reader of the item word: flow, reach, drop, weir, upstream or
 * downstream. Each reader checks its NAME=VALUE fields through readFields and inRange. A Reader
 * carries what the lines share: which single items were seen, the running length of the reaches
 * and a junction waiting for the reach below it. complete then checks what the whole text must
 * hold. The first failure stores its line number and a German reason in ChainFileError and stops
 * the read.
 */
#include "backwater/chain_file.h"

#include <cmath>
#include <cstring>

#include "checks/channel_checks.h"
#include "core/depth_solvers.h"
#include "text/decimal_text.h"

namespace {

// Limits of the values of a chain beyond those both programs check.
constexpr double BETA_MAX = 1.5;         // [-]
constexpr double DISCHARGE_MAX = 1e6;    // [m^3/s]
constexpr double HEIGHT_MAX = 1000.0;    // dz, p, h, a, H [m]
constexpr double WEIR_WIDTH_MAX = 5000.0;  // b [m]
constexpr double POLENI_MAX = 1.0;       // mu [-]
// Used for a gate whose line gives no cc.
constexpr double DEFAULT_CONTRACTION = 0.61;  // cc of a sluice gate [-]
// Below these a depth, an opening or a weir coefficient describes no
// channel: a film of water under a millimetre, a weir that passes nothing.
constexpr double DEPTH_MIN = 0.001;      // h, a [m]
constexpr double POLENI_MIN = 0.1;       // mu [-]
constexpr double CONTRACTION_MIN = 0.1;  // cc [-]
constexpr double WEIR_WIDTH_MIN = 0.01;  // b [m]

// Where the text comes from: a file, or memory.
struct Source {
    // Non-null for a file; otherwise text and size give a memory buffer, and `at` is the index of
    // its next byte.
    std::FILE* file;
    const char* text;
    long size;
    long at;
};

// Reads one line into `line` (without its end). Answers false at the end of
// the text; sets tooLong where the line does not fit, and skips the rest.
bool nextLine(Source& src, char (&line)[CHAIN_LINE_MAX + 1], bool& tooLong, bool& nul, bool& readError) {
    int n = 0;
    tooLong = false;
    nul = false;
    bool any = false;
    for (;;) {
        int c;
        if (src.file != nullptr) {
            c = std::fgetc(src.file);
            // readError is only ever set here, never cleared, so one failed read stays visible to
            // readFrom after the loop.
            if (c == EOF && std::ferror(src.file)) readError = true;
        } else {
            // The cast to unsigned char keeps bytes of 0x80 and above from turning negative, where
            // they could compare equal to EOF.
            c = src.at < src.size ? static_cast<unsigned char>(src.text[src.at++]) : EOF;
        }
        if (c == EOF) break;
        any = true;
        // A last line without '\n' still counts, because `any` is already set when EOF arrives
        // after its bytes.
        if (c == '\n') break;
        if (c == '\0') nul = true;
        // n never passes CHAIN_LINE_MAX, so the terminator at line[n] always fits the buffer of
        // CHAIN_LINE_MAX + 1; the surplus bytes are read and dropped so the next call starts on
        // the next line.
        if (n < CHAIN_LINE_MAX) {
            line[n++] = static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    line[n] = '\0';
    // False only when no byte was read at all, so the empty remainder after a final newline ends
    // the loop without an extra line.
    return any;
}

struct Reader {
    ChainInput& in;
    ChainFileError& error;
    long lineNumber;
    bool haveFlow, haveUpstream, haveDownstream;
    // Kept so that complete can report a failed "downstream normal" at the line that asked for it.
    long downstreamLine;
    bool junctionPending;  // a junction waits for the reach below it
    long junctionLine;
    double length;         // of the reaches so far [m]
};

// Always answers false, so callers can write `return fail(...)`; snprintf cuts the reason to the
// size of error.reason.
bool fail(Reader& r, const char* reason, const char* detail = nullptr) {
    r.error.line = r.lineNumber;
    if (detail != nullptr) {
        std::snprintf(r.error.reason, sizeof r.error.reason, "%s %s", reason, detail);
    } else {
        std::snprintf(r.error.reason, sizeof r.error.reason, "%s", reason);
    }
    return false;
}

// The fields of one item: the names it takes, which are needed, and the
// values found.
struct Field {
    const char* name;
    bool needed;
    bool found;
    // Preset with the default that an optional field keeps when it is absent, for example beta
    // 1.0, cc 0.61 or dz 0.
    double value;
};

constexpr int FIELDS_MAX = 6;

struct Fields {
    int count;
    Field field[FIELDS_MAX];
    double get(const char* name) const {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(field[i].name, name) == 0) return field[i].value;
        }
        // NaN for a name that is not in the list; inRange then refuses it, because every
        // comparison with NaN is false.
        return NAN;
    }
    bool has(const char* name) const {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(field[i].name, name) == 0) return field[i].found;
        }
        return false;
    }
};

// Reads the tokens NAME=VALUE of an item into `f`.
bool readFields(Reader& r, char** tokens, int tokenCount, Fields& f) {
    for (int t = 0; t < tokenCount; ++t) {
        char* token = tokens[t];
        char* equals = std::strchr(token, '=');
        if (equals == nullptr) return fail(r, "Angabe ohne '=':", token);
        *equals = '\0';
        Field* field = nullptr;
        for (int i = 0; i < f.count; ++i) {
            if (std::strcmp(f.field[i].name, token) == 0) field = &f.field[i];
        }
        if (field == nullptr) return fail(r, "unbekanntes Feld", token);
        if (field->found) return fail(r, "Feld doppelt:", token);
        const char* text = equals + 1;
        const char* end = text + std::strlen(text);
        double value = 0.0;
        // The number must take up the whole text after '=', so "1.5m" or an empty value is
        // refused.
        if (text == end || readDecimal(text, end, value) != end) return fail(r, "keine Zahl in Feld", token);
        if (!std::isfinite(value)) return fail(r, "Wert ausserhalb des Zahlenbereichs in Feld", token);
        field->found = true;
        field->value = value;
    }
    // Missing fields are checked only after every token, so an unknown, doubled or malformed field
    // is reported first.
    for (int i = 0; i < f.count; ++i) {
        if (f.field[i].needed && !f.field[i].found) return fail(r, "Feld fehlt:", f.field[i].name);
    }
    return true;
}

// A value in [lo, hi] (or (lo, hi] where `open`).
bool inRange(Reader& r, const Fields& f, const char* name, double lo, double hi, bool open) {
    const double v = f.get(name);
    // Both bounds are written as negated tests so that NaN fails. With open set and lo = 0, Q = 0
    // is refused, while m = 0 with open clear passes.
    if (!(open ? v > lo : v >= lo) || !(v <= hi)) return fail(r, "Wert ausserhalb des zulaessigen Bereichs:", name);
    return true;
}

bool readFlow(Reader& r, char** tokens, int n) {
    if (r.haveFlow) return fail(r, "flow doppelt");
    Fields f{2, {{"Q", true, false, 0.0}, {"beta", false, false, 1.0}}};
    if (!readFields(r, tokens, n, f)) return false;
    if (!inRange(r, f, "Q", 0.0, DISCHARGE_MAX, true) || !inRange(r, f, "beta", 0.0, BETA_MAX, true)) return false;
    r.in.Q = f.get("Q");
    r.in.beta = f.get("beta");
    r.haveFlow = true;
    return true;
}

bool readReach(Reader& r, char** tokens, int n) {
    if (r.in.reachCount == CHAIN_MAX_REACHES) return fail(r, "mehr als 100 Strecken");
    Fields f{6,
             {{"L", true, false, 0.0},
              {"bso", true, false, 0.0},
              {"m", true, false, 0.0},
              {"n", true, false, 0.0},
              {"kst", true, false, 0.0},
              {"Iso", true, false, 0.0}}};
    if (!readFields(r, tokens, n, f)) return false;
    if (!inRange(r, f, "L", 0.0, CHAIN_MAX_LENGTH, true) || !inRange(r, f, "bso", 0.0, BED_WIDTH_MAX, false) ||
        !inRange(r, f, "m", 0.0, BANK_SLOPE_MAX, false) || !inRange(r, f, "n", 0.0, BANK_SLOPE_MAX, false) ||
        !inRange(r, f, "kst", 0.0, KST_MAX, true) || !inRange(r, f, "Iso", -ISO_MAX, ISO_MAX, false)) {
        return false;
    }
    ChainReach& reach = r.in.reach[r.in.reachCount];
    // Built only after all six fields passed inRange, so a refused line leaves the slot at
    // r.in.reachCount unused.
    reach = {f.get("L"), {f.get("bso"), f.get("m"), f.get("n")}, f.get("kst"), f.get("Iso")};
    if (reach.section.bso == 0.0 && reach.section.m == 0.0 && reach.section.n == 0.0) {
        return fail(r, "Querschnitt ohne Flaeche: bso, m und n sind 0");
    }
    // Tested before adding, so r.length never exceeds CHAIN_MAX_LENGTH.
    if (r.length + reach.L > CHAIN_MAX_LENGTH) return fail(r, "Kette laenger als 100 km");
    r.length += reach.L;
    // junction[k] sits between reach k and the next reach of the text. Where no drop or weir came
    // between them, it is filled as Plain with zeros, so every gap between reaches gets an
    // element.
    if (r.in.reachCount > 0 && !r.junctionPending) r.in.junction[r.in.reachCount - 1] = {JunctionElement::Plain, 0, 0, 0, 0};
    r.junctionPending = false;
    ++r.in.reachCount;
    return true;
}

bool readJunction(Reader& r, JunctionElement element, char** tokens, int n) {
    // A junction needs a reach before it and may not follow another junction directly; it is
    // stored in the gap after the last reach read.
    if (r.in.reachCount == 0) return fail(r, "Bauwerk vor der ersten Strecke");
    if (r.junctionPending) return fail(r, "zwei Bauwerke ohne Strecke dazwischen");
    ChainJunction& j = r.in.junction[r.in.reachCount - 1];
    if (element == JunctionElement::Drop) {
        Fields f{1, {{"dz", true, false, 0.0}}};
        if (!readFields(r, tokens, n, f) || !inRange(r, f, "dz", 0.0, HEIGHT_MAX, false)) return false;
        j = {element, f.get("dz"), 0.0, 0.0, 0.0};
    } else {
        Fields f{4, {{"p", true, false, 0.0}, {"b", true, false, 0.0}, {"mu", true, false, 0.0}, {"dz", false, false, 0.0}}};
        if (!readFields(r, tokens, n, f) || !inRange(r, f, "p", 0.0, HEIGHT_MAX, false) ||
            !inRange(r, f, "b", WEIR_WIDTH_MIN, WEIR_WIDTH_MAX, false) || !inRange(r, f, "mu", POLENI_MIN, POLENI_MAX, false) ||
            !inRange(r, f, "dz", 0.0, HEIGHT_MAX, false)) {
            return false;
        }
        j = {element, f.get("dz"), f.get("p"), f.get("b"), f.get("mu")};
    }
    r.junctionPending = true;
    // Kept so that complete can point at a junction that no reach ever followed.
    r.junctionLine = r.lineNumber;
    return true;
}

bool readUpstream(Reader& r, char** tokens, int n) {
    if (r.haveUpstream) return fail(r, "upstream doppelt");
    if (n == 0) return fail(r, "upstream ohne Art (critical, normal, depth, gate, level, none)");
    const char* kind = tokens[0];
    UpstreamBoundary& u = r.in.upstream;
    // Each kind below sets only its own values; the others stay at 0.
    u = {UpstreamKind::Critical, 0.0, 0.0, 0.0, 0.0};
    if (std::strcmp(kind, "critical") == 0 || std::strcmp(kind, "normal") == 0 || std::strcmp(kind, "none") == 0) {
        if (n > 1) return fail(r, "unerwartete Angabe", tokens[1]);
        u.kind = std::strcmp(kind, "critical") == 0 ? UpstreamKind::Critical
                 : std::strcmp(kind, "normal") == 0 ? UpstreamKind::Normal
                                                    : UpstreamKind::None;
    } else if (std::strcmp(kind, "depth") == 0) {
        Fields f{1, {{"h", true, false, 0.0}}};
        // tokens + 1 skips the kind word, so only the NAME=VALUE tokens reach readFields.
        if (!readFields(r, tokens + 1, n - 1, f) || !inRange(r, f, "h", DEPTH_MIN, HEIGHT_MAX, false)) return false;
        u.kind = UpstreamKind::Depth;
        u.h = f.get("h");
    } else if (std::strcmp(kind, "gate") == 0) {
        Fields f{2, {{"a", true, false, 0.0}, {"cc", false, false, DEFAULT_CONTRACTION}}};
        if (!readFields(r, tokens + 1, n - 1, f) || !inRange(r, f, "a", DEPTH_MIN, HEIGHT_MAX, false) ||
            !inRange(r, f, "cc", CONTRACTION_MIN, 1.0, false)) {
            return false;
        }
        u.kind = UpstreamKind::Gate;
        u.a = f.get("a");
        u.cc = f.get("cc");
    } else if (std::strcmp(kind, "level") == 0) {
        Fields f{1, {{"H", true, false, 0.0}}};
        if (!readFields(r, tokens + 1, n - 1, f) || !inRange(r, f, "H", 0.0, HEIGHT_MAX, true)) return false;
        u.kind = UpstreamKind::Level;
        u.H = f.get("H");
    } else {
        return fail(r, "unbekannte Art von upstream:", kind);
    }
    r.haveUpstream = true;
    return true;
}

bool readDownstream(Reader& r, char** tokens, int n) {
    if (r.haveDownstream) return fail(r, "downstream doppelt");
    if (n == 0) return fail(r, "downstream ohne Art (normal, critical, depth, weir)");
    const char* kind = tokens[0];
    DownstreamBoundary& d = r.in.downstream;
    d = {DownstreamKind::Critical, 0.0, 0.0, 0.0, 0.0};
    if (std::strcmp(kind, "normal") == 0 || std::strcmp(kind, "critical") == 0) {
        if (n > 1) return fail(r, "unerwartete Angabe", tokens[1]);
        // Only "normal" and "critical" reach this branch, so their first letter tells them apart.
        d.kind = kind[0] == 'n' ? DownstreamKind::Normal : DownstreamKind::Critical;
    } else if (std::strcmp(kind, "depth") == 0) {
        Fields f{1, {{"h", true, false, 0.0}}};
        if (!readFields(r, tokens + 1, n - 1, f) || !inRange(r, f, "h", DEPTH_MIN, HEIGHT_MAX, false)) return false;
        d.kind = DownstreamKind::Depth;
        d.h = f.get("h");
    } else if (std::strcmp(kind, "weir") == 0) {
        Fields f{3, {{"p", true, false, 0.0}, {"b", true, false, 0.0}, {"mu", true, false, 0.0}}};
        if (!readFields(r, tokens + 1, n - 1, f) || !inRange(r, f, "p", 0.0, HEIGHT_MAX, false) ||
            !inRange(r, f, "b", WEIR_WIDTH_MIN, WEIR_WIDTH_MAX, false) || !inRange(r, f, "mu", POLENI_MIN, POLENI_MAX, false)) {
            return false;
        }
        d.kind = DownstreamKind::Weir;
        d.p = f.get("p");
        d.b = f.get("b");
        d.mu = f.get("mu");
    } else {
        return fail(r, "unbekannte Art von downstream:", kind);
    }
    r.haveDownstream = true;
    r.downstreamLine = r.lineNumber;
    return true;
}

// One line: its item and fields.
bool readLine(Reader& r, char* line) {
    // '#' starts a comment that runs to the end of the line, even in the middle of a value.
    if (char* hash = std::strchr(line, '#')) *hash = '\0';
    for (char* c = line; *c != '\0'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        // A CR from CRLF line ends and tabs become spaces; any other control byte, or a byte of
        // 0x7f or above, refuses the line.
        if (u == '\r' || u == '\t') {
            *c = ' ';
        } else if (u < 0x20 || u >= 0x7f) {
            return fail(r, "unzulaessiges Zeichen (keine Textdatei?)");
        }
    }
    constexpr int TOKENS_MAX = 16;
    char* tokens[TOKENS_MAX];
    int n = 0;
    // The words between spaces, each ended in place.
    for (char* c = line; *c != '\0';) {
        while (*c == ' ') ++c;
        if (*c == '\0') break;
        // A line with more than TOKENS_MAX words is refused rather than cut short.
        if (n == TOKENS_MAX) return fail(r, "zu viele Angaben in einer Zeile");
        tokens[n++] = c;
        while (*c != ' ' && *c != '\0') ++c;
        // Each word is ended in place, so the tokens point into `line` and are valid only while
        // this line is being read.
        if (*c == ' ') *c++ = '\0';
    }
    // Blank lines and lines holding only a comment are skipped.
    if (n == 0) return true;
    const char* word = tokens[0];
    if (std::strcmp(word, "flow") == 0) return readFlow(r, tokens + 1, n - 1);
    if (std::strcmp(word, "reach") == 0) return readReach(r, tokens + 1, n - 1);
    if (std::strcmp(word, "drop") == 0) return readJunction(r, JunctionElement::Drop, tokens + 1, n - 1);
    if (std::strcmp(word, "weir") == 0) return readJunction(r, JunctionElement::Weir, tokens + 1, n - 1);
    if (std::strcmp(word, "upstream") == 0) return readUpstream(r, tokens + 1, n - 1);
    if (std::strcmp(word, "downstream") == 0) return readDownstream(r, tokens + 1, n - 1);
    return fail(r, "unbekanntes Wort", word);
}

// What the whole text must hold.
bool complete(Reader& r) {
    if (r.junctionPending) {
        // The error is reported at the dangling junction's line, not at the end of the text.
        r.lineNumber = r.junctionLine;
        return fail(r, "Bauwerk nach der letzten Strecke");
    }
    if (r.in.reachCount == 0) return fail(r, "keine Strecke (reach) angegeben");
    if (!r.haveFlow) return fail(r, "kein Abfluss (flow) angegeben");
    if (!r.haveDownstream) return fail(r, "kein unteres Ende (downstream) angegeben");
    // A normal depth at the lower end needs a positive slope on the last reach and a normal depth
    // inside the solver's bracket; the error points at the downstream line.
    if (r.in.downstream.kind == DownstreamKind::Normal) {
        const ChainReach& last = r.in.reach[r.in.reachCount - 1];
        const Channel c{last.section, r.in.Q, last.kst, last.Iso};
        if (!(last.Iso > 0.0) || !normalDepthInBracket(c)) {
            r.lineNumber = r.downstreamLine;
            return fail(r, "downstream normal: die letzte Strecke hat keine Normaltiefe");
        }
    }
    return true;
}

ChainFileOutcome readFrom(Source& src, ChainInput& in, ChainFileError& error) {
    // `in` and `error` are reset first, so nothing from an earlier read survives. Without an
    // upstream item, the chain keeps UpstreamKind::Critical, because complete does not require
    // one.
    in.reachCount = 0;
    in.Q = 0.0;
    in.beta = 1.0;
    in.upstream = {UpstreamKind::Critical, 0.0, 0.0, 0.0, 0.0};
    in.downstream = {DownstreamKind::Critical, 0.0, 0.0, 0.0, 0.0};
    error = {0, ""};
    Reader r{in, error, 0, false, false, false, 0, false, 0, 0.0};
    char line[CHAIN_LINE_MAX + 1];
    bool tooLong = false, nul = false, readError = false;
    while (nextLine(src, line, tooLong, nul, readError)) {
        // Counted before any test, so every failure cites the line just read.
        ++r.lineNumber;
        // A read error ends the read as Unreadable even where the line's bytes were read.
        if (readError) return ChainFileOutcome::Unreadable;
        if (tooLong) {
            fail(r, "Zeile laenger als 1000 Zeichen");
            return ChainFileOutcome::Malformed;
        }
        if (nul) {
            fail(r, "unzulaessiges Zeichen (keine Textdatei?)");
            return ChainFileOutcome::Malformed;
        }
        if (!readLine(r, line)) return ChainFileOutcome::Malformed;
    }
    if (readError) return ChainFileOutcome::Unreadable;
    if (r.lineNumber == 0) {
        r.lineNumber = 1;
        fail(r, "leere Datei");
        return ChainFileOutcome::Malformed;
    }
    return complete(r) ? ChainFileOutcome::Read : ChainFileOutcome::Malformed;
}

}  // namespace

ChainFileOutcome readChainFile(std::FILE* file, ChainInput& in, ChainFileError& error) {
    // A file source: text is null, so nextLine reads through fgetc.
    Source src{file, nullptr, 0, 0};
    return readFrom(src, in, error);
}

ChainFileOutcome readChainText(const char* text, long size, ChainInput& in, ChainFileError& error) {
    // A memory source of `size` bytes, which may hold NUL bytes; those are refused as characters
    // and do not end the text.
    Source src{nullptr, text, size, 0};
    return readFrom(src, in, error);
}
