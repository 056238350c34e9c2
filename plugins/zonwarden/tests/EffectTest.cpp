// The five effects and the effect registry, read in the stand-in host's request
// journal and models; the alarm plays on OpenAL's null output.

#include <filesystem>

#include "plugins/zonwarden/EffectRegistry.h"
#include "plugins/zonwarden/tests/ZonwardenTestSupport.h"
#include "utils/AudioFile.h"
#include "utils/tests/UtilsTestSupport.h"
#include "utils/tests/WavWriter.h"

namespace
{
using GeoAlerts::BlinkEffect;
using GeoAlerts::FlashEffect;
using GeoAlerts::ScreenTextEffect;
using GeoAlerts::SoundEffect;

// The tests call start and end on the effects directly, without monitor or trigger, and then look
// at what reached the host: overlay texts, displays, timeouts and the journal of requests. Where
// the zone plays no part, nullptr is passed for it.
class EffectTest : public zwTest::EngineTest
{
protected:
  // (platform, zone) pairs are not looked at by the global effects.
  zwTest::FakePlatform alpha_{11, "Alpha"};
  zwTest::FakePlatform bravo_{12, "Bravo"};
};

// A KORVID_DIR holding the alarm's sound file (and a second sound).
class SoundFolder
{
public:
  // Both files are written before any SoundEffect is made, since the effect looks for its sound
  // when it is constructed.
  SoundFolder() : env_("KORVID_DIR", dir_.path().c_str())
  {
    std::filesystem::create_directories(dir_ / "data/audio");
    utilsTest::writeWav(alarm(), 1, 16, 8000, 4000);
    utilsTest::writeWav(other(), 1, 16, 8000, 2000);
  }
  std::string alarm() const { return dir_ / "data/audio/fire_pager.wav"; }
  std::string other() const { return dir_ / "data/audio/other.wav"; }

private:
  // Declared before env_, so the folder exists when the variable is set from its path, and the
  // variable is restored before the folder is removed.
  utilsTest::TempDir dir_;
  utilsTest::ScopedEnv env_;
};

TEST_F(EffectTest, TheScreenTextShowsOnceWhileAnyViolationRuns)
{
  ScreenTextEffect text;
  text.start(alpha_, nullptr);
  text.start(bravo_, nullptr);
  ASSERT_EQ(overlayTexts().all().size(), 1u);
  // Refers into the host's model, so it may be read only until the last end removes the text.
  const PICommon::PIOverlayText& shown = overlayTexts().all().begin()->second.description;
  EXPECT_EQ(shown.text, "Geo Alert Violation!");
  EXPECT_EQ(shown.alignment, 4);
  EXPECT_EQ(shown.color, 0xff0000ffu);
  EXPECT_EQ(shown.fontName, "arialbd.ttf 14");
  EXPECT_EQ(shown.x, 1);
  EXPECT_EQ(shown.y, 99);
  EXPECT_TRUE(shown.xyInPercent);
  // Two starts sent a single request: the second only raised the count.
  EXPECT_EQ(journal().withId(308).size(), 1u);

  text.end(alpha_, nullptr);
  EXPECT_EQ(overlayTexts().all().size(), 1u);
  text.end(bravo_, nullptr);
  EXPECT_TRUE(overlayTexts().all().empty());
  EXPECT_EQ(text.textId(), ScreenTextEffect::NO_TEXT);
  // A further end is a mismatch and removes nothing.
  korvStandin::StderrCapture err;
  text.end(bravo_, nullptr);
  EXPECT_EQ(err.text(), "End/Start mismatch on GlobalEffect.\n");
  // One request showed the text and one removed it. The surplus end sent nothing.
  EXPECT_EQ(journal().withId(308).size(), 2u);
}

// The effect is destroyed with a start still open, so its destructor has to remove the text from
// the host.
TEST_F(EffectTest, TheScreenTextGoesWithItsEffect)
{
  {
    ScreenTextEffect text;
    text.start(alpha_, nullptr);
    EXPECT_EQ(overlayTexts().all().size(), 1u);
  }
  EXPECT_TRUE(overlayTexts().all().empty());
}

TEST_F(EffectTest, ABlinkingPlatformHasTheHostsCircleHighlight)
{
  const unsigned long id = platform("Alpha");
  // Carries the id of the platform just created in the host, unlike alpha_ with its fixed 11, so
  // that the highlight lands on a display the test can look up.
  zwTest::FakePlatform p(id, "Alpha");
  BlinkEffect blink;
  blink.start(p, nullptr);
  EXPECT_TRUE(displays().of(id).circleHighlight);
  EXPECT_EQ(displays().of(id).circleHighlightColor, 0xFFFFFFFFu);
  blink.end(p, nullptr);
  EXPECT_FALSE(displays().of(id).circleHighlight);
  const auto calls = journal().withId(422);
  ASSERT_EQ(calls.size(), 2u);
  // {set, enabled, colour, flag, answer slot}
  EXPECT_EQ(calls[0].sent.ints, (std::vector<int>{0, 1, static_cast<int>(0xFFFFFFFFu), 1, 1}));
  EXPECT_EQ(calls[1].sent.ints, (std::vector<int>{0, 0, 0, 1, 1}));
}

TEST_F(EffectTest, TheAlarmSoundsFromTheFirstStartToTheLastEnd)
{
  // Must come before the effect, whose constructor already resolves the path under KORVID_DIR.
  SoundFolder folder;
  SoundEffect sound;
  ASSERT_NE(sound.sound(), nullptr);
  ASSERT_TRUE(sound.sound()->isValid());
  EXPECT_EQ(sound.sound()->filename(), folder.alarm());
  EXPECT_FALSE(sound.sound()->isPlaying());

  sound.start(alpha_, nullptr);
  sound.start(bravo_, nullptr);
  EXPECT_TRUE(sound.sound()->isPlaying());
  // The count goes from 2 to 1, so the sound must go on.
  sound.end(alpha_, nullptr);
  EXPECT_TRUE(sound.isActive());
  EXPECT_TRUE(sound.sound()->isPlaying());

  // A new file while active goes on playing.
  sound.setFilename(folder.other());
  EXPECT_EQ(sound.sound()->filename(), folder.other());
  EXPECT_TRUE(sound.sound()->isPlaying());

  sound.end(bravo_, nullptr);
  EXPECT_FALSE(sound.isActive());
  EXPECT_FALSE(sound.sound()->isPlaying());

  korvStandin::StderrCapture err;
  sound.end(bravo_, nullptr);
  EXPECT_EQ(err.text(), "End/Start mismatch on GlobalEffect.\n");
  // The surplus end must leave the count at 0. At -1 the next start would only bring it back to 0
  // and the alarm would stay silent.
  EXPECT_FALSE(sound.isActive());
  // Counting starts again from 0.
  sound.start(alpha_, nullptr);
  EXPECT_TRUE(sound.sound()->isPlaying());
  sound.end(alpha_, nullptr);
  EXPECT_FALSE(sound.sound()->isPlaying());
}

TEST_F(EffectTest, WithoutKorvidDirTheAlarmIsSilent)
{
  utilsTest::ScopedEnv unset("KORVID_DIR", nullptr);
  // Captures from before the construction, so a complaint about the missing sound would be noticed
  // there as well as in start and end.
  korvStandin::StderrCapture err;
  SoundEffect sound;
  EXPECT_EQ(sound.sound(), nullptr);
  sound.start(alpha_, nullptr);
  // The counting works without a sound object, so start and end still pair up.
  EXPECT_TRUE(sound.isActive());
  sound.end(alpha_, nullptr);
  EXPECT_EQ(err.text(), "");
}

TEST_F(EffectTest, AZoneFlashesEveryHalfSecondUntilItsLastEnd)
{
  UTILS::GeoFilter* zone = addZone(zwTest::circle("Harbor", 10, 20, 500, false, 0x00FF00FFu));
  FlashEffect flash;
  flash.start(alpha_, zone);
  // A second platform on the same zone raises the count of the existing entry. A second entry
  // would toggle the colour twice per firing and cancel the flash out.
  flash.start(bravo_, zone);
  ASSERT_EQ(flash.flashing().size(), 1u);
  EXPECT_EQ(flash.flashing()[0].count, 2);
  void* first = flash.pendingTimeout();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(timeouts().pendingCount(), 1u);
  const auto created = journal().withId(317);
  ASSERT_EQ(created.size(), 1u);
  // The 500 is the interval in milliseconds, matching the half second advanced below.
  EXPECT_EQ(created[0].sent.ints, (std::vector<int>{0, 500}));

  // Each firing toggles the low byte and arms the next timeout.
  advance(0.25);
  EXPECT_EQ(zone->getColor(), 0x00FF00FFu);
  advance(0.25);
  // Only the low byte changes: 0x00FF00FF becomes 0x00FF0000, and the effect keeps the FF to put
  // back later.
  EXPECT_EQ(zone->getColor(), 0x00FF0000u);
  // Each timeout fires once, so a new one replaces it and the count of pending ones stays at 1.
  EXPECT_NE(flash.pendingTimeout(), first);
  EXPECT_EQ(timeouts().pendingCount(), 1u);
  advance(0.5);
  EXPECT_EQ(zone->getColor(), 0x00FF00FFu);
  advance(0.5);
  EXPECT_EQ(zone->getColor(), 0x00FF0000u);

  // One end leaves it flashing; the last one, in the dark half, restores the
  // alpha and cancels the timeout.
  flash.end(alpha_, zone);
  EXPECT_EQ(flash.flashing().size(), 1u);
  EXPECT_EQ(zone->getColor(), 0x00FF0000u);
  flash.end(bravo_, zone);
  EXPECT_TRUE(flash.flashing().empty());
  EXPECT_EQ(zone->getColor(), 0x00FF00FFu);
  EXPECT_EQ(flash.pendingTimeout(), nullptr);
  EXPECT_EQ(timeouts().pendingCount(), 0u);
  // Four intervals pass without a change of colour, so no cancelled timeout still fires.
  advance(2.0);
  EXPECT_EQ(zone->getColor(), 0x00FF00FFu);

  // A start afterwards arms a new timeout; an end for another zone does nothing.
  flash.start(alpha_, zone);
  EXPECT_EQ(timeouts().pendingCount(), 1u);
  flash.end(alpha_, nullptr);
  EXPECT_EQ(flash.flashing().size(), 1u);
  flash.end(alpha_, zone);
  EXPECT_EQ(timeouts().pendingCount(), 0u);
}

TEST_F(EffectTest, FlashingZonesKeepTheirOwnPhaseAndAlpha)
{
  UTILS::GeoFilter* harbor = addZone(zwTest::circle("Harbor", 10, 20, 500, false, 0x11223344u));
  UTILS::GeoFilter* bay = addZone(zwTest::circle("Bay", 11, 21, 500, false, 0x556677AAu));
  FlashEffect flash;
  flash.start(alpha_, harbor);
  advance(0.5);
  EXPECT_EQ(harbor->getColor(), 0x11223300u);
  // A zone added while the others are dark starts shown: it flashes the other way.
  flash.start(alpha_, bay);
  // One firing serves both zones: Harbor goes from dark to shown, and Bay from shown to dark.
  advance(0.5);
  EXPECT_EQ(harbor->getColor(), 0x11223344u);
  EXPECT_EQ(bay->getColor(), 0x55667700u);
  // A replacing zone object takes over the entry: count, alpha and phase.
  UTILS::GeoFilter* newBay = zwTest::circle("Bay", 11, 21, 500, false, 0x55667700u);
  flash.swapPointer(bay, newBay);
  flash.swapPointer(bay, newBay);  // nothing left to move
  ASSERT_EQ(flash.flashing().size(), 2u);
  EXPECT_EQ(flash.flashing()[1].zone, newBay);
  EXPECT_FALSE(flash.flashing()[1].visible);
  EXPECT_EQ(flash.flashing()[1].savedAlpha, 0xAAu);
  flash.end(alpha_, newBay);
  EXPECT_EQ(newBay->getColor(), 0x556677AAu);
  EXPECT_EQ(bay->getColor(), 0x55667700u);  // the old object is left alone
  flash.end(alpha_, harbor);
  EXPECT_EQ(harbor->getColor(), 0x11223344u);
  // This zone was never given to the zone service, so the test deletes it, and only after the last
  // end, when the effect no longer holds the pointer.
  delete newBay;
}

TEST_F(EffectTest, TheRegistryFindsEffectsByTheirExactDescription)
{
  GeoAlerts::EffectRegistry registry;
  EXPECT_EQ(registry.effect("Alarm Sound"), nullptr);
  // Without the variable the SoundEffect has no sound, so the test of the registry needs no audio
  // file.
  utilsTest::ScopedEnv unset("KORVID_DIR", nullptr);
  auto sound = std::make_shared<SoundEffect>();
  registry.registerAlertEffect(sound);
  registry.registerAlertEffect(std::make_shared<ScreenTextEffect>());
  registry.registerAlertEffect(std::make_shared<BlinkEffect>());
  registry.registerAlertEffect(std::make_shared<GeoAlerts::LogOnlyEffect>());
  registry.registerAlertEffect(std::make_shared<FlashEffect>());
  std::vector<std::string> names;
  for (const auto& e : registry.currentEffects())
    names.push_back(e->description());
  // The list keeps the order of registration, which is not alphabetical.
  EXPECT_EQ(names, (std::vector<std::string>{"Alarm Sound", "Screen Text", "Blinking Platform", "History Log",
                                             "Flashing Zone"}));
  EXPECT_EQ(registry.effect("Alarm Sound"), sound);
  // Differing case, an empty text and a trailing blank must all miss: descriptions are compared as
  // they stand.
  EXPECT_EQ(registry.effect("alarm sound"), nullptr);
  EXPECT_EQ(registry.effect(""), nullptr);
  EXPECT_EQ(registry.effect("Alarm Sound "), nullptr);
  EXPECT_EQ(registry.effect("Flashing Zone")->description(), "Flashing Zone");
}
}
