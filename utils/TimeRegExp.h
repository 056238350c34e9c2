#ifndef KORV_UTILS_TIMEREGEXP_H
#define KORV_UTILS_TIMEREGEXP_H

// Recognising the written form of a time text. Recognition only classifies: it
// converts nothing, changes nothing and never fails. The readers of
// TimeStringFunctions.h read the fields by the form it returns.

#include <string>

namespace UTILS
{
// The digit set of the recognisers.
extern const std::string NUMBERS;

// The 18 written forms; 0 is none. Their pattern texts are getTimeMatchString's.
enum TimeFormatMatch_t : int
{
  TIME_MATCH_NONE = 0,
  TIME_MATCH_SECONDS = 1,                 // "SS.sss"
  TIME_MATCH_MINUTES = 2,                 // "MM:SS.sss"
  TIME_MATCH_HOURS = 3,                   // "HH:MM:SS.sss"
  TIME_MATCH_JDAY_YEAR_TIME = 4,          // "JJJ yyyy HH:MM:SS.sss"
  TIME_MATCH_MONTH_DAY_YEAR_TIME = 5,     // "MNT MD yyyy HH:MM:SS.sss"
  TIME_MATCH_DAY_MONTH_YEAR_TIME = 6,     // "MD MNT yyyy HH:MM:SS.sss"
  TIME_MATCH_JDAY_TIME_YEAR = 7,          // "JJJ HH:MM:SS.sss yyyy"
  TIME_MATCH_MONTH_DAY_TIME_YEAR = 8,     // "MNT MD HH:MM:SS.sss yyyy"
  TIME_MATCH_JDAY_TIME = 9,               // "JJJ HH:MM:SS.sss"
  TIME_MATCH_WEEKDAY_MONTH_DAY_TIME_YEAR = 10,  // "WKD MNT MD HH:MM:SS.sss yyyy"
  TIME_MATCH_WEEKDAY_MONTH_DAY_TIME = 11, // "WKD MNT MD HH:MM:SS.sss"
  TIME_MATCH_NEGATIVE_SECONDS = 12,       // "-SS.sss"
  TIME_MATCH_DTG = 13,                    // "MDHHMM:SS.sss Z MNTYY"
  TIME_MATCH_HH_COLON_MM_DATE = 14,       // "HH:MMz MDMNTYYYY"
  TIME_MATCH_HHMM_DATE = 15,              // "HHMMz MDMNTYYYY"
  TIME_MATCH_DAY_HYPHEN_MONTH = 16,       // "MD-MNT"
  TIME_MATCH_JDAY_TIME_AMPM_YEAR = 17,    // "JJJ HH:MM:SS [AM|PM] yyyy" (year optional)
  TIME_MATCH_ISO_DATE_TIME = 18           // "YYYY-MON-DAY HH:MM:SS.sss"
};

// The form of the text, after enclosing quotes are removed and the text is cut
// into tokens at blanks and colons (tabs stay inside tokens). Month names are
// the three-letter ones, weekday names the three-letter ones with both "thu" and
// "thr" for Thursday (any letter case).
TimeFormatMatch_t getTimeMatch(const std::string& text);

// The pattern text of a form ("HH:MM:SS.sss"); "NO MATCH" for 0 and any value
// outside 1 .. 18.
std::string getTimeMatchString(TimeFormatMatch_t match);
}

#endif
