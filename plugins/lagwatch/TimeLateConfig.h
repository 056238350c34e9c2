#ifndef KORV_PLUGINS_LAGWATCH_TIMELATECONFIG_H
#define KORV_PLUGINS_LAGWATCH_TIMELATECONFIG_H

// The reader of the time-late configuration file (.tlml; its elements are described in
// TimeLateDialog.h): the document read into plain settings and light-box descriptions,
// without a widget. The dialog builds its light boxes from what this reads.
//
// Problems inside the document go to the host's notification log as they are met, in
// document order (severity 2 error, 3 warning); the reader changes nothing else.

#include <iosfwd>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "plugins/lagwatch/TimeLateModel.h"

namespace TimeLate
{
// The settings a file may set; a file leaves the others as they were.
struct TimeLateSettings
{
  QColor goodColor;
  QColor warnColor;
  QColor lateColor;
  QColor inactiveColor;
  double warnTime = 180.0;      // seconds
  double lateTime = 300.0;      // seconds
  double inactiveTime = 86400.0; // seconds
  int textPointSize = 10;
  QString fontFamily;
};

// One light box: its title, its four colours and thresholds (its own thresholds where it
// sets them, else those of the file at that point), its platform names and its stretch.
struct LightBoxConfig
{
  std::string title;
  bool titled = false;             // a Title element was there (perhaps empty)
  std::vector<ColorAndTime> colorsAndTimes;
  bool hasEntityList = false;
  std::vector<std::string> entities;  // the Entity elements' texts, in file order
  int stretch = 1;
};

// An element of a column: one light box, or a row of light boxes left to right.
struct ColumnItem
{
  bool isRow = false;
  int stretch = 1;
  std::vector<LightBoxConfig> boxes;  // one for a light box
};

struct ColumnConfig
{
  int stretch = 1;
  std::vector<ColumnItem> items;  // top to bottom
};

struct TimeLateConfig
{
  TimeLateSettings settings;         // the values before the file, then as the file sets them
  std::vector<ColumnConfig> columns;  // side by side
};

// Reads a configuration document into `config`, whose settings hold the values before
// it. False, with the parser's text in `error` and `config` unchanged, when the text is
// no well-formed XML document.
bool readTimeLateConfig(std::istream& in, TimeLateConfig& config, std::string& error);
}

#endif
