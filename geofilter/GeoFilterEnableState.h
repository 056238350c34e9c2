#ifndef KORV_GEOFILTER_GEOFILTERENABLESTATE_H
#define KORV_GEOFILTER_GEOFILTERENABLESTATE_H

// Which shared zones this plug-in acts on. Zones carry no enabled flag of their
// own: the store remembers the disabled ones (a zone it never heard of is
// enabled), mirrors the state into the check boxes of an attached zone frame, takes
// the user's check-box changes back from it and tells its observers of each change.
// Zones are told apart by pointer only and never dereferenced. Main thread only.

#include <set>
#include <vector>

namespace UTILS
{
class GeoFilter;
}

class PUGeoFilterFrame;

class GeoFilterEnableState
{
public:
  // Told of every change. Observers must tolerate repeated reports of an unchanged
  // state (the frame reports every zone it lists, and every re-selection).
  class StateCallback
  {
  public:
    virtual ~StateCallback() = default;
    virtual void enableStateChanged(const UTILS::GeoFilter* zone, bool enabled) = 0;
  };

  GeoFilterEnableState();
  GeoFilterEnableState(const GeoFilterEnableState&) = delete;
  GeoFilterEnableState& operator=(const GeoFilterEnableState&) = delete;
  // The attached frame must be detached (or destroyed) first.
  virtual ~GeoFilterEnableState();

  // True unless the zone is disabled (also for null and for zones never seen).
  bool enableState(const UTILS::GeoFilter* zone) const;
  const std::set<const UTILS::GeoFilter*>& disabledFilters() const { return disabled_; }
  // A change sets the frame's check box (without a report back) and tells every
  // observer once; a null zone or an unchanged state tells nobody.
  void setEnableState(const UTILS::GeoFilter* zone, bool enabled);

  // Following the zone manager, whether or not a frame is attached (the owner calls
  // these from its zone listener): a removed zone is forgotten, clearing every zone
  // forgets them all, and a zone replaced by a new object keeps its state on the new
  // one. Nobody is told: no zone that remains changes its state.
  void forgetState(const UTILS::GeoFilter* zone);
  void forgetAll();
  void moveState(const UTILS::GeoFilter* oldZone, const UTILS::GeoFilter* newZone);

  // Observers are not owned; the same one may be added twice (and is told twice).
  // Null is ignored. Removal drops every registration.
  void addCallback(StateCallback* callback);
  void removeCallback(StateCallback* callback);

  // Attaches a frame (null detaches): its check boxes show the stored states and its
  // changes come back here.
  void setGeoFilterFrame(PUGeoFilterFrame* frame);

private:
  class EnableStateCallback;

  void tell_(const UTILS::GeoFilter* zone, bool enabled) const;
  void store_(const UTILS::GeoFilter* zone, bool enabled);

  EnableStateCallback* frameCallback_;
  PUGeoFilterFrame* frame_ = nullptr;
  std::set<const UTILS::GeoFilter*> disabled_;
  std::vector<StateCallback*> callbacks_;
};

#endif
