#ifndef KORV_PLUGINS_ORBITAR_CATALOGUENUMBER_H
#define KORV_PLUGINS_ORBITAR_CATALOGUENUMBER_H

#include <cstddef>

namespace ParseTLE
{
  /**
   * Alpha-5 catalogue number of the five characters at text: a capital letter other than I and O
   * (A = 10 .. Z = 33, skipping I and O), then four digits: "A0001" is 100001, "Z9999" 339999.
   * False (number untouched) when the characters are not of that form.
   */
  bool decodeAlpha5(const char* text, int& number);

  /**
   * Catalogue number of columns 3-7 of an element line (the line's first `size` characters):
   * Alpha-5 when the columns hold one, otherwise read as strtol reads them (leading blanks
   * skipped, stopping at the first non-digit; no digits give 0). A line of fewer than 7
   * characters gives 0.
   */
  int catalogueNumber(const char* line, size_t size);
}

#endif
