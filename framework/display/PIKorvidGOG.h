#ifndef KORV_FRAMEWORK_DISPLAY_PIKORVIDGOG_H
#define KORV_FRAMEWORK_DISPLAY_PIKORVIDGOG_H

// GOG overlays (and WVS files) in the host's scene. The host parses and draws
// them; the plug-in holds only the opaque overlay handles the loads answer (null:
// none). Statuses: 0 success, non-zero failure (1 without a host).

#include <iosfwd>
#include <string>
#include <vector>

namespace PIKorvid
{
// Which overlays getAllGOGObjects lists.
enum GOGStorageType
{
  GOG_TYPE_FINALIZED = 0,
  GOG_TYPE_PROVISIONAL = 1,
  GOG_TYPE_FINALIZED_AND_PROVISIONAL = 2
};

// Told of overlays appearing and going, on the host's main thread, from
// registerGOGObserver until removeGOGObserver. The plug-in owns the observer and
// keeps it alive until it is removed.
class GOGEventObserver
{
public:
  virtual ~GOGEventObserver() {}
  // An overlay was loaded.
  virtual void newGOG(void* gog) = 0;
  // An overlay is about to go; its handle is still valid.
  virtual void preRemoveGOG(void* gog) = 0;
  // An overlay went; its handle must not be used any more.
  virtual void removedGOG(void* gog) = 0;
};

// Loads a GOG file, attached to entity `hostId` (0: none). The overlay's handle;
// null when it was not loaded (also without a host).
void* loadGOGFile(const std::string& file, unsigned long hostId, bool finalized);
int unloadGOGFile(void* gog);
int showGOGFile(void* gog, bool show);
void* loadWVSFile(const std::string& file);
int unloadWVSFile(void* wvs);
int showWVSFile(void* wvs, bool show);
// Loads GOG text from a stream.
void* loadGOGStream(std::istream& stream, unsigned long hostId);
// Writes the overlay as GOG text into the stream.
int serializeGOGToStream(void* gog, std::ostream& stream);
// The overlay loaded under that name (the file name given to loadGOGFile); null when none.
void* getGOGObject(const std::string& name);
int registerGOGObserver(GOGEventObserver* observer);
int removeGOGObserver(GOGEventObserver* observer);
int setGOGLineColor(void* gog, unsigned int color);
int setGOGFillColor(void* gog, unsigned int color);
// Fills `gogs` with the handles of the overlays of that kind.
int getAllGOGObjects(std::vector<void*>* gogs, GOGStorageType type);
int getGOGFilename(void* gog, std::string* filename);
// Three flags, then three offsets; their meaning is the host's.
int setGOGOrientationOffsets(void* gog, bool flag1, bool flag2, bool flag3, double offset1, double offset2,
                             double offset3);
int getGOGOrientationOffsets(void* gog, bool* flag1, bool* flag2, bool* flag3, double* offset1, double* offset2,
                             double* offset3);
// The entity the overlay is attached to; 0 when none (also without a host).
unsigned long getGOGHost(void* gog);
}

#endif
