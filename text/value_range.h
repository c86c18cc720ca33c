// A range of values written FROM:TO:STEP, as the rating tables and the
// design sweeps take it: FROM, FROM + STEP, FROM + 2 STEP, ..., the last no
// beyond TO.
#pragma once

constexpr long VALUE_RANGE_MAX_ROWS = 100000;

struct ValueRange {
    double from, to, step;
    long rows;  // values from `from` up to `to`
};

// Reads "FROM:TO:STEP" (decimal numbers, "." as decimal point, finite) into
// `range`: FROM <= TO, STEP > 0, at most VALUE_RANGE_MAX_ROWS values, each
// beyond the one before (a step too small to advance the value is refused).
// A value that lands on TO up to the rounding of the steps counts. False
// for anything else, `range` then undefined.
bool parseValueRange(const char* text, ValueRange& range);

// Value i of the range: FROM + i STEP, the last one no beyond TO.
double rangeValue(const ValueRange& range, long i);
