/*
 * Turns the catalogue number columns of an element line into an int, trying the letter form first
 * and falling back to a plain decimal reading of the same five columns.
 */
#include "plugins/orbitar/CatalogueNumber.h"


namespace ParseTLE
{

bool decodeAlpha5(const char* text, int& number)
{
  const char c = text[0];
  if (c < 'A' || c > 'Z' || c == 'I' || c == 'O')
    return false;
  int digits = 0;
  for (int i = 1; i <= 4; ++i)
  {
    if (text[i] < '0' || text[i] > '9')
      return false;
    digits = digits * 10 + (text[i] - '0');
  }
  // A..H are 10..17, J..N 18..22, P..Z 23..33
  int value = c - 'A' + 10;
  if (c > 'I')
    --value;
  if (c > 'O')
    --value;
  number = value * 10000 + digits;
  return true;
}

int catalogueNumber(const char* line, size_t size)
{
  if (size < 7)
    return 0;
  int number = 0;
  // A failed decode leaves number at 0, which the digit loop below builds on.
  if (decodeAlpha5(line + 2, number))
    return number;
  // As strtol reads the five columns: leading white space, an optional sign, then digits
  size_t i = 2;
  while (i < 7 && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r')))
    ++i;
  bool negative = false;
  if (i < 7 && (line[i] == '+' || line[i] == '-'))
  {
    negative = line[i] == '-';
    ++i;
  }
  for (; i < 7 && line[i] >= '0' && line[i] <= '9'; ++i)
    number = number * 10 + (line[i] - '0');
  return negative ? -number : number;
}

}
