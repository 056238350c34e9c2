#ifndef KORV_STANDIN_HOST_QUOTEDTEXT_H
#define KORV_STANDIN_HOST_QUOTEDTEXT_H

// A text a plug-in handed the host, in double quotes on one line of a text file the
// host writes (the journal of requests, the widget tree): a quote, a backslash, a tab,
// a line end and the other control bytes escaped (\", \\, \t, \n, \xHH), so that no
// text splits a line, adds a column or ends the quotes; and, by the one rule of outside
// text, each byte that is not UTF-8 written as its Windows-1252 character. Whole: no
// bound on its length.

#include <string>

namespace korvStandin
{
std::string quotedOnOneLine(const std::string& text);
}

#endif
