// Typed registry preferences and the stored reference frame, on the stand-in
// host's registry.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "framework/gui/PIRegistry.h"
#include "pluginutils/PURegistry.h"
#include "standin/host/testing/HostFixture.h"

namespace
{
using PIGUI::PIRegistry;
using PURegistry::loadReg;
using PURegistry::saveReg;

// Checks how typed values turn into registry text and back, and how a coordinate reference frame
// is kept the same way. The type of the argument picks the saveReg overload, and the type of the
// default picks the loadReg overload, so each call's literal matters. Tests store text directly
// through PIRegistry where they need a form that saveReg would not write. Keys such as "missing"
// and "none" are never saved, so reading them yields the default.
class RegistryTest : public korvStandin::HostFixture
{
};

TEST_F(RegistryTest, TextsWrittenPerType)
{
  struct Case
  {
    const char* what;
    // A plain function pointer suffices because the lambdas capture nothing.
    void (*save)();
    std::string text;
  };
  // Doubles get as many digits as they need: 0.1 stays "0.1", 0.5235987755982988 keeps all 16
  // digits, and a whole million becomes "1e+06". Hexadecimal is padded to eight digits.
  const Case cases[] = {
      {"text", [] { saveReg("k", std::string("a b")); }, "a b"},
      {"C string", [] { saveReg("k", "c"); }, "c"},
      {"null C string", [] { saveReg("k", static_cast<const char*>(nullptr)); }, ""},
      {"true", [] { saveReg("k", true); }, "1"},
      {"false", [] { saveReg("k", false); }, "0"},
      {"int", [] { saveReg("k", -42); }, "-42"},
      {"hex", [] { saveReg("k", 255u, true); }, "0x000000ff"},
      {"decimal unsigned", [] { saveReg("k", 255u, false); }, "255"},
      {"double 0.1", [] { saveReg("k", 0.1); }, "0.1"},
      {"double with 16 digits", [] { saveReg("k", 0.5235987755982988); }, "0.5235987755982988"},
      {"large double", [] { saveReg("k", 1234567.89); }, "1234567.89"},
      {"whole double", [] { saveReg("k", 1000000.0); }, "1e+06"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    c.save();
    EXPECT_EQ(c.text, PIRegistry::getValue("k"));
  }
}

TEST_F(RegistryTest, DoublesReadBackExactly)
{
  // The extremes, the largest double and the smallest subnormal, are included because the
  // comparison below is exact, with no tolerance.
  for (const double v : {0.1, 0.5235987755982988, -1.2345678901234567e-300, 6378137.0, 1.0 / 3.0,
                         std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()})
  {
    saveReg("d", v);
    EXPECT_EQ(v, loadReg(0.0, "d")) << PIRegistry::getValue("d");
  }
  PIRegistry::setValue("d", "0.523599");  // a six-digit text of old
  EXPECT_EQ(0.523599, loadReg(0.0, "d"));
}

TEST_F(RegistryTest, ReadersFallBackAndConvert)
{
  EXPECT_EQ(7, loadReg(7, "missing"));
  EXPECT_EQ("dflt", loadReg("dflt", "missing"));
  EXPECT_EQ("", loadReg(static_cast<const char*>(nullptr), "missing"));
  struct Case
  {
    const char* stored;
    bool asBool;
    int asInt;
    unsigned int asHex;
    unsigned int asDecimal;
    double asDouble;
  };
  // Numbers are read from the front as far as they go. " -12x" gives -12, and as hexadecimal
  // -0x12, that is -18 wrapped to unsigned. "0x000000ff" stops at the x in decimal and gives 0,
  // yet reads as 255 in hexadecimal and as a double. A bool is true when the decimal reading is
  // not zero, so "yes" and "true" are both false.
  const Case cases[] = {
      {"1", true, 1, 1, 1, 1.0},       {"2", true, 2, 2, 2, 2.0},
      {"yes", false, 0, 0, 0, 0.0},    {"true", false, 0, 0, 0, 0.0},
      {" -12x", true, -12, static_cast<unsigned int>(-0x12), static_cast<unsigned int>(-12), -12.0},
      {"0x000000ff", false, 0, 255, 0, 255.0},  {"ff", false, 0, 255, 0, 0.0},
      {"2.5e1", true, 2, 2, 2, 25.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.stored);
    PIRegistry::setValue("k", c.stored);
    // The default is the opposite of the expected answer, so a reader that wrongly fell back would
    // fail. The 99 below does the same for numbers.
    EXPECT_EQ(c.asBool, loadReg(!c.asBool, "k"));
    EXPECT_EQ(c.asInt, loadReg(99, "k"));
    EXPECT_EQ(c.asHex, loadReg(99u, "k", true));
    EXPECT_EQ(c.asDecimal, loadReg(99u, "k", false));
    EXPECT_EQ(c.asDouble, loadReg(99.0, "k"));
    EXPECT_EQ(c.stored, loadReg(std::string("d"), "k"));
  }
  // A stored empty text counts as no value, and the default is returned.
  saveReg("k", "");
  EXPECT_EQ(99, loadReg(99, "k"));
  EXPECT_TRUE(loadReg(true, "k"));
}

TEST_F(RegistryTest, ClampedReaderClampsTheDefaultToo)
{
  PIRegistry::setValue("c", "150");
  EXPECT_EQ(100, loadReg(50, "c", 0, 100));
  // The limits apply to the default as well: 500 becomes 100 and -5 becomes 0, while 42 passes
  // unchanged.
  EXPECT_EQ(100, loadReg(500, "none", 0, 100));
  EXPECT_EQ(0, loadReg(-5, "none", 0, 100));
  EXPECT_EQ(42, loadReg(42, "none", 0, 100));
}

TEST_F(RegistryTest, HexRoundTrip)
{
  saveReg("h", 255u, true);
  EXPECT_EQ(255u, loadReg(0u, "h", true));
  // The decimal reader stops at the x of "0x000000ff" and answers 0, not the default 7, because
  // the key does hold a text.
  EXPECT_EQ(0u, loadReg(7u, "h", false));
}

TEST_F(RegistryTest, ReferenceFrameSurvivesSavingAndLoading)
{
  PIData::PICoordReferenceFrame frame;
  frame.coordSystem = PIData::PI_COORDSYS_GTP;
  frame.originLla = PIData::PIPoint{0.5235987755982988, -1.3314789012345678, 123.456};
  frame.verticalDatum = 2;
  frame.userVertOffsetValue = -0.1;
  frame.magneticVariance = 3;
  frame.userMagVarValue = 0.0174532925199433;
  frame.tpXOffset = 10.25;
  frame.tpYOffset = -7.75;
  frame.tpAngle = 1.0 / 3.0;
  frame.referenceTimeEci = 1234567.89;
  const PURegistry::PURegistryCoordReferenceFrame saved(frame);
  saved.saveValues("my frame");
  EXPECT_EQ("0.5235987755982988", PIRegistry::getValue("COORD_REFERENCE_FRAME_LAT"));
  EXPECT_EQ("1234567.89", PIRegistry::getValue("COORD_REFERENCE_FRAME_REF_TIME_ECI"));

  PURegistry::PURegistryCoordReferenceFrame loaded{PIData::PICoordReferenceFrame{}};
  // The two must differ before loading, or the equality afterwards would prove nothing.
  EXPECT_FALSE(saved == loaded);
  EXPECT_EQ("my frame", loaded.loadValues());
  EXPECT_TRUE(saved == loaded);
  PIData::PICoordReferenceFrame out;
  // Copying back into a host frame is a separate path that the comparison above does not cover.
  loaded.getCoordReferenceFrame(&out);
  EXPECT_EQ(frame.originLla.x, out.originLla.x);
  EXPECT_EQ(frame.coordSystem, out.coordSystem);
  EXPECT_EQ(frame.referenceTimeEci, out.referenceTimeEci);
}

TEST_F(RegistryTest, FrameFieldsKeepTheirValuesWhenNothingIsStored)
{
  PIData::PICoordReferenceFrame frame;
  frame.originLla = PIData::PIPoint{1.0, 2.0, 3.0};
  PURegistry::PURegistryCoordReferenceFrame f(frame);
  const PURegistry::PURegistryCoordReferenceFrame copy(frame);
  // With no frame stored the name comes back empty and each field keeps what it had, instead of
  // being reset.
  EXPECT_EQ("", f.loadValues());
  EXPECT_TRUE(f == copy);
  PIData::PICoordReferenceFrame nan = frame;
  nan.tpAngle = std::nan("");
  const PURegistry::PURegistryCoordReferenceFrame withNan(nan);
  // NaN is unequal to itself, so a frame holding one does not even equal itself; code that looks
  // for changes this way would see one each time.
  EXPECT_FALSE(withNan == withNan);
}
}
