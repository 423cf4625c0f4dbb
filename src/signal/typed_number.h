// Numbers as people type them, read one way by the window's fields and the command line.
#pragma once

#include <stddef.h>

typedef enum {
    TYPED_NUMBER,       // *value is the number
    TYPED_NOT_A_NUMBER, // no number in this grammar
    TYPED_TOO_LARGE,    // past the largest double
    TYPED_TOO_SMALL,    // a non-zero number nearer 0 than any double
} Typed_Number_Reading;

// The length bytes of text (UTF-8) as a number: white space around it, a sign ('-', '+' or U+2212),
// ASCII digits with '.' or ',' as the decimal mark and a digit before or after it, then an optional
// exponent 'e' or 'E' with a sign and digits. No group separators, no hexadecimal, no "inf" or "nan";
// "-0" is 0. A field maps its locale's own signs and digits to these before asking.
Typed_Number_Reading Read_Typed_Number(const char *text, size_t length, double *value);
