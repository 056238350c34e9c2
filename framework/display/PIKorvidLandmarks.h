#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDLANDMARKS_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDLANDMARKS_H

// Three-dimensional landmarks in the host's scene, named by the int ids the host
// gives out. Statuses: 0 success, non-zero failure (1 without a host).

#include <string>

#include "framework/display/PIKorv3dLandmark.h"

namespace PIKorvid
{
// The id that means no landmark was made.
constexpr int PI_NO_LANDMARK = 2147483647;

// The new landmark's id; PI_NO_LANDMARK when none was made (also without a host).
int createKorv3dLandmark(const PIKorv3dLandmark* landmark);
int updateKorv3dLandmark(int id, const PIKorv3dLandmark* landmark);
// The host fills `landmark`.
int getKorv3dLandmark(int id, PIKorv3dLandmark* landmark);
int removeKorv3dLandmark(int id);
// Whether `color` replaces the landmark's own colours.
int setKorv3dLandmarkColor(int id, bool useOverride, unsigned int color);
// False / 0 without a host.
bool getKorv3dLandmarkUsingOverrideColor(int id);
unsigned int getKorv3dLandmarkOverrideColor(int id);
// One display preference of the landmark by field path, as text. Status; 1
// without a host, `value` then left as it was.
int setLandmarkPreference(int id, const std::string& fieldPath, const std::string& value);
int getLandmarkPreference(int id, const std::string& fieldPath, std::string* value);
}

#endif
