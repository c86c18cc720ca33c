// The checks both commands make of the same inputs, in the same order: the
// bank slopes m and n, then the roughness kst and the bed slope Iso with
// their warnings; and the limits, messages and captions the two programs
// share. Each field is read right before its test; the first failing test
// shows its message and answers false.
#pragma once

#include "dialog/field_reader.h"

// Captions of the checks' messages, the same in both programs.
inline constexpr const char* CAPTION_ERROR = "Fehler!";
inline constexpr const char* CAPTION_WARNING = "Achtung!";
inline constexpr CheckCaptions CHECK_CAPTIONS{CAPTION_ERROR, CAPTION_WARNING};

// Limits of the inputs both programs share. The slope limits are the doubles
// nearest to the decimals; the others are exact.
inline constexpr double BED_WIDTH_MAX = 5000.0;  // bso [m]
inline constexpr double BANK_SLOPE_MAX = 100.0;  // m, n [-]
inline constexpr double KST_MAX = 150.0;         // [m^(1/3)/s]
inline constexpr double KST_HIGH = 90.0;         // above it a warning [m^(1/3)/s]
inline constexpr double ISO_MAX = 0.1;           // [-]
inline constexpr double ISO_HIGH = 0.05;         // above it a warning [-]
inline constexpr double DEPTH_MAX = 1000.0;      // hu, h [m]

// The messages of these checks, the same texts in both programs.
inline constexpr const char* CHECK_BSO = "Bitte Eingabe bso kontrollieren";
inline constexpr const char* CHECK_M = "Bitte Eingabe m kontrollieren";
inline constexpr const char* CHECK_N = "Bitte Eingabe n kontrollieren";
inline constexpr const char* CHECK_KST = "Bitte Eingabe kst kontrollieren";
inline constexpr const char* CHECK_ISO = "Bitte Eingabe Iso kontrollieren";
inline constexpr const char* WARN_KST_HIGH = "Kst Wert sehr hoch!";
inline constexpr const char* WARN_ISO_HIGH = "Wert Iso hoch";

// The tests of single values, read or found: a bank slope 0 to
// BANK_SLOPE_MAX (its own message); kst above 0 up to KST_MAX, with a
// warning above KST_HIGH; Iso above 0 up to ISO_MAX, with a warning above
// ISO_HIGH.
bool acceptBankSlope(FieldReader& r, double slope, const char* message);
bool acceptRoughness(FieldReader& r, double kst);
bool acceptSlope(FieldReader& r, double Iso);

// m and n, each 0 to BANK_SLOPE_MAX.
bool readBankSlopes(FieldReader& r, int mControl, int nControl, double& m, double& n);

// kst above 0 up to KST_MAX, with a warning above KST_HIGH; then Iso above 0
// up to ISO_MAX, with a warning above ISO_HIGH.
bool readRoughnessAndSlope(FieldReader& r, int kstControl, int isoControl, double& kst, double& Iso);
