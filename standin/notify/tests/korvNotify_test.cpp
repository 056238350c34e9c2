/*
 * Checks that text streamed into a notification handler comes out as one finished message with the
 * right severity, text and thread. Tests stream parts through notify() or a handler of their own,
 * end the message with std::endl, and read it back from a CaptureSink or from captured standard
 * error. Severity switches and the list of live sinks are shared by the whole process, so the
 * fixture turns the switches back on after each test and sinks live only within their scope. A
 * second group swaps in a handler that counts its locking calls, to show that formatting runs
 * under the lock and that an exception releases it.
 */
#include "standin/notify/korvNotify.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iomanip>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace korvNotify;

namespace {

// Restores every severity switch, so a failing test cannot leave one off.
class NotifyTest : public testing::Test {
protected:
  void TearDown() override {
    for (int s = NOTIFY_ALWAYS; s <= NOTIFY_DEBUG_FP; ++s)
      setNotifyEnabled(static_cast<NotifySeverity>(s), true);
  }
};

// Keeps only the texts, in order of delivery. messages() returns a copy made under the sink mutex,
// so the loop runs without holding that lock.
std::vector<std::string> texts(const CaptureSink& sink) {
  std::vector<std::string> out;
  for (const Message& m : sink.messages())
    out.push_back(m.text);
  return out;
}

TEST_F(NotifyTest, NumbersAndTextMakeOneMessageWithItsSeverity) {
  CaptureSink sink;
  notify(NOTIFY_WARN) << "x=" << 3 << " y=" << 2.5 << std::endl;
  const std::vector<Message> got = sink.messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].severity, NOTIFY_WARN);
  EXPECT_EQ(got[0].text, "x=3 y=2.5");
}

TEST_F(NotifyTest, PartsAreAppendedAsAnOutputStreamFormatsThem) {
  const char* nullText = nullptr;
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; the null string reaches them
    // as an argument instead.
    void (*write)(NotifyHandler&, const char*);
    std::string expected;
  };
  const Case cases[] = {
      {"std::string", [](NotifyHandler& h, const char*) { h << std::string("a b") << "!" << std::endl; },
       "a b!"},
      {"hex manipulator", [](NotifyHandler& h, const char*) { h << std::hex << 255 << std::endl; }, "ff"},
      {"setprecision", [](NotifyHandler& h, const char*) { h << std::setprecision(3) << 3.14159 << std::endl; },
       "3.14"},
      {"char and negative", [](NotifyHandler& h, const char*) { h << 'c' << -7L << std::endl; }, "c-7"},
      {"flush does not end", [](NotifyHandler& h, const char*) { h << "one" << std::flush << "two" << std::endl; },
       "onetwo"},
      {"null C string", [](NotifyHandler& h, const char* t) { h << "[" << t << "]" << std::endl; }, "[(null)]"},
      {"empty message", [](NotifyHandler& h, const char*) { h << std::endl; }, ""},
      {"embedded newline kept", [](NotifyHandler& h, const char*) { h << "a\nb" << std::endl; }, "a\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sink for each case, so the comparison below sees one message and nothing from earlier
    // cases.
    CaptureSink sink;
    c.write(notify(NOTIFY_INFO), nullText);
    EXPECT_EQ(texts(sink), std::vector<std::string>{c.expected});
  }
}

TEST_F(NotifyTest, ManipulatorsDoNotCarryIntoTheNextMessage) {
  CaptureSink sink;
  notify(NOTIFY_INFO) << std::hex << 255 << std::endl;
  // Ending the first message erased this thread's stream along with its hex flag. This one starts
  // on a new stream and prints 255, not ff.
  notify(NOTIFY_INFO) << 255 << std::endl;
  EXPECT_EQ(texts(sink), (std::vector<std::string>{"ff", "255"}));
}

TEST_F(NotifyTest, SeverityNames) {
  const std::map<int, std::string> names = {
      {0, "ALWAYS"}, {1, "FATAL"},      {2, "ERROR"},    {3, "WARN"},     {4, "NOTICE"},
      {5, "INFO"},   {6, "DEBUG_INFO"}, {7, "DEBUG_FP"}, {-1, "UNKNOWN"}, {8, "UNKNOWN"},
      {42, "UNKNOWN"}};
  for (const auto& [value, name] : names)
    EXPECT_EQ(severityToString(static_cast<NotifySeverity>(value)), name) << value;
}

TEST_F(NotifyTest, DisabledSeverityBuildsNothingAndReachesNoSink) {
  CaptureSink sink;
  setNotifyEnabled(NOTIFY_INFO, false);
  EXPECT_FALSE(isNotifyEnabled(NOTIFY_INFO));
  EXPECT_TRUE(isNotifyEnabled(NOTIFY_WARN));

  int built = 0;
  auto part = [&built] { ++built; return "part"; };
  for (NotifySeverity s : {NOTIFY_INFO, NOTIFY_WARN})
    if (isNotifyEnabled(s))
      notify(s) << part() << std::endl;
  // Only the WARN pass calls part(): the check skips the INFO pass before its operands are
  // evaluated.
  EXPECT_EQ(built, 1);
  // A caller skipping the check is still filtered.
  notify(NOTIFY_INFO) << "unwanted" << std::endl;

  // The switch is read again when std::endl delivers, so "unwanted" was built and then dropped,
  // leaving WARN's "part" alone. The assertion also guards the index below.
  ASSERT_EQ(sink.messages().size(), 1u);
  EXPECT_EQ(sink.messages()[0].severity, NOTIFY_WARN);

  setNotifyEnabled(NOTIFY_INFO, true);
  EXPECT_TRUE(isNotifyEnabled(NOTIFY_INFO));
  notify(NOTIFY_INFO) << "wanted" << std::endl;
  EXPECT_EQ(texts(sink), (std::vector<std::string>{"part", "wanted"}));
}

TEST_F(NotifyTest, OutOfRangeSeveritiesAreClampedAndSwitchesIgnoreThem) {
  const auto above = static_cast<NotifySeverity>(42);
  const auto below = static_cast<NotifySeverity>(-3);
  EXPECT_EQ(&notify(above), &notify(NOTIFY_DEBUG_FP));
  EXPECT_EQ(&notify(below), &notify(NOTIFY_ALWAYS));

  setNotifyEnabled(above, false);  // ignored
  EXPECT_TRUE(isNotifyEnabled(NOTIFY_DEBUG_FP));
  setNotifyEnabled(NOTIFY_DEBUG_FP, false);
  // Reading clamps where setting ignores: 42 reads the DEBUG_FP switch just turned off, while -3
  // reads ALWAYS, which is still on.
  EXPECT_FALSE(isNotifyEnabled(above));
  EXPECT_TRUE(isNotifyEnabled(below));
}

TEST_F(NotifyTest, CaptureSinkClearAndNesting) {
  CaptureSink outer;
  notify(NOTIFY_ERROR) << "first" << std::endl;
  outer.clear();
  EXPECT_TRUE(outer.messages().empty());
  {
    // Joins the list behind outer and so receives the messages until this block ends; outer gets
    // them again afterwards.
    CaptureSink inner;
    notify(NOTIFY_ERROR) << "inner" << std::endl;
    EXPECT_EQ(texts(inner), std::vector<std::string>{"inner"});
    EXPECT_TRUE(outer.messages().empty());
  }
  notify(NOTIFY_ERROR) << "outer" << std::endl;
  EXPECT_EQ(texts(outer), std::vector<std::string>{"outer"});
}

TEST_F(NotifyTest, DefaultSinkWritesSeverityAndTextToStandardError) {
  // No CaptureSink may be alive here, since delivery would store the message there and never write
  // to standard error.
  testing::internal::CaptureStderr();
  notify(NOTIFY_ERROR) << "disk " << 3 << " full" << std::endl;
  notify(NOTIFY_DEBUG_INFO) << "n=" << 1.5 << std::endl;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: disk 3 full\nDEBUG_INFO: n=1.5\n");
}

TEST_F(NotifyTest, MessageInProgressBelongsToItsThread) {
  CaptureSink sink;
  // Left without std::endl, so "a1" waits in this thread's stream while the other thread completes
  // "b2" on the same handler.
  notify(NOTIFY_WARN) << "a" << 1;
  std::thread other([] { notify(NOTIFY_WARN) << "b" << 2 << std::endl; });
  // Joining first fixes the order: "b2" is delivered before "a1c" is ended.
  other.join();
  notify(NOTIFY_WARN) << "c" << std::endl;
  EXPECT_EQ(texts(sink), (std::vector<std::string>{"b2", "a1c"}));
}

TEST_F(NotifyTest, ConcurrentWritersProduceWholeMessages) {
  constexpr int kThreads = 4;
  constexpr int kMessages = 200;
  CaptureSink sink;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kMessages; ++i)
        notify(NOTIFY_NOTICE) << "thread " << t << " message " << i << std::string(" end") << std::endl;
    });
  for (std::thread& th : threads)
    th.join();

  const std::vector<Message> got = sink.messages();
  // 4 threads times 200 messages make 800; a lost or split message would change the count.
  ASSERT_EQ(got.size(), static_cast<size_t>(kThreads * kMessages));
  std::vector<int> next(kThreads, 0);  // each thread's messages arrive in its own order
  for (const Message& m : got) {
    int t = -1, i = -1;
    // Seven characters at most are read by %7s, which leaves room for the terminating null.
    char tail[8] = {};
    ASSERT_EQ(std::sscanf(m.text.c_str(), "thread %d message %d %7s", &t, &i, tail), 3) << m.text;
    ASSERT_TRUE(t >= 0 && t < kThreads) << m.text;
    // Compares with the number expected from thread t, then advances it. Threads may interleave,
    // but each delivers its own messages one after another.
    EXPECT_EQ(i, next[t]++) << m.text;
    // Rebuilds the whole text, because sscanf would accept extra characters after the third field.
    EXPECT_EQ(m.text, "thread " + std::to_string(t) + " message " + std::to_string(i) + " end");
    EXPECT_EQ(m.severity, NOTIFY_NOTICE);
  }
}

// Records the handler's locking calls.
class CountingHandler : public NotifyHandler {
public:
  CountingHandler() : NotifyHandler(NOTIFY_ERROR) {}
  int locks = 0;
  int unlocks = 0;

protected:
  // Counts after locking, and unlockMutex_ counts before unlocking, so both counters change only
  // while the mutex is held.
  void lockMutex_() override {
    NotifyHandler::lockMutex_();
    ++locks;
  }
  void unlockMutex_() override {
    ++unlocks;
    NotifyHandler::unlockMutex_();
  }
};

struct Probe {
  const CountingHandler* handler;
  bool doThrow;
};
std::ostream& operator<<(std::ostream& os, const Probe& p) {
  if (p.doThrow)
    throw std::runtime_error("format failed");
  // While a value is being formatted, one lock has no matching unlock yet, as with 3 locks and 2
  // unlocks.
  return os << (p.handler->locks == p.handler->unlocks + 1 ? "locked" : "unlocked");
}

TEST_F(NotifyTest, NumbersAreWrittenBetweenLockAndUnlock) {
  CaptureSink sink;
  CountingHandler h;
  h << 1;
  EXPECT_EQ(h.locks, 1);
  EXPECT_EQ(h.unlocks, 1);
  // The 1 appended earlier is still pending, so the text becomes "1" + "2.5" + "locked".
  h << 2.5 << Probe{&h, false} << std::endl;
  EXPECT_EQ(h.locks, h.unlocks);
  EXPECT_EQ(texts(sink), std::vector<std::string>{"12.5locked"});
}

TEST_F(NotifyTest, FailedFormattingStillUnlocksAndLeavesTheMessageUsable) {
  CaptureSink sink;
  CountingHandler h;
  h << "before ";
  // The throw comes before anything is written, so "before " stays in the stream. Lock's
  // destructor releases the mutex during unwinding; otherwise the next append would block on it.
  EXPECT_THROW(h << (Probe{&h, true}), std::runtime_error);
  EXPECT_EQ(h.locks, h.unlocks);
  h << "after" << std::endl;
  EXPECT_EQ(texts(sink), std::vector<std::string>{"before after"});
}

}  // namespace
