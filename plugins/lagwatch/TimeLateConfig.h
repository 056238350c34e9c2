#ifndef KORV_PLUGINS_LAGWATCH_TIMELATECONFIG_H
#define KORV_PLUGINS_LAGWATCH_TIMELATECONFIG_H

// The reader of the time-late configuration file (.tlml; its elements are described in
// TimeLateDialog.h): the document read into plain settings and light-box descriptions,
// without a widget. The dialog builds its light boxes from what this reads.
//
// Problems inside the document are collected in document order (severity 2 error,
// 3 warning), each text as the host's notification log gets it; readTimeLateFile adds
// those of the file itself, and tellProblems tells them: to the host's notification
// log and, under the file's name, on standard error.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "framework/common/PICommonCore.h"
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

// A problem met while reading: its notification severity and its text, ending in a
// line feed.
struct ConfigProblem
{
  PICommon::NotifySeverity severity;
  std::string text;
};

struct TimeLateConfig
{
  TimeLateSettings settings;         // the values before the file, then as the file sets them
  std::vector<ColumnConfig> columns;  // side by side
  std::vector<ConfigProblem> problems;  // appended to, in document order
};

// Asked as a document is read, with the bytes read so far: false stops the reading
// (the person cancelled a long load, or the run is ending).
using KeepReading = std::function<bool(std::uint64_t bytesRead)>;

// Reads a configuration document into `config`, whose settings hold the values before
// it, element by element as the parser reads the stream: only what the light boxes use
// is kept (an entity a light box lists already is dropped as it is read, and named in
// a problem: the first three of a kind in full, then one with the count). False, with
// the parser's text and the line it stopped at in `error` and `config` unchanged, when
// the text is no well-formed XML document. `keepReading` (optional) is asked after
// every piece read; when it stops the reading: false, `config` unchanged, `*stopped`
// set (when given) and `error` empty.
bool readTimeLateConfig(std::istream& in, TimeLateConfig& config, std::string& error,
                        const KeepReading& keepReading = nullptr, bool* stopped = nullptr);

// One reading of a configuration file: its document (when `read`) and every problem,
// those of the file itself (it cannot be opened, with the reason; it is no XML document;
// its reading was cancelled) included. A large file is read under the host's progress
// dialog (PluginUtils::LoadProgress): a reading cancelled there, by the person or by
// the end of the run, keeps nothing of the file (`stopped`, not `read`) and says where
// it stopped.
struct ConfigReading
{
  bool read = false;
  bool stopped = false;
  TimeLateConfig config;
};
ConfigReading readTimeLateFile(const std::string& file, const TimeLateSettings& before);

// Tells the problems of a reading of `file`: each to the host's notification log, and
// on standard error one line naming the file followed by the problems, indented. Nothing
// without problems.
void tellProblems(const std::string& file, const std::vector<ConfigProblem>& problems);
// The problems as a person reads them: the file's name, then one problem a line.
std::string describeProblems(const std::string& file, const std::vector<ConfigProblem>& problems);
}

#endif
