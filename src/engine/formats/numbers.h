// Positive decimal numbers in text, as level numbers and counts are written.
#pragma once

namespace mv {

// The number at the start of text as strtol reads it (leading white space
// and a sign allowed): 1..max, or 0 when there is none or it lies outside
// that range. end is set past its digits (to text when there are none).
int positiveprefix(const char* text, const char** end, int max);

// text read whole as such a number: 1..max, or 0.
int positivenumber(const char* text, int max);

} // namespace mv
