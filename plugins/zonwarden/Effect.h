#ifndef KORV_PLUGINS_ZONWARDEN_EFFECT_H
#define KORV_PLUGINS_ZONWARDEN_EFFECT_H

// What an alert does while a platform violates a zone. The effects are a few
// shared objects, one per kind, that every alert uses; the effect trigger calls
// start when a (platform, zone) violation begins for an effect and end when it
// ends, exactly once each. An effect's description is also its name on the alerts
// page and in the configuration file. Host main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PIObject;
class FunctorTwoParams__;

namespace UTILS
{
class AudioFile;
class GeoFilter;
}

namespace GeoAlerts
{
class Platform;

class Effect
{
public:
  virtual ~Effect();
  virtual std::string description() const = 0;
  virtual void start(const Platform& platform, const UTILS::GeoFilter* zone) = 0;
  virtual void end(const Platform& platform, const UTILS::GeoFilter* zone) = 0;
};

// An effect not tied to one platform or zone: on from the first start to the last
// end, however many violations use it.
class GlobalEffect : public Effect
{
public:
  void start(const Platform& platform, const UTILS::GeoFilter* zone) override;
  // An end without a start writes "End/Start mismatch on GlobalEffect." to standard
  // error and changes nothing.
  void end(const Platform& platform, const UTILS::GeoFilter* zone) override;
  // Switch the global action on / off.
  virtual void start() = 0;
  virtual void end() = 0;

  bool isActive() const { return count_ != 0; }

private:
  std::int64_t count_ = 0;
};

// "Alarm Sound": the sound file loops while the effect is active. Without
// KORVID_DIR there is no sound and the effect is silent.
class SoundEffect : public GlobalEffect
{
public:
  // Loads $KORVID_DIR/data/audio/fire_pager.wav when KORVID_DIR is set.
  SoundEffect();
  ~SoundEffect() override;

  std::string description() const override;
  using GlobalEffect::end;
  using GlobalEffect::start;
  void start() override;
  void end() override;

  // Replaces the sound; an active effect goes on playing the new one.
  void setFilename(const std::string& fileName);
  // The current sound, null without one.
  std::shared_ptr<UTILS::AudioFile> sound() const { return sound_; }

private:
  std::shared_ptr<UTILS::AudioFile> sound_;
};

// "Screen Text": "Geo Alert Violation!" in red at the top left of the view.
class ScreenTextEffect : public GlobalEffect
{
public:
  // No text shown.
  static constexpr int NO_TEXT = 2147483647;

  ScreenTextEffect() = default;
  // Removes the text when one is shown.
  ~ScreenTextEffect() override;

  std::string description() const override;
  using GlobalEffect::end;
  using GlobalEffect::start;
  void start() override;
  void end() override;

  // The host's id of the shown text, NO_TEXT when none is shown.
  int textId() const { return textId_; }

private:
  int textId_ = NO_TEXT;
};

// "Blinking Platform": the host's circle highlight of the violating platform.
class BlinkEffect : public Effect
{
public:
  std::string description() const override;
  void start(const Platform& platform, const UTILS::GeoFilter* zone) override;
  void end(const Platform& platform, const UTILS::GeoFilter* zone) override;
};

// "History Log": does nothing itself; a zone with only this effect is still
// watched, so its violations reach the logs.
class LogOnlyEffect : public Effect
{
public:
  std::string description() const override;
  void start(const Platform& platform, const UTILS::GeoFilter* zone) override;
  void end(const Platform& platform, const UTILS::GeoFilter* zone) override;
};

// "Flashing Zone": every 500 ms each flashing zone switches between its own alpha
// and alpha 0. A host timeout is pending exactly while a zone flashes.
class FlashEffect : public Effect
{
public:
  static constexpr int INTERVAL_MS = 500;

  struct FilterInfo
  {
    const UTILS::GeoFilter* zone;
    std::int32_t count;       // starts not yet ended
    std::uint32_t savedAlpha;  // the zone's own alpha (low 8 bits)
    bool visible;             // the zone shows its own alpha
  };

  // The timeout callback goes to the framework's functor list.
  FlashEffect();
  // Cancels a timeout still pending.
  ~FlashEffect() override;

  std::string description() const override;
  void start(const Platform& platform, const UTILS::GeoFilter* zone) override;
  // The last end restores the zone's own alpha.
  void end(const Platform& platform, const UTILS::GeoFilter* zone) override;
  // Moves a zone's entry to the object that replaced it.
  void swapPointer(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);
  // The timeout: toggles every zone and arms the next one. Answers 0.
  int onTimeout(PIObject* sender, void* data);

  const std::vector<FilterInfo>& flashing() const { return list_; }
  void* pendingTimeout() const { return timeout_; }

private:
  static void restoreAlpha_(FilterInfo& info);

  FunctorTwoParams__* callback_;
  void* timeout_ = nullptr;
  std::vector<FilterInfo> list_;
};
}

#endif
