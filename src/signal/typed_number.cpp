#include "typed_number.h"

#include <charconv>
#include <system_error>

// text in the one form the conversion reads (ASCII digits, '-', '+', '.', 'e') into plain: its
// length, or 0 when a character can be no part of a number or it does not fit.
static size_t Plain_Number(const char *text, size_t length, char *plain, size_t size)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (length > 0 && space(text[0]))
        text++, length--;
    while (length > 0 && space(text[length - 1]))
        length--;
    size_t n = 0;
    for (size_t i = 0; i < length; i++) {
        if (n + 1 >= size)
            return 0;
        const char c = text[i];
        if (c >= '0' && c <= '9')
            plain[n++] = c;
        else if (c == '-' || c == '+' || c == 'e')
            plain[n++] = c;
        else if (c == 'E')
            plain[n++] = 'e';
        else if (c == '.' || c == ',')
            plain[n++] = '.';
        else if (c == '\xE2' && i + 2 < length && text[i + 1] == '\x88' && text[i + 2] == '\x92') // U+2212
            plain[n++] = '-', i += 2;
        else
            return 0;
    }
    return n;
}

// Whether plain is [sign] digits [. digits] [e [sign] digits], with a digit before or after the point.
static bool Well_Formed(const char *plain, size_t n)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < n && plain[i] >= '0' && plain[i] <= '9')
            i++;
        return i - start;
    };
    if (i < n && (plain[i] == '-' || plain[i] == '+'))
        i++;
    size_t mantissa = digits();
    if (i < n && plain[i] == '.') {
        i++;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && plain[i] == 'e') {
        i++;
        if (i < n && (plain[i] == '-' || plain[i] == '+'))
            i++;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

Typed_Number_Reading Read_Typed_Number(const char *text, size_t length, double *value)
{
    char plain[1100];
    const size_t n = Plain_Number(text, length, plain, sizeof plain);
    if (n == 0 || !Well_Formed(plain, n))
        return TYPED_NOT_A_NUMBER;
    const char *first = plain + (plain[0] == '+' ? 1 : 0);
    double number = 0;
    const auto [end, error] = std::from_chars(first, plain + n, number);
    if (error == std::errc::result_out_of_range) {
        // from_chars says only "out of range": a negative exponent means too near 0.
        for (size_t i = 0; i + 1 < n; i++)
            if (plain[i] == 'e' && plain[i + 1] == '-')
                return TYPED_TOO_SMALL;
        return TYPED_TOO_LARGE;
    }
    if (error != std::errc() || end != plain + n)
        return TYPED_NOT_A_NUMBER;
    *value = number == 0 ? 0 : number; // no "-0"
    return TYPED_NUMBER;
}
