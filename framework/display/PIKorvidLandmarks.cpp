/*
 * Creates, changes and queries landmarks through PI_SERVICE_LANDMARKS, using the id that creation
 * answers. The place of that id in the ints depends on the request: byId() sends it in ints[1] and
 * reads a status from ints[2], while the colour and preference requests send it in ints[2] and
 * read ints[1].
 */
#include "framework/display/PIKorvidLandmarks.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::flag;

namespace
{
// The pointer list holds non-const void*, so const is dropped for the create and update records;
// getKorv3dLandmark passes its writable record as it is.
void* record(const PIKorv3dLandmark* landmark) { return const_cast<PIKorv3dLandmark*>(landmark); }

// ints {operation, id, 1}, the status read from ints[2].
int byId(int operation, int id, std::initializer_list<void*> pointers)
{
  // Removing landmark 7 sends {PI_LANDMARK_REMOVE, 7, 1}; reading ints[1] would return the 7 as a
  // status.
  return PICatchAllCall(PI_SERVICE_LANDMARKS).ints({operation, id, 1}).pointers(pointers).send().intAt(2, 1);
}

// ints {operation, 0, id}: the colour getters.
int colorValue(int operation, int id)
{
  // The 0 is what an unanswered request returns, so callers cannot tell it from a real false or a
  // colour of 0.
  return PICatchAllCall(PI_SERVICE_LANDMARKS).ints({operation, 0, id}).send().intAt(1, 0);
}
}

int createKorv3dLandmark(const PIKorv3dLandmark* landmark)
{
  // Preset: no landmark, so that no answer is not taken for an id.
  return PICatchAllCall(PI_SERVICE_LANDMARKS)
      .ints({PI_LANDMARK_CREATE, PI_NO_LANDMARK})
      .pointers({record(landmark)})
      .send()
      .intAt(1, PI_NO_LANDMARK);
}

int updateKorv3dLandmark(int id, const PIKorv3dLandmark* landmark)
{
  return byId(PI_LANDMARK_UPDATE, id, {record(landmark)});
}

int getKorv3dLandmark(int id, PIKorv3dLandmark* landmark) { return byId(PI_LANDMARK_GET, id, {landmark}); }

int removeKorv3dLandmark(int id) { return byId(PI_LANDMARK_REMOVE, id, {}); }

int setKorv3dLandmarkColor(int id, bool useOverride, unsigned int color)
{
  // The colour is sent even when useOverride is false.
  return PICatchAllCall(PI_SERVICE_LANDMARKS)
      .ints({PI_LANDMARK_SET_COLOR, 1, id, flag(useOverride), static_cast<int>(color)})
      .send()
      .intAt(1, 1);
}

bool getKorv3dLandmarkUsingOverrideColor(int id) { return colorValue(PI_LANDMARK_USING_OVERRIDE_COLOR, id) != 0; }

unsigned int getKorv3dLandmarkOverrideColor(int id)
{
  return static_cast<unsigned int>(colorValue(PI_LANDMARK_OVERRIDE_COLOR, id));
}

// The preference requests preset a failure, so that no answer is not taken for success.
int setLandmarkPreference(int id, const std::string& fieldPath, const std::string& value)
{
  return PICatchAllCall(PI_SERVICE_LANDMARKS)
      .ints({PI_LANDMARK_SET_PREFERENCE, 1, id})
      .strings({fieldPath, value})
      .send()
      .intAt(1, 1);
}

int getLandmarkPreference(int id, const std::string& fieldPath, std::string* value)
{
  // The path goes in as a string, but the value comes back through the pointer list.
  return PICatchAllCall(PI_SERVICE_LANDMARKS)
      .ints({PI_LANDMARK_GET_PREFERENCE, 1, id})
      .strings({fieldPath})
      .pointers({value})
      .send()
      .intAt(1, 1);
}
}
