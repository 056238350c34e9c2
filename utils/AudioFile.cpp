/*
 * Loads one sound file of integer samples into memory and loops it on an OpenAL source.
 * Construction runs the whole setup in a fixed order: device, context, source, buffer, then the
 * file, since each step needs the one before. Playing, stopping and asking for the offset first
 * select the player's own context, because OpenAL calls act on whichever context is current.
 * stop() and play() share the saved sample offset, which lets playback resume where it ended.
 */
#include "utils/AudioFile.h"

#include <AL/al.h>
#include <audiofile.h>

#include <climits>
#include <cmath>
#include <iostream>

#include "standin/notify/korvNotify.h"

namespace UTILS
{
namespace
{
// The longest sample block OpenAL takes in one buffer (its sizes are ints).
constexpr long long kMaxSampleBytes = INT_MAX;
}

OpenAlPlayback::OpenAlPlayback(const std::string& fileName) : fileName_(fileName) { initializeOutput_(); }

OpenAlPlayback::~OpenAlPlayback()
{
  stop();
  releaseOutput_();
}

// The device alone decides. A file that fails to load leaves it open, while a failed context,
// source or buffer closes it through releaseOutput_().
bool OpenAlPlayback::isValid() const { return device_ != nullptr; }

std::string OpenAlPlayback::filename() const { return fileName_; }

bool OpenAlPlayback::isPlaying() const { return playing_; }

// The current context is shared by the whole process, so another player may have changed it since
// this one's last call.
bool OpenAlPlayback::makeCurrent_() const
{
  if (device_ == nullptr || context_ == nullptr)
    return false;
  if (alcGetCurrentContext() != context_)
    return alcMakeContextCurrent(context_) == ALC_TRUE;
  return true;
}

void OpenAlPlayback::initializeOutput_()
{
  device_ = alcOpenDevice(nullptr);
  if (device_ == nullptr)
    return;
  context_ = alcCreateContext(device_, nullptr);
  if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE)
  {
    releaseOutput_();
    return;
  }
  // alGetError() also clears the stored error, so the check after the next call sees only that
  // call's outcome.
  alGetError();
  alGenSources(1, &source_);
  if (alGetError() != AL_NO_ERROR)
  {
    // Zero tells releaseOutput_() that there is no source to delete.
    source_ = 0;
    releaseOutput_();
    return;
  }
  alGenBuffers(1, &buffer_);
  if (alGetError() != AL_NO_ERROR)
  {
    buffer_ = 0;
    releaseOutput_();
    return;
  }
  loadFile_();
}

int OpenAlPlayback::loadFile_()
{
  if (fileName_.empty())
  {
    std::cerr << "No sound filename specified." << std::endl;
    return 1;
  }
  file_ = afOpenFile(fileName_.c_str(), "r", AF_NULL_FILESETUP);
  if (file_ == AF_NULL_FILEHANDLE)
  {
    file_ = nullptr;
    std::cerr << "Error opening sound file: " << fileName_ << std::endl;
    return 2;
  }
  int sampleFormat = 0;
  int sampleWidth = 0;
  afGetSampleFormat(file_, AF_DEFAULT_TRACK, &sampleFormat, &sampleWidth);
  const int channels = afGetChannels(file_, AF_DEFAULT_TRACK);
  // Rounds the bits up to whole bytes: 8 gives 1, 12 gives 2, and 24 gives 3, which is refused
  // below.
  const int bytesPerSample = (sampleWidth - 1) / 8 + 1;
  const double rate = afGetRate(file_, AF_DEFAULT_TRACK);
  const AFframecount frames = afGetFrameCount(file_, AF_DEFAULT_TRACK);
  const bool integerSamples = sampleFormat == AF_SAMPFMT_TWOSCOMP || sampleFormat == AF_SAMPFMT_UNSIGNED;
  // The upper limits keep the later casts of the frame count to int and of the rate to ALsizei in
  // range.
  const bool readable = sampleWidth >= 1 && channels >= 1 && frames >= 0 && frames <= INT_MAX &&
                        std::isfinite(rate) && rate >= 1.0 && rate <= INT_MAX;
  if (!integerSamples || bytesPerSample > 2 || channels > 2 || !readable)
  {
    std::cerr << "Sound file format not supported: " << fileName_ << std::endl;
    return 3;
  }
  afSetVirtualByteOrder(file_, AF_DEFAULT_TRACK, AF_BYTEORDER_LITTLEENDIAN);
  // OpenAL reads 8-bit samples as unsigned and 16-bit ones as signed.
  afSetVirtualSampleFormat(file_, AF_DEFAULT_TRACK, bytesPerSample == 1 ? AF_SAMPFMT_UNSIGNED : AF_SAMPFMT_TWOSCOMP,
                           8 * bytesPerSample);
  sampleRate_ = rate;
  sampleOffset_ = 0;

  // Must follow the two virtual format calls, as it measures a frame after conversion: 16-bit
  // stereo takes 4 bytes.
  const long long frameSize = static_cast<long long>(afGetVirtualFrameSize(file_, AF_DEFAULT_TRACK, 1));
  const long long dataSize = frameSize * static_cast<long long>(frames);
  if (frameSize < 1 || dataSize > kMaxSampleBytes)
  {
    std::cerr << "Sound file format not supported: " << fileName_ << std::endl;
    return 3;
  }
  samples_.assign(static_cast<std::size_t>(dataSize), 0);
  const int read = dataSize > 0 ? afReadFrames(file_, AF_DEFAULT_TRACK, samples_.data(), static_cast<int>(frames)) : 0;
  // The read may deliver fewer frames than announced, or a negative result on failure. Trimming
  // the samples to this count keeps zero filler out of the loop.
  frameCount_ = read > 0 ? read : 0;
  samples_.resize(static_cast<std::size_t>(frameSize * frameCount_));

  stop();
  if (!makeCurrent_())
    return 0;
  format_ = channels == 1 ? (bytesPerSample == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                          : (bytesPerSample == 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
  // OpenAL refuses new data for a buffer that is attached to a source, so it is detached first and
  // attached again afterwards.
  alSourcei(source_, AL_BUFFER, 0);
  alBufferData(buffer_, format_, samples_.data(), static_cast<ALsizei>(samples_.size()),
               static_cast<ALsizei>(sampleRate_));
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
  alSourcei(source_, AL_LOOPING, AL_TRUE);
  return 0;
}

int OpenAlPlayback::play()
{
  if (makeCurrent_())
  {
    alGetError();  // an earlier call's error is not this play's
    // On a source that is not playing, OpenAL holds this offset and applies it at the next
    // alSourcePlay().
    alSourcei(source_, AL_SAMPLE_OFFSET, sampleOffset_);
    alSourcePlay(source_);
    if (alGetError() == AL_NO_ERROR)
    {
      playing_ = true;
      return 0;
    }
  }
  playing_ = false;
  if (korvNotify::isNotifyEnabled(korvNotify::NOTIFY_ERROR))
    korvNotify::notify(korvNotify::NOTIFY_ERROR) << "Error on play" << std::endl;
  return 1;
}

void OpenAlPlayback::stop()
{
  if (makeCurrent_())
  {
    ALint offset = 0;
    // Read before stopping, because a stopped source reports offset 0.
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    sampleOffset_ = offset;
    alSourceStop(source_);
  }
  playing_ = false;
}

int OpenAlPlayback::currentSampleOffset() const
{
  if (!makeCurrent_())
    return 0;
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

void OpenAlPlayback::releaseOutput_()
{
  if (context_ != nullptr)
  {
    // Free the source and buffer on this player's own context, then give the
    // previous context back unless it was ours.
    ALCcontext* previous = alcGetCurrentContext();
    if (alcMakeContextCurrent(context_) == ALC_TRUE)
    {
      if (source_ != 0)
      {
        alSourceStop(source_);
        // A buffer still attached to a source cannot be deleted.
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
      }
      if (buffer_ != 0)
        alDeleteBuffers(1, &buffer_);
    }
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(previous == context_ ? nullptr : previous);
    alcDestroyContext(context_);
    context_ = nullptr;
  }
  // Clearing the handles makes a second call harmless, as when setup fails in the constructor and
  // the destructor runs later.
  source_ = 0;
  buffer_ = 0;
  if (device_ != nullptr)
    alcCloseDevice(device_);
  device_ = nullptr;
  if (file_ != nullptr)
    afCloseFile(file_);
  file_ = nullptr;
  samples_.clear();
  samples_.shrink_to_fit();
}

std::shared_ptr<AudioFile> AudioFileFactory::loadAudio(const std::string& fileName) const
{
  return std::make_shared<OpenAlPlayback>(fileName);
}
}
