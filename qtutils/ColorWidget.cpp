/*
 * Paints a colour as a small rounded square and lets the user change it through Qt's colour
 * dialog. The widget owns the real colour and pushes what is to be shown into its button, which
 * paints it; while the widget is disabled the button gets transparent black and the real colour is
 * kept. A click runs the dialog, and an accepted colour is stored, shown and then announced. The
 * layout, button and label have to exist before any setter runs, so the constructor builds them
 * first. Label text and layout spacing change together, so that a hidden text leaves no gap.
 */
#include "qtutils/ColorWidget.h"

#include <QColorDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace korvQt
{
namespace
{
const int SQUARE_INSET = 2;
const qreal SQUARE_RADIUS = 2.0;
const int BUTTON_SIZE = 18;

// laid over base with laid's alpha; opaque. Components are cut towards zero.
QColor blendColors(const QColor& base, const QColor& laid)
{
  // With alpha 128 the factor is about 0.502: a component of 200 gives 227 over white (255 - 27.6)
  // and 100 over black. Alpha 0 returns base unchanged, alpha 255 returns laid.
  const double a = laid.alpha() / 255.0;
  const auto mix = [a](int b, int l) { return static_cast<int>(b + (l - b) * a); };
  return QColor(mix(base.red(), laid.red()), mix(base.green(), laid.green()), mix(base.blue(), laid.blue()), 255);
}
}

// --- ColorButton

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {}

ColorButton::~ColorButton() = default;

void ColorButton::setColor(const QColor& value)
{
  color_ = value;
  update();
}

void ColorButton::setShowAlpha(bool value)
{
  showAlpha_ = value;
}

void ColorButton::mouseDoubleClickEvent(QMouseEvent* event)
{
  // The base handler treats the double click as another press, so the button still reacts to it.
  // The event is valid during this call only, so a slot on doubleClicked must not keep the pointer
  // or be connected queued.
  QWidget::mouseDoubleClickEvent(event);
  emit doubleClicked(event);
}

// The push button's own painting is not called, so frame, text and pressed look do not appear.
void ColorButton::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  paintColoredSquare_(&painter);
}

void ColorButton::paintColoredSquare_(QPainter* painter) const
{
  QStyleOptionButton option;
  initStyleOption(&option);
  // On the 18 pixel button this leaves a 14 by 14 square starting at (2, 2).
  const QRect square = option.rect.adjusted(SQUARE_INSET, SQUARE_INSET, -SQUARE_INSET, -SQUARE_INSET);
  // When disabled, alpha 0 lets both gradient ends through untouched, which gives a plain white to
  // black gradient whatever showAlpha_ says.
  if (isEnabled())
    paintColoredSquare(painter, square, color_, showAlpha_);
  else
    paintColoredSquare(painter, square, QColor(0, 0, 0, 0), true);
}

void ColorButton::paintColoredSquare(QPainter* painter, const QRect& rect, const QColor& color, bool showAlpha)
{
  QBrush brush;
  if (showAlpha)
  {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, blendColors(Qt::white, color));
    gradient.setColorAt(1, blendColors(Qt::black, color));
    brush = QBrush(gradient);
  }
  else
  {
    brush = painter->brush();
    brush.setColor(color);
    brush.setStyle(Qt::SolidPattern);
  }
  // The outline is drawn with whatever pen the painter has. The brush and the antialiasing hint
  // stay set afterwards, so a caller that goes on painting has to save and restore the painter.
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(brush);
  painter->drawRoundedRect(rect.left(), rect.top(), rect.width(), rect.height(), SQUARE_RADIUS, SQUARE_RADIUS,
                           Qt::AbsoluteSize);
}

// --- ColorWidget

ColorWidget::ColorWidget(QWidget* parent)
  : QWidget(parent), form_(std::make_unique<Form>()), dialogTitle_(tr("Choose Color")), text_(tr("Color"))
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("ColorWidget"));
  resize(94, BUTTON_SIZE);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHorizontalStretch(0);
  policy.setVerticalStretch(0);
  policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
  setSizePolicy(policy);
  setupForm_();

  form_->colorLabel->setText(text_);
  form_->colorButton->setShowAlpha(showAlpha_);
  // Taken before updateLabel_ can set the spacing to 0; this is the value it puts back when the
  // text is shown again.
  labelSpacing_ = form_->horizontalLayout->spacing();
  setColorButton_();
  connect(form_->colorButton, &QPushButton::clicked, this, &ColorWidget::showColorDialog_);
}

// form_ frees just the struct of pointers; the layout, button and label are children of this
// widget and are deleted by Qt.
ColorWidget::~ColorWidget() = default;

void ColorWidget::setupForm_()
{
  form_->horizontalLayout = new QHBoxLayout(this);
  form_->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  form_->horizontalLayout->setContentsMargins(0, 0, 0, 0);

  form_->colorButton = new ColorButton(this);
  form_->colorButton->setObjectName(QStringLiteral("colorButton"));
  QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
  fixed.setHeightForWidth(form_->colorButton->sizePolicy().hasHeightForWidth());
  form_->colorButton->setSizePolicy(fixed);
  form_->colorButton->setMinimumSize(QSize(BUTTON_SIZE, BUTTON_SIZE));
  form_->colorButton->setMaximumSize(QSize(BUTTON_SIZE, BUTTON_SIZE));
  form_->colorButton->setAutoFillBackground(false);
  form_->colorButton->setStyleSheet(QString());
  form_->colorButton->setFlat(false);
  form_->horizontalLayout->addWidget(form_->colorButton);

  form_->colorLabel = new QLabel(this);
  form_->colorLabel->setObjectName(QStringLiteral("colorLabel"));
  form_->horizontalLayout->addWidget(form_->colorLabel);

  setWindowTitle(tr("Form"));
  form_->colorButton->setText(QString());
  form_->colorLabel->setText(tr("Color"));
  QMetaObject::connectSlotsByName(this);
}

ColorButton* ColorWidget::colorButton_() const
{
  return form_->colorButton;
}

QLabel* ColorWidget::colorLabel_() const
{
  return form_->colorLabel;
}

void ColorWidget::setColor(const QColor& value)
{
  color_ = value;
  setColorButton_();
}

void ColorWidget::setText(const QString& text)
{
  if (text == text_)
    return;
  text_ = text;
  // While the text is switched off only text_ changes; setIncludeText(true) brings it into the
  // label later.
  if (includeText_)
    form_->colorLabel->setText(text_);
  updateLabel_();
}

void ColorWidget::setDialogTitle(const QString& title)
{
  dialogTitle_ = title;
}

void ColorWidget::setShowAlpha(bool showAlpha)
{
  showAlpha_ = showAlpha;
  form_->colorButton->setShowAlpha(showAlpha);
}

void ColorWidget::setIncludeText(bool include)
{
  if (include == includeText_)
    return;
  includeText_ = include;
  form_->colorLabel->setText(include ? text_ : QString());
  updateLabel_();
}

void ColorWidget::setDialogEnable(bool value)
{
  dialogEnable_ = value;
}

void ColorWidget::changeEvent(QEvent* event)
{
  QWidget::changeEvent(event);
  // Enabling or disabling a parent arrives here too, so the shown colour follows the effective
  // state.
  if (event->type() == QEvent::EnabledChange)
    setColorButton_();
}

void ColorWidget::showColorDialog_()
{
  if (!dialogEnable_)
    return;
  QColorDialog::ColorDialogOptions options = QColorDialog::DontUseNativeDialog;
  if (showAlpha_)
    options |= QColorDialog::ShowAlphaChannel;
  // Blocks in a modal dialog; cancelling returns an invalid colour, which leaves everything as it
  // was and announces nothing.
  const QColor chosen = QColorDialog::getColor(color_, this, dialogTitle_, options);
  if (!chosen.isValid())
    return;
  // Stored before the signal, so that a slot calling color() already gets the new colour.
  color_ = chosen;
  setColorButton_();
  emit colorChanged(color_);
}

void ColorWidget::setColorButton_()
{
  form_->colorButton->setColor(isEnabled() ? color_ : QColor(0, 0, 0, 0));
}

void ColorWidget::updateLabel_()
{
  // Looks at the label's text, not at text_, so callers update the label first.
  const bool shown = includeText_ && !form_->colorLabel->text().isEmpty();
  form_->horizontalLayout->setSpacing(shown ? labelSpacing_ : 0);
}
}
