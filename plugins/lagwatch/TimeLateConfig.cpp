#include "plugins/lagwatch/TimeLateConfig.h"

#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <system_error>

#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "core/ValidNumber.h"
#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/lagwatch/TimeLateDialog.h"
#include "pluginutils/XmlTree.h"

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

// The "Stretch" child's factor, or 1 without one.
int stretchOf(const XML::XmlTree* element)
{
  const XML::XmlTree* child = element->findChild(XML_STRETCH);
  return child != nullptr ? readStretch(child->text()) : 1;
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

class Reader
{
public:
  Reader(TimeLateSettings& settings, std::vector<ConfigProblem>& problems) : s_(settings), problems_(problems) {}

  void document(const XML::XmlTree& root, std::vector<ColumnConfig>& columns)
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

    for (const XML::XmlTree* child : root.children())
    {
      const std::string& name = child->name();
      const std::string& text = child->text();
      bool handled = false;
      for (const ColorSetting& c : colors)
      {
        if (name != c.element)
          continue;
        handled = true;
        if (interpretColor(text, *c.color) != 0)
        {
          problem(std::string("Invalid ") + c.element + " string " + quoted(text) + ". Using default " + c.element +
                     " (" + c.fallbackName + ").\n",
                 PICommon::NOTIFY_WARN);
          *c.color = *c.fallback;
        }
      }
      for (const TimeSetting& t : times)
      {
        if (name != t.element)
          continue;
        handled = true;
        const double seconds = interpretTime(text);
        if (seconds != INVALID_TIME)
          *t.time = seconds;
        else
          problem(std::string(t.label) + " time string " + quoted(text) + " is invalid. (Line #" +
                     std::to_string(child->line()) + ")\n",
                 PICommon::NOTIFY_WARN);
      }
      if (handled)
        continue;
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
          problem("Text size " + quoted(text) + " is invalid. (Line #" + std::to_string(child->line()) + ")\n",
                 PICommon::NOTIFY_ERROR);
      }
      else if (name == XML_COLUMN)
      {
        columns.push_back(column(*child));
      }
    }
  }

private:
  ColumnConfig column(const XML::XmlTree& element)
  {
    ColumnConfig out;
    out.stretch = stretchOf(&element);
    for (const XML::XmlTree* child : element.children())
    {
      ColumnItem item;
      if (child->name() == XML_LIGHT_BOX)
      {
        item.boxes.push_back(lightBox(*child));
        item.stretch = item.boxes.back().stretch;
      }
      else if (child->name() == XML_ROW)
      {
        item.isRow = true;
        item.stretch = stretchOf(child);
        for (const XML::XmlTree* box : child->children())
          if (box->name() == XML_LIGHT_BOX)
            item.boxes.push_back(lightBox(*box));
      }
      else
      {
        continue;
      }
      out.items.push_back(std::move(item));
    }
    return out;
  }

  LightBoxConfig lightBox(const XML::XmlTree& element)
  {
    LightBoxConfig box;
    const XML::XmlTree* titleElement = element.findChild(XML_TITLE);
    box.titled = titleElement != nullptr;
    if (box.titled)
      box.title = titleElement->text();

    // Thresholds of this light box; the file-wide ones where it sets none. One that
    // does not read, or is negative, is refused with its line, as a file-wide one is.
    const auto threshold = [this, &element](const char* name, const char* label, double fileWide) {
      const XML::XmlTree* child = element.findChild(name);
      if (child == nullptr)
        return fileWide;
      const double seconds = interpretTime(child->text());
      if (seconds == INVALID_TIME)
        problem(std::string(label) + " time string " + quoted(child->text()) + " is invalid. (Line #" +
                    std::to_string(child->line()) + ")\n",
                PICommon::NOTIFY_WARN);
      return seconds == INVALID_TIME ? fileWide : seconds;
    };
    const double warn = threshold(XML_WARN_TIME, "Warn", s_.warnTime);
    const double late = threshold(XML_LATE_TIME, "Late", s_.lateTime);
    const double inactive = threshold(XML_INACTIVE_TIME, "Inactive", s_.inactiveTime);
    box.colorsAndTimes = {{s_.goodColor, 0.0}, {s_.warnColor, warn}, {s_.lateColor, late}, {s_.inactiveColor, inactive}};

    const XML::XmlTree* entityList = element.findChild(XML_ENTITY_LIST);
    if (entityList != nullptr)
    {
      box.hasEntityList = true;
      for (const XML::XmlTree* child : entityList->children())
      {
        if (child->name() != XML_ENTITY)
        {
          problem("Ignoring unknown tag <" + child->name() + "> inside entity list. (Line #" +
                     std::to_string(child->line()) + ")\n",
                 PICommon::NOTIFY_WARN);
          continue;
        }
        box.entities.push_back(child->text());
      }
    }
    else
    {
      problem("Light box " + quoted(box.titled ? box.title : std::string("NO TITLE")) + " has no entity list.\n",
             PICommon::NOTIFY_WARN);
    }
    box.stretch = stretchOf(&element);
    return box;
  }

  void problem(const std::string& text, PICommon::NotifySeverity severity)
  {
    problems_.push_back(ConfigProblem{severity, text});
  }

  TimeLateSettings& s_;
  std::vector<ConfigProblem>& problems_;
};
}

bool readTimeLateConfig(std::istream& in, TimeLateConfig& config, std::string& error)
{
  XML::XmlTreeParser parser;
  error.clear();
  try
  {
    if (parser.parse(in) != 0)
    {
      // Where the parser stopped, so that a person finds the fault.
      XML_Parser expat = parser.expatParser();
      error = std::string(XML_ErrorString(XML_GetErrorCode(expat))) + " (Line #" +
              std::to_string(XML_GetCurrentLineNumber(expat)) + ")";
    }
  }
  catch (const std::exception& e)
  {
    error = e.what();
  }
  const XML::XmlTree* root = parser.root();
  if (error.empty() && root == nullptr)
    error = XML_ErrorString(XML_ERROR_NO_ELEMENTS);
  if (!error.empty())
    return false;
  Reader(config.settings, config.problems).document(*root, config.columns);
  return true;
}

ConfigReading readTimeLateFile(const std::string& file, const TimeLateSettings& before)
{
  ConfigReading reading;
  reading.config.settings = before;
  std::ifstream in(file, std::ios::binary);
  std::error_code ignored;
  if (!in.is_open() || std::filesystem::is_directory(file, ignored))
  {
    reading.config.problems.push_back({PICommon::NOTIFY_ERROR, "Could not open file " + file + " for loading.\n"});
    return reading;
  }
  std::string error;
  reading.read = readTimeLateConfig(in, reading.config, error);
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
