/*
 * Reads and tests the bank slopes, roughness and bed slope. Each value is read from its control
 * just before its test, so a failed test leaves the later fields unread; a refusal answers through
 * r.refuse, while a warning only calls r.warn and the value is still accepted.
 */
#include "checks/channel_checks.h"

bool acceptBankSlope(FieldReader& r, double slope, const char* message) {
    // Written as a negated range test so that a NaN, for which every comparison is false, is
    // refused too.
    if (!(slope >= 0.0 && slope <= BANK_SLOPE_MAX)) return r.refuse(message);
    return true;
}

bool acceptRoughness(FieldReader& r, double kst) {
    if (!(kst > 0.0 && kst <= KST_MAX)) return r.refuse(CHECK_KST);
    if (kst > KST_HIGH) r.warn(WARN_KST_HIGH);
    return true;
}

bool acceptSlope(FieldReader& r, double Iso) {
    if (!(Iso > 0.0 && Iso <= ISO_MAX)) return r.refuse(CHECK_ISO);
    if (Iso > ISO_HIGH) r.warn(WARN_ISO_HIGH);
    return true;
}

bool readBankSlopes(FieldReader& r, int mControl, int nControl, double& m, double& n) {
    m = r.decimal(mControl);
    if (!acceptBankSlope(r, m, CHECK_M)) return false;
    n = r.decimal(nControl);
    return acceptBankSlope(r, n, CHECK_N);
}

bool readRoughnessAndSlope(FieldReader& r, int kstControl, int isoControl, double& kst, double& Iso) {
    kst = r.decimal(kstControl);
    if (!acceptRoughness(r, kst)) return false;
    Iso = r.decimal(isoControl);
    return acceptSlope(r, Iso);
}
