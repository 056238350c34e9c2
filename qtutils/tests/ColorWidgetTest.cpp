/*
 * Checks the colour widget by its state, by the pixels of its button and by driving its colour
 * dialog. The dialog tests first queue an answer with pick and then click the button; the answer
 * runs inside the dialog's event loop, so the results are ready when the click returns. Other
 * tests cover the painting of disabled and translucent squares, the room the label takes and the
 * button's double click.
 */
#include "qtutils/ColorWidget.h"
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace
{
using korvQt::ColorButton;
using korvQt::ColorWidget;

QImage grabButton(const ColorWidget& widget)
{
  return widget.colorButton_()->grab().toImage();
}

// Picks `color` in the next colour dialog (or cancels with an invalid one), after
// noting its title and whether it shows the alpha channel.
void pick(const QColor& color, QString* title = nullptr, bool* alpha = nullptr)
{
  // Copies the colour and the pointers, since this runs after pick has returned. What title and
  // alpha point to must therefore live until the dialog has closed.
  korvQt::testing::answerNextModal([=](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    if (title != nullptr)
      *title = dialog->windowTitle();
    if (alpha != nullptr)
      *alpha = dialog->testOption(QColorDialog::ShowAlphaChannel);
    // Only a dialog drawn by Qt can be found and filled in as a widget here.
    EXPECT_TRUE(dialog->testOption(QColorDialog::DontUseNativeDialog));
    if (color.isValid())
    {
      dialog->setCurrentColor(color);
      dialog->accept();
    }
    else
      dialog->reject();
  });
}

TEST(ColorWidget, StartsOpaqueBlackWithItsLabel)
{
  ColorWidget widget;
  EXPECT_EQ(widget.color(), QColor(0, 0, 0, 255));
  EXPECT_EQ(widget.colorLabel_()->text(), "Color");
  EXPECT_EQ(widget.text(), "Color");
  EXPECT_EQ(widget.dialogTitle(), "Choose Color");
  EXPECT_EQ(widget.objectName(), "ColorWidget");
  EXPECT_EQ(widget.colorButton_()->size(), QSize(18, 18));
  // The button is 18 by 18 pixels, so (9, 9) lies in the middle, away from any border.
  EXPECT_EQ(grabButton(widget).pixelColor(9, 9), QColor(0, 0, 0));
}

TEST(ColorWidget, ADisabledWidgetShowsAWhiteToBlackSquare)
{
  ColorWidget widget;
  widget.setColor(QColor(0, 0, 255));
  EXPECT_EQ(grabButton(widget).pixelColor(9, 9), QColor(0, 0, 255));
  widget.setEnabled(false);
  // The widget itself hands its button no colour while disabled.
  EXPECT_EQ(widget.colorButton_()->color(), QColor(0, 0, 0, 0));
  const QImage image = grabButton(widget);
  // This point and (14, 14) lie 3 pixels from opposite corners of the 18-pixel square, near the
  // two ends of the gradient. Equal red and blue show that nothing of the widget's blue is left.
  const QColor topLeft = image.pixelColor(3, 3);
  const QColor bottomRight = image.pixelColor(14, 14);
  EXPECT_GT(topLeft.lightness(), 200);
  EXPECT_EQ(topLeft.red(), topLeft.blue());
  EXPECT_LT(bottomRight.lightness(), 55);
  EXPECT_EQ(bottomRight.red(), bottomRight.blue());
  widget.setEnabled(true);
  EXPECT_EQ(widget.colorButton_()->color(), QColor(0, 0, 255));
  EXPECT_EQ(grabButton(widget).pixelColor(9, 9), QColor(0, 0, 255));
}

// A large square so that the corners hold the gradient's end colours.
TEST(ColorButton, TranslucentColoursAreShownOverWhiteAndOverBlack)
{
  QImage image(1000, 1000, QImage::Format_ARGB32);
  // A transparent ground makes unpainted or translucent pixels visible through their alpha.
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    ColorButton::paintColoredSquare(&painter, QRect(0, 0, 1000, 1000), QColor(255, 0, 0, 128), true);
  }
  // Allows a rounding error of 1 per channel but requires full opacity.
  const auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1 && a.alpha() == 255;
  };
  const QColor light = image.pixelColor(4, 4);
  const QColor dark = image.pixelColor(995, 995);
  // Red with alpha 128 over white leaves 255 - 128 = 127 of green and blue; over black, red itself
  // drops to 128.
  EXPECT_TRUE(near(light, QColor(255, 127, 127))) << light.name().toStdString();
  EXPECT_TRUE(near(dark, QColor(128, 0, 0))) << dark.name().toStdString();

  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // With false, the colour is painted as it is: alpha stays 128 in the middle and near the
    // corner.
    ColorButton::paintColoredSquare(&painter, QRect(0, 0, 1000, 1000), QColor(255, 0, 0, 128), false);
  }
  EXPECT_EQ(image.pixelColor(500, 500).alpha(), 128);
  EXPECT_EQ(image.pixelColor(4, 4).alpha(), 128);
}

TEST(ColorWidget, OnlyTheDialogAnnouncesAColour)
{
  ColorWidget widget;
  QSignalSpy changed(&widget, &ColorWidget::colorChanged);
  widget.setColor(QColor(10, 20, 30));
  EXPECT_EQ(changed.size(), 0);

  QString title;
  bool alpha = false;
  // The same colour as before: accepting the dialog must emit the signal even though nothing
  // changes, while setColor stays silent.
  pick(QColor(10, 20, 30), &title, &alpha);
  QTest::mouseClick(widget.colorButton_(), Qt::LeftButton);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QColor>(), QColor(10, 20, 30));
  EXPECT_EQ(title, "Choose Color");
  EXPECT_TRUE(alpha);

  widget.setShowAlpha(false);
  widget.setDialogTitle("Track colour");
  pick(QColor(1, 2, 3), &title, &alpha);
  QTest::mouseClick(widget.colorButton_(), Qt::LeftButton);
  EXPECT_EQ(title, "Track colour");
  EXPECT_FALSE(alpha);
  EXPECT_EQ(widget.color(), QColor(1, 2, 3));
  EXPECT_EQ(widget.colorButton_()->color(), QColor(1, 2, 3));

  // An invalid colour makes pick cancel the dialog. The count stays at 2 from the two accepted
  // ones, and the colour is kept.
  pick(QColor());
  QTest::mouseClick(widget.colorButton_(), Qt::LeftButton);
  EXPECT_EQ(changed.size(), 2);
  EXPECT_EQ(widget.color(), QColor(1, 2, 3));
}

TEST(ColorWidget, WithoutTheDialogAClickOpensNothing)
{
  ColorWidget widget;
  widget.setDialogEnable(false);
  bool opened = false;
  // Queued before the click: if a dialog did open, its event loop would run this and close it, so
  // the test would fail instead of hanging. Otherwise processEvents runs it.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget())
    {
      opened = true;
      modal->close();
    }
  });
  QTest::mouseClick(widget.colorButton_(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(opened);
}

TEST(ColorWidget, TheLabelTakesNoRoomWithoutText)
{
  ColorWidget widget;
  auto* layout = widget.findChild<QHBoxLayout*>("horizontalLayout");
  ASSERT_NE(layout, nullptr);
  const int spacing = layout->spacing();

  widget.setIncludeText(false);
  EXPECT_EQ(widget.colorLabel_()->text(), "");
  EXPECT_EQ(layout->spacing(), 0);
  // Text set while the label is off is kept but not shown until setIncludeText(true).
  widget.setText("Track");
  EXPECT_EQ(widget.colorLabel_()->text(), "");
  widget.setIncludeText(true);
  EXPECT_EQ(widget.colorLabel_()->text(), "Track");
  EXPECT_EQ(layout->spacing(), spacing);
  // An empty text removes the spacing too, even with the label on.
  widget.setText("");
  EXPECT_EQ(layout->spacing(), 0);
}

TEST(ColorButton, ReportsDoubleClicks)
{
  ColorButton button;
  // Selects the signal form that carries the mouse event. The whole double click, with its presses
  // and releases, must emit it once.
  QSignalSpy clicked(&button, QOverload<QMouseEvent*>::of(&ColorButton::doubleClicked));
  QTest::mouseDClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicked.size(), 1);
}
}
