/*
 * Sends each overlay request to the host as one PI_SERVICE_GOG record: ints[0] picks the
 * operation, while handles, streams and output addresses travel as pointers. Answers come back as
 * a status in an int slot, a handle in a pointer slot, or values written through the addresses
 * sent. Nothing is kept here between calls, so the caller holds the handle a load answers and
 * passes it to the later requests.
 */
#include "framework/display/PIKorvidGOG.h"

#include "framework/display/PIDisplayCall.h"

namespace PIKorvid
{
using detail::flag;

namespace
{
// ints {operation, 1, extra...}, pointers: the status in ints[1].
int status(int operation, std::initializer_list<int> extra, std::initializer_list<void*> pointers)
{
  PICatchAllCall call(PI_SERVICE_GOG);
  return call.ints({operation, 1}).ints(extra).pointers(pointers).send().intAt(1, 1);
}

// ints {operation, value, 1}, pointers {handle}: the status in ints[2].
int show(int operation, void* handle, bool value)
{
  // The flag takes ints[1], which moves the status slot to ints[2]; read from index 1, a request
  // to show would come back as 1, a failure.
  return PICatchAllCall(PI_SERVICE_GOG).ints({operation, flag(value), 1}).pointers({handle}).send().intAt(2, 1);
}
}

// The loads answer in the pointer list itself: the host replaces the trailing null.
void* loadGOGFile(const std::string& file, unsigned long hostId, bool finalized)
{
  // The answer slot follows &hostId, hence index 1; loadGOGStream sends two pointers first and
  // reads index 2.
  return PICatchAllCall(PI_SERVICE_GOG)
      .ints({PI_GOG_LOAD_FILE, flag(finalized)})
      .strings({file})
      .pointers({&hostId, nullptr})
      .send()
      .pointerAt(1);
}

int unloadGOGFile(void* gog) { return status(PI_GOG_UNLOAD_FILE, {}, {gog}); }
int showGOGFile(void* gog, bool shown) { return show(PI_GOG_SHOW_FILE, gog, shown); }

void* loadWVSFile(const std::string& file)
{
  return PICatchAllCall(PI_SERVICE_GOG).ints({PI_GOG_LOAD_WVS}).strings({file}).pointers({nullptr}).send().pointerAt(0);
}

int unloadWVSFile(void* wvs) { return status(PI_GOG_UNLOAD_WVS, {}, {wvs}); }
int showWVSFile(void* wvs, bool shown) { return show(PI_GOG_SHOW_WVS, wvs, shown); }

void* loadGOGStream(std::istream& stream, unsigned long hostId)
{
  return PICatchAllCall(PI_SERVICE_GOG)
      .ints({PI_GOG_LOAD_STREAM})
      .pointers({&stream, &hostId, nullptr})
      .send()
      .pointerAt(2);
}

int serializeGOGToStream(void* gog, std::ostream& stream) { return status(PI_GOG_SERIALIZE, {}, {gog, &stream}); }

void* getGOGObject(const std::string& name)
{
  return PICatchAllCall(PI_SERVICE_GOG).ints({PI_GOG_FIND}).strings({name}).pointers({nullptr}).send().pointerAt(0);
}

// The host gets the address of the GOGEventObserver part, not a copy, so it has to turn the void*
// back into exactly that type.
int registerGOGObserver(GOGEventObserver* observer) { return status(PI_GOG_REGISTER_OBSERVER, {}, {observer}); }
int removeGOGObserver(GOGEventObserver* observer) { return status(PI_GOG_REMOVE_OBSERVER, {}, {observer}); }

int setGOGLineColor(void* gog, unsigned int color)
{
  // The cast keeps all 32 bits: 0xFF0000FF travels as -16776961.
  return status(PI_GOG_SET_LINE_COLOR, {static_cast<int>(color)}, {gog});
}

int setGOGFillColor(void* gog, unsigned int color)
{
  return status(PI_GOG_SET_FILL_COLOR, {static_cast<int>(color)}, {gog});
}

// GOG_TYPE_PROVISIONAL sends {PI_GOG_GET_ALL, 1, 1}: first the preset status, then the type.
int getAllGOGObjects(std::vector<void*>* gogs, GOGStorageType type) { return status(PI_GOG_GET_ALL, {type}, {gogs}); }

int getGOGFilename(void* gog, std::string* filename) { return status(PI_GOG_GET_FILENAME, {}, {gog, filename}); }

int setGOGOrientationOffsets(void* gog, bool flag1, bool flag2, bool flag3, double offset1, double offset2,
                             double offset3)
{
  // Same int layout as status(), built here because that helper carries no doubles.
  return PICatchAllCall(PI_SERVICE_GOG)
      .ints({PI_GOG_SET_ORIENTATION_OFFSETS, 1, flag(flag1), flag(flag2), flag(flag3)})
      .pointers({gog})
      .doubles({offset1, offset2, offset3})
      .send()
      .intAt(1, 1);
}

int getGOGOrientationOffsets(void* gog, bool* flag1, bool* flag2, bool* flag3, double* offset1, double* offset2,
                             double* offset3)
{
  return status(PI_GOG_GET_ORIENTATION_OFFSETS, {}, {gog, flag1, flag2, flag3, offset1, offset2, offset3});
}

unsigned long getGOGHost(void* gog)
{
  // Preset to 0, the answer for no entity. The output address comes before the handle here, unlike
  // in getGOGFilename.
  unsigned long id = 0;
  PICatchAllCall(PI_SERVICE_GOG).ints({PI_GOG_GET_HOST}).pointers({&id, gog}).send();
  return id;
}
}
