// Alarm sound playback on OpenAL Soft's null output (ALSOFT_DRIVERS=null, set by
// CTest for this program).

#include <AL/al.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "utils/AudioFile.h"
#include "utils/tests/UtilsTestSupport.h"
#include "utils/tests/WavWriter.h"

namespace
{
using utilsTest::TempDir;

// Plays generated WAV files through OpenAL Soft's null output and follows the source position
// instead of the sound. A test writes a file with tone, turns it into a player with load, which
// also hands back what was printed to stderr, and reads offsets and formats through playback.
// Tests that need a nonzero offset call waitUntilPlayed between play and stop, since a stop right
// after play could store 0.
class Sound : public ::testing::Test
{
protected:
  // The rate is fixed at 8000 frames a second, so the default 16000 frames last two seconds.
  std::string tone(const std::string& name, int channels, int bits, int frames = 16000, bool isFloat = false)
  {
    const std::string path = dir_ / name;
    utilsTest::writeWav(path, channels, bits, 8000, frames, isFloat);
    return path;
  }

  std::shared_ptr<UTILS::AudioFile> load(const std::string& path, std::string* err = nullptr)
  {
    // Load problems are printed, not thrown, so the capture brackets just the construction. It
    // must be ended even when err is null, or the next capture would fail.
    testing::internal::CaptureStderr();
    std::shared_ptr<UTILS::AudioFile> player = UTILS::AudioFileFactory().loadAudio(path);
    const std::string text = testing::internal::GetCapturedStderr();
    if (err)
      *err = text;
    return player;
  }

  static UTILS::OpenAlPlayback& playback(const std::shared_ptr<UTILS::AudioFile>& p)
  {
    // Casting to a reference throws std::bad_cast if the factory built another type, so a test
    // fails there instead of reading a wrong object.
    return dynamic_cast<UTILS::OpenAlPlayback&>(*p);
  }

  // Waits (polling, however busy the machine) until the player's source has moved on.
  static bool waitUntilPlayed(const std::shared_ptr<UTILS::AudioFile>& p)
  {
    // A steady clock keeps the 30-second limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (playback(p).currentSampleOffset() <= 0)
    {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  TempDir dir_;
};

TEST_F(Sound, PlayStopPlayResumesAtTheStoredOffset)
{
  std::string err;
  // A minute long, so it is still playing when the test stops it, however slow the machine.
  const int frames = 8000 * 60;
  const std::string path = tone("tone.wav", 1, 16, frames);
  std::shared_ptr<UTILS::AudioFile> player = load(path, &err);
  EXPECT_EQ(err, "");
  ASSERT_TRUE(player->isValid());
  EXPECT_EQ(player->filename(), path);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(playback(player).savedSampleOffset(), 0);
  EXPECT_EQ(playback(player).frameCount(), frames);

  EXPECT_EQ(player->play(), 0);
  EXPECT_TRUE(player->isPlaying());
  ASSERT_TRUE(waitUntilPlayed(player));
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  const int stoppedAt = playback(player).savedSampleOffset();
  EXPECT_GT(stoppedAt, 0);
  EXPECT_LT(stoppedAt, frames);

  EXPECT_EQ(player->play(), 0);
  EXPECT_TRUE(player->isPlaying());
  // Resuming is proved by the position right after play: a restart from the beginning would read
  // close to 0, below stoppedAt.
  EXPECT_GE(playback(player).currentSampleOffset(), stoppedAt);
  player->stop();
  EXPECT_GE(playback(player).savedSampleOffset(), stoppedAt);
}

TEST_F(Sound, SupportedAndUnsupportedSampleFormats)
{
  struct Case
  {
    const char* name;
    int channels, bits;
    bool isFloat;
    int format;  // 0: refused
  };
  const Case cases[] = {
      {"mono8.wav", 1, 8, false, AL_FORMAT_MONO8},       {"mono16.wav", 1, 16, false, AL_FORMAT_MONO16},
      {"stereo8.wav", 2, 8, false, AL_FORMAT_STEREO8},   {"stereo16.wav", 2, 16, false, AL_FORMAT_STEREO16},
      {"mono24.wav", 1, 24, false, 0},                   {"float.wav", 1, 32, true, 0},
      {"three-channels.wav", 3, 16, false, 0},
  };
  for (const Case& c : cases)
  {
    const std::string path = tone(c.name, c.channels, c.bits, 800, c.isFloat);
    std::string err;
    std::shared_ptr<UTILS::AudioFile> player = load(path, &err);
    // A refused format leaves the player valid, so isValid cannot tell whether there is sound to
    // play; a bufferFormat of 0 does.
    EXPECT_TRUE(player->isValid()) << c.name;
    EXPECT_EQ(playback(player).bufferFormat(), c.format) << c.name;
    if (c.format != 0)
    {
      EXPECT_EQ(err, "") << c.name;
      EXPECT_EQ(playback(player).frameCount(), 800) << c.name;
    }
    else
      EXPECT_EQ(err, "Sound file format not supported: " + path + "\n") << c.name;
  }
}

TEST_F(Sound, MissingFilesStayValidButSilent)
{
  std::string err;
  std::shared_ptr<UTILS::AudioFile> none = load("", &err);
  EXPECT_EQ(err, "No sound filename specified.\n");
  EXPECT_TRUE(none->isValid());
  EXPECT_EQ(none->filename(), "");

  const std::string missing = dir_ / "missing.wav";
  std::shared_ptr<UTILS::AudioFile> player = load(missing, &err);
  // A search rather than an exact comparison allows for other text printed around this line.
  EXPECT_NE(err.find("Error opening sound file: " + missing + "\n"), std::string::npos) << err;
  EXPECT_TRUE(player->isValid());
  EXPECT_EQ(player->filename(), missing);
  EXPECT_EQ(player->play(), 0);  // plays nothing
  player->stop();

  utilsTest::writeFile(dir_ / "junk.wav", "RIFF\x10\0\0\0WAVEjunk");
  std::shared_ptr<UTILS::AudioFile> junk = load(dir_ / "junk.wav", &err);
  EXPECT_TRUE(junk->isValid());
  EXPECT_EQ(playback(junk).bufferFormat(), 0);
}

TEST_F(Sound, ReleasingOnePlayerLeavesTheOtherPlaying)
{
  std::shared_ptr<UTILS::AudioFile> a = load(tone("a.wav", 1, 16));
  std::shared_ptr<UTILS::AudioFile> b = load(tone("b.wav", 2, 16, 8000 * 60));
  ASSERT_TRUE(a->isValid());
  ASSERT_TRUE(b->isValid());
  EXPECT_EQ(a->play(), 0);
  a.reset();  // destroys only a's own context

  EXPECT_EQ(b->play(), 0);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_TRUE(waitUntilPlayed(b));
  b->stop();
  EXPECT_GT(playback(b).savedSampleOffset(), 0);

  // Players built one after the other each act on their own source.
  std::shared_ptr<UTILS::AudioFile> c = load(tone("c.wav", 1, 8, 8000 * 60));
  // c was built after b, and OpenAL calls act on the current context, so b has to select its own
  // before touching its source.
  EXPECT_EQ(b->play(), 0);
  EXPECT_EQ(c->play(), 0);
  EXPECT_TRUE(waitUntilPlayed(c));
  b->stop();
  c->stop();
  EXPECT_GT(playback(c).savedSampleOffset(), 0);
}
}
