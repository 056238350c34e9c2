// main of the korvQt test programs: one Qt application per process (a
// QApplication when KORV_QT_TEST_WIDGETS is defined, none at all with
// KORV_QT_TEST_NO_APPLICATION, else a QCoreApplication), with HOME and
// XDG_CONFIG_HOME in a temporary folder so that no test touches the user's files.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#ifdef KORV_QT_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <cstdio>

#include "cmake/KorvTestLocale.h"

int main(int argc, char** argv)
{
  // The environment's locale, as the Qt application sets it (also without one).
  if (!korvTakeTestLocale())
    return 1;
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryDir home;
  if (!home.isValid())
  {
    std::fprintf(stderr, "cannot create a temporary home folder\n");
    return 1;
  }
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
#if defined(KORV_QT_TEST_NO_APPLICATION)
  return RUN_ALL_TESTS();
#elif defined(KORV_QT_TEST_WIDGETS)
  QApplication::setOrganizationName(QStringLiteral("korvQt tests"));
  QApplication::setApplicationName(QStringLiteral("widgets"));
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
#else
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
#endif
}
