#ifndef KORV_QTUTILS_COLORWIDGET_H
#define KORV_QTUTILS_COLORWIDGET_H

// A compact colour chooser for forms: a small square button painted in the colour
// (translucent colours as a gradient from "over white" to "over black"), with an
// optional text label. Clicking the button opens Qt's colour dialog; a colour
// picked there becomes the widget's colour and is announced with colorChanged
// (also when it is the same colour). setColor never announces anything, so a
// binding that sets the colour from outside never echoes back.

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <memory>

class QEvent;
class QHBoxLayout;
class QLabel;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QRect;

namespace korvQt
{
class ColorButton : public QPushButton
{
  Q_OBJECT
  Q_PROPERTY(QColor InitialColor READ color WRITE setColor DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(bool ShowAlpha READ showAlpha WRITE setShowAlpha DESIGNABLE true SCRIPTABLE true STORED true)

public:
  explicit ColorButton(QWidget* parent = nullptr);
  ~ColorButton() override;

  QColor color() const { return color_; }
  bool showAlpha() const { return showAlpha_; }

  // A rounded square (radius 2) over rect: with showAlpha a gradient from the colour
  // over white (top left) to the colour over black (bottom right), else a solid fill
  // in the colour, alpha kept.
  static void paintColoredSquare(QPainter* painter, const QRect& rect, const QColor& color, bool showAlpha);

public slots:
  // Repaints; no signal.
  void setColor(const QColor& value);
  // Takes effect with the next repaint.
  void setShowAlpha(bool value);

signals:
  void doubleClicked(QMouseEvent* evt = nullptr);

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void paintColoredSquare_(QPainter* painter) const;

  bool showAlpha_ = true;
  QColor color_{0, 0, 0, 255};
};

class ColorWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QColor InitialColor READ color WRITE setColor DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(QString Text READ text WRITE setText DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(QString DialogTitle READ dialogTitle WRITE setDialogTitle DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(bool ShowAlpha READ showAlpha WRITE setShowAlpha DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(bool IncludeText READ includeText WRITE setIncludeText DESIGNABLE true SCRIPTABLE true STORED true)
  Q_PROPERTY(
    bool EnableColorDialog READ dialogEnable WRITE setDialogEnable DESIGNABLE true SCRIPTABLE true STORED true)

public:
  explicit ColorWidget(QWidget* parent = nullptr);
  ~ColorWidget() override;

  QColor color() const { return color_; }
  QString text() const { return text_; }
  QString dialogTitle() const { return dialogTitle_; }
  bool showAlpha() const { return showAlpha_; }
  bool includeText() const { return includeText_; }
  bool dialogEnable() const { return dialogEnable_; }

  ColorButton* colorButton_() const;
  QLabel* colorLabel_() const;

public slots:
  void setColor(const QColor& value);
  void setText(const QString& text);
  void setDialogTitle(const QString& title);
  void setShowAlpha(bool showAlpha);
  // Without text the label is empty and takes no room beside the button.
  void setIncludeText(bool include);
  // Without the dialog a click does nothing.
  void setDialogEnable(bool value);

signals:
  void colorChanged(const QColor& color);

protected:
  void changeEvent(QEvent* event) override;

private slots:
  void showColorDialog_();

private:
  struct Form
  {
    QHBoxLayout* horizontalLayout = nullptr;
    ColorButton* colorButton = nullptr;
    QLabel* colorLabel = nullptr;
  };

  void setupForm_();
  void setColorButton_();
  void updateLabel_();

  std::unique_ptr<Form> form_;
  QColor color_{0, 0, 0, 255};
  QString dialogTitle_;
  QString text_;
  bool showAlpha_ = true;
  bool includeText_ = true;
  bool dialogEnable_ = true;
  int labelSpacing_ = 0;
};
}

#endif
