#pragma once
#include <string>

// atoi's reading (leading blanks, optional sign, digits; 0 when there is no
// number), but a number beyond the int range is clamped instead of undefined.
int readInt(const std::string& word);

// atof's reading (0 when there is no number); may give inf or nan, which the
// caller decides about.
double readDouble(const std::string& word);
