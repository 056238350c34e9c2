#ifndef KORV_QTUTILS_SEARCHLINEEDIT_H
#define KORV_QTUTILS_SEARCHLINEEDIT_H

// Text fields for typing a search filter. Both announce the text with
// searchRequested: after the user stopped typing for the delay (500 ms unless
// changed; each change restarts it), or at once on Return (which cancels the
// pending one).
//
// SearchLineEdit is a QLineEdit with a search icon action and the line edit's own
// clear button. SearchLineEditQt4 builds the same control from a frame holding an
// icon, a frameless line edit and a clear button of its own (shown while there is
// text, when enabled); its clear() announces the empty text at once.

#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QSize>
#include <QString>

class QHBoxLayout;
class QLabel;

class QResizeEvent;
class QTimer;
class QToolButton;
class QWidgetAction;

namespace korvQt
{
class NoDisabledStyle;

// The size of SearchLineEdit's search icon: 12 x 12.
extern const QSize ICON_SIZE;

class SearchLineEdit : public QLineEdit
{
  Q_OBJECT

public:
  explicit SearchLineEdit(QWidget* parent = nullptr);
  ~SearchLineEdit() override;

  // The icon's pixmap, or null.
  const QPixmap* searchPixmap() const;
  int searchDelayInterval() const;
  bool searchIconEnabled() const { return searchIconEnabled_; }

public slots:
  void setSearchPixmap(const QPixmap& pixmap);
  void setSearchDelayInterval(int msec);
  // Adds (at the leading edge) or removes the search icon action.
  void setSearchIconEnabled(bool enabled);

signals:
  void searchRequested(const QString& text);

private slots:
  void emitSearchRequested_();

private:
  QTimer* searchTimer_;
  QWidgetAction* searchAction_;
  bool searchIconEnabled_ = true;
  NoDisabledStyle* iconStyle_;
  QLabel* iconLabel_;
};

// The form of SearchLineEditQt4.
class Ui_SearchLineEditQt4
{
public:
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* searchIcon = nullptr;
  QLineEdit* searchText = nullptr;

  void setupUi(QFrame* frame);
};

class SearchLineEditQt4 : public QFrame
{
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QString placeholderText READ placeholderText WRITE setPlaceholderText)
  Q_PROPERTY(QPixmap searchPixmap READ searchPixmapValue_ WRITE setSearchPixmap)
  Q_PROPERTY(int searchDelayInterval READ searchDelayInterval WRITE setSearchDelayInterval)
  Q_PROPERTY(bool clearButtonEnabled READ clearButtonEnabled WRITE setClearButtonEnabled)
  Q_PROPERTY(bool searchIconEnabled READ searchIconEnabled WRITE setSearchIconEnabled)

public:
  explicit SearchLineEditQt4(QWidget* parent = nullptr);
  ~SearchLineEditQt4() override;

  QString text() const;
  QString placeholderText() const;
  QLineEdit* lineEdit() const;
  const QPixmap* searchPixmap() const;
  int searchDelayInterval() const;
  bool searchIconEnabled() const;
  bool clearButtonEnabled() const { return clearButtonEnabled_; }

public slots:
  void setText(const QString& text);
  // Empties the field and announces the empty text at once (nothing when empty).
  void clear();
  void selectAll();
  void setPlaceholderText(const QString& text);
  void setSearchPixmap(const QPixmap& pixmap);
  void setSearchDelayInterval(int msec);
  void setClearButtonEnabled(bool enabled);
  void setSearchIconEnabled(bool enabled);

signals:
  void editingFinished();
  void returnPressed();
  void textChanged(const QString& text);
  void textEdited(const QString& text);
  void searchRequested(const QString& text);

protected:
  // Keeps the clear button square at the line edit's right edge.
  void resizeEvent(QResizeEvent* event) override;

private slots:
  void emitSearchRequested_();
  void showOrHideClearButton_();

private:
  QPixmap searchPixmapValue_() const;

  bool clearButtonEnabled_ = true;
  QTimer* searchTimer_;
  Ui_SearchLineEditQt4* ui_;
  QToolButton* clearButton_;
};
}

#endif
