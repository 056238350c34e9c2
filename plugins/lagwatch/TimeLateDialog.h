#ifndef KORV_PLUGINS_LAGWATCH_TIMELATEDIALOG_H
#define KORV_PLUGINS_LAGWATCH_TIMELATEDIALOG_H

// The time-late dialog: a dock window in a dark theme with four tool buttons (load
// a configuration file, reload it, sort by time late, mark tracks as read) above
// light boxes, each a title over the list of one time-late model.
//
// Configuration file (.tlml), XML; element names compared exactly:
//
//   <TimeLateGui>                          any document element name is read
//     <GoodColor>green</GoodColor>         also WarnColor, LateColor, InactiveColor:
//                                          any colour text QColor accepts
//     <WarnTime>60</WarnTime>              also LateTime, InactiveTime: any time text
//                                          of the time-format registry ("180", "0:03:00")
//     <TextPointSize>12</TextPointSize>    <FontFamily>Courier</FontFamily>
//     <Column>                             columns side by side, in document order
//       <Stretch>2</Stretch>               strtol, base 0; 1 without
//       <LightBox>                         light boxes and rows top to bottom
//         <Title>Surface</Title>
//         <WarnTime>..</WarnTime>          thresholds for this light box only
//         <EntityList><Entity>Ship 1</Entity>...</EntityList>
//       </LightBox>
//       <Row><LightBox>...</LightBox>...</Row>   light boxes left to right
//     </Column>
//   </TimeLateGui>
//
// The document element's children are read in order, so a Column uses the colours
// and thresholds set before it. Problems go to the host's notification log
// (severity 2 error, 3 warning) and to standard error, and the dock lists those of
// its last reading below the tool buttons. GUI thread only.

#include <string>

#include <QColor>
#include <QString>

#include "qtutils/DockWidget.h"

class QHBoxLayout;
class QShowEvent;
class QLabel;
class QMainWindow;
class QVBoxLayout;
class QWidget;

namespace TimeLate
{
class ModelManager;
struct ColumnConfig;
struct ConfigReading;
struct LightBoxConfig;

extern const QColor GOOD_COLOR;      // RGB 0, 193, 63
extern const QColor WARN_COLOR;      // RGB 240, 195, 15
extern const QColor LATE_COLOR;      // RGB 230, 64, 64
extern const QColor INACTIVE_COLOR;  // white
extern const QString DEFAULT_FONT_FAMILY;
// %1 the point size, %2 the font family.
extern const QString FONT_STYLE_SHEET;
extern const QString DEFAULT_CONFIG_DIR;
extern const QString LAST_FILE_SETTING_NAME;
extern const QString FILE_EXTENSION;
extern const char* const XML_TYPE;
extern const char* const XML_COLUMN;
extern const char* const XML_ROW;
extern const char* const XML_LIGHT_BOX;
extern const char* const XML_TITLE;
extern const char* const XML_STRETCH;
extern const char* const XML_ENTITY_LIST;
extern const char* const XML_GOOD_COLOR;
extern const char* const XML_WARN_COLOR;
extern const char* const XML_LATE_COLOR;
extern const char* const XML_INACTIVE_COLOR;
extern const char* const XML_WARN_TIME;
extern const char* const XML_LATE_TIME;
extern const char* const XML_INACTIVE_TIME;
extern const char* const XML_TEXT_SIZE;
extern const char* const XML_FONT_FAMILIY;

class TimeLateDialog : public korvQt::DockWidget
{
  Q_OBJECT

public:
  // Reads the configuration file (its "$(NAME)" references expanded) and builds
  // the light boxes; the models are the manager's. A null main window leaves the
  // dock without parent. With `firstReading` (the file read and its problems told
  // already, at start-up) the light boxes are built from it and the file is not
  // read again.
  TimeLateDialog(QMainWindow* mainWindow, ModelManager& manager, const std::string& configFile,
                 const ConfigReading* firstReading = nullptr);
  ~TimeLateDialog() override;

  // The list of the last reading's problems (hidden when there were none).
  QLabel* problemsLabel() const { return problems_; }

private slots:
  // Asks for another configuration file and reads it.
  void rebuildGui_();
  // Reads the current configuration file again: new light boxes and models.
  void refreshGui_();
  void setSortByTimeLate_(bool sortByTimeLate);
  void markTracksAsRead_();

protected:
  // The first showing after a reading fits the dock to what it shows.
  void showEvent(QShowEvent* event) override;

private:
  QHBoxLayout* buildToolBar_();
  // The light boxes of the file (an empty area when it cannot be read); its
  // problems are told, and listed in the dock.
  QWidget* generateLightBoxes_(const std::string& file);
  // The light boxes of a reading; its problems listed in the dock.
  QWidget* buildLightBoxes_(const ConfigReading& reading);
  QWidget* createColumn_(const ColumnConfig& config);
  QWidget* createLightBox_(const LightBoxConfig& config);
  void applyStyleSheet_();
  // Grows the dock (never shrinks it) to what its light boxes and problems ask for:
  // every name and time in full, within the screen.
  void fitToContents_();
  bool fitPending_ = true;

  QWidget* contentWidget_ = nullptr;
  ModelManager& modelManager_;
  std::string configFile_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* lightBoxArea_ = nullptr;
  QLabel* problems_ = nullptr;
  QColor goodColor_;
  QColor warnColor_;
  QColor lateColor_;
  QColor inactiveColor_;
  double warnTime_ = 180.0;
  double lateTime_ = 300.0;
  double inactiveTime_ = 86400.0;
  bool sortByTimeLate_ = false;
  int textPointSize_ = 10;
  QString fontFamily_;
  QString styleSheet_;
};
}

#endif
