/*
 * Builds a dockable panel of light boxes, titled lists of platforms coloured by how late their
 * data is, from a configuration file. A reading of the file first becomes plain settings and
 * column descriptions; the settings are copied into the dialog's fields and the descriptions
 * become nested splitters whose lists take their models from the shared model manager. Loading
 * another file or reloading the current one discards the light box area and its models and goes
 * through the same steps again. Resizing the dock to its contents is put off until it is shown,
 * because its sizes depend on the style sheet and a finished layout.
 */
#include "plugins/lagwatch/TimeLateDialog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>
#include <vector>

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QFontMetrics>
#include <QAbstractItemModel>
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
#include "plugins/lagwatch/TimeLateConfig.h"
#include "plugins/lagwatch/TimeLateModel.h"
#include "qtutils/ConsoleDataModel.h"
#include "qtutils/FileDialog.h"

namespace TimeLate
{
// The four colours and the font family below are starting values: they go to the reader as the
// settings before the file and stay in force until a file replaces them.
const QColor GOOD_COLOR(0, 193, 63);
const QColor WARN_COLOR(240, 195, 15);
const QColor LATE_COLOR(230, 64, 64);
const QColor INACTIVE_COLOR(Qt::white);
const QString DEFAULT_FONT_FAMILY = QStringLiteral("Helvetica");
// %1 is the point size and %2 the family. The rule is appended after the resource's style sheet,
// so it wins over an equally specific font rule there.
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
// Rows a light box asks room for before it wraps them into more columns, and the rows
// whose widths are looked at (a list of thousands is not measured whole).
const int ROWS_SHOWN = 20;
const int ROWS_MEASURED = 1000;
// The part of the screen the dock may take when it opens.
const double MOST_OF_THE_SCREEN = 0.9;

// A light box's list that asks for room for its rows: the widest name with the widest
// time text a row can show, and every row up to ROWS_SHOWN.
class LightBoxList : public QListView
{
public:
  // Width comes from up to ROWS_MEASURED rows, height from the first ROWS_SHOWN. With rows 18
  // pixels high and no spacing, 5 rows ask for 90 pixels and 50 rows for 360, before the frame and
  // scroll bar are added. A list without a model or rows keeps Qt's own hint.
  QSize sizeHint() const override
  {
    const QSize plain = QListView::sizeHint();
    const QAbstractItemModel* rows = model();
    if (rows == nullptr || rows->rowCount() == 0)
      return plain;
    int width = 0;
    int height = 0;
    const int count = std::min(rows->rowCount(), ROWS_MEASURED);
    for (int r = 0; r < count; ++r)
    {
      const QSize row = sizeHintForIndex(rows->index(r, 0));
      width = std::max(width, row.width());
      if (r < ROWS_SHOWN)
        height += row.height() + 2 * spacing();
    }
    // Room for a longer time late than the one shown now ("0:00:00" becomes "100:00:00").
    const QFontMetrics metrics(font());
    // The measured row width already holds a time text, so just the difference between the longer
    // and the shorter text is added.
    width += metrics.horizontalAdvance(QStringLiteral("100:00:00")) - metrics.horizontalAdvance(OVRA_ZERO_TIME);
    const int frame = 2 * frameWidth();
    // A list laid out while it was smaller has wrapped its rows and shows a horizontal
    // scroll bar: with room for that bar it lays them out in one column again.
    const int bar = horizontalScrollBar()->sizeHint().height();
    // Half of Qt's default width is the floor, so a list of very short names does not shrink to a
    // sliver: a default of 256 gives at least 128.
    return QSize(std::max(width + frame + 2 * spacing(), plain.width() / 2), height + frame + bar);
  }
  // A zero minimum lets the splitters squeeze a list below its size hint, where it scrolls
  // instead.
  QSize minimumSizeHint() const override { return QSize(0, 0); }
};

void notify(const std::string& text, PICommon::NotifySeverity severity)
{
  PICommon::notify(text, severity, std::string());
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }
}

// With `firstReading` given, the file is not read again and its problems are shown in the label
// without being passed to tellProblems here. Without it, generateLightBoxes_ reads the file and
// tells them.
TimeLateDialog::TimeLateDialog(QMainWindow* mainWindow, ModelManager& manager, const std::string& configFile,
                               const ConfigReading* firstReading)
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
  // The label must exist before the light boxes are built, since buildLightBoxes_ writes the
  // problems into it.
  problems_ = new QLabel(contentWidget_);
  problems_->setObjectName(QStringLiteral("problems"));
  // Problem texts may quote markup from the file; plain text keeps Qt from interpreting it as rich
  // text.
  problems_->setTextFormat(Qt::PlainText);
  problems_->setWordWrap(true);
  problems_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  problems_->hide();
  layout_->addWidget(problems_);
  lightBoxArea_ = firstReading != nullptr ? buildLightBoxes_(*firstReading) : generateLightBoxes_(configFile_);
  layout_->addWidget(lightBoxArea_);

  // The resource is read once and kept in styleSheet_ for later reloads. If it cannot be opened,
  // the font rule is still applied on its own.
  QFile styleSheet(QString::fromLatin1(STYLE_SHEET_RESOURCE));
  if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
    styleSheet_ = QString::fromUtf8(styleSheet.readAll());
  else
    notify("Unable to find stylesheet " + quoted(STYLE_SHEET_RESOURCE) + ".\n", PICommon::NOTIFY_WARN);
  applyStyleSheet_();
  // A floating dock of a shown main window may be on the screen already.
  if (isVisible())
  {
    // Cleared before the fit is queued, so that a show event arriving in between does not queue a
    // second one.
    fitPending_ = false;
    QTimer::singleShot(0, this, &TimeLateDialog::fitToContents_);
  }
}

TimeLateDialog::~TimeLateDialog()
{
  // Deleting the content here destroys the lists while the dialog's members still exist; otherwise
  // the base class would delete it as a child after they are gone.
  delete contentWidget_;
  contentWidget_ = nullptr;
}

QHBoxLayout* TimeLateDialog::buildToolBar_()
{
  auto* bar = new QHBoxLayout;
  bar->setAlignment(Qt::AlignLeft);
  bar->setSpacing(0);
  // Creates a button, adds it to the bar and returns it, so that the caller can connect it to its
  // slot.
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
  // Being checkable makes the clicked signal carry the new state, which setSortByTimeLate_
  // receives as its argument.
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
  // The initializers are positional and must follow the field order of TimeLateSettings; two
  // swapped times would still compile. The current values are the base for the file: if one file
  // set the warn time to 60 and the next does not mention it, 60 stays in force.
  const TimeLateSettings before{goodColor_, warnColor_,    lateColor_,     inactiveColor_, warnTime_,
                                lateTime_,  inactiveTime_, textPointSize_, fontFamily_};
  const ConfigReading reading = readTimeLateFile(file, before);
  tellProblems(file, reading.config.problems);
  return buildLightBoxes_(reading);
}

// Returns a widget without a parent; the caller hands it over by adding it to layout_. configFile_
// must already name the file that was read, as it heads the problem text.
QWidget* TimeLateDialog::buildLightBoxes_(const ConfigReading& reading)
{
  auto* area = new QWidget;
  auto* areaLayout = new QHBoxLayout(area);
  areaLayout->setContentsMargins(0, 0, 0, 0);

  const TimeLateConfig& config = reading.config;
  problems_->setText(QString::fromStdString(describeProblems(configFile_, config.problems)));
  problems_->setVisible(!config.problems.empty());
  // A failed or stopped reading gives an empty area and leaves the dialog's settings untouched, so
  // a later reload starts from the same values.
  if (!reading.read)
    return area;
  const TimeLateSettings& read = config.settings;
  goodColor_ = read.goodColor;
  warnColor_ = read.warnColor;
  lateColor_ = read.lateColor;
  inactiveColor_ = read.inactiveColor;
  warnTime_ = read.warnTime;
  lateTime_ = read.lateTime;
  inactiveTime_ = read.inactiveTime;
  textPointSize_ = read.textPointSize;
  fontFamily_ = read.fontFamily;

  auto* splitter = new QSplitter(Qt::Horizontal);
  areaLayout->addWidget(splitter);
  for (const ColumnConfig& c : config.columns)
  {
    QWidget* column = createColumn_(c);
    splitter->addWidget(column);
    // The stretch factor is set by index, so the column has to be in the splitter first. The same
    // order holds for rows and boxes below.
    splitter->setStretchFactor(splitter->indexOf(column), c.stretch);
  }
  return area;
}

// A column is a vertical splitter, and a row in it is a horizontal splitter nested one level
// deeper. A row's own stretch counts within the column and its boxes' stretches within the row;
// for a single light box the item's stretch is the one used.
QWidget* TimeLateDialog::createColumn_(const ColumnConfig& config)
{
  auto* column = new QSplitter(Qt::Vertical);
  for (const ColumnItem& item : config.items)
  {
    QWidget* widget = nullptr;
    if (item.isRow)
    {
      auto* row = new QSplitter(Qt::Horizontal);
      for (const LightBoxConfig& box : item.boxes)
      {
        QWidget* boxWidget = createLightBox_(box);
        row->addWidget(boxWidget);
        row->setStretchFactor(row->indexOf(boxWidget), box.stretch);
      }
      widget = row;
    }
    else
    {
      // Relies on an item that is not a row holding one box; front() on an empty vector is
      // undefined.
      widget = createLightBox_(item.boxes.front());
    }
    column->addWidget(widget);
    column->setStretchFactor(column->indexOf(widget), item.stretch);
  }
  return column;
}

// The colours and thresholds come from the box's description, not from the dialog's fields,
// because they may differ from box to box. An empty title shows the placeholder whether or not the
// file had a title element.
QWidget* TimeLateDialog::createLightBox_(const LightBoxConfig& config)
{
  auto* box = new QWidget;
  auto* label = new QLabel(config.title.empty() ? tr("No Title") : QString::fromStdString(config.title));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  auto* list = new LightBoxList;
  // Wrapping and Adjust together lay the rows out again in as many columns as needed whenever the
  // list is resized.
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  // A box without an entity list keeps a list without a model, for which LightBoxList falls back
  // to Qt's plain size hint.
  if (config.hasEntityList)
    list->setModel(modelManager_.createModel(config.entities, config.colorsAndTimes));

  auto* boxLayout = new QVBoxLayout;
  boxLayout->setContentsMargins(0, 0, 0, 0);
  boxLayout->addWidget(label);
  boxLayout->addWidget(list);
  box->setLayout(boxLayout);
  return box;
}

void TimeLateDialog::rebuildGui_()
{
  const QString file = korvQt::FileDialog::loadFile(this, tr("Load Time Late Plug-in XML Configuration"),
                                                    LAST_FILE_SETTING_NAME, FILE_EXTENSION, nullptr,
                                                    QFileDialog::Options());
  // An empty name means the person cancelled; the current file and its light boxes stay as they
  // are.
  if (file.isEmpty())
    return;
  configFile_ = file.toStdString();
  refreshGui_();
}

// The order matters: the old lists are deleted before clearModels, so no view is left on a model
// being cleared, and the new area is built after it, so its fresh models survive.
void TimeLateDialog::refreshGui_()
{
  layout_->removeWidget(lightBoxArea_);
  delete lightBoxArea_;
  lightBoxArea_ = nullptr;
  modelManager_.clearModels();
  lightBoxArea_ = generateLightBoxes_(configFile_);
  layout_->addWidget(lightBoxArea_);
  applyStyleSheet_();
  // The sort choice is handed to the manager again once the new models exist, keeping them in step
  // with the toolbar button.
  setSortByTimeLate_(sortByTimeLate_);
  // While the dock is hidden the flag stays set, and showEvent does the fit at the next showing.
  fitPending_ = true;
  if (isVisible())
  {
    fitPending_ = false;
    QTimer::singleShot(0, this, &TimeLateDialog::fitToContents_);
  }
}

void TimeLateDialog::showEvent(QShowEvent* event)
{
  korvQt::DockWidget::showEvent(event);
  // Shown while the dock is still being built (its widget set, no light boxes yet):
  // the fit waits for the showing that shows them.
  if (!fitPending_ || layout_ == nullptr || lightBoxArea_ == nullptr)
    return;
  fitPending_ = false;
  // Once the showing is done: the light boxes are laid out and polished then.
  QTimer::singleShot(0, this, &TimeLateDialog::fitToContents_);
}

// Grows a floating dock to what its contents ask for, up to the screen limit, and never shrinks
// it. A docked one is left alone, as the main window's layout decides its size.
void TimeLateDialog::fitToContents_()
{
  if (!isFloating())
    return;
  // The style sheet's font decides the sizes.
  contentWidget_->ensurePolished();
  for (QWidget* child : contentWidget_->findChildren<QWidget*>())
    child->ensurePolished();
  layout_->invalidate();
  layout_->activate();
  // The dock's own frame and title bar around the content, as laid out now.
  const QSize content = contentWidget_->sizeHint().expandedTo(contentWidget_->minimumSizeHint());
  // A dock of 310 by 240 around content of 300 by 200 gives 10 by 40. Clamping at zero covers a
  // moment when the content is still larger than the dock.
  const QSize chrome = (size() - contentWidget_->size()).expandedTo(QSize(0, 0));
  // A line's height of room to spare, for the splitters' handles and rounding.
  const int spare = contentWidget_->fontMetrics().height();
  QSize wanted = content + chrome + QSize(spare, spare);
  // A problem text wraps at the width the dock gets: its height is the one for that width.
  if (problems_->isVisibleTo(contentWidget_))
  {
    const int margins = std::max(0, width() - problems_->width());  // as laid out now
    const int labelWidth = std::max(1, wanted.width() - margins);
    // The label's unwrapped share of the height is exchanged for its wrapped one: a hint of 20
    // that becomes 60 at this width adds 40.
    wanted.setHeight(wanted.height() - problems_->sizeHint().height() + problems_->heightForWidth(labelWidth));
  }
  if (const QScreen* screen = this->screen())
  {
    const QSize room = screen->availableGeometry().size() * MOST_OF_THE_SCREEN;
    wanted = wanted.boundedTo(room);
  }
  // The screen limit bounds just the wanted size; a dock already larger than that keeps its size.
  resize(size().expandedTo(wanted));
  // The splitters share the room as their light boxes ask, not as they shared the
  // smaller room before.
  for (QSplitter* splitter : lightBoxArea_->findChildren<QSplitter*>())
  {
    // The search is recursive, so it reaches the column and row splitters as well as the outer
    // one. Each gets its children's hints along its own direction, in index order, and Qt scales
    // them to the room there is.
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i)
    {
      const QSize hint = splitter->widget(i)->sizeHint();
      sizes.append(splitter->orientation() == Qt::Horizontal ? hint.width() : hint.height());
    }
    splitter->setSizes(sizes);
  }
}

void TimeLateDialog::setSortByTimeLate_(bool sortByTimeLate)
{
  modelManager_.setSortByTimeLate(sortByTimeLate);
  // Remembered so that refreshGui_ can apply it to the models of the next reading.
  sortByTimeLate_ = sortByTimeLate;
}

void TimeLateDialog::markTracksAsRead_() { modelManager_.markTracksAsRead(); }

void TimeLateDialog::applyStyleSheet_()
{
  // Called after each load, since a file may change the font. The two-argument arg fills both
  // places in one pass, so a percent sign and digit in a family name is not taken for a place
  // marker.
  contentWidget_->setStyleSheet(styleSheet_ + FONT_STYLE_SHEET.arg(QString::number(textPointSize_), fontFamily_));
}
}
