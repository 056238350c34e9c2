#ifndef KORV_UTILS_AUDIOFILE_H
#define KORV_UTILS_AUDIOFILE_H

// Alarm sound playback: one sound file (read with the audiofile library) played
// in a loop through OpenAL. Used from the host's main thread only.

#include <memory>
#include <string>
#include <vector>

#include <AL/alc.h>

struct _AFfilehandle;

namespace UTILS
{
// A sound that can be started and stopped.
class AudioFile
{
public:
  virtual ~AudioFile() = default;
  // True when an audio device could be opened.
  virtual bool isValid() const = 0;
  // The sound file's name as given.
  virtual std::string filename() const = 0;
  // Starts or resumes looping playback: 0 on success, 1 on failure.
  virtual int play() = 0;
  // Stops playback and remembers the position for the next play().
  virtual void stop() = 0;
  // Set by a successful play(), cleared by stop() and a failed play().
  virtual bool isPlaying() const = 0;
};

// Plays through its own OpenAL device and context. Construction opens the
// default device, makes a context on it current, and buffers the file:
// - an empty name writes "No sound filename specified.",
// - a file that cannot be opened "Error opening sound file: <name>",
// - anything but 8- or 16-bit integer samples in one or two channels
//   "Sound file format not supported: <name>",
// each as one line on standard error; the player then stays valid but silent.
// Each player makes its own context current before it acts, and releasing a
// player destroys only the context it created (and unsets it only when it is the
// current one), so players that overlap do not disturb each other.
class OpenAlPlayback : public AudioFile
{
public:
  explicit OpenAlPlayback(const std::string& fileName);
  ~OpenAlPlayback() override;
  OpenAlPlayback(const OpenAlPlayback&) = delete;
  OpenAlPlayback& operator=(const OpenAlPlayback&) = delete;

  bool isValid() const override;
  std::string filename() const override;
  // With no device nothing is played: "Error on play" goes to korvNotify at
  // error severity and the result is 1, as for any OpenAL error.
  int play() override;
  void stop() override;
  bool isPlaying() const override;

  // The sample offset stop() saved and play() resumes from (0 after loading).
  int savedSampleOffset() const { return sampleOffset_; }
  // Number of sample frames buffered from the file.
  int frameCount() const { return frameCount_; }
  // The OpenAL buffer format used for the samples (AL_FORMAT_MONO8 ...), 0 when
  // nothing was buffered.
  int bufferFormat() const { return format_; }
  // The source's current sample offset, read from OpenAL (0 without a device).
  int currentSampleOffset() const;

private:
  void initializeOutput_();
  int loadFile_();
  void releaseOutput_();
  bool makeCurrent_() const;

  std::string fileName_;
  _AFfilehandle* file_ = nullptr;
  int frameCount_ = 0;
  int sampleOffset_ = 0;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<unsigned char> samples_;
  unsigned int source_ = 0;
  unsigned int buffer_ = 0;
  double sampleRate_ = 1.0;
  bool playing_ = false;
  int format_ = 0;
};

// Makes players.
class AudioFileFactory
{
public:
  // Always an object; isValid() and play() tell whether it can sound.
  std::shared_ptr<AudioFile> loadAudio(const std::string& fileName) const;
};
}

#endif
