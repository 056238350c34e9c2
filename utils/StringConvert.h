#ifndef KORV_UTILS_STRINGCONVERT_H
#define KORV_UTILS_STRINGCONVERT_H

// Number <-> text conversion through a string stream, with no checking at all.
// Used by the typed cells of the host's data tables.

#include <string>

namespace UTILS
{
// Replaces *text with the value as formatted stream output writes it: integers in
// plain decimal; float and double in fixed notation with six decimals (a float is
// widened to double first), NaN as "nan" or "-nan", infinities as "inf" / "-inf".
// Defined for int, unsigned short, short, unsigned int, unsigned long, long, float
// and double.
template <class T>
void convertValToString(const T& value, std::string* text);

// Reads *value from the text by one formatted stream extraction: leading white
// space is skipped and reading stops at the first character that cannot continue
// the number. Empty or all-blank text leaves *value unchanged; text that does not
// start with a number stores 0; a number outside the range of T stores what the
// standard extraction stores (the nearest limit for the signed types). Defined for
// unsigned short, short, unsigned int, int, unsigned long, long, float and double.
template <class T>
void convertStringToVal(const std::string& text, T* value);
}

#endif
