#ifndef KORV_STANDIN_HOST_DISPLAY_GOGOVERLAYS_H
#define KORV_STANDIN_HOST_DISPLAY_GOGOVERLAYS_H

// The GOG overlays and WVS files in the stand-in's scene, under opaque handles it
// gives out, with the plug-ins' observers. The stand-in does not draw GOG: it
// keeps each overlay's text as loaded, and hands it back when asked to write it.
// Observers hear newGOG after a load, and preRemoveGOG then removedGOG around an
// unload, in the order they registered; an observer removed (or added) while
// others are being told is skipped (or not told) for that event.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace PIKorvid
{
class GOGEventObserver;
}

namespace korvStandin
{
typedef unsigned long EntityId;

struct GogOverlay
{
  bool wvs = false;         // a WVS file, not a GOG overlay
  std::string fileName;     // empty for a stream
  std::string text;         // the overlay as loaded
  EntityId host = 0;        // the entity it is attached to; 0 none
  bool finalized = true;    // else provisional
  bool shown = true;
  unsigned int lineColor = 0xFFFFFFFF;
  unsigned int fillColor = 0xFFFFFFFF;
  bool offsetFlags[3] = {false, false, false};
  double offsets[3] = {0.0, 0.0, 0.0};
};

class GogOverlays
{
public:
  // How a call into plug-in code is made (the family catches what it throws).
  typedef std::function<void(const char* what, const std::function<void()>& call)> Caller;
  void setCaller(Caller caller) { caller_ = std::move(caller); }

  // Adds an overlay under `handle` and tells the observers.
  void add(void* handle, const GogOverlay& overlay);
  // Tells the observers, then removes the overlay. False for an unknown handle.
  bool remove(void* handle);
  GogOverlay* find(void* handle);
  // The first overlay loaded under that file name (WVS files excluded); null when none.
  void* findByName(const std::string& name) const;
  // Handles in load order.
  const std::vector<void*>& order() const { return order_; }
  const std::map<void*, GogOverlay>& all() const { return overlays_; }
  // File names of the loaded GOG (or WVS) files, in load order.
  std::vector<std::string> fileNames(bool wvs) const;
  std::vector<std::string> attachedFileNames(EntityId host) const;

  bool addObserver(PIKorvid::GOGEventObserver* observer, void* plugin);
  bool removeObserver(PIKorvid::GOGEventObserver* observer);
  std::size_t observerCount() const { return observers_.size(); }
  // Drops the observers a plug-in registered.
  void forgetPlugin(void* plugin);

private:
  void tell_(const char* what, void* handle, void (PIKorvid::GOGEventObserver::*event)(void*));

  std::map<void*, GogOverlay> overlays_;
  std::vector<void*> order_;
  struct Observer
  {
    PIKorvid::GOGEventObserver* observer;
    void* plugin;
  };
  std::vector<Observer> observers_;
  Caller caller_;
};
}

#endif
