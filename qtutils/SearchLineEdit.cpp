/*
 * Two search fields that emit searchRequested once typing pauses, or at once on return. In both,
 * each text change restarts a single-shot timer, and return stops that timer before emitting, so
 * one edit is not searched twice. SearchLineEdit is itself a line edit and holds its icon in an
 * action. SearchLineEditQt4 is a frame around an inner line edit whose signals it passes on, with
 * a clear button it sizes, places and shows itself.
 */
#include "qtutils/SearchLineEdit.h"

#include "qtutils/QtApplicationProxy.h"
#include "qtutils/Resources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace korvQt
{
const QSize ICON_SIZE(12, 12);

namespace
{
const int DEFAULT_DELAY_MS = 500;
const char* const SEARCH_IMAGE = ":/korvQt/images/Search.png";
const char* const CLEAR_IMAGE = ":/korvQt/images/Close.png";

// QLabel::pixmap() by pointer, as the search fields hand it out.
const QPixmap* labelPixmap(const QLabel* label)
{
  // The pointer form of pixmap() is deprecated in later Qt 5 releases, so the warning is silenced
  // for this call alone. The pixmap belongs to the label, and the pointer is not to be kept once
  // another pixmap is set.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  return label->pixmap();
  QT_WARNING_POP
}
}

// --- SearchLineEdit

SearchLineEdit::SearchLineEdit(QWidget* parent) : QLineEdit(parent)
{
  // The images must be registered before the icon below is loaded from them.
  detail::initResources();
  searchTimer_ = new QTimer(this);
  searchTimer_->setSingleShot(true);
  searchTimer_->setInterval(DEFAULT_DELAY_MS);
  // Starting a running timer begins its wait anew: changes at 0, 200 and 400 ms lead to one search
  // at 900 ms. QOverload picks the start() without an argument.
  connect(this, &QLineEdit::textChanged, searchTimer_, QOverload<>::of(&QTimer::start));
  connect(searchTimer_, &QTimer::timeout, this, &SearchLineEdit::emitSearchRequested_);
  // Slots run in the order they were connected, so the pending search is cancelled before the
  // immediate one is emitted.
  connect(this, &QLineEdit::returnPressed, searchTimer_, &QTimer::stop);
  connect(this, &QLineEdit::returnPressed, this, &SearchLineEdit::emitSearchRequested_);

  setStyleSheet(styleSheet() + "QLineEdit {padding-left: -10px;}");

  searchAction_ = new QWidgetAction(this);
  iconLabel_ = new QLabel(this);
  iconLabel_->setPixmap(QIcon(SEARCH_IMAGE).pixmap(ICON_SIZE, QIcon::Normal, QIcon::Off));
  // setStyle does not take ownership, so the style is kept in a member and deleted by the
  // destructor.
  iconStyle_ = new NoDisabledStyle();
  iconLabel_->setStyle(iconStyle_);
  searchAction_->setDefaultWidget(iconLabel_);
  searchAction_->setVisible(false);
  addAction(searchAction_, QLineEdit::LeadingPosition);

  setClearButtonEnabled(true);
  setPlaceholderText(tr("Search"));
}

SearchLineEdit::~SearchLineEdit()
{
  // The order matters for the last two: the label uses the style, so it must be gone before the
  // style is deleted.
  delete searchTimer_;
  delete searchAction_;  // and the icon label with it
  delete iconStyle_;
}

const QPixmap* SearchLineEdit::searchPixmap() const
{
  return labelPixmap(iconLabel_);
}

void SearchLineEdit::setSearchPixmap(const QPixmap& pixmap)
{
  iconLabel_->setPixmap(pixmap);
}

int SearchLineEdit::searchDelayInterval() const
{
  return searchTimer_->interval();
}

void SearchLineEdit::setSearchDelayInterval(int msec)
{
  // If a search is pending, its wait starts again with the new interval.
  searchTimer_->setInterval(msec);
}

void SearchLineEdit::setSearchIconEnabled(bool enabled)
{
  if (enabled == searchIconEnabled_)
    return;
  // removeAction only detaches the action; the object lives on and can be added again.
  if (enabled)
    addAction(searchAction_, QLineEdit::LeadingPosition);
  else
    removeAction(searchAction_);
  searchIconEnabled_ = enabled;
}

void SearchLineEdit::emitSearchRequested_()
{
  // The text is read when the signal goes out, so a delayed search carries the latest edit.
  emit searchRequested(text());
}

// --- the Qt4-style form

void Ui_SearchLineEditQt4::setupUi(QFrame* frame)
{
  // A name already given by the caller is kept.
  if (frame->objectName().isEmpty())
    frame->setObjectName(QStringLiteral("SearchLineEditQt4"));
  frame->resize(222, 24);
  QSizePolicy framePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A new QSizePolicy starts without the height-for-width flag, so the widget's present one is
  // copied over.
  framePolicy.setHeightForWidth(frame->sizePolicy().hasHeightForWidth());
  frame->setSizePolicy(framePolicy);

  QPalette white;
  const QBrush brush(QColor(255, 255, 255, 255), Qt::SolidPattern);
  // All three groups are set, so the field stays white when it is inactive or disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
  {
    white.setBrush(group, QPalette::Base, brush);
    white.setBrush(group, QPalette::Window, brush);
  }
  frame->setPalette(white);
  frame->setCursor(QCursor(Qt::IBeamCursor));
  frame->setAutoFillBackground(true);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Plain);

  horizontalLayout = new QHBoxLayout(frame);
  horizontalLayout->setSpacing(2);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setContentsMargins(1, 1, 1, 1);

  searchIcon = new QLabel(frame);
  searchIcon->setObjectName(QStringLiteral("searchIcon"));
  QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
  fixed.setHeightForWidth(searchIcon->sizePolicy().hasHeightForWidth());
  searchIcon->setSizePolicy(fixed);
  searchIcon->setMaximumSize(QSize(16, 16));
  searchIcon->setPalette(white);
  searchIcon->setAutoFillBackground(true);
  searchIcon->setPixmap(QPixmap(QString::fromLatin1(SEARCH_IMAGE)));
  // Scales the image to the label, which is at most 16 by 16, instead of cropping it.
  searchIcon->setScaledContents(true);
  horizontalLayout->addWidget(searchIcon);

  searchText = new QLineEdit(frame);
  searchText->setObjectName(QStringLiteral("searchText"));
  QSizePolicy textPolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  textPolicy.setHeightForWidth(searchText->sizePolicy().hasHeightForWidth());
  searchText->setSizePolicy(textPolicy);
  searchText->setMinimumSize(QSize(40, 0));
  // The outer frame draws the border, so that icon and text look like one field.
  searchText->setFrame(false);
  horizontalLayout->addWidget(searchText);

  searchText->setPlaceholderText(QCoreApplication::translate("SearchLineEditQt4", "Search"));
  // This matches slots named on_OBJECT_SIGNAL to child objects, so it has to follow the naming of
  // the children.
  QMetaObject::connectSlotsByName(frame);
}

// --- SearchLineEditQt4

SearchLineEditQt4::SearchLineEditQt4(QWidget* parent) : QFrame(parent), ui_(new Ui_SearchLineEditQt4)
{
  // Comes before setupUi, which already loads the search image.
  detail::initResources();
  ui_->setupUi(this);
  searchTimer_ = new QTimer(this);
  searchTimer_->setSingleShot(true);
  searchTimer_->setInterval(DEFAULT_DELAY_MS);
  connect(searchTimer_, &QTimer::timeout, this, &SearchLineEditQt4::emitSearchRequested_);

  // Needs the finished layout from setupUi. A height hint of 24 gives a button of 21 by 21 and a
  // right padding of 21.
  const int side = sizeHint().height() - 3;
  // The button is a child of the edit and sits in no layout, so resizeEvent has to place it. The
  // padding set below keeps the text from running under it.
  clearButton_ = new QToolButton(ui_->searchText);
  clearButton_->setObjectName(QStringLiteral("searchLineEditQt4Clear"));
  clearButton_->setIcon(QIcon(CLEAR_IMAGE));
  clearButton_->setCursor(Qt::ArrowCursor);
  clearButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px}"));
  if (side > 0)
    clearButton_->setFixedSize(side, side);
  clearButton_->setToolTip(tr("Clear"));
  clearButton_->hide();
  ui_->searchText->setStyleSheet(QStringLiteral("QLineEdit { padding-right: %1px }").arg(side));

  QLineEdit* edit = ui_->searchText;
  // The edit's signals are connected straight to the frame's own signals of the same name. As
  // these connections come first, listeners get returnPressed before the searchRequested that it
  // causes.
  connect(edit, &QLineEdit::editingFinished, this, &SearchLineEditQt4::editingFinished);
  connect(edit, &QLineEdit::returnPressed, this, &SearchLineEditQt4::returnPressed);
  connect(edit, &QLineEdit::textChanged, this, &SearchLineEditQt4::textChanged);
  connect(edit, &QLineEdit::textEdited, this, &SearchLineEditQt4::textEdited);
  connect(edit, &QLineEdit::textChanged, searchTimer_, QOverload<>::of(&QTimer::start));
  connect(clearButton_, &QToolButton::clicked, this, &SearchLineEditQt4::clear);
  connect(edit, &QLineEdit::textChanged, this, &SearchLineEditQt4::showOrHideClearButton_);
  connect(edit, &QLineEdit::returnPressed, searchTimer_, &QTimer::stop);
  connect(edit, &QLineEdit::returnPressed, this, &SearchLineEditQt4::emitSearchRequested_);
  showOrHideClearButton_();
}

SearchLineEditQt4::~SearchLineEditQt4()
{
  delete searchTimer_;
  // Frees only the form object; the widgets it points to are children of the frame and go with it.
  delete ui_;
}

QString SearchLineEditQt4::text() const
{
  return ui_->searchText->text();
}

void SearchLineEditQt4::setText(const QString& text)
{
  // Like typing, a changed text set from code starts the delayed search, because the timer listens
  // to textChanged and not to textEdited.
  ui_->searchText->setText(text);
}

QString SearchLineEditQt4::placeholderText() const
{
  return ui_->searchText->placeholderText();
}

void SearchLineEditQt4::setPlaceholderText(const QString& text)
{
  ui_->searchText->setPlaceholderText(text);
}

void SearchLineEditQt4::selectAll()
{
  ui_->searchText->selectAll();
}

QLineEdit* SearchLineEditQt4::lineEdit() const
{
  // The edit stays owned by this frame; callers must not delete it.
  return ui_->searchText;
}

const QPixmap* SearchLineEditQt4::searchPixmap() const
{
  return labelPixmap(ui_->searchIcon);
}

QPixmap SearchLineEditQt4::searchPixmapValue_() const
{
  const QPixmap* pixmap = searchPixmap();
  // A label without a pixmap gives null, which becomes an empty pixmap here.
  return pixmap != nullptr ? *pixmap : QPixmap();
}

void SearchLineEditQt4::setSearchPixmap(const QPixmap& pixmap)
{
  ui_->searchIcon->setPixmap(pixmap);
}

int SearchLineEditQt4::searchDelayInterval() const
{
  return searchTimer_->interval();
}

void SearchLineEditQt4::setSearchDelayInterval(int msec)
{
  searchTimer_->setInterval(msec);
}

bool SearchLineEditQt4::searchIconEnabled() const
{
  // isHidden tells the icon's own setting; isVisible would be false as long as the window is not
  // shown.
  return !ui_->searchIcon->isHidden();
}

void SearchLineEditQt4::setSearchIconEnabled(bool enabled)
{
  ui_->searchIcon->setVisible(enabled);
}

void SearchLineEditQt4::setClearButtonEnabled(bool enabled)
{
  if (enabled == clearButtonEnabled_)
    return;
  clearButtonEnabled_ = enabled;
  showOrHideClearButton_();
}

void SearchLineEditQt4::clear()
{
  // An empty field returns early, so no search is requested when there is nothing to clear.
  if (ui_->searchText->text().isEmpty())
    return;
  ui_->searchText->clear();
  // Clearing the text has just restarted the timer through textChanged. Stopping it any earlier
  // would let a second, empty search follow after the delay.
  searchTimer_->stop();
  emit searchRequested(QString());
}

void SearchLineEditQt4::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  // The same size rule as in the constructor, now with the real height.
  const int side = event->size().height() - 3;
  if (side <= 0)
    return;
  clearButton_->setFixedSize(side, side);
  // Puts the button at the right edge of the edit: a width of 200 and a side of 21 give x = 179.
  clearButton_->move(ui_->searchText->width() - side, 0);
}

void SearchLineEditQt4::emitSearchRequested_()
{
  emit searchRequested(ui_->searchText->text());
}

void SearchLineEditQt4::showOrHideClearButton_()
{
  // A disabled button stays hidden whatever the text; an enabled one shows only while there is
  // text to clear. Runs after each text change and each change of the setting.
  if (!clearButtonEnabled_)
    clearButton_->hide();
  else
    clearButton_->setVisible(!ui_->searchText->text().isEmpty());
}
}
