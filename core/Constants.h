/*
 * Supplies fixed texts and two calendar tables and contains no functions: callers read the
 * constants directly, and the program holds one shared object of each because they are inline
 * variables. Three kinds stand side by side: keywords to compare or print, tables to index, and
 * wildcard texts for file dialogs. Index bases differ between the tables, so a month number that
 * fits the calendar tables is one too high for the month names. Wildcard lists and the filter
 * texts that repeat them are separate literals, so a new file format has to be entered in both by
 * hand.
 */
#ifndef KORV_CORE_CONSTANTS_H
#define KORV_CORE_CONSTANTS_H

// Named read-only texts and tables shared by the core library and the plug-ins:
// time-format short names, month and weekday names, calendar tables, the
// white-space set, degree signs, antenna-pattern and polarity vocabulary and
// the file-dialog filter texts.
//
// Everything is defined here as an inline variable: a translation unit that
// includes this header sees the texts built before its own static objects, so
// static initialisers elsewhere may use them safely. The calendar tables are
// compile-time constants.

#include <string>

namespace korvCore {

// ---- Time-format short names ----------------------------------------------
inline const std::string SECONDS_STRING = "secs";
// The seven short names differ from one another, so an equality test matches at most one of them.
// Keep that true when adding a name; lengths vary between three and four letters.
inline const std::string MINUTES_STRING = "mins";
inline const std::string HOURS_STRING = "hrs";
inline const std::string JULIAN_STRING = "jul";
inline const std::string ORDINAL_STRING = "ord";
// Differs from the weekday abbreviation "Mon" by case alone, so a comparison that ignores case
// cannot tell the two apart.
inline const std::string MONTHDAY_STRING = "mon";
inline const std::string DTG_STRING = "dtg";

// ---- Month and weekday names ------------------------------------------------
// Months: index 0 is January.
inline const std::string MONTH_NAME[12] = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
// Holds the first three letters of the full name at the same index, so one index serves both
// arrays: 8 gives "September" and "Sep". A month numbered 1 to 12, as used for the calendar
// tables' columns, needs 1 subtracted first. "May" is the same text in both arrays, so it does not
// show which form was read.
inline const std::string ABBREV_MONTH_NAME[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Weekdays: index 0 is MONDAY. Weekday numbers elsewhere (struct tm, the
// calendar functions) count from Sunday = 0; look a number n up at (n + 6) % 7.
inline const std::string WEEKDAY_NAME[7] = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// Same Monday-first order as the full names, so the same shift applies: Sunday, number 0, gives (0
// + 6) % 7 = 6, "Sun"; Wednesday, number 3, gives 9 % 7 = 2, "Wed".
inline const std::string ABBREV_WEEKDAY_NAME[7] = {
    "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// ---- Calendar tables -----------------------------------------------------
// Row 0 common years, row 1 leap years. Column 0 is 0, columns 1..12 are the
// lengths of January..December.
inline constexpr int DAYS_IN_MONTHS[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Days of the year elapsed before each month. Row 0 common years, row 1 leap
// years; columns 0 and 1 are 0, column m (1..12) holds the days before month m,
// column 13 the length of the year.
inline constexpr int DAYS_IN_YEAR[2][14] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// ---- Characters -----------------------------------------------------------
// Blank, line feed, carriage return, tab (in that order).
inline const std::string STR_WHITE_SPACE_CHARS = " \n\r\t";
// The degree sign: Latin-1 single byte 0xB0, and the UTF-8 bytes 0xC2 0xB0
// (the "UNICODE" and "UTF8" forms are the same bytes).
inline const std::string STR_DEGREE_SYMBOL_ASCII = "\xB0";
// Two chars long, so size() is 2 for one visible sign, which matters when padding columns. A hex
// escape takes in all hex digits that follow it, so text beginning with 0-9 or A-F must not be
// appended inside the same literal.
inline const std::string STR_DEGREE_SYMBOL_UNICODE = "\xC2\xB0";
// Compares equal to the constant above, so a text cannot reveal which of the two it was built
// with. Shown as Latin-1, the bytes appear as two characters.
inline const std::string STR_DEGREE_SYMBOL_UTF8 = "\xC2\xB0";

// ---- Antenna-pattern vocabulary ---------------------------------------------
inline const std::string ANTENNA_STRING_ALGORITHM_OMNI = "OMNI";
// The vocabulary is upper case and std::string comparison respects case, so input has to be
// brought to upper case before it is matched.
inline const std::string ANTENNA_STRING_ALGORITHM_PEDESTAL = "PEDESTAL";
inline const std::string ANTENNA_STRING_ALGORITHM_SINXX = "SINXX";
inline const std::string ANTENNA_STRING_ALGORITHM_CSCSQ = "CSCSQ";
inline const std::string ANTENNA_STRING_ALGORITHM_GAUSS = "GAUSS";

// The eight format names run parallel to the eight extensions below: the name suffixes agree and
// so does the order, as with TABLE and ".aptf". Add or remove a format in both groups.
inline const std::string ANTENNA_STRING_FORMAT_TABLE = "TABLE";
inline const std::string ANTENNA_STRING_FORMAT_RELATIVE = "RELATIVE";
inline const std::string ANTENNA_STRING_FORMAT_MONOPULSE = "MONOPULSE";
inline const std::string ANTENNA_STRING_FORMAT_BILINEAR = "BILINEAR";
inline const std::string ANTENNA_STRING_FORMAT_CRUISE = "CRUISE";
inline const std::string ANTENNA_STRING_FORMAT_NSMA = "NSMA";
inline const std::string ANTENNA_STRING_FORMAT_EZNEC = "EZNEC";
inline const std::string ANTENNA_STRING_FORMAT_XFDTD = "XFDTD";

// Extensions carry the leading dot but no star, unlike the wildcard lists further down; "*" +
// ".aptf" gives the form used there.
inline const std::string ANTENNA_STRING_EXTENSION_TABLE = ".aptf";
inline const std::string ANTENNA_STRING_EXTENSION_RELATIVE = ".aprf";
inline const std::string ANTENNA_STRING_EXTENSION_MONOPULSE = ".apmf";
inline const std::string ANTENNA_STRING_EXTENSION_BILINEAR = ".apbf";
inline const std::string ANTENNA_STRING_EXTENSION_CRUISE = ".apcf";
// From here on the extensions have three letters after the dot, while the ones above have four, so
// code that cuts a fixed number of characters off a file name would miss one group.
inline const std::string ANTENNA_STRING_EXTENSION_NSMA = ".nsm";
// This extension is also used by the AREPS, terrain configuration and track status filters below,
// so it does not identify an EZNEC file by itself.
inline const std::string ANTENNA_STRING_EXTENSION_EZNEC = ".txt";
inline const std::string ANTENNA_STRING_EXTENSION_XFDTD = ".uan";

// ---- Polarity names ---------------------------------------------------------
inline const std::string POLARITY_STRING_UNKNOWN = "UNKNOWN";
inline const std::string POLARITY_STRING_HORIZONTAL = "HORIZONTAL";
inline const std::string POLARITY_STRING_VERTICAL = "VERTICAL";
inline const std::string POLARITY_STRING_CIRCULAR = "CIRCULAR";
// This name and the next join the same two parts in opposite order and are different values, so
// the order must survive any parsing.
inline const std::string POLARITY_STRING_HORZVERT = "HORZVERT";
inline const std::string POLARITY_STRING_VERTHORZ = "VERTHORZ";
// Compare polarity names whole: a search for "CIRC" would hit CIRCULAR, LEFTCIRC and RIGHTCIRC
// alike.
inline const std::string POLARITY_STRING_LEFTCIRC = "LEFTCIRC";
inline const std::string POLARITY_STRING_RIGHTCIRC = "RIGHTCIRC";
inline const std::string POLARITY_STRING_LINEAR = "LINEAR";

// ---- File-dialog filters ------------------------------------------------------
// ALL_* constants are bare comma-separated wildcard lists (no blanks) for
// matching file names. The others are file-dialog filter texts: lines of
// "Description (patterns)" joined by '\n'; a few end with a further '\n'.
inline const std::string ALL_KORVID_FILE_PATTERNS =
    "*.fct,*.asi,*.spy,*.discn,*.csv,*.tle,*.kp,*.gpx,*.otg,*.wam,*.pet,*.zip";
// The first row repeats the twelve wildcards of the list above, and each then has a row of its
// own, so a new format needs three edits. The rows are adjacent literals that the compiler joins;
// a row without its '\n' would run into the next description.
inline const std::string KORVID_FILE_PATTERNS =
    "All Supported KORVID Formats (*.fct,*.asi,*.spy,*.discn,*.csv,*.tle,*.kp,*.gpx,*.otg,*.wam,*.pet,*.zip)\n"
    "KORVID Binary (*.fct)\n"
    "KORVID ASCII (*.asi)\n"
    "KORVID Script (*.spy)\n"
    "KORVID Data Initialization Scenario (*.discn)\n"
    "TAVEN & ULVAK Comma Separated Value (*.csv)\n"
    "NORAD Two-Line Element (*.tle)\n"
    "Kepler Propagation (*.kp)\n"
    "GPS Exchange Format (*.gpx)\n"
    "OTG Format (*.otg)\n"
    "WAM Format (*.wam)\n"
    "PET Format (*.pet)\n"
    "ZIP Archive of supported formats (*.zip)\n"
    "All Files (*)";
// The full list without *.fct, *.spy and *.kp, which leaves nine wildcards.
inline const std::string ALL_KORVID_ASCII_FILE_PATTERNS =
    "*.asi,*.discn,*.csv,*.tle,*.gpx,*.otg,*.wam,*.pet,*.zip";
// Follows the same scheme as the full filter: a summary row with the nine wildcards, one row for
// each, then the catch-all.
inline const std::string KORVID_ASCII_FILE_PATTERNS =
    "All Supported ASCII Formats (*.asi,*.discn,*.csv,*.tle,*.gpx,*.otg,*.wam,*.pet,*.zip)\n"
    "KORVID ASCII (*.asi)\n"
    "KORVID Data Initialization Scenario (*.discn)\n"
    "TAVEN & ULVAK Comma Separated Value (*.csv)\n"
    "NORAD Two-Line Element (*.tle)\n"
    "GPS Exchange Format (*.gpx)\n"
    "OTG Format (*.otg)\n"
    "WAM Format (*.wam)\n"
    "PET Format (*.pet)\n"
    "ZIP Archive of supported formats (*.zip)\n"
    "All Files (*)";
inline const std::string KORVID_ASI_FILE_PATTERNS =
    "All Supported ASI Formats (*.asi,*.discn)\n"
    "KORVID ASCII File (*.asi)\n"
    "KORVID Data Initialization Scenario (*.discn)\n"
    "All Files (*)";
// Two rows in a single literal; splitting at '\n' gives exactly two entries because no newline
// ends the text.
inline const std::string KORVID_FCT_FILE_PATTERNS = "KORVID Binary File (*.fct)\nAll Files (*)";
inline const std::string KORVID_ZIP_FILE_PATTERNS =
    "ZIP Archive of supported formats (*.zip)\n"
    "All Files (*)";
inline const std::string KORVID_PREFS_FILE_PATTERNS = "KORVID Prefs File (*.prefs)\nAll Files (*)";
inline const std::string KORVID_RULE_FILE_PATTERNS =
    "KORVID Pref Rule Files (*.rul)\n"
    "All Files (*)";
inline const std::string KORVID_VIEW_FILE_PATTERNS =
    "KORVID View Files (*.view,*.svml)\n"
    "All Files (*)";
// Narrower than the view filter above, which also takes *.view.
inline const std::string KORVID10_VIEW_FILE_PATTERNS = "KORVID View Files (*.svml)\nAll Files (*)";
inline const std::string KORVID_BOOKMARK_FILE_PATTERNS =
    "All Supported Bookmark Formats (*.bml, *.toc, *.log, *.htm, *.html, *.csv)\n"
    "Bookmark XML (*.bml)\n"
    "Media Player Bookmarks (*.toc)\n"
    "TAVEN Event Log (*.log)\n"
    "NetMeeting Chat Log (*.htm,*.html)\n"
    "Chat Surfer Log (*.csv)\n"
    "All Files (*)";
// Of the bookmark formats offered for opening, just *.bml and *.toc are offered for saving; the
// log formats are input only here.
inline const std::string KORVID_BOOKMARK_SAVE_FILE_PATTERNS =
    "Bookmark XML (*.bml)\n"
    "Media Player Bookmarks (*.toc)\n"
    "All Files (*)";
inline const std::string KORVID_IMAGERY_CONFIG_FILE_PATTERNS =
    "KORVID Imagery and Terrain Config File (*.txt)\n"
    "All Files (*)";
inline const std::string KORVID_RASTER_DB_FILE_PATTERNS =
    "KORVID Raster Set File (*.db)\n"
    "All Files (*)";
inline const std::string KORVID10_IMAGERY_CONFIG_LOAD_PATTERNS =
    "Terrain Configuration Files (*.earth,*.txt)\n"
    "osgEarth Earth File (*.earth)\n"
    "KORVID 9 Terrain Configuration File (*.txt)\n"
    "All Files (*)";
// The matching load filter also lists *.txt, so a configuration in that form can be picked for
// opening but has no row of its own when saving.
inline const std::string KORVID10_IMAGERY_CONFIG_SAVE_PATTERNS =
    "osgEarth Earth File (*.earth)\n"
    "All Files (*)";
// Twelve model, eight image and two video icon wildcards, 22 in all; the model filter below splits
// them into rows along the same lines.
inline const std::string ALL_KORVID_MODEL_FILE_PATTERNS =
    "*.opt,*.3db,*.flt,*.osg,*.osga,*.osgb,*.ive,*.obj,*.3ds,*.lwo,*.dxf,*.ac,*.png,*.gif,*.jpg,*.jpeg,*.rgb,*.tif,*.tiff,*.bmp,*.tmd,*.lst";
// Holds the eight wildcards of the image filter below and six more: *.rgba, *.bw, *.inta, *.int,
// *.raw and *.pgm.
inline const std::string ALL_KORVID_TEXTURE_FILE_PATTERNS =
    "*.png,*.gif,*.jpg,*.jpeg,*.rgba,*.rgb,*.tiff,*.tif,*.bmp,*.bw,*.inta,*.int,*.raw,*.pgm";
inline const std::string KORVID_MODEL_FILE_PATTERNS =
    "All Supported Formats (*.opt,*.3db,*.flt,*.osg,*.osga,*.osgb,*.ive,*.obj,*.3ds,*.lwo,*.dxf,*.ac,*.png,*.gif,*.jpg,*.jpeg,*.rgb,*.tif,*.tiff,*.bmp,*.tmd,*.lst)\n"
    "KORVID Model Files (*.opt,*.3db,*.flt,*.osg,*.osga,*.osgb,*.ive,*.obj,*.3ds,*.lwo,*.dxf,*.ac)\n"
    "Image Files (*.png,*.gif,*.jpg,*.jpeg,*.rgb,*.tif,*.tiff,*.bmp)\n"
    "Media Player Video Icons (*.tmd,*.lst)\n"
    "All Files (*)";
inline const std::string KORVID_IMAGE_FILE_PATTERNS =
    "Image Files (*.png,*.gif,*.jpg,*.jpeg,*.rgb,*.tif,*.tiff,*.bmp)\n"
    "All Files (*)";
inline const std::string ALL_MEDIA_FILE_PATTERNS =
    "*.avi,*.wmv,*.mpeg,*.mpg,*.m1v,*.mp2,*.mpa,*.mpe,*.mov,*.asf,*.aiff,*.aifc,*.audio,*.au,*.m4a,*.m4v,*.mp4,*.mp3,*.wav,*.wma,*.tmd,*.lst,*.pst,*.toc";
// Names just the last four of the 24 wildcards above. The closing '\n' means that a split at
// newlines yields an empty last piece, which the reader of the text must drop.
inline const std::string KORVID_MEDIA_FILE_PATTERNS =
    "KORVID Media Player (*.tmd,*.lst,*.pst,*.toc)\n"
    "All Files (*)\n";
inline const std::string ALL_ANTENNA_FILE_PATTERNS =
    "*.aptf,*.aprf,*.apmf,*.apbf,*.nsm,*.txt,*.uan";
// Seven wildcards in the first row, then one row for each. This text too ends in '\n', so a split
// leaves an empty piece.
inline const std::string ANTENNA_FILE_PATTERNS =
    "All Supported Antenna Pattern Formats (*.aptf,*.aprf,*.apmf,*.apbf,*.nsm,*.txt,*.uan)\n"
    "Antenna Pattern Table (*.aptf)\n"
    "Antenna Pattern Relative (*.aprf)\n"
    "Antenna Pattern Monopulse (*.apmf)\n"
    "Antenna Pattern Bilinear (*.apbf)\n"
    "Antenna Pattern NSMA (*.nsm)\n"
    "Antenna Pattern EZNEC (*.txt)\n"
    "Antenna Pattern XFDTD (*.uan)\n"
    "All Files (*)\n";
inline const std::string ALL_GOG_FILE_PATTERNS =
    "*.gog,*.ll,*.lla,*.xy,*.xyz,*.rxy,*.rxyz,*.ovl,*.kml,*.kmz,*.lgf,*.asc,*.fpn,*.rct";
// The second row gathers the seven GOG wildcards; the other seven, from *.ovl to *.rct in the list
// above, appear in the rows for foreign formats.
inline const std::string GOG_FILE_PATTERNS =
    "All Supported GOG Formats (*.gog,*.ll,*.lla,*.xy,*.xyz,*.rxy,*.rxyz,*.ovl,*.kml,*.kmz,*.lgf,*.asc,*.fpn,*.rct)\n"
    "GOG Files (*.gog,*.ll,*.lla,*.xy,*.xyz,*.rxy,*.rxyz)\n"
    "Misc GOG (*.gog)\n"
    "xygeo (*.ll,*.lla)\n"
    "xygeo and crossplot (*.xy,*.xyz)\n"
    "Relative xygeo and crossplot (*.rxy,*.rxyz)\n"
    "CDS Flight Profile and Range Contour (*.fpn,*.rct)\n"
    "KML Files (*.kml,*.kmz)\n"
    "LATR GEO Files (*.lgf)\n"
    "GCCS OVLY Files (*.ovl)\n"
    "JDS ASC Files (*.asc)\n"
    "All Files (*)";
inline const std::string ABSOLUTE_GOG_FILE_PATTERNS =
    "Absolute GOG (*.gog,*.ll,*.lla)\n"
    "GOG (*.gog)\n"
    "All Files (*)\n";
// *.gog has its own row here and in the absolute filter, so that extension does not tell whether a
// file holds absolute or relative shapes.
inline const std::string RELATIVE_GOG_FILE_PATTERNS =
    "Relative GOG (*.xy,*.xyz,*.rxy,*.rxyz)\n"
    "GOG (*.gog)\n"
    "All Files (*)\n";
// Leaves out the foreign formats of the open filter: three absolute and four relative wildcards
// make up the seven of the first row.
inline const std::string GOG_FILE_SAVE_PATTERNS =
    "All Supported GOG Formats (*.gog,*.ll,*.lla,*.xy,*.xyz,*.rxy,*.rxyz)\n"
    "Absolute GOG (*.gog,*.ll,*.lla)\n"
    "Relative GOG (*.xy,*.xyz,*.rxy,*.rxyz)\n"
    "All Files (*)\n";
inline const std::string ALL_POINT_MAP_FILE_PATTERNS = "*.dat,*.pmd";
inline const std::string POINT_MAP_FILE_PATTERNS =
    "Point Map Files (*.dat,*.pmd)\n"
    "Point Map Files v2 (*.dat)\n"
    "Point Map Files v3 (*.pmd))\n"
    "All Files (*)";
inline const std::string ALL_WVS_FILE_PATTERNS = "*.wvs,*.lwvs";
inline const std::string WVS_FILE_PATTERNS =
    "World Vector Shoreline File (*.wvs,*.lwvs)\n"
    "All Files (*)";
// Two formats share this list; the AREPS and APM filters below narrow it to one each.
inline const std::string ALL_RFPROP_CONFIG_FILE_PATTERNS = "*.in,*.txt";
inline const std::string RFPROP_CONFIG_FILE_PATTERNS =
    "All Supported RFProp Formats (*.in,*.txt)\n"
    "APM Input (*.in)\n"
    "AREPS Pattern (*.txt)\n"
    "All Files (*)";
inline const std::string AREPS_CONFIG_FILE_PATTERNS = "AREPS Pattern (*.txt)\nAll Files (*)";
inline const std::string APM_CONFIG_FILE_PATTERNS = "APM Input (*.in)\nAll Files (*)";
inline const std::string RCS_CONFIG_FILE_PATTERNS = "Radar Cross Section (*.rcs)\nAll Files (*)";
inline const std::string HDF5_FILE_PATTERNS = "HDF5 Files (*.hdf5)\nAll Files (*)";
inline const std::string TRACKSTATUS_REPORT_FILE_PATTERNS =
    "Track Status Report Text File (*.txt)\n"
    "All Files (*)";
// The wildcard has two dots. Taking the text after the last dot gives "ini", which the settings
// filters below use as well, so match the whole ending.
inline const std::string HOTKEY_FILE_PATTERNS =
    "Hot Key Settings File (*.hotkey.ini)\n"
    "All Files (*)";
inline const std::string QHOTKEY_FILE_PATTERNS =
    "Qt Hot Key Settings File (*.qhotkey)\n"
    "All Files (*)";
inline const std::string UDP_CAPTURE_FILE_PATTERNS =
    "All Supported UDP Files (*.udpx,*.udp,*.dstor)\n"
    "UDP Capture Lite (*.udpx)\n"
    "UDP Capture (*.udp)\n"
    "Data Storage (*.dstor)\n"
    "All Files (*)";
inline const std::string KORVID10_SETTINGS_FILE_PATTERNS =
    "KORVID 10 Configuration Files (*.ini)\n"
    "All Files (*)";
// Has the same wildcard as the KORVID 10 settings filter, so the two kinds of file cannot be told
// apart by name.
inline const std::string PLOT_SETTINGS_FILE_PATTERNS =
    "Tavlix Configuration Files (*.ini)\n"
    "All Files (*)";
inline const std::string GDAL_IMAGE_LAYER_FILE_PATTERNS =
    "GDAL Files (*.tif,*.jpeg,*.png,*.img,*.sid,*.jp2,*.bil,*.hgt)\n"
    "All Files (*)";
inline const std::string MBTILES_IMAGE_LAYER_FILE_PATTERNS =
    "MBTiles Files (*.mbtiles)\n"
    "All Files (*)";
// The first row is the sum of the rows below it: one MBTiles, one DB and seven GDAL wildcards.
// *.hgt is absent here and listed for elevation layers.
inline const std::string FILEBASED_IMAGE_LAYER_FILE_PATTERNS =
    "All Layer Files (*.mbtiles,*.db,*.tif,*.jpeg,*.png,*.img,*.sid,*.jp2,*.bil)\n"
    "MBTiles Files (*.mbtiles)\n"
    "DB Files (*.db)\n"
    "GDAL Files (*.tif,*.jpeg,*.png,*.img,*.sid,*.jp2,*.bil)\n"
    "All Files (*)";
// Compared with the image filter, *.jpeg, *.png and *.img are gone while *.hgt and the three DTED
// levels are added, ten wildcards in the first row.
inline const std::string FILEBASED_ELEVATION_LAYER_FILE_PATTERNS =
    "All Layer Files (*.mbtiles,*.db,*.tif,*.sid,*.jp2,*.bil,*.hgt,*.dt0,*.dt1,*.dt2)\n"
    "MBTiles Files (*.mbtiles)\n"
    "DB Files (*.db)\n"
    "GDAL Files (*.tif,*.sid,*.jp2,*.bil,*.hgt)\n"
    "DTED Elevation Files (*.dt0,*.dt1,*.dt2)\n"
    "All Files (*)";
inline const std::string XML_FILE_PATTERNS = "XML Files (*.xml)\nAll Files (*)";

}  // namespace korvCore

#endif
