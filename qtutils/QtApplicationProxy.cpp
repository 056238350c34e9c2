/*
 * Gives plug-in widgets a QApplication to live in and picks a main window from its top-level
 * widgets. The application is created only when no instance exists, and the window search runs in
 * either case. The style passes disabled icons through before the base style can grey them.
 */
#include "qtutils/QtApplicationProxy.h"

#include <QApplication>
#include <QMainWindow>

#include <cstring>

namespace PluginUtils
{
namespace
{
const char* const PROGRAM_NAME = "korvid9";
}

QtApplicationProxy::QtApplicationProxy()
{
  if (QCoreApplication::instance() == nullptr)
  {
    programName_ = std::make_unique<char[]>(PROGRAM_NAME_SIZE);
    std::memset(programName_.get(), 0, PROGRAM_NAME_SIZE);
    // Copies at most 31 characters into the zeroed 32 bytes, so the text stays terminated.
    std::strncpy(programName_.get(), PROGRAM_NAME, PROGRAM_NAME_SIZE - 1);
    argc_ = 1;
    argv_[0] = programName_.get();
    argv_[1] = nullptr;
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    if (auto* window = qobject_cast<QMainWindow*>(widget))
    {
      mainWindow_ = window;
      break;
    }
  }
}

QtApplicationProxy::~QtApplicationProxy()
{
  // The application goes first because it still refers to argv_ and the name buffer.
  application_.reset();
  argv_[0] = nullptr;
  programName_.reset();
}
}

namespace korvQt
{
NoDisabledStyle::NoDisabledStyle(QStyle* style) : QProxyStyle(style) {}

NoDisabledStyle::~NoDisabledStyle() = default;

QPixmap NoDisabledStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                             const QStyleOption* option) const
{
  if (mode == QIcon::Disabled)
    return pixmap;
  return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
}
}
