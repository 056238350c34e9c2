// The host's loop waits for Qt's events as Qt's own loop would: Qt's wake-up (what
// a posted event or Qt's X connection sets) is one of the descriptors its wait
// watches, and the wait ends, saying so, when one of them is readable.

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "standin/app/QtEventLoop.h"
#include "standin/host/common_view/HostWindows.h"

namespace
{
bool anyReadable(const std::vector<int>& fds)
{
  std::vector<pollfd> polled;
  for (const int fd : fds)
    polled.push_back(pollfd{fd, POLLIN, 0});
  if (::poll(polled.data(), static_cast<nfds_t>(polled.size()), 0) <= 0)
    return false;
  for (const pollfd& p : polled)
  {
    if ((p.revents & POLLIN) != 0)
      return true;
  }
  return false;
}

TEST(QtWait, APostedEventMakesQtsWakeUpReadableUntilItRuns)
{
  korvStandin::chooseQtPlatform(true, "");
  auto qt = std::make_unique<korvStandin::QtHostWindow>(false);
  korvStandin::pumpQtEvents(0);
  const std::vector<int> fds = korvStandin::qtWakeFds();
  ASSERT_FALSE(fds.empty()) << "Qt's loop runs on GLib's main context here";
  EXPECT_FALSE(anyReadable(fds)) << "nothing waits after a pass";
  bool ran = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(anyReadable(fds)) << "the posted event woke it";
  korvStandin::pumpQtEvents(0);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(anyReadable(fds)) << "the pass that ran it read the wake-up";
  qt.reset();
}

TEST(QtWait, TheLoopsWaitEndsWhenAWatchedDescriptorIsReadable)
{
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const auto waited = [&](double seconds, bool& readable) {
    const auto start = std::chrono::steady_clock::now();
    readable = korvStandin::waitOnWakeFd(seconds, -1, {fds[0]});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  bool readable = true;
  waited(0.02, readable);
  EXPECT_FALSE(readable) << "nothing came";
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  // A generous bound: only a wait that ignored the descriptor would last the minute.
  EXPECT_LT(waited(60.0, readable), 30.0);
  EXPECT_TRUE(readable);
  ::close(fds[0]);
  ::close(fds[1]);
}
}
