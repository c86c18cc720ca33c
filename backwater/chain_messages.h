// The messages of Pelvarin's chain of reaches, with the short English code
// of each warning that the summary gives.
#pragma once

#include "core/chain.h"

namespace chain_text {

struct WarningText {
    const char* code;  // for the summary: warning=CODE
    const char* text;  // told on standard error, German
};

// In the order of ChainWarning.
inline constexpr WarningText WARNINGS[CHAIN_WARNING_COUNT] = {
    {"inflow-drowned", "Schiessender Zufluss am Anfang eingestaut"},
    {"jump-beyond-end", "Wechselsprung unterhalb des Endes: das Unterwasser haelt ihn nicht in der Kette"},
    {"leaves-supercritical", "Schiessender Abfluss am Ende der Kette"},
    {"tailwater-below-critical", "Unterwassertiefe unter der Grenztiefe: freier Ueberfall angesetzt"},
    {"weir-drowned", "Wehr eingestaut: die Energiehoehe unterhalb liegt ueber der Wehrkrone"},
    {"level-mismatch", "Stroemender Abfluss braucht am Anfang eine Energiehoehe mehr als 1 mm von H entfernt"},
    {"reach-short", "Strecke zu kurz: ein Profil endet ausserhalb 1 % der Normaltiefe"},
};

inline constexpr const char* CAPTION_ERROR = "Fehler!";
inline constexpr const char* CAPTION_WARNING = "Achtung!";
inline constexpr const char* CAPTION_FILE_ERROR = "Fehler";
inline constexpr const char* LINE = "Zeile";
inline constexpr const char* NOT_READABLE = "Datei nicht lesbar";
inline constexpr const char* IS_FOLDER = "ist ein Ordner";

}  // namespace chain_text
