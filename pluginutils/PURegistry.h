#ifndef KORV_PLUGINUTILS_PUREGISTRY_H
#define KORV_PLUGINUTILS_PUREGISTRY_H

// Typed preferences kept as texts in the host registry. Each type has one text
// form; every reader returns the caller's default when the registry holds no
// text (or an empty one) for the key, and reads a text that holds no number as
// 0. Doubles are written as the shortest text that reads back to the same double.

#include <string>

#include "framework/data/PIDataRecords.h"

namespace PURegistry
{
void saveReg(const std::string& key, const std::string& value);
// A null pointer writes the empty text.
void saveReg(const std::string& key, const char* value);
// "1" or "0".
void saveReg(const std::string& key, bool value);
void saveReg(const std::string& key, int value);
// The shortest text that reads back exactly (at most 17 significant digits).
void saveReg(const std::string& key, double value);
// Decimal, or with `hex` "0x" and at least 8 lower-case digits ("0x000000ff").
void saveReg(const std::string& key, unsigned int value, bool hex);

// Decimal integer (leading blanks and a sign allowed, reading stops at the
// first other character); true when not 0.
bool loadReg(const bool& defaultValue, const std::string& key);
int loadReg(const int& defaultValue, const std::string& key);
// The int reader's value (the default included) clamped to [minimum, maximum].
int loadReg(const int& defaultValue, const std::string& key, int minimum, int maximum);
// Base 16 with `hex` ("0x" optional), else base 10.
unsigned int loadReg(const unsigned int& defaultValue, const std::string& key, bool hex);
double loadReg(const double& defaultValue, const std::string& key);
std::string loadReg(const std::string& defaultValue, const std::string& key);
// A null default counts as the empty text.
std::string loadReg(const char* defaultValue, const std::string& key);

// One coordinate reference frame stored under the fixed keys
// "COORD_REFERENCE_FRAME_..." (no prefix: one registry holds one frame),
// with a caller's tag under "COORD_REFERENCE_FRAME_TAG".
class PURegistryCoordReferenceFrame
{
public:
  explicit PURegistryCoordReferenceFrame(const PIData::PICoordReferenceFrame& frame);
  ~PURegistryCoordReferenceFrame();

  // The stored tag; every field takes its stored value, keeping its own when
  // nothing is stored.
  std::string loadValues();
  void saveValues(const std::string& tag) const;
  // All twelve fields equal (doubles exactly).
  bool operator==(const PURegistryCoordReferenceFrame& other) const;
  void getCoordReferenceFrame(PIData::PICoordReferenceFrame* frame) const;
  void setCoordReferenceFrame(const PIData::PICoordReferenceFrame& frame);

private:
  int coordSystem_;
  double originLat_;
  double originLon_;
  double originAlt_;
  int verticalDatum_;
  double verticalOffset_;
  int magneticVariance_;
  double magneticVarianceValue_;
  double tpXOffset_;
  double tpYOffset_;
  double tpAngle_;
  double referenceTimeEci_;
};
}

#endif
