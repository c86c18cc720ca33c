// A design sweep of Pelvarin over one reach: the command's summary for
// each value of one field over a range, as CSV rows, with no report file.
//
// Each value is read, checked and computed as the command does it, with
// the other fields as given; its row holds what --summary gives for it, to
// the digit, or, where a check refuses the value, that check's message and
// empty cells. The values are independent of each other: they are computed
// on all hardware threads where the build has them, and the rows written
// in their order, the same bytes whatever the number of threads.
#pragma once

#include <cstdio>

#include "dialog/dialog_port.h"
#include "text/value_range.h"

// The fields a sweep may vary, and how many fields a sweep knows.
constexpr int SWEEP_FIELD_MAX = 16;

// What a sweep computes: the texts of the fields (by control identifier of
// Pelvarin's field table; the swept one is replaced by each value's text)
// and the range of the swept field.
struct SweepSpec {
    int sweptControl;
    const char* sweptName;  // its name on the command line
    ValueRange range;
    int fieldCount;
    int controls[SWEEP_FIELD_MAX];
    char texts[SWEEP_FIELD_MAX][FIELD_BUFFER_SIZE];
};

// Whether `name` is one of the fields a sweep varies (Q hu kst Iso bso m n
// beta); its control identifier in `control`.
bool sweepableField(const char* name, int& control);


#include "core/profile_type.h"

// One value's results for a picture of the sweep.
struct SweepPoint {
    double value;
    bool computed;       // the checks passed
    bool hasLength;      // a backwater or drawdown length, or a length downstream
    double length;       // [m], positive upstream, negative downstream
    bool hasJump;
    double jump;         // its station [m], negative downstream
    ProfileType profile;
};

// The CSV header NAME,hn,hgr,hb,profile,kind,length,direction,
// downstream_length,jump,jump_h1,jump_h2,warnings and one row per value of
// the range, computed on `threads` threads (0: all the hardware has); with
// `points` (room for range.rows) also each value's point for the picture.
// Answers false where writing failed.
bool writeSweep(std::FILE* out, const SweepSpec& spec, int threads, SweepPoint* points);
