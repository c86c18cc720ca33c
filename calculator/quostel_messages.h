// Every message and caption that Quostel shows, in one place.
#pragma once

#include "calculator/uniform_flow.h"
#include "checks/channel_checks.h"
#include "core/depth_solvers.h"
#include "dialog/message_text.h"

namespace quostel_text {

// The captions, and the messages of the checks both programs make, are in
// checks/channel_checks.h.

// The depth field is labelled "h: Wassertiefe", but its message has always
// named it hu.
inline constexpr const char* CHECK_H = "Bitte Eingabe hu kontrollieren";
// The console's unknowns solved from a given discharge.
inline constexpr const char* CHECK_Q = "Bitte Eingabe Q kontrollieren";
inline constexpr const char* WARN_DEPTH_OVER_MAX = "Wassertiefe ueber 1000 m";
// No value of the field's range carries the discharge, which the discharge
// jumps over (as the slope's at the steep-slope limit).
inline constexpr const char* NO_DEPTH = "Kein Wert von h liefert Q";
inline constexpr const char* NO_BED_WIDTH = "Kein Wert von bso liefert Q";
inline constexpr const char* NO_RIGHT_BANK = "Kein Wert von m liefert Q";
inline constexpr const char* NO_LEFT_BANK = "Kein Wert von n liefert Q";
inline constexpr const char* NO_BANKS = "Kein Wert von m=n liefert Q";
inline constexpr const char* NO_ROUGHNESS = "Kein Wert von kst liefert Q";
inline constexpr const char* NO_SLOPE = "Kein Wert von Iso liefert Q";
// The text of a console result that has no value.
inline constexpr const char* NO_RESULT = "-";
static_assert(textMentions(WARN_DEPTH_OVER_MAX, DEPTH_MAX, 0, " m"));

// Shown after the results when the critical depth of the discharge lies
// outside the bracket of the solver, so that hgr shows the upper end of the
// bracket (about 70 m) instead of a critical depth.
inline constexpr const char* WARN_HGR_OUTSIDE =
    "Kritische Tiefe ausserhalb 0.05 bis 70 m: hgr, hEm und Fr nicht aussagekraeftig";
static_assert(textMentions(WARN_HGR_OUTSIDE, DEPTH_BRACKET_LOW, 2, " bis ") &&
              textMentions(WARN_HGR_OUTSIDE, DEPTH_BRACKET_HIGH, 0, " m:"));

}  // namespace quostel_text
