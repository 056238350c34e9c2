/*
 * Supports tests that depend on the process environment, on user rights or on dialogs that block
 * in their own event loop. The dialog help is a chain of single-shot timers: each one looks for an
 * active modal widget and either hands it to the answer or starts the next timer. Both ways of
 * running out of time record a failure and reject the open dialogs, which lets the blocked test go
 * on.
 */
#include "qtutils/testing/QtTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace korvQt
{
namespace testing
{
namespace
{
const int MODAL_POLL_MS = 10;
// 500 polls, 10 ms apart, wait about 5 seconds.
const int MODAL_POLL_LIMIT = 500;
const int CHILD_TIMEOUT_MS = 300000;
const int ANSWERED_DIALOG_LIMIT_MS = 5000;

void rejectOpenDialogs()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    if (auto* dialog = qobject_cast<QDialog*>(widget))
    {
      if (dialog->isVisible())
        dialog->reject();
    }
  }
}

void pollForModal(std::shared_ptr<std::function<void(QWidget*)>> answer, int attempt)
{
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr)
  {
    // An answer the dialog does not take (or one that opens another dialog)
    // must not leave the test waiting.
    QPointer<QWidget> answered(modal);
    // Started before the answer runs, because an answer that opens another dialog may not return
    // until that one closes. The QPointer turns null if the dialog is deleted first.
    QTimer::singleShot(ANSWERED_DIALOG_LIMIT_MS, [answered] {
      if (answered != nullptr && answered->isVisible())
      {
        ADD_FAILURE() << "the dialog stayed open after it was answered";
        rejectOpenDialogs();
      }
    });
    (*answer)(modal);
    return;
  }
  if (attempt < MODAL_POLL_LIMIT)
  {
    QTimer::singleShot(MODAL_POLL_MS, [answer, attempt] { pollForModal(answer, attempt + 1); });
    return;
  }
  ADD_FAILURE() << "no modal dialog became active";
  rejectOpenDialogs();
}
}

// The initializers read the old state before the body changes it. wasSet_ tells an unset variable
// from an empty one, as both read as an empty value.
ScopedEnv::ScopedEnv(const char* name, const char* value)
  : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), oldValue_(qgetenv(name))
{
  if (value == nullptr)
    qunsetenv(name);
  else
    qputenv(name, QByteArray(value));
}

ScopedEnv::~ScopedEnv()
{
  if (wasSet_)
    qputenv(name_.constData(), oldValue_);
  else
    qunsetenv(name_.constData());
}

bool rerunUnprivileged()
{
  // Also ends the recursion: the child is not root, gets false here and runs the test body.
  if (::geteuid() != 0)
    return false;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString filter = QString::fromUtf8(info->test_suite_name()) + "." + QString::fromUtf8(info->name());

  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
               QCoreApplication::applicationFilePath(), "--gtest_filter=" + filter});
  const bool finished = child.waitForFinished(CHILD_TIMEOUT_MS);
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_TRUE(finished) << "the unprivileged run did not finish";
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // A skipped test also exits with 0, so the output must show that one test passed.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  return true;
}

void answerNextModal(std::function<void(QWidget*)> answer)
{
  auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(answer));
  QTimer::singleShot(0, [shared] { pollForModal(shared, 0); });
}
}
}
