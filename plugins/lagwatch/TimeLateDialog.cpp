#include "plugins/lagwatch/TimeLateDialog.h"

#include <climits>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <vector>

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QSizePolicy>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "core/String.h"
#include "core/TimeFormatterRegistry.h"
#include "core/TimeStamp.h"
#include "core/ValidNumber.h"
#include "framework/common/PICommonCore.h"
#include "framework/data/PIDataScenario.h"
#include "plugins/lagwatch/TimeLateModel.h"
#include "pluginutils/XmlTree.h"
#include "qtutils/ConsoleDataModel.h"
#include "qtutils/FileDialog.h"

namespace TimeLate
{
const QColor GOOD_COLOR(0, 193, 63);
const QColor WARN_COLOR(240, 195, 15);
const QColor LATE_COLOR(230, 64, 64);
const QColor INACTIVE_COLOR(Qt::white);
const QString DEFAULT_FONT_FAMILY = QStringLiteral("Helvetica");
const QString FONT_STYLE_SHEET = QStringLiteral("QWidget, QListView { font-size:%1pt; font-family:\"%2\"; }");
const QString DEFAULT_CONFIG_DIR = QStringLiteral("$(KORVID_HOME)");
const QString LAST_FILE_SETTING_NAME = QStringLiteral("Private/LastTimeLateTlmlDir");
const QString FILE_EXTENSION = QStringLiteral("Time Late Plug-in Configurations (*.tlml)\nAll Files (*)");
const char* const XML_TYPE = "TimeLateGui";
const char* const XML_COLUMN = "Column";
const char* const XML_ROW = "Row";
const char* const XML_LIGHT_BOX = "LightBox";
const char* const XML_TITLE = "Title";
const char* const XML_STRETCH = "Stretch";
const char* const XML_ENTITY_LIST = "EntityList";
const char* const XML_GOOD_COLOR = "GoodColor";
const char* const XML_WARN_COLOR = "WarnColor";
const char* const XML_LATE_COLOR = "LateColor";
const char* const XML_INACTIVE_COLOR = "InactiveColor";
const char* const XML_WARN_TIME = "WarnTime";
const char* const XML_LATE_TIME = "LateTime";
const char* const XML_INACTIVE_TIME = "InactiveTime";
const char* const XML_TEXT_SIZE = "TextPointSize";
const char* const XML_FONT_FAMILIY = "FontFamily";

namespace
{
const char* const STYLE_SHEET_RESOURCE = ":/timelate/DarkTheme.stylesheet";
const int TOOL_ICON_SIZE = 24;
const double INVALID_TIME = -1.0;

void notify(const std::string& text, PICommon::NotifySeverity severity)
{
  PICommon::notify(text, severity, std::string());
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A threshold is a plain duration: its text read as a time counted from the start
// of the reference year, without wrapping at the year's end ("9000:00:00" is 9000
// hours). INVALID_TIME when the text does not read or is negative (`negative` then
// tells which); a minus sign is looked at in the text itself, since a time before
// 1970 reads as 1970.
double readDuration(const std::string& text, bool& negative)
{
  negative = false;
  const int year = PIData::getReferenceYear();
  const korvCore::TimeFormatterRegistry registry(false);
  korvCore::TimeStamp stamp;
  if (registry.fromString(text, stamp, year) != 0)
    return INVALID_TIME;
  const double seconds = stamp.secondsSinceRefYear(year).convert_();
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  negative = seconds < 0.0 || (first != std::string::npos && text[first] == '-');
  return negative ? INVALID_TIME : seconds;
}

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
}

TimeLateDialog::TimeLateDialog(QMainWindow* mainWindow, ModelManager& manager, const std::string& configFile)
  : korvQt::DockWidget(tr("Time Late Plug-in"), mainWindow, Qt::WindowFlags()),
    modelManager_(manager),
    goodColor_(GOOD_COLOR),
    warnColor_(WARN_COLOR),
    lateColor_(LATE_COLOR),
    inactiveColor_(INACTIVE_COLOR),
    fontFamily_(DEFAULT_FONT_FAMILY)
{
  contentWidget_ = new QWidget;
  setWidget(contentWidget_);
  configFile_ = korvCore::expandEnv(configFile);
  korvQt::FileDialog::setRegistryDir(LAST_FILE_SETTING_NAME, DEFAULT_CONFIG_DIR, false);

  layout_ = new QVBoxLayout(contentWidget_);
  layout_->setSpacing(0);
  layout_->addLayout(buildToolBar_());
  lightBoxArea_ = generateLightBoxes_(configFile_);
  layout_->addWidget(lightBoxArea_);

  QFile styleSheet(QString::fromLatin1(STYLE_SHEET_RESOURCE));
  if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
    styleSheet_ = QString::fromUtf8(styleSheet.readAll());
  else
    notify("Unable to find stylesheet " + quoted(STYLE_SHEET_RESOURCE) + ".\n", PICommon::NOTIFY_WARN);
  applyStyleSheet_();
}

TimeLateDialog::~TimeLateDialog()
{
  delete contentWidget_;
  contentWidget_ = nullptr;
}

QHBoxLayout* TimeLateDialog::buildToolBar_()
{
  auto* bar = new QHBoxLayout;
  bar->setAlignment(Qt::AlignLeft);
  bar->setSpacing(0);
  auto button = [this, bar](const char* icon, const QString& title, const QString& description) {
    auto* b = new QToolButton(contentWidget_);
    b->setAutoRaise(true);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(TOOL_ICON_SIZE, TOOL_ICON_SIZE));
    b->setToolTip(korvQt::formatTooltip(title, description));
    bar->addWidget(b);
    return b;
  };
  QToolButton* load = button(":/timelate/images/Load.png", tr("Load Configuration File"),
                             tr("Load a new configuration file."));
  connect(load, &QToolButton::clicked, this, &TimeLateDialog::rebuildGui_);
  QToolButton* reload = button(":/timelate/images/Refresh.png", tr("Reload Configuration File"),
                               tr("Reload the current configuration file."));
  connect(reload, &QToolButton::clicked, this, &TimeLateDialog::refreshGui_);
  QToolButton* sort = button(":/timelate/images/Time Down.png", tr("Sort By Time Late"),
                             tr("Sort the track lists by time late, rather than by file order."));
  sort->setCheckable(true);
  sort->setChecked(false);
  connect(sort, &QToolButton::clicked, this, &TimeLateDialog::setSortByTimeLate_);
  QToolButton* read = button(":/timelate/images/Task Completed.png", tr("Mark Tracks As Read"),
                             tr("Mark all newly discovered tracks as read."));
  connect(read, &QToolButton::clicked, this, &TimeLateDialog::markTracksAsRead_);
  return bar;
}

QWidget* TimeLateDialog::generateLightBoxes_(const std::string& file)
{
  auto* area = new QWidget;
  auto* areaLayout = new QHBoxLayout(area);
  areaLayout->setContentsMargins(0, 0, 0, 0);

  std::ifstream in(file, std::ios::binary);
  if (!in.is_open())
  {
    notify("Could not open file " + file + " for loading.\n", PICommon::NOTIFY_ERROR);
    return area;
  }
  XML::XmlTreeParser parser;
  std::string error;
  try
  {
    if (parser.parse(in) != 0)
      error = XML_ErrorString(XML_GetErrorCode(parser.expatParser()));
  }
  catch (const std::exception& e)
  {
    error = e.what();
  }
  const XML::XmlTree* root = parser.root();
  if (error.empty() && root == nullptr)
    error = XML_ErrorString(XML_ERROR_NO_ELEMENTS);
  if (!error.empty())
  {
    notify("XML syntax error: " + error + ".\n", PICommon::NOTIFY_ERROR);
    notify("The file " + file + " is an invalid XML file.\n", PICommon::NOTIFY_ERROR);
    return area;
  }

  auto* splitter = new QSplitter(Qt::Horizontal);
  areaLayout->addWidget(splitter);
  struct ColorSetting
  {
    const char* element;
    QColor* color;
    const QColor* fallback;
    const char* fallbackName;
  };
  const ColorSetting colors[] = {{XML_GOOD_COLOR, &goodColor_, &GOOD_COLOR, "green"},
                                 {XML_WARN_COLOR, &warnColor_, &WARN_COLOR, "yellow"},
                                 {XML_LATE_COLOR, &lateColor_, &LATE_COLOR, "red"},
                                 {XML_INACTIVE_COLOR, &inactiveColor_, &INACTIVE_COLOR, "white"}};
  struct TimeSetting
  {
    const char* element;
    double* time;
    const char* label;
  };
  const TimeSetting times[] = {{XML_WARN_TIME, &warnTime_, "Warn"},
                               {XML_LATE_TIME, &lateTime_, "Late"},
                               {XML_INACTIVE_TIME, &inactiveTime_, "Inactive"}};

  for (const XML::XmlTree* child : root->children())
  {
    const std::string& name = child->name();
    const std::string& text = child->text();
    const std::string line = std::to_string(child->line());
    bool handled = false;
    for (const ColorSetting& c : colors)
    {
      if (name != c.element)
        continue;
      handled = true;
      if (interpretColor_(text, *c.color) != 0)
      {
        notify(std::string("Invalid ") + c.element + " string " + quoted(text) + ". Using default " + c.element +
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
      const double seconds = interpretTime_(text);
      if (seconds != INVALID_TIME)
        *t.time = seconds;
      else
        notify(std::string(t.label) + " time string " + quoted(text) + " is invalid. (Line #" + line + ")\n",
               PICommon::NOTIFY_WARN);
    }
    if (handled)
      continue;
    if (name == XML_FONT_FAMILIY)
    {
      fontFamily_ = QString::fromStdString(text);
    }
    else if (name == XML_TEXT_SIZE)
    {
      int size = 0;
      if (korvCore::isValidNumber(text, size, true))
        textPointSize_ = size;
      else
        notify("Text size " + quoted(text) + " is invalid. (Line #" + line + ")\n", PICommon::NOTIFY_ERROR);
    }
    else if (name == XML_COLUMN)
    {
      int stretch = 1;
      QWidget* column = createColumn_(child, stretch);
      splitter->addWidget(column);
      splitter->setStretchFactor(splitter->indexOf(column), stretch);
    }
  }
  return area;
}

QWidget* TimeLateDialog::createColumn_(const XML::XmlTree* element, int& stretch)
{
  auto* column = new QSplitter(Qt::Vertical);
  stretch = stretchOf(element);
  for (const XML::XmlTree* child : element->children())
  {
    int childStretch = 1;
    QWidget* widget = nullptr;
    if (child->name() == XML_LIGHT_BOX)
      widget = createLightBox_(child, childStretch);
    else if (child->name() == XML_ROW)
      widget = createRow_(child, childStretch);
    if (widget == nullptr)
      continue;
    column->addWidget(widget);
    column->setStretchFactor(column->indexOf(widget), childStretch);
  }
  return column;
}

QWidget* TimeLateDialog::createRow_(const XML::XmlTree* element, int& stretch)
{
  auto* row = new QSplitter(Qt::Horizontal);
  stretch = stretchOf(element);
  for (const XML::XmlTree* child : element->children())
  {
    if (child->name() != XML_LIGHT_BOX)
      continue;
    int childStretch = 1;
    QWidget* widget = createLightBox_(child, childStretch);
    row->addWidget(widget);
    row->setStretchFactor(row->indexOf(widget), childStretch);
  }
  return row;
}

QWidget* TimeLateDialog::createLightBox_(const XML::XmlTree* element, int& stretch)
{
  auto* box = new QWidget;
  const XML::XmlTree* titleElement = element->findChild(XML_TITLE);
  const std::string title = titleElement != nullptr ? titleElement->text() : std::string();

  auto* label = new QLabel(title.empty() ? tr("No Title") : QString::fromStdString(title));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  auto* list = new QListView;
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setSelectionMode(QAbstractItemView::NoSelection);

  // Thresholds of this light box; the file-wide ones where it sets none it can read.
  // A negative one is refused with its line.
  const auto threshold = [element](const char* name, const char* label, double fileWide) {
    const XML::XmlTree* child = element->findChild(name);
    bool negative = false;
    const double seconds = readDuration(child != nullptr ? child->text() : std::string(), negative);
    if (negative)
      notify(std::string(label) + " time string " + quoted(child->text()) + " is invalid. (Line #" +
                 std::to_string(child->line()) + ")\n",
             PICommon::NOTIFY_WARN);
    return seconds == INVALID_TIME ? fileWide : seconds;
  };
  const double warn = threshold(XML_WARN_TIME, "Warn", warnTime_);
  const double late = threshold(XML_LATE_TIME, "Late", lateTime_);
  const double inactive = threshold(XML_INACTIVE_TIME, "Inactive", inactiveTime_);

  const XML::XmlTree* entityList = element->findChild(XML_ENTITY_LIST);
  if (entityList != nullptr)
  {
    const std::vector<ColorAndTime> colorsAndTimes = {
        {goodColor_, 0.0}, {warnColor_, warn}, {lateColor_, late}, {inactiveColor_, inactive}};
    list->setModel(modelManager_.createModel(entityList, colorsAndTimes));
  }
  else
  {
    notify("Light box " + quoted(titleElement != nullptr ? title : std::string("NO TITLE")) +
               " has no entity list.\n",
           PICommon::NOTIFY_WARN);
  }

  auto* boxLayout = new QVBoxLayout;
  boxLayout->setContentsMargins(0, 0, 0, 0);
  boxLayout->addWidget(label);
  boxLayout->addWidget(list);
  box->setLayout(boxLayout);
  stretch = stretchOf(element);
  return box;
}

int TimeLateDialog::interpretColor_(const std::string& text, QColor& color) const
{
  const QString name = QString::fromStdString(text);
  if (!QColor::isValidColor(name))
    return -1;
  color.setNamedColor(name);
  return 0;
}

double TimeLateDialog::interpretTime_(const std::string& text) const
{
  bool negative = false;
  return readDuration(text, negative);
}

void TimeLateDialog::rebuildGui_()
{
  const QString file = korvQt::FileDialog::loadFile(this, tr("Load Time Late Plug-in XML Configuration"),
                                                    LAST_FILE_SETTING_NAME, FILE_EXTENSION, nullptr,
                                                    QFileDialog::Options());
  if (file.isEmpty())
    return;
  configFile_ = file.toStdString();
  refreshGui_();
}

void TimeLateDialog::refreshGui_()
{
  layout_->removeWidget(lightBoxArea_);
  delete lightBoxArea_;
  lightBoxArea_ = nullptr;
  modelManager_.clearModels();
  lightBoxArea_ = generateLightBoxes_(configFile_);
  layout_->addWidget(lightBoxArea_);
  applyStyleSheet_();
  setSortByTimeLate_(sortByTimeLate_);
}

void TimeLateDialog::setSortByTimeLate_(bool sortByTimeLate)
{
  modelManager_.setSortByTimeLate(sortByTimeLate);
  sortByTimeLate_ = sortByTimeLate;
}

void TimeLateDialog::markTracksAsRead_() { modelManager_.markTracksAsRead(); }

void TimeLateDialog::applyStyleSheet_()
{
  contentWidget_->setStyleSheet(styleSheet_ + FONT_STYLE_SHEET.arg(QString::number(textPointSize_), fontFamily_));
}
}
