// Landmarks (425). Ids go in ints as values.

#include <cmath>

#include "framework/display/PIDisplayServices.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
bool finitePoint(const PIData::PIPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Whether the stand-in can keep a landmark record; the reason when not.
bool usableLandmark(const PIKorv3dLandmark& l, std::string& why)
{
  if (!finitePoint(l.position) || !finitePoint(l.orientation) || !finitePoint(l.scaleVolume))
    why = "position, orientation and scale must be finite";
  else if (!std::isfinite(l.beginTime) || !std::isfinite(l.endTime))
    why = "begin and end times must be finite";
  else
    return true;
  return false;
}
}

// Ids, flags and colours travel in int slots, and landmark records and strings through pointers
// the caller owns. The slot for the answer differs by operation. The handler captures this object,
// which must therefore outlive its use by the host.
void DisplayFamily::serveLandmarks_(Host& host)
{
  serveCatchAll(host, PI_SERVICE_LANDMARKS, [this](CatchAllArgs& a) {
    const int op = a.subOperation();
    std::string why;
    switch (op)
    {
    case PI_LANDMARK_CREATE:
    {
      // ints {1, answer}, pointers {landmark}: the new id, or the preset.
      const auto* record = static_cast<const PIKorv3dLandmark*>(a.pointerAt(0));
      // Slot 1 receives the new id, so two ints are needed before a landmark is stored. A refused
      // create leaves that slot as the caller preset it.
      if (record == nullptr || !a.hasInts(2))
        return refuse_("createKorv3dLandmark", "no landmark");
      if (!usableLandmark(*record, why))
        return refuse_("createKorv3dLandmark", why);
      // Only the caller's record is copied in; override colour and preferences start at the
      // defaults of Landmark.
      Landmark l;
      l.record = *record;
      a.setInt(1, scene_.addLandmark(l));
      break;
    }
    case PI_LANDMARK_UPDATE:
    case PI_LANDMARK_GET:
    case PI_LANDMARK_REMOVE:
    {
      // ints {op, id, answer}, pointers {landmark}
      a.setInt(2, 1);
      const char* what = op == PI_LANDMARK_UPDATE ? "updateKorv3dLandmark"
                         : op == PI_LANDMARK_GET  ? "getKorv3dLandmark"
                                                  : "removeKorv3dLandmark";
      // A short int list and an unknown id both end as a null landmark, so one check covers the
      // two.
      Landmark* l = a.hasInts(3) ? scene_.landmark(a.intAt(1)) : nullptr;
      if (l == nullptr)
        return refuse_(what, "unknown landmark " + std::to_string(a.intAt(1)));
      auto* record = static_cast<PIKorv3dLandmark*>(a.pointerAt(0));
      // Removal needs the id alone; the other two read from or write to the caller's record.
      if (op != PI_LANDMARK_REMOVE && record == nullptr)
        return refuse_(what, "no landmark record");
      if (op == PI_LANDMARK_UPDATE)
      {
        // The new record is checked before it is assigned, so a refused update keeps the old one.
        // An accepted update replaces the record but not the override colour or the preferences.
        if (!usableLandmark(*record, why))
          return refuse_(what, why);
        l->record = *record;
      }
      else if (op == PI_LANDMARK_GET)
        *record = l->record;
      else
        scene_.removeLandmark(a.intAt(1));
      a.setInt(2, 0);
      break;
    }
    case PI_LANDMARK_SET_COLOR:
    {
      // ints {5, answer, id, useOverride, color}
      a.setInt(1, 1);
      Landmark* l = a.hasInts(5) ? scene_.landmark(a.intAt(2)) : nullptr;
      if (l == nullptr)
        return refuse_("setKorv3dLandmarkColor", "unknown landmark " + std::to_string(a.intAt(2)));
      // The colour is stored even when the flag is 0, so switching the override off does not reset
      // it to a default.
      l->useOverrideColor = a.intAt(3) != 0;
      l->overrideColor = static_cast<unsigned int>(a.intAt(4));
      a.setInt(1, 0);
      break;
    }
    case PI_LANDMARK_USING_OVERRIDE_COLOR:
    case PI_LANDMARK_OVERRIDE_COLOR:
    {
      // ints {op, answer, id}
      const Landmark* l = a.hasInts(3) ? scene_.landmark(a.intAt(2)) : nullptr;
      // Slot 1 carries the value itself here, not a success code, so a refusal leaves it
      // untouched.
      if (l == nullptr)
        return refuse_("landmark colour", "unknown landmark " + std::to_string(a.intAt(2)));
      a.setInt(1, op == PI_LANDMARK_OVERRIDE_COLOR ? static_cast<int>(l->overrideColor) : (l->useOverrideColor ? 1 : 0));
      break;
    }
    case PI_LANDMARK_SET_PREFERENCE:
    case PI_LANDMARK_GET_PREFERENCE:
    {
      // ints {op, answer, id}, strings {fieldPath[, value]}, pointers {value} for a get
      a.setInt(1, 1);
      const bool set = op == PI_LANDMARK_SET_PREFERENCE;
      const char* what = set ? "setLandmarkPreference" : "getLandmarkPreference";
      Landmark* l = a.hasInts(3) ? scene_.landmark(a.intAt(2)) : nullptr;
      if (l == nullptr)
        return refuse_(what, "unknown landmark " + std::to_string(a.intAt(2)));
      const std::string path = a.stringAt(0);
      if (path.empty())
        return refuse_(what, "needs a field path");
      if (set)
      {
        if (!a.hasStrings(2))
          return refuse_(what, "needs a value");
        // Setting a path again replaces its value. Paths are not compared with a list of known
        // fields, and an empty value is kept like another.
        l->preferences[path] = a.stringAt(1);
      }
      else
      {
        auto* value = static_cast<std::string*>(a.pointerAt(0));
        auto it = l->preferences.find(path);
        // A missing output string and a path that was not set before share this refusal, and the
        // answer stays 1.
        if (value == nullptr || it == l->preferences.end())
          return refuse_(what, "landmark " + std::to_string(a.intAt(2)) + " has no preference \"" + path + "\"");
        *value = it->second;
      }
      a.setInt(1, 0);
      break;
    }
    default: refuse_("landmark service", operationText(a));
    }
  });
}
}
