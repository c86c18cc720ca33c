// pelvarin._core: the compiled half of the Python module pelvarin. Each
// function runs one of the programs' commands through python/*_calls.h and
// hands back plain numbers, tuples and NumPy arrays; the package's Python
// half (python/pelvarin/__init__.py) shapes them into records. A refusal is
// raised as pelvarin.InputError (a ValueError) with the program's message
// and the field's name; the warnings are handed back as text, those of the
// inputs apart from those of the results. Array calls loop in C++ with the
// interpreter released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backwater/chain_messages.h"
#include "backwater/chain_outputs.h"
#include "python/backwater_calls.h"
#include "python/chain_calls.h"
#include "python/field_port.h"
#include "python/uniform_flow_calls.h"
#include "text/decimal_text.h"

namespace py = pybind11;

namespace {

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The programs' messages are Windows-1252 text (ASCII so far).
py::str germanText(const char* text) {
    // The "replace" handler puts U+FFFD in place of any byte cp1252 leaves undefined; a null
    // result leaves Python's error set, and error_already_set carries it to the caller.
    PyObject* decoded = PyUnicode_Decode(text, static_cast<Py_ssize_t>(std::strlen(text)), "cp1252", "replace");
    if (decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

// Raises the refusal: InputError(message, field, index), or OSError where
// the private folder of a report could not take it.
[[noreturn]] void raiseRefusal(const CallOutcome& o, py::object index) {
    // A refusal naming the field "file" concerns the report's folder, not an input, and is raised
    // as OSError rather than InputError.
    if (o.field != nullptr && std::strcmp(o.field, "file") == 0) {
        PyErr_SetString(PyExc_OSError, o.message);
        throw py::error_already_set();
    }
    // The error class is looked up in the package's Python half on each refusal; building the
    // instance first makes the exception carry message, field and index as its arguments.
    const py::object inputError = py::module_::import("pelvarin._errors").attr("InputError");
    // A null field is passed as ""; the index is None for single calls and the refused element's
    // position for array calls.
    const py::object error = inputError(germanText(o.message), py::str(o.field != nullptr ? o.field : ""), index);
    PyErr_SetObject(inputError.ptr(), error.ptr());
    throw py::error_already_set();
}

[[noreturn]] void raiseRefusal(const CallOutcome& o) {
    raiseRefusal(o, py::none());
}

// The warnings of a call: (those of the inputs, those of the results).
py::tuple inputWarnings(const CallOutcome& o) {
    py::list out;
    for (int i = 0; i < o.warningCount; ++i) {
        if (inputWarning(o.warnings[i])) out.append(germanText(o.warnings[i]));
    }
    return py::tuple(out);
}

// Both functions split the same warnings by inputWarning, so each warning lands in exactly one of
// the two tuples.
py::tuple resultWarnings(const CallOutcome& o) {
    py::list out;
    for (int i = 0; i < o.warningCount; ++i) {
        if (!inputWarning(o.warnings[i])) out.append(germanText(o.warnings[i]));
    }
    return py::tuple(out);
}

// Brace-initializes ChannelValues in the order bso, m, n, kst, Iso, the order in which every
// function of the module takes them.
ChannelValues channelOf(double bso, double m, double n, double kst, double Iso) {
    return {bso, m, n, kst, Iso};
}

py::object valueOrNone(const UniformFlowValues& v, int i) {
    // A result the call marks as none becomes Python None rather than a number.
    if (v.none[i]) return py::none();
    return py::float_(v.value[i]);
}

py::tuple uniformFlowTuple(const UniformFlowValues& v) {
    py::tuple out(UNIFORM_FLOW_RESULT_COUNT);
    for (int i = 0; i < UNIFORM_FLOW_RESULT_COUNT; ++i) out[static_cast<std::size_t>(i)] = valueOrNone(v, i);
    return out;
}

// What an array call keeps of each element's outcome while the interpreter
// is released: the first refusal with its index, the input warnings once
// (the channel is the same for every element) and each element's result
// warnings.
struct ArrayOutcomes {
    bool refused = false;
    // The element index that is raised with the refusal as InputError's index.
    py::ssize_t refusedAt = 0;
    CallOutcome refusal{};
    // The outcome of element 0, whose input warnings stand for every element; with a count of 0 it
    // stays empty, so no input warnings are returned.
    CallOutcome first{};
    // One list per element, left empty for elements without result warnings and for those after a
    // refusal.
    std::vector<std::vector<std::string>> resultWarnings;

    explicit ArrayOutcomes(py::ssize_t count) : resultWarnings(static_cast<std::size_t>(count)) {}

    // False where the element was refused, which ends the loop.
    bool keep(py::ssize_t i, const CallOutcome& o) {
        if (o.refused) {
            refused = true;
            refusedAt = i;
            refusal = o;
            return false;
        }
        // Only element 0 is kept whole, since input warnings repeat for every element.
        if (i == 0) first = o;
        for (int w = 0; w < o.warningCount; ++w) {
            if (!inputWarning(o.warnings[w])) resultWarnings[static_cast<std::size_t>(i)].push_back(o.warnings[w]);
        }
        return true;
    }

    // Back with the interpreter: raises the refusal, or answers the result
    // warnings, one tuple per element.
    py::list finish() const {
        // The refusal is raised even where earlier elements computed, so the caller gets no
        // partial results.
        if (refused) raiseRefusal(refusal, py::int_(refusedAt));
        py::list out;
        // The empty tuple given to each element without result warnings.
        const py::tuple none;
        for (const std::vector<std::string>& texts : resultWarnings) {
            if (texts.empty()) {
                out.append(none);
                continue;
            }
            py::list these;
            for (const std::string& t : texts) these.append(germanText(t.c_str()));
            out.append(py::tuple(these));
        }
        return out;
    }
};

// ---- Quostel ----

py::tuple uniformFlow(double bso, double m, double n, double kst, double Iso, double h) {
    UniformFlowValues values{};
    CallOutcome o;
    {
        // The interpreter is released only around the call; the outcome and values are C++ data,
        // turned into Python objects once the interpreter is held again.
        py::gil_scoped_release released;
        o = callUniformFlow(channelOf(bso, m, n, kst, Iso), h, values);
    }
    if (o.refused) raiseRefusal(o);
    return py::make_tuple(uniformFlowTuple(values), inputWarnings(o), resultWarnings(o));
}

py::tuple uniformFlowArray(double bso, double m, double n, double kst, double Iso, const Column& h) {
    const py::ssize_t count = h.size();
    std::vector<Column> columns;
    std::vector<double*> out;
    for (int i = 0; i < UNIFORM_FLOW_RESULT_COUNT; ++i) {
        // Each result column is a new NumPy array of count doubles, and its data pointer is taken
        // while the interpreter is still held.
        columns.emplace_back(count);
        out.push_back(columns.back().mutable_data());
    }
    const double* depths = h.data();
    const ChannelValues channel = channelOf(bso, m, n, kst, Iso);
    ArrayOutcomes outcomes(count);
    {
        py::gil_scoped_release released;
        UniformFlowValues values{};
        for (py::ssize_t j = 0; j < count; ++j) {
            // A refused element ends the loop before its results are copied; finish then raises,
            // and the partly filled columns are dropped.
            if (!outcomes.keep(j, callUniformFlow(channel, depths[j], values))) break;
            for (int i = 0; i < UNIFORM_FLOW_RESULT_COUNT; ++i) {
                // A result marked none becomes NaN in its column, since an array of doubles cannot
                // hold None.
                out[static_cast<std::size_t>(i)][j] = values.none[i] ? NAN : values.value[i];
            }
        }
    }
    const py::list warnings = outcomes.finish();
    py::dict results;
    for (int i = 0; i < UNIFORM_FLOW_RESULT_COUNT; ++i) {
        results[py::str(UNIFORM_FLOW_RESULT_NAMES[i])] = columns[static_cast<std::size_t>(i)];
    }
    // Input warnings come from element 0 only: the channel is the same for every element.
    return py::make_tuple(results, inputWarnings(outcomes.first), warnings);
}

py::tuple normalDepth(double bso, double m, double n, double kst, double Iso, double Q) {
    double h = 0.0;
    CallOutcome o;
    {
        py::gil_scoped_release released;
        o = callNormalDepth(channelOf(bso, m, n, kst, Iso), Q, h);
    }
    if (o.refused) raiseRefusal(o);
    return py::make_tuple(h, inputWarnings(o), resultWarnings(o));
}

py::tuple normalDepthArray(double bso, double m, double n, double kst, double Iso, const Column& Q) {
    const py::ssize_t count = Q.size();
    Column depths(count);
    double* out = depths.mutable_data();
    const double* discharges = Q.data();
    const ChannelValues channel = channelOf(bso, m, n, kst, Iso);
    ArrayOutcomes outcomes(count);
    {
        py::gil_scoped_release released;
        for (py::ssize_t j = 0; j < count; ++j) {
            // callNormalDepth writes straight into the output column; after a refusal finish
            // raises, so the column is never handed back.
            if (!outcomes.keep(j, callNormalDepth(channel, discharges[j], out[j]))) break;
        }
    }
    const py::list warnings = outcomes.finish();
    return py::make_tuple(depths, inputWarnings(outcomes.first), warnings);
}

struct UnknownName {
    const char* name;
    UnknownInput unknown;
};

// The names of --solve.
constexpr UnknownName UNKNOWNS[] = {
    {"h", UnknownInput::Depth},       {"bso", UnknownInput::BedWidth},  {"m", UnknownInput::RightBank},
    {"n", UnknownInput::LeftBank},    {"m=n", UnknownInput::BothBanks}, {"kst", UnknownInput::Roughness},
    {"Iso", UnknownInput::Slope},
};

py::tuple solve(double bso, double m, double n, double kst, double Iso, const std::string& unknown, double Q,
                py::object h) {
    const UnknownName* found = nullptr;
    for (const UnknownName& u : UNKNOWNS) {
        // No break is needed: the names are distinct, so at most one entry matches.
        if (unknown == u.name) found = &u;
    }
    if (found == nullptr) throw py::value_error("solve takes one of h, bso, m, n, m=n, kst, Iso");
    const bool depthGiven = !h.is_none();
    // Without h, callSolve is given a null pointer, and the 0.0 in depth is not handed on.
    const double depth = depthGiven ? h.cast<double>() : 0.0;
    SolvedValues solved{};
    CallOutcome o;
    {
        py::gil_scoped_release released;
        o = callSolve(channelOf(bso, m, n, kst, Iso), found->unknown, Q, depthGiven ? &depth : nullptr, solved);
    }
    if (o.refused) raiseRefusal(o);
    const UniformFlowInput& in = solved.input;
    // The input the solve ended with, as (bso, m, n, kst, Iso, h), beside the solved value and the
    // results.
    const py::tuple input = py::make_tuple(in.section.bso, in.section.m, in.section.n, in.kst, in.Iso, in.h);
    return py::make_tuple(solved.value, input, uniformFlowTuple(solved.results), inputWarnings(o),
                          resultWarnings(o));
}

// ---- Pelvarin ----

py::tuple criticalDepth(double bso, double m, double n, double kst, double Iso, double Q, double beta) {
    double hb = 0.0;
    bool found = false;
    // Called with the interpreter held, unlike the calls above that release it.
    const CallOutcome o = callCriticalDepth(channelOf(bso, m, n, kst, Iso), Q, beta, hb, found);
    if (o.refused) raiseRefusal(o);
    return py::make_tuple(hb, inputWarnings(o), resultWarnings(o));
}

py::tuple specificForce(double bso, double m, double n, double kst, double Iso, double Q, double h, double beta) {
    double F = 0.0;
    const CallOutcome o = callSpecificForce(channelOf(bso, m, n, kst, Iso), Q, h, beta, F);
    if (o.refused) raiseRefusal(o);
    return py::make_tuple(F, inputWarnings(o), resultWarnings(o));
}

py::tuple sequentDepth(double bso, double m, double n, double kst, double Iso, double Q, double h, double beta) {
    double h2 = 0.0;
    bool exists = false;
    CallOutcome o;
    {
        py::gil_scoped_release released;
        o = callSequentDepth(channelOf(bso, m, n, kst, Iso), Q, h, beta, h2, exists);
    }
    if (o.refused) raiseRefusal(o);
    // A missing sequent depth, where h is hb or hb lies outside the bracket, is returned as None.
    return py::make_tuple(exists ? py::object(py::float_(h2)) : py::none(), inputWarnings(o), resultWarnings(o));
}

// The storage of one command, on the heap: far too large for a stack.
std::unique_ptr<BackwaterRun> newRun() {
    return std::make_unique<BackwaterRun>();
}

py::dict summaryDict(const ProfileSummary& s) {
    py::dict d;
    d["hn"] = s.hn;
    d["hgr"] = s.hgr;
    d["hb"] = s.hb;
    d["profile"] = py::str(s.profile);
    d["kind"] = py::str(s.kind);
    d["length"] = s.length;
    py::list warnings;
    for (int i = 0; i < s.warningCount; ++i) warnings.append(germanText(s.warnings[i]));
    d["warnings"] = py::tuple(warnings);
    d["direction"] = py::str(s.downstream ? "downstream" : "upstream");
    d["downstream_length"] = s.downstream ? py::object(py::int_(s.downstreamLength)) : py::none();
    d["jump"] = s.jump ? py::object(py::int_(s.jumpStation)) : py::none();
    d["jump_h1"] = s.jump ? py::object(py::float_(s.jumpH1)) : py::none();
    d["jump_h2"] = s.jump ? py::object(py::float_(s.jumpH2)) : py::none();
    return d;
}

py::tuple profile(double bso, double m, double n, double kst, double Iso, double Q, double hu, double beta,
                  double l, double wsp, std::int64_t Pa) {
    const BackwaterValues values{channelOf(bso, m, n, kst, Iso), Q, beta, l, hu, wsp, Pa};
    // The run is allocated before the interpreter is released, so that only C++ work runs without
    // it.
    std::unique_ptr<BackwaterRun> run = newRun();
    std::vector<Column> columns;
    // Seven columns of MARCH_STATION_COUNT doubles, filled by marchColumns in the order x, h, wsp,
    // zs, A, v, hE.
    for (int c = 0; c < 7; ++c) columns.emplace_back(MARCH_STATION_COUNT);
    double* const out[7] = {columns[0].mutable_data(), columns[1].mutable_data(), columns[2].mutable_data(),
                            columns[3].mutable_data(), columns[4].mutable_data(), columns[5].mutable_data(),
                            columns[6].mutable_data()};
    CallOutcome o;
    ProfileSummary summary{};
    {
        py::gil_scoped_release released;
        o = callProfile(values, *run);
        // The summary and the columns are taken only from a completed run; after a refusal the
        // columns stay unfilled and are dropped when raiseRefusal throws.
        if (!o.refused) {
            summary = profileSummary(*run);
            marchColumns(*run, out);
        }
    }
    if (o.refused) raiseRefusal(o);
    py::tuple march(7);
    for (std::size_t c = 0; c < 7; ++c) march[c] = columns[c];
    // Only the input warnings are returned apart; the summary's warnings travel in its dict.
    return py::make_tuple(summaryDict(summary), march, inputWarnings(o));
}

// The profile's numbers for each element of the broadcast arrays Q, hu,
// beta and wsp, without the march.
py::tuple profileLengths(double bso, double m, double n, double kst, double Iso, const Column& Q, const Column& hu,
                         const Column& beta, double l, const Column& wsp, std::int64_t Pa) {
    const py::ssize_t count = Q.size();
    // The arrays are compared by element count alone, so arrays of different shapes but one count
    // are paired element by element in flat order.
    if (hu.size() != count || beta.size() != count || wsp.size() != count) {
        throw py::value_error("Q, hu, beta and wsp must have one shape");
    }
    static const char* const FLOAT_NAMES[] = {"hn", "hgr", "hb", "jump", "jump_h1", "jump_h2"};
    static const char* const INT_NAMES[] = {"length", "downstream_length"};
    constexpr int FLOATS = 6;
    constexpr int INTS = 2;
    std::vector<Column> floats;
    for (int i = 0; i < FLOATS; ++i) floats.emplace_back(count);
    std::vector<py::array_t<std::int64_t>> ints;
    for (int i = 0; i < INTS; ++i) ints.emplace_back(count);
    // Profile and kind names are gathered as std::string while the interpreter is released, and
    // are turned into str afterwards.
    std::vector<std::string> profiles(static_cast<std::size_t>(count)), kinds(static_cast<std::size_t>(count));
    py::array_t<bool> downstream(count);

    double* f[FLOATS];
    for (int i = 0; i < FLOATS; ++i) f[i] = floats[static_cast<std::size_t>(i)].mutable_data();
    std::int64_t* k[INTS];
    for (int i = 0; i < INTS; ++i) k[i] = ints[static_cast<std::size_t>(i)].mutable_data();
    bool* down = downstream.mutable_data();
    const double* q = Q.data();
    const double* depth = hu.data();
    const double* b = beta.data();
    const double* level = wsp.data();
    const ChannelValues channel = channelOf(bso, m, n, kst, Iso);
    // One run serves every element in turn, each callProfile computing into the same storage.
    std::unique_ptr<BackwaterRun> run = newRun();
    ArrayOutcomes outcomes(count);
    std::vector<std::vector<std::string>> summaryWarnings(static_cast<std::size_t>(count));
    {
        py::gil_scoped_release released;
        for (py::ssize_t j = 0; j < count; ++j) {
            const BackwaterValues values{channel, q[j], b[j], l, depth[j], level[j], Pa};
            // MarchExtent::Summary marches only as far as the summary needs, since no march
            // columns are returned here.
            if (!outcomes.keep(j, callProfile(values, *run, MarchExtent::Summary))) break;
            const ProfileSummary s = profileSummary(*run);
            f[0][j] = s.hn;
            f[1][j] = s.hgr;
            f[2][j] = s.hb;
            // NaN marks an element without a jump; the integer jumpStation is stored as a double.
            f[3][j] = s.jump ? s.jumpStation : NAN;
            f[4][j] = s.jump ? s.jumpH1 : NAN;
            f[5][j] = s.jump ? s.jumpH2 : NAN;
            k[0][j] = s.length;
            // A 0 stands for no downstream march, and the downstream column tells the two cases
            // apart.
            k[1][j] = s.downstream ? s.downstreamLength : 0;
            down[j] = s.downstream;
            profiles[static_cast<std::size_t>(j)] = s.profile;
            kinds[static_cast<std::size_t>(j)] = s.kind;
            // Each element returns the summary's warnings, not the result warnings gathered by
            // keep.
            for (int w = 0; w < s.warningCount; ++w) summaryWarnings[static_cast<std::size_t>(j)].push_back(s.warnings[w]);
        }
    }
    // The result warnings answered by finish are discarded; the call is made for the refusal it
    // raises.
    outcomes.finish();
    py::dict results;
    for (int i = 0; i < FLOATS; ++i) results[py::str(FLOAT_NAMES[i])] = floats[static_cast<std::size_t>(i)];
    for (int i = 0; i < INTS; ++i) results[py::str(INT_NAMES[i])] = ints[static_cast<std::size_t>(i)];
    results["downstream"] = downstream;
    py::list profileNames, kindNames, warnings;
    const py::tuple none;
    for (py::ssize_t j = 0; j < count; ++j) {
        const std::size_t i = static_cast<std::size_t>(j);
        profileNames.append(py::str(profiles[i]));
        kindNames.append(py::str(kinds[i]));
        if (summaryWarnings[i].empty()) {
            warnings.append(none);
            continue;
        }
        py::list these;
        for (const std::string& t : summaryWarnings[i]) these.append(germanText(t.c_str()));
        warnings.append(py::tuple(these));
    }
    results["profile"] = profileNames;
    results["kind"] = kindNames;
    results["warnings"] = warnings;
    return py::make_tuple(results, inputWarnings(outcomes.first));
}

py::tuple report(const py::list& fields) {
    std::vector<std::string> names, texts;
    for (const py::handle item : fields) {
        // Names and texts are first copied into vectors, so the pointers kept in named stay valid
        // for the whole call.
        const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
        names.push_back(pair[0].cast<std::string>());
        texts.push_back(pair[1].cast<std::string>());
    }
    std::vector<NamedText> named;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The text's length is passed along, so a text is taken by its size rather than up to a
        // NUL; each name is read up to its NUL.
        named.push_back({names[i].c_str(), texts[i].data(), static_cast<int>(texts[i].size())});
    }
    std::string bytes;
    const char* unknownName = nullptr;
    std::unique_ptr<BackwaterRun> run = newRun();
    CallOutcome o;
    {
        py::gil_scoped_release released;
        o = callReport(named.data(), static_cast<int>(named.size()), bytes, unknownName, *run);
    }
    // An unknown name is checked before any refusal, since callReport runs nothing in that case,
    // and it is raised as TypeError listing the accepted names.
    if (unknownName != nullptr) {
        throw py::type_error(std::string("report() has no field ") + unknownName +
                             " (fields: bso m n Q kst Iso beta l hu wsp Pa)");
    }
    if (o.refused) raiseRefusal(o);
    return py::make_tuple(py::bytes(bytes), inputWarnings(o), resultWarnings(o));
}

// ---- Pelvarin's chain of reaches ----

// Raises InputError(reason, "text", None, line) for a chain the program
// refuses: a malformed text with the line at fault, a chain without a
// solution with no line (None).
[[noreturn]] void raiseChainRefusal(const ChainCallOutcome& o) {
    const py::object inputError = py::module_::import("pelvarin._errors").attr("InputError");
    // Only a malformed text has a line; a chain without a solution gets None.
    const py::object line = o.end == ChainCallEnd::Malformed ? py::object(py::int_(o.line)) : py::none();
    const py::object error = inputError(germanText(o.reason), py::str("text"), py::none(), line);
    PyErr_SetObject(inputError.ptr(), error.ptr());
    throw py::error_already_set();
}

py::dict reachDict(const ReachState& s) {
    py::dict d;
    d["x0"] = s.x0;
    d["x1"] = s.x1;
    d["slope"] = py::str(slopeClassName(s.slope));
    // hn is None where the reach has no normal depth found.
    d["hn"] = s.hnFound ? py::object(py::float_(s.hn)) : py::none();
    // The key hc holds the reach's hb.
    d["hc"] = s.hb;
    char text[CHAIN_PROFILE_TEXT_SIZE];
    reachProfileText(s, text);
    d["profile"] = py::str(text);
    d["h_start"] = s.hStart;
    d["h_end"] = s.hEnd;
    return d;
}

// The summary of a computed chain as --summary gives it, line for line:
// {chain_length, reaches: [...], junctions: [...], jumps: [...], warnings:
// (codes)}.
py::dict chainSummary(const ChainRun& run) {
    const ChainInput& in = run.input;
    const ChainResult& r = run.result;
    py::dict d;
    d["chain_length"] = r.length;
    py::list reaches;
    for (int k = 0; k < in.reachCount; ++k) reaches.append(reachDict(r.reach[k]));
    d["reaches"] = reaches;
    py::list junctions;
    // A chain of n reaches has n - 1 junctions: with 3 reaches, junctions 0 and 1.
    for (int j = 0; j + 1 < in.reachCount; ++j) {
        const JunctionState& js = r.junction[j];
        py::dict junction;
        junction["x"] = js.x;
        junction["element"] = py::str(junctionElementName(in.junction[j].element));
        junction["h_up"] = js.hUp;
        junction["h_down"] = js.hDown;
        junction["flow"] = py::str(junctionFlowName(js.flow));
        junctions.append(junction);
    }
    d["junctions"] = junctions;
    py::list jumps;
    for (int i = 0; i < r.jumpCount; ++i) {
        const ChainJump& jump = r.jump[i];
        py::dict one;
        // Reaches are counted from 1, as in the reach column.
        one["reach"] = jump.reach + 1;
        one["x"] = jump.x;
        one["h1"] = jump.h1;
        one["h2"] = jump.h2;
        jumps.append(one);
    }
    d["jumps"] = jumps;
    py::list warnings;
    for (int w = 0; w < CHAIN_WARNING_COUNT; ++w) {
        // Only the codes of the warnings raised are listed; their texts are in CHAIN_WARNINGS.
        if (r.warned[w]) warnings.append(py::str(chain_text::WARNINGS[w].code));
    }
    d["warnings"] = py::tuple(warnings);
    return d;
}

// The chain of the text's bytes: (summary, the seven number columns x, zs,
// h, wsp, v, hE, F, the reaches, and the codes of regime, profile and
// event). The reading and the computation run without the interpreter, in
// storage of the call's own.
py::tuple chain(const py::bytes& text) {
    char* data = nullptr;
    Py_ssize_t size = 0;
    // data points into the bytes object's own buffer, which text keeps alive until callChain
    // returns.
    if (PyBytes_AsStringAndSize(text.ptr(), &data, &size) != 0) throw py::error_already_set();
    // The run, some 6 MB, is put on the heap, one per call, so chains can be computed side by
    // side.
    std::unique_ptr<ChainRun> run = std::make_unique<ChainRun>();
    ChainCallOutcome o{};
    {
        py::gil_scoped_release released;
        o = callChain(data, static_cast<long>(size), *run);
    }
    if (o.end != ChainCallEnd::Computed) raiseChainRefusal(o);

    // The station count is known only after the chain is computed, so the columns are sized here
    // rather than before the call.
    const py::ssize_t count = run->result.stationCount;
    std::vector<Column> numbers;
    for (int c = 0; c < CHAIN_NUMBER_COLUMNS; ++c) numbers.emplace_back(count);
    py::array_t<std::int32_t> reach(count);
    py::array_t<std::uint8_t> regime(count), profile(count), event(count);
    ChainColumns out{};
    for (int c = 0; c < CHAIN_NUMBER_COLUMNS; ++c) out.number[c] = numbers[static_cast<std::size_t>(c)].mutable_data();
    out.reach = reach.mutable_data();
    out.regime = regime.mutable_data();
    out.profile = profile.mutable_data();
    out.event = event.mutable_data();
    {
        // The interpreter is released a second time for the copying, after the arrays were made
        // while it was held.
        py::gil_scoped_release released;
        chainColumns(*run, out);
    }
    py::tuple columns(CHAIN_NUMBER_COLUMNS);
    for (std::size_t c = 0; c < CHAIN_NUMBER_COLUMNS; ++c) columns[c] = numbers[c];
    return py::make_tuple(chainSummary(*run), columns, reach, regime, profile, event);
}


// The text a number is given to a field as.
py::bytes fieldText(double value) {
    // A port with an empty field table: readField then names no field, and control 0 takes the
    // first slot.
    FieldPort port(FieldTable{nullptr, 0});
    port.setNumber(0, value);
    char buffer[FIELD_BUFFER_SIZE];
    port.readField(0, buffer, FIELD_BUFFER_SIZE);
    // py::bytes reads the buffer up to the NUL that readField always writes.
    return py::bytes(buffer);
}

}  // namespace

PYBIND11_MODULE(_core, module) {
    module.doc() = "The commands of Pelvarin and Quostel, run for the Python module pelvarin.";
    module.def("uniform_flow", &uniformFlow);
    module.def("uniform_flow_array", &uniformFlowArray);
    module.def("normal_depth", &normalDepth);
    module.def("normal_depth_array", &normalDepthArray);
    module.def("solve", &solve);
    module.def("critical_depth", &criticalDepth);
    module.def("specific_force", &specificForce);
    module.def("sequent_depth", &sequentDepth);
    module.def("profile", &profile);
    module.def("profile_lengths", &profileLengths);
    module.def("report", &report);
    module.def("field_text", &fieldText);
    // Built once at import: the names of the uniform flow results, in the order of the tuples that
    // uniformFlowTuple builds.
    module.attr("RESULT_NAMES") = [] {
        py::list names;
        for (const char* name : UNIFORM_FLOW_RESULT_NAMES) names.append(py::str(name));
        return py::tuple(names);
    }();
    module.attr("MARCH_STATIONS") = MARCH_STATION_COUNT;
    module.def("chain", &chain);
    module.attr("CHAIN_REGIMES") = [] {
        py::list out;
        // Each name's index is its enumeration's value, so code c in the regime column names
        // CHAIN_REGIMES[c]; events and profiles work alike.
        for (int r = 0; r < CHAIN_REGIME_COUNT; ++r) out.append(py::str(flowRegimeName(static_cast<FlowRegime>(r))));
        return py::tuple(out);
    }();
    module.attr("CHAIN_EVENTS") = [] {
        py::list out;
        for (int e = 0; e < CHAIN_EVENT_COUNT; ++e) out.append(py::str(stationEventName(static_cast<StationEvent>(e))));
        return py::tuple(out);
    }();
    module.attr("CHAIN_PROFILES") = [] {
        py::list out;
        for (int p = 0; p < CHAIN_PROFILE_COUNT; ++p) out.append(py::str(chainProfileName(static_cast<ChainProfile>(p))));
        return py::tuple(out);
    }();
    module.attr("CHAIN_WARNINGS") = [] {
        py::dict out;
        // Maps each warning code that chainSummary lists to its German text.
        for (const chain_text::WarningText& w : chain_text::WARNINGS) out[py::str(w.code)] = germanText(w.text);
        return out;
    }();
}
