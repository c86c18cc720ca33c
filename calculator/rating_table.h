// A rating table of uniform flow: the eleven results of Quostel, and the
// depth, for a range of depths, as CSV.
#pragma once

#include <cstdio>

#include "calculator/uniform_flow.h"

#include "text/value_range.h"

constexpr long RATING_TABLE_MAX_ROWS = VALUE_RANGE_MAX_ROWS;

// Depths [m] from, from + step, ... up to to.
using DepthRange = ValueRange;

// Reads "FROM:TO:STEP" (decimal numbers, "." as decimal point) into a range
// of valid depths: 0 < FROM <= TO <= 1000, STEP > 0, at most
// RATING_TABLE_MAX_ROWS rows, each row's depth above the one before (a step
// too small to advance the depth is refused). False for anything else.
bool parseDepthRange(const char* text, DepthRange& range);

// The same for discharges [m^3/s]: 0 < FROM <= TO.
bool parseDischargeRange(const char* text, ValueRange& range);

// The depth of row i: FROM + i STEP, the last one no deeper than TO.
double rangeDepth(const DepthRange& range, long i);

// The header line h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp (with `extra` then
// B,D,FrD,Ic,tau,F,hs) and one row per depth, each number in the shortest
// form that reads back to the same double, a result without a value (Ic, hs)
// an empty field. Answers whether the critical depth of some row lay outside
// the bracket of its solver (so that its hgr, hEm and Fr mean nothing).
bool writeRatingTable(std::FILE* out, const UniformFlowInput& channel, const DepthRange& range, bool extra);

// The rating table by discharge: a header of Q and then the columns of
// writeRatingTable, and per discharge of the range the discharge given, the
// depth of uniform flow that carries it and the results at that depth (the
// Q of those results is the discharge of the depth found, within the
// bisection's width of the one given). A discharge that no depth up to
// 1000 m carries gets its value and empty fields. Answers as
// writeRatingTable.
bool writeDischargeTable(std::FILE* out, const UniformFlowInput& channel, const ValueRange& range, bool extra);
