/*
 * Classifies a profile by comparing the normal, critical and control depths; profileType leans on
 * criticalSide, so a control exactly at hb falls in zone 2, and profileTypeName gives the label.
 */
#include "core/profile_type.h"

CriticalSide criticalSide(double h, double hb) {
    return h < hb ? CriticalSide::Below : h > hb ? CriticalSide::Above : CriticalSide::At;
}

ProfileType profileType(double hn, double hb, double hu) {
    if (hu == hn) return ProfileType::None;
    if (hn > hb) {
        if (hu > hn) return ProfileType::M1;
        // A control at hb is not Below, so on a mild channel it counts as M2.
        return criticalSide(hu, hb) == CriticalSide::Below ? ProfileType::M3 : ProfileType::M2;
    }
    if (hn < hb) {
        if (criticalSide(hu, hb) == CriticalSide::Above) return ProfileType::S1;
        return hu >= hn ? ProfileType::S2 : ProfileType::S3;
    }
    // Reached only with hn equal to hb; hu equal to hn has already returned None, so the rest
    // splits at hn.
    return hu > hn ? ProfileType::C1 : ProfileType::C3;
}

const char* profileTypeName(ProfileType type) {
    switch (type) {
        case ProfileType::None: return "-";
        case ProfileType::M1: return "M1";
        case ProfileType::M2: return "M2";
        case ProfileType::M3: return "M3";
        case ProfileType::S1: return "S1";
        case ProfileType::S2: return "S2";
        case ProfileType::S3: return "S3";
        case ProfileType::C1: return "C1";
        case ProfileType::C3: return "C3";
    }
    return "-";
}
