// Alarm sound playback when no audio device opens (CTest sets ALSOFT_DRIVERS to a
// driver that does not exist, for this program only).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/notify/korvNotify.h"
#include "utils/AudioFile.h"
#include "utils/tests/UtilsTestSupport.h"
#include "utils/tests/WavWriter.h"

namespace
{
// Plays a well-formed tone file with no audio device behind it and checks how the failure
// surfaces: the player is invalid but keeps its file name, and play returns 1 and posts one error
// message rather than throwing.
TEST(SoundWithoutDevice, InvalidAndPlayReportsTheError)
{
  utilsTest::TempDir dir;
  const std::string path = dir / "tone.wav";
  utilsTest::writeWav(path, 1, 16, 8000, 800);
  std::shared_ptr<UTILS::AudioFile> player = UTILS::AudioFileFactory().loadAudio(path);
  EXPECT_FALSE(player->isValid());
  EXPECT_EQ(player->filename(), path);

  korvNotify::CaptureSink sink;
  EXPECT_EQ(player->play(), 1);
  EXPECT_FALSE(player->isPlaying());
  const std::vector<korvNotify::Message> messages = sink.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].severity, korvNotify::NOTIFY_ERROR);
  EXPECT_EQ(messages[0].text, "Error on play");
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  sink.clear();

  // Switching the error level off silences the message but not the return value. The sink was
  // cleared just before, so an empty list shows the second play posted nothing.
  korvNotify::setNotifyEnabled(korvNotify::NOTIFY_ERROR, false);
  EXPECT_EQ(player->play(), 1);
  korvNotify::setNotifyEnabled(korvNotify::NOTIFY_ERROR, true);
  EXPECT_TRUE(sink.messages().empty());
}
}
