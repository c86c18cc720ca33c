// A compile-time check that a message names a number as the code uses it,
// so that a message and its constant cannot drift apart:
//
//   static_assert(textMentions(WARN_FAR, LIMIT, 0, " m hinaus"));
#pragma once

// Whether `text` contains `value` written with `decimals` decimals (0 to 6,
// "." as decimal point, no sign) followed by `unit`. The value must be
// exactly that decimal up to the rounding of its double.
constexpr bool textMentions(const char* text, double value, int decimals, const char* unit) {
    double scaled = value;
    for (int i = 0; i < decimals; ++i) scaled *= 10.0;
    const long long units = static_cast<long long>(scaled + 0.5);
    if (value < 0.0 || decimals < 0 || decimals > 6 || units - scaled > 1e-6 || scaled - units > 1e-6) return false;

    char written[64] = {};
    int length = 0;
    char digits[24] = {};
    int count = 0;
    for (long long rest = units; count == 0 || rest > 0 || count <= decimals; rest /= 10) {
        digits[count++] = static_cast<char>('0' + rest % 10);
    }
    for (int i = count - 1; i >= 0; --i) {
        written[length++] = digits[i];
        if (i == decimals && decimals > 0) written[length++] = '.';
    }
    for (const char* u = unit; *u != '\0' && length < 63; ++u) written[length++] = *u;

    for (const char* start = text; *start != '\0'; ++start) {
        int i = 0;
        while (i < length && start[i] == written[i]) ++i;
        // A match must not continue a longer number: "170 m" does not name 70 m.
        const bool digitBefore = start != text && start[-1] >= '0' && start[-1] <= '9';
        if (i == length && !digitBefore) return true;
    }
    return false;
}
