#ifndef KORV_QTUTILS_TESTING_QTTESTSUPPORT_H
#define KORV_QTUTILS_TESTING_QTTESTSUPPORT_H

// Helpers of the korvQt tests: environment variables set for one scope, running a
// test again as an unprivileged user, and answering modal dialogs.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

class QWidget;

namespace korvQt
{
namespace testing
{
// Sets (or, with a null value, unsets) an environment variable and puts the old
// state back when it goes.
class ScopedEnv
{
public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  QByteArray name_;
  bool wasSet_;
  QByteArray oldValue_;
};

// File permissions do not bind root. As root, runs the current test again in a
// child process as user and group 65534 (through setpriv) and checks that it
// passed there: the caller then returns at once. Otherwise (not root) returns
// false and the test body runs here.
//
//   TEST(X, Y) { if (korvQt::testing::rerunUnprivileged()) return; ... }
bool rerunUnprivileged();

// Calls `answer` from the event loop with the first modal widget that becomes
// active within a few seconds. When none does, the test fails and every open
// dialog is rejected, so a test never hangs.
void answerNextModal(std::function<void(QWidget*)> answer);
}
}

// GoogleTest prints Qt texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
  *out << '"' << text.toStdString() << '"';
}

#endif
