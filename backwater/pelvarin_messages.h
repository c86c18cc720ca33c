// Every message and caption that Pelvarin shows, in one place.
#pragma once

#include "backwater/backwater.h"
#include "checks/channel_checks.h"
#include "core/depth_solvers.h"
#include "dialog/message_text.h"

namespace pelvarin_text {

// The captions CAPTION_ERROR "Fehler!" and CAPTION_WARNING "Achtung!" and the
// messages of the checks both programs make are in checks/channel_checks.h.
inline constexpr const char* CAPTION_FILE_ERROR = "Fehler";
inline constexpr const char* CAPTION_QUESTION = "Meldung!";
inline constexpr const char* CAPTION_INFO = "Info";

inline constexpr const char* CHECK_Q = "Bitte Eingabe Q kontrollieren";
inline constexpr const char* CHECK_BETA = "Bitte Eingabe beta kontrollieren";
inline constexpr const char* CHECK_L = "Bitte Eingabe Profilabstand kontrollieren";
inline constexpr const char* CHECK_HU = "Bitte Eingabe hu kontrollieren";
inline constexpr const char* CHECK_WSP = "Eingabe wsp korrekt?";
inline constexpr const char* CHECK_PA = "Eingabe Pa korrekt?";

// Shown before the success message, in this order. A solver that found no
// sign change in its bracket leaves the upper end of the bracket (about 70 m)
// in the report in place of the depth.
inline constexpr const char* WARN_HN_OUTSIDE =
    "Normaltiefe ausserhalb 0.05 bis 70 m: Ergebnisse nicht aussagekraeftig";
inline constexpr const char* WARN_HGR_OUTSIDE =
    "Kritische Tiefe ausserhalb 0.05 bis 70 m: Ergebnisse nicht aussagekraeftig";
// The march upstream is no model of supercritical flow.
inline constexpr const char* WARN_SUPERCRITICAL =
    "Schiessender Abfluss: Stau- bzw. Senkungsweite nicht aussagekraeftig";
// A backwater on a steep channel (S1) ends upstream in a hydraulic jump to
// the supercritical normal flow, or the jump lies below the control profile.
inline constexpr const char* WARN_JUMP_AT_UPPER_END = "Wechselsprung am oberen Ende der Stauweite";
inline constexpr const char* WARN_JUMP_BELOW_CONTROL = "Wechselsprung unterhalb des Kontrollprofils: kein Rueckstau";
inline constexpr const char* WARN_CRITICAL_ASSUMED =
    "Energiegleichung an einem Profil nicht loesbar: Grenztiefe angesetzt";
inline constexpr const char* WARN_LENGTH_BEYOND_MARCH = "Stau- bzw. Senkungsweite reicht ueber 14998 m hinaus";
// The counterpart of WARN_JUMP_BELOW_CONTROL below a gate (M3): the control
// depth is at or above the sequent depth of the normal flow, so the jump is
// pushed up to the control profile and drowned; no supercritical reach.
inline constexpr const char* WARN_DROWNED_JUMP = "Wechselsprung oberhalb des Kontrollprofils: kein schiessender Abfluss";
// M3, S2, S3: the march downstream neither reached its jump nor the band
// around the normal depth.
inline constexpr const char* WARN_DOWNSTREAM_BEYOND_MARCH = "Laenge unterstrom reicht ueber 14998 m hinaus";

// The numbers in these messages are the solvers' bracket and the last
// station of the 1 m march.
static_assert(textMentions(WARN_HN_OUTSIDE, DEPTH_BRACKET_LOW, 2, " bis ") &&
              textMentions(WARN_HN_OUTSIDE, DEPTH_BRACKET_HIGH, 0, " m:"));
static_assert(textMentions(WARN_HGR_OUTSIDE, DEPTH_BRACKET_LOW, 2, " bis ") &&
              textMentions(WARN_HGR_OUTSIDE, DEPTH_BRACKET_HIGH, 0, " m:"));
static_assert(textMentions(WARN_LENGTH_BEYOND_MARCH, FINE_STEP_COUNT - 1, 0, " m hinaus"));
static_assert(textMentions(WARN_DOWNSTREAM_BEYOND_MARCH, FINE_STEP_COUNT - 1, 0, " m hinaus"));

inline constexpr const char* FILE_EXISTS = "Datei schon vorhanden";
inline constexpr const char* FILE_NOT_CREATED = "Datei konnte nicht erstellt werden!";
inline constexpr const char* FILE_CREATED = "Datei wurde erstellt";
// After FILE_CREATED the report is never removed; a failure to complete it is
// told with CAPTION_FILE_ERROR.
inline constexpr const char* TRAILER_NOT_WRITTEN = "Schlusszeilen konnten nicht geschrieben werden";

}  // namespace pelvarin_text
