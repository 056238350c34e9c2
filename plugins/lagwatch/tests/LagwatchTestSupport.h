#ifndef KORV_PLUGINS_LAGWATCH_TESTS_LAGWATCHTESTSUPPORT_H
#define KORV_PLUGINS_LAGWATCH_TESTS_LAGWATCHTESTSUPPORT_H

// Test support of the time-late monitor: every test program runs with HOME,
// XDG_CONFIG_HOME and KORVID_HOME in a temporary folder (QSettings and the default
// configuration file land there), Qt warnings collected, and at most one Qt
// application at a time.

#include <string>
#include <vector>

#include <QString>

class QAbstractItemModel;
class QMainWindow;

namespace lagwatchTesting
{
// The temporary home folder of this run.
std::string homeDir();

// Makes the test program's QApplication (with a main window "Korvid (stand-in)",
// as the host has) unless one exists; it lives until the program ends or
// dropApplication is called.
void ensureApplication();
// Deletes the application ensureApplication made (and its window).
void dropApplication();
// The main window of the application ensureApplication made; null without one.
QMainWindow* hostWindow();

// Qt's warnings and critical messages since the last call, each as
// "<category>: <text>" (QAbstractItemModelTester reports under "qt.modeltest").
std::vector<QString> takeQtWarnings();
// Those of the model tester only.
std::vector<QString> takeModelTesterFailures();

// Runs Qt's events for `milliseconds` of real time (timers included).
void pump(int milliseconds);

// The display texts of a model's rows, in the model's order.
std::vector<QString> rows(const QAbstractItemModel& model);
}

#endif
