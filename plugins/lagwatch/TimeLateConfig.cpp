#include "plugins/lagwatch/TimeLateConfig.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_set>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <istream>

#include "core/FileRead.h"
#include "core/RepeatLimiter.h"
#include "core/String.h"
#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "core/ValidNumber.h"
#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/lagwatch/TimeLateDialog.h"
#include "pluginutils/LoadProgress.h"
#include "pluginutils/XmlTree.h"
#include "utils/FileBase.h"

namespace TimeLate
{
namespace
{
const double INVALID_TIME = -1.0;


std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A stretch factor as strtol reads it in base 0 (decimal, 0x hexadecimal, 0
// octal; no digits give 0), kept within int.
int readStretch(const std::string& text)
{
  const long value = std::strtol(text.c_str(), nullptr, 0);
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

// 0 with the colour set when QColor accepts the text; -1, colour untouched, otherwise.
int interpretColor(const std::string& text, QColor& color)
{
  const QString name = QString::fromStdString(text);
  if (!QColor::isValidColor(name))
    return -1;
  color.setNamedColor(name);
  return 0;
}

// A threshold is a plain duration: its text read as a time counted from the start
// of the reference year, without wrapping at the year's end ("9000:00:00" is 9000
// hours). INVALID_TIME when the text does not read or is negative (`negative` then
// tells which); a minus sign is looked at in the text itself, since a time before
// 1970 reads as 1970.
double readDuration(const std::string& text, bool& negative)
{
  negative = false;
  // No formatter reads an empty text (a light box without a threshold of its own).
  if (text.empty())
    return INVALID_TIME;
  // Built once: its formatters only read.
  static const korvCore::TimeFormatterRegistry registry(false);
  const int year = PIData::getReferenceYear();
  korvCore::TimeStamp stamp;
  if (registry.fromString(text, stamp, year) != 0)
    return INVALID_TIME;
  const double seconds = stamp.secondsSinceRefYear(year).convert_();
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  negative = seconds < 0.0 || (first != std::string::npos && text[first] == '-');
  return negative ? INVALID_TIME : seconds;
}

double interpretTime(const std::string& text)
{
  bool negative = false;
  return readDuration(text, negative);
}

// Messages that may come once per element of a large file: the first few in full,
// then one line with the count.
const char* const DUPLICATE = "duplicate";
const char* const UNKNOWN_TAG = "unknown tag";

// Reads the document as Expat hands it over, element by element, into the
// configuration: nothing of the file is kept but what the light boxes use, so a
// file of millions of repeated entities costs the memory of the names kept. The
// elements and their meaning are those of TimeLateDialog.h; an element's text is its
// character data, pieces of only blanks and line feeds dropped (as the tree reader
// of the other configuration files gives it); where a light box or column has a
// child more than once, the last one counts.
class StreamReader : public XML::XmlTreeParser
{
public:
  StreamReader(TimeLateSettings& settings, std::vector<ColumnConfig>& columns, std::vector<ConfigProblem>& problems)
      : s_(settings), columns_(columns), problems_(problems)
  {
  }

  // Every count of a repeated message not told yet.
  void finish()
  {
    for (const korvCore::RepeatLimiter::Summary& more : limiter_.takeAll())
    {
      const std::string what = more.kind == DUPLICATE ? " duplicate entities ignored.\n"
                                                      : " unknown tags inside entity lists ignored.\n";
      problem(korvCore::RepeatLimiter::moreText(more.suppressed) + what,
              more.kind == DUPLICATE ? PICommon::NOTIFY_ERROR : PICommon::NOTIFY_WARN);
    }
  }

  bool sawRoot() const { return depth_ > 0 || sawRoot_; }

protected:
  void startElementHandler_(const XML_Char* name, const XML_Char**) override
  {
    const int line = static_cast<int>(XML_GetCurrentLineNumber(expatParser()));
    Open open;
    open.name = name;
    open.line = line;
    open.role = roleOf_(open.name);
    switch (open.role)
    {
    case Role::COLUMN:
      column_ = ColumnConfig();
      columnStretch_.reset();
      break;
    case Role::ROW:
      row_ = ColumnItem();
      row_.isRow = true;
      rowStretch_.reset();
      break;
    case Role::LIGHT_BOX: box_ = BoxReading(); break;
    case Role::ENTITY_LIST:
      // Only the last entity list of a light box counts.
      box_.hasEntityList = true;
      box_.entities.clear();
      box_.seen.clear();
      box_.listProblems.clear();
      break;
    case Role::OTHER_IN_LIST:
      if (limiter_.admit(UNKNOWN_TAG))
        box_.listProblems.push_back({PICommon::NOTIFY_WARN, "Ignoring unknown tag <" + open.name +
                                                                "> inside entity list. (Line #" +
                                                                std::to_string(line) + ")\n"});
      break;
    default: break;
    }
    if (depth_ == 0)
      sawRoot_ = true;
    ++depth_;
    open_.push_back(std::move(open));
  }

  void endElementHandler_(const XML_Char*) override
  {
    if (open_.empty())
      return;
    Open closed = std::move(open_.back());
    open_.pop_back();
    --depth_;
    switch (closed.role)
    {
    case Role::SETTING: setting_(closed); break;
    case Role::COLUMN:
      column_.stretch = columnStretch_ ? readStretch(*columnStretch_) : 1;
      columns_.push_back(std::move(column_));
      column_ = ColumnConfig();
      break;
    case Role::COLUMN_STRETCH: columnStretch_ = closed.text; break;
    case Role::ROW:
      row_.stretch = rowStretch_ ? readStretch(*rowStretch_) : 1;
      column_.items.push_back(std::move(row_));
      row_ = ColumnItem();
      break;
    case Role::ROW_STRETCH: rowStretch_ = closed.text; break;
    case Role::LIGHT_BOX: lightBox_(); break;
    case Role::BOX_CHILD: box_.children[closed.name] = Child{closed.text, closed.line}; break;
    case Role::ENTITY: entity_(closed.text); break;
    default: break;
    }
  }

  void characterDataHandler_(const XML_Char* data, int length) override
  {
    if (open_.empty() || length <= 0 || !open_.back().keepsText())
      return;
    for (int i = 0; i < length; ++i)
    {
      if (data[i] != ' ' && data[i] != '\n')
      {
        open_.back().text.append(data, static_cast<std::size_t>(length));
        return;
      }
    }
  }

private:
  enum class Role
  {
    NONE,            // not looked at (its text neither)
    SETTING,         // a child of the document element other than a column
    COLUMN,
    COLUMN_STRETCH,
    ROW,
    ROW_STRETCH,
    LIGHT_BOX,
    BOX_CHILD,       // Title, the thresholds, Stretch, or anything else of a light box
    ENTITY_LIST,
    ENTITY,
    OTHER_IN_LIST
  };
  struct Open
  {
    std::string name;
    int line = 0;
    Role role = Role::NONE;
    std::string text;
    bool keepsText() const
    {
      return role == Role::SETTING || role == Role::COLUMN_STRETCH || role == Role::ROW_STRETCH ||
             role == Role::BOX_CHILD || role == Role::ENTITY;
    }
  };
  struct Child
  {
    std::string text;
    int line = 0;
  };
  struct BoxReading
  {
    std::map<std::string, Child> children;  // the last child of each name
    bool hasEntityList = false;
    std::vector<std::string> entities;
    std::unordered_set<std::string> seen;
    std::vector<ConfigProblem> listProblems;  // told after the thresholds'
  };

  // What an element is, from its name and where it stands.
  Role roleOf_(const std::string& name) const
  {
    const std::size_t depth = open_.size();
    if (depth == 0)
      return Role::NONE;  // the document element, whatever its name
    const Role parent = open_.back().role;
    if (depth == 1)
      return name == XML_COLUMN ? Role::COLUMN : Role::SETTING;
    switch (parent)
    {
    case Role::COLUMN:
      if (name == XML_LIGHT_BOX)
        return Role::LIGHT_BOX;
      if (name == XML_ROW)
        return Role::ROW;
      return name == XML_STRETCH ? Role::COLUMN_STRETCH : Role::NONE;
    case Role::ROW:
      if (name == XML_LIGHT_BOX)
        return Role::LIGHT_BOX;
      return name == XML_STRETCH ? Role::ROW_STRETCH : Role::NONE;
    case Role::LIGHT_BOX: return name == XML_ENTITY_LIST ? Role::ENTITY_LIST : Role::BOX_CHILD;
    case Role::ENTITY_LIST: return name == XML_ENTITY ? Role::ENTITY : Role::OTHER_IN_LIST;
    default: return Role::NONE;
    }
  }

  void setting_(const Open& element)
  {
    struct ColorSetting
    {
      const char* element;
      QColor* color;
      const QColor* fallback;
      const char* fallbackName;
    };
    const ColorSetting colors[] = {{XML_GOOD_COLOR, &s_.goodColor, &GOOD_COLOR, "green"},
                                   {XML_WARN_COLOR, &s_.warnColor, &WARN_COLOR, "yellow"},
                                   {XML_LATE_COLOR, &s_.lateColor, &LATE_COLOR, "red"},
                                   {XML_INACTIVE_COLOR, &s_.inactiveColor, &INACTIVE_COLOR, "white"}};
    struct TimeSetting
    {
      const char* element;
      double* time;
      const char* label;
    };
    const TimeSetting times[] = {{XML_WARN_TIME, &s_.warnTime, "Warn"},
                                 {XML_LATE_TIME, &s_.lateTime, "Late"},
                                 {XML_INACTIVE_TIME, &s_.inactiveTime, "Inactive"}};
    const std::string& name = element.name;
    const std::string& text = element.text;
    for (const ColorSetting& c : colors)
    {
      if (name != c.element)
        continue;
      if (interpretColor(text, *c.color) != 0)
      {
        problem(std::string("Invalid ") + c.element + " string " + quoted(text) + ". Using default " + c.element +
                    " (" + c.fallbackName + ").\n",
                PICommon::NOTIFY_WARN);
        *c.color = *c.fallback;
      }
      return;
    }
    for (const TimeSetting& t : times)
    {
      if (name != t.element)
        continue;
      const double seconds = interpretTime(text);
      if (seconds != INVALID_TIME)
        *t.time = seconds;
      else
        problem(std::string(t.label) + " time string " + quoted(text) + " is invalid. (Line #" +
                    std::to_string(element.line) + ")\n",
                PICommon::NOTIFY_WARN);
      return;
    }
    if (name == XML_FONT_FAMILIY)
    {
      s_.fontFamily = QString::fromStdString(text);
    }
    else if (name == XML_TEXT_SIZE)
    {
      int size = 0;
      if (korvCore::isValidNumber(text, size, true))
        s_.textPointSize = size;
      else
        problem("Text size " + quoted(text) + " is invalid. (Line #" + std::to_string(element.line) + ")\n",
                PICommon::NOTIFY_ERROR);
    }
  }

  void entity_(const std::string& name)
  {
    // A name the light box lists already is dropped at once: nothing of it is kept.
    if (!box_.seen.insert(name).second)
    {
      if (limiter_.admit(DUPLICATE))
        box_.listProblems.push_back({PICommon::NOTIFY_ERROR, "Ignoring duplicate entity " + quoted(name) + ".\n"});
      return;
    }
    box_.entities.push_back(name);
  }

  void lightBox_()
  {
    LightBoxConfig box;
    const auto title = box_.children.find(XML_TITLE);
    box.titled = title != box_.children.end();
    if (box.titled)
      box.title = title->second.text;

    // Thresholds of this light box; the file-wide ones where it sets none. One that
    // does not read, or is negative, is refused with its line, as a file-wide one is.
    const auto threshold = [this](const char* name, const char* label, double fileWide) {
      const auto child = box_.children.find(name);
      if (child == box_.children.end())
        return fileWide;
      const double seconds = interpretTime(child->second.text);
      if (seconds == INVALID_TIME)
        problem(std::string(label) + " time string " + quoted(child->second.text) + " is invalid. (Line #" +
                    std::to_string(child->second.line) + ")\n",
                PICommon::NOTIFY_WARN);
      return seconds == INVALID_TIME ? fileWide : seconds;
    };
    const double warn = threshold(XML_WARN_TIME, "Warn", s_.warnTime);
    const double late = threshold(XML_LATE_TIME, "Late", s_.lateTime);
    const double inactive = threshold(XML_INACTIVE_TIME, "Inactive", s_.inactiveTime);
    box.colorsAndTimes = {{s_.goodColor, 0.0}, {s_.warnColor, warn}, {s_.lateColor, late}, {s_.inactiveColor, inactive}};

    box.hasEntityList = box_.hasEntityList;
    if (box.hasEntityList)
    {
      for (ConfigProblem& p : box_.listProblems)
        problems_.push_back(std::move(p));
      box.entities = std::move(box_.entities);
    }
    else
    {
      problem("Light box " + quoted(box.titled ? box.title : std::string("NO TITLE")) + " has no entity list.\n",
              PICommon::NOTIFY_WARN);
    }
    const auto stretch = box_.children.find(XML_STRETCH);
    box.stretch = stretch != box_.children.end() ? readStretch(stretch->second.text) : 1;
    box_ = BoxReading();

    // A light box of a row goes into the row; one of a column is an item of its own.
    if (!open_.empty() && open_.back().role == Role::ROW)
    {
      row_.boxes.push_back(std::move(box));
      return;
    }
    ColumnItem item;
    item.stretch = box.stretch;
    item.boxes.push_back(std::move(box));
    column_.items.push_back(std::move(item));
  }

  void problem(const std::string& text, PICommon::NotifySeverity severity)
  {
    problems_.push_back(ConfigProblem{severity, text});
  }

  TimeLateSettings& s_;
  std::vector<ColumnConfig>& columns_;
  std::vector<ConfigProblem>& problems_;
  std::vector<Open> open_;  // the document element first
  int depth_ = 0;
  bool sawRoot_ = false;
  ColumnConfig column_;
  std::optional<std::string> columnStretch_;
  ColumnItem row_;
  std::optional<std::string> rowStretch_;
  BoxReading box_;
  korvCore::RepeatLimiter limiter_;
};
}

bool readTimeLateConfig(std::istream& in, TimeLateConfig& config, std::string& error, const KeepReading& keepReading,
                        bool* stopped)
{
  // Read into a copy: a document that is not well formed, or not read to its end,
  // changes nothing.
  TimeLateSettings settings = config.settings;
  std::vector<ColumnConfig> columns;
  std::vector<ConfigProblem> problems;
  StreamReader reader(settings, columns, problems);
  error.clear();
  if (stopped != nullptr)
    *stopped = false;
  // The parser tells the fraction of an expected size read: with a size of one byte,
  // the bytes read.
  struct Asking
  {
    const KeepReading& keepReading;
    bool stopped = false;
  } asking{keepReading};
  const XML::XmlParser::ProgressCallback progress = [](void* data, double bytes) {
    auto* a = static_cast<Asking*>(data);
    a->stopped = !a->keepReading(bytes > 0.0 ? static_cast<std::uint64_t>(bytes) : 0);
    return a->stopped ? 1 : 0;
  };
  try
  {
    const int parsed = keepReading ? reader.parse(in, progress, &asking, 1) : reader.parse(in);
    if (asking.stopped)
    {
      if (stopped != nullptr)
        *stopped = true;
      return false;
    }
    if (parsed != 0)
    {
      // Where the parser stopped, so that a person finds the fault.
      XML_Parser expat = reader.expatParser();
      error = std::string(XML_ErrorString(XML_GetErrorCode(expat))) + " (Line #" +
              std::to_string(XML_GetCurrentLineNumber(expat)) + ")";
    }
  }
  catch (const std::exception& e)
  {
    error = e.what();
  }
  if (error.empty() && !reader.sawRoot())
    error = XML_ErrorString(XML_ERROR_NO_ELEMENTS);
  if (!error.empty())
    return false;
  reader.finish();
  config.settings = settings;
  for (ColumnConfig& c : columns)
    config.columns.push_back(std::move(c));
  for (ConfigProblem& p : problems)
    config.problems.push_back(std::move(p));
  return true;
}

ConfigReading readTimeLateFile(const std::string& file, const TimeLateSettings& before)
{
  ConfigReading reading;
  reading.config.settings = before;
  // Why a file cannot be read, in the same words for every reader of the suite.
  korvCore::InputFile in(file);
  std::string why = in.isOpen() ? std::string() : in.reason();
  if (!why.empty())
  {
    // The reason as a sentence of its own after the usual one.
    why[0] = korvCore::asciiUpper(why[0]);
    reading.config.problems.push_back(
        {PICommon::NOTIFY_ERROR, "Could not open file " + file + " for loading. " + why + ".\n"});
    return reading;
  }
  std::string error;
  // A large file is read under the host's progress dialog.
  std::uint64_t size = 0;
  if (in.seekg(0, std::ios::end))
  {
    const std::istream::pos_type end = in.tellg();
    size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    in.seekg(0);
  }
  in.clear();  // a stream without a position is read from where it is
  PluginUtils::LoadProgress progress("Time Late Plug-in", file, size);
  reading.read = readTimeLateConfig(
      in, reading.config, error, [&progress](std::uint64_t bytesRead) { return progress.keepReading(bytesRead); },
      &reading.stopped);
  if (reading.stopped)
  {
    reading.config.problems.push_back({PICommon::NOTIFY_WARN, "Loading of " + file + " was cancelled " +
                                                                   progress.stoppedText() +
                                                                   ": nothing of the file is used.\n"});
    return reading;
  }
  if (!reading.read)
  {
    reading.config.problems.push_back({PICommon::NOTIFY_ERROR, "XML syntax error: " + error + ".\n"});
    reading.config.problems.push_back({PICommon::NOTIFY_ERROR, "The file " + file + " is an invalid XML file.\n"});
  }
  return reading;
}

std::string describeProblems(const std::string& file, const std::vector<ConfigProblem>& problems)
{
  std::string text = file + ":";
  for (const ConfigProblem& p : problems)
  {
    std::string line = p.text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    text += "\n  " + line;
  }
  return text;
}

void tellProblems(const std::string& file, const std::vector<ConfigProblem>& problems)
{
  if (problems.empty())
    return;
  for (const ConfigProblem& p : problems)
    PICommon::notify(p.text, p.severity, std::string());
  std::cerr << "Time Late Plug-in: " << describeProblems(file, problems) << std::endl;
}
}
