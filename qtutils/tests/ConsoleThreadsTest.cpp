#include "qtutils/ConsoleDataModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <thread>

// Under ThreadSanitizer: Qt 5's QMutex locks with futexes that the sanitizer does
// not see, so the hand-over of a queued call (posted on one thread, run and freed
// on another) looks unsynchronised. Memory work inside Qt's core library and the
// queued call's argument unpacking are therefore not checked; the channel's own
// lock and the model are.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
  return "called_from_lib:libQt5Core.so.5\n"
         "race:qt_static_metacall\n";
}

namespace
{
using korvQt::ConsoleChannel;
using korvQt::ConsoleDataModel;

void processEventsFor(int ms)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(ConsoleChannelThreads, LinesFromAnotherThreadArriveInOrder)
{
  ConsoleDataModel model;
  model.setSpamFilterTimeout(0);
  std::shared_ptr<ConsoleChannel> channel = model.registerChannel("worker");
  std::thread worker([channel] {
    for (int i = 0; i < 100; ++i)
      channel->addText(korvNotify::NOTIFY_WARN, QString::number(i));
  });
  worker.join();
  EXPECT_EQ(model.rowCount(), 0);  // nothing is added on the worker's thread
  QCoreApplication::processEvents();
  ASSERT_TRUE(QMetaObject::invokeMethod(&model, "processPendingAdds_"));
  ASSERT_EQ(model.rowCount(), 100);
  for (int row = 0; row < 100; ++row)
    EXPECT_EQ(model.data(model.index(row, 3)).toString(), QString::number(row));
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), "worker");
}

// The model goes while another thread keeps sending: the channel must neither
// touch the freed model nor leave calls queued for it.
TEST(ConsoleChannelThreads, AModelDeletedDuringAFloodIsNeverTouchedAgain)
{
  for (int round = 0; round < 5; ++round)
  {
    auto model = std::make_unique<ConsoleDataModel>();
    model->setSpamFilterTimeout(0);
    std::shared_ptr<ConsoleChannel> channel = model->registerChannel("flood");
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread worker([&] {
      while (!stop.load())
      {
        channel->addText(korvNotify::NOTIFY_WARN, "line");
        ++sent;
      }
    });
    while (sent.load() < 1000)
      std::this_thread::yield();
    processEventsFor(20);
    model.reset();
    const int sentAtDeletion = sent.load();
    while (sent.load() < sentAtDeletion + 1000)
      std::this_thread::yield();
    stop = true;
    worker.join();
    processEventsFor(20);
    channel->addText(korvNotify::NOTIFY_WARN, "after the model");
    EXPECT_EQ(channel->name(), "flood");
  }
}
}
