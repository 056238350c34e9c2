// GOG overlays and WVS files (428). Overlay handles are host objects of their own.

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "framework/display/PIDisplayServices.h"
#include "framework/display/PIKorvidGOG.h"
#include "standin/host/display/DisplayFamily.h"
#include "standin/host/display/DisplayFamilyDetail.h"

namespace korvStandin
{
using namespace displayFamily;
using namespace PIKorvid;

namespace
{
const char* const kGogKind = "gog overlay";
// Overlay files may be large; a larger one is refused.
constexpr std::size_t kMaxOverlayBytes = 64u << 20;
}

void DisplayFamily::serveGogs_(Host& host)
{
  // Observer calls go through callPlugin_, so an exception from one observer is reported as a
  // refusal and the next observer is still told.
  gogs_.setCaller([this](const char* what, const std::function<void()>& call) { callPlugin_(what, call); });

  serveCatchAll(host, PI_SERVICE_GOG, [this, &host](CatchAllArgs& a, void* plugin) {
    const int op = a.subOperation();
    std::string why;
    // An overlay named by the handle in pointers[i] (WVS files when `wvs`).
    auto overlayAt = [&](std::size_t i, bool wvs, const char* what) -> GogOverlay* {
      // The pointer is only a map key and is not dereferenced, so a foreign one is refused like
      // any unknown handle. A handle of the other kind is refused too: a WVS file cannot be
      // recoloured as a GOG overlay.
      GogOverlay* o = gogs_.find(a.pointerAt(i));
      if (o == nullptr || o->wvs != wvs)
      {
        refuse_(what, std::string("not a loaded ") + (wvs ? "WVS file" : "overlay"));
        return nullptr;
      }
      return o;
    };
    // Loads an overlay and answers its handle in pointers[slot].
    auto load = [&](GogOverlay overlay, std::size_t slot) {
      // The answer slot is filled before add, because add runs the observers' newGOG: the caller's
      // slot holds the handle by then.
      void* handle = host.objects().allocate(kGogKind);
      a.setPointer(slot, handle);
      gogs_.add(handle, overlay);
    };
    switch (op)
    {
    case PI_GOG_LOAD_FILE:
    case PI_GOG_LOAD_WVS:
    {
      // GOG: ints {0, finalized}, strings {file}, pointers {&hostId, answer}
      // WVS: ints {3}, strings {file}, pointers {answer}
      const bool wvs = op == PI_GOG_LOAD_WVS;
      const char* what = wvs ? "loadWVSFile" : "loadGOGFile";
      GogOverlay o;
      o.wvs = wvs;
      o.fileName = a.stringAt(0);
      // A WVS request carries neither flag nor entity, so such a file keeps the defaults:
      // finalized, and host 0 for none.
      if (!wvs)
      {
        if (!a.hasInts(2) || !a.hasPointers(2))
          return refuse_(what, "needs the finalized flag, the entity and the answer slot");
        o.finalized = a.intAt(1) != 0;
        o.host = idAt(a, 0);
        if (o.host != 0 && !entityExists_(o.host))
          return refuse_(what, "unknown entity " + std::to_string(o.host));
      }
      else if (!a.hasPointers(1))
        return refuse_(what, "needs the answer slot");
      if (!readTextFile(o.fileName, o.text, why, kMaxOverlayBytes))
        return refuse_(what, why);
      // For a GOG overlay pointers[0] is the entity id, which moves the answer to slot 1.
      load(o, wvs ? 0 : 1);
      break;
    }
    case PI_GOG_LOAD_STREAM:
    {
      // ints {6}, pointers {&stream, &hostId, answer}
      auto* in = static_cast<std::istream*>(a.pointerAt(0));
      if (in == nullptr || !a.hasPointers(3))
        return refuse_("loadGOGStream", "needs a stream and the answer slot");
      // The overlay has no file name, so a find by name and the file name lists pass it over; it
      // also stays finalized, as the request has no flag for that.
      GogOverlay o;
      o.host = idAt(a, 1);
      if (o.host != 0 && !entityExists_(o.host))
        return refuse_("loadGOGStream", "unknown entity " + std::to_string(o.host));
      std::ostringstream content;
      // Inserting a buffer with nothing to read would set failbit on the target, so an exhausted
      // stream is skipped and falls to the empty text test.
      if (in->peek() != std::char_traits<char>::eof())
        content << in->rdbuf();
      o.text = content.str();
      if (in->bad() || o.text.empty())
        return refuse_("loadGOGStream", "the stream holds no overlay");
      load(o, 2);
      break;
    }
    // No status is written here: a null answer means that no GOG overlay has the name.
    case PI_GOG_FIND: a.setPointer(0, gogs_.findByName(a.stringAt(0))); break;
    case PI_GOG_GET_HOST:
    {
      // pointers {&answer, handle}
      const GogOverlay* o = overlayAt(1, false, "getGOGHost");
      if (o != nullptr)
        writeAt<unsigned long>(a, 0, o->host);
      break;
    }
    case PI_GOG_SHOW_FILE:
    case PI_GOG_SHOW_WVS:
    {
      // ints {op, show, answer}
      a.setInt(2, 1);
      GogOverlay* o = overlayAt(0, op == PI_GOG_SHOW_WVS, op == PI_GOG_SHOW_WVS ? "showWVSFile" : "showGOGFile");
      if (o == nullptr || !a.hasInts(3))
        return;
      o->shown = a.intAt(1) != 0;
      a.setInt(2, 0);
      break;
    }
    // These operations share one status in ints[1]: it starts at 1 for failure, so a return
    // anywhere in the inner switch leaves it so, and only a break reaches the 0 at the end.
    default:
    {
      // The rest: ints {op, answer, ...}
      a.setInt(1, 1);
      switch (op)
      {
      case PI_GOG_UNLOAD_FILE:
      case PI_GOG_UNLOAD_WVS:
      {
        void* handle = a.pointerAt(0);
        if (overlayAt(0, op == PI_GOG_UNLOAD_WVS, op == PI_GOG_UNLOAD_WVS ? "unloadWVSFile" : "unloadGOGFile") ==
            nullptr)
          return;
        // The registry goes first: its observers receive the handle during remove, before the host
        // object behind it is destroyed.
        gogs_.remove(handle);
        host.objects().destroy(handle);
        break;
      }
      case PI_GOG_SERIALIZE:
      {
        // The text goes out as it was loaded; colours, offsets and visibility set since then are
        // not part of it.
        const GogOverlay* o = overlayAt(0, false, "serializeGOGToStream");
        auto* out = static_cast<std::ostream*>(a.pointerAt(1));
        if (o == nullptr)
          return;
        if (out == nullptr)
          return refuse_("serializeGOGToStream", "no stream");
        *out << o->text;
        if (!*out)
          return refuse_("serializeGOGToStream", "the stream could not be written");
        break;
      }
      case PI_GOG_REGISTER_OBSERVER:
        if (!gogs_.addObserver(static_cast<GOGEventObserver*>(a.pointerAt(0)), plugin))
          return refuse_("registerGOGObserver", "no observer, or one already registered");
        break;
      case PI_GOG_REMOVE_OBSERVER:
        if (!gogs_.removeObserver(static_cast<GOGEventObserver*>(a.pointerAt(0))))
          return refuse_("removeGOGObserver", "not a registered observer");
        break;
      case PI_GOG_SET_LINE_COLOR:
      case PI_GOG_SET_FILL_COLOR:
      {
        // The cast keeps the bit pattern, so an int of -1 is stored as 0xFFFFFFFF.
        GogOverlay* o = overlayAt(0, false, op == PI_GOG_SET_LINE_COLOR ? "setGOGLineColor" : "setGOGFillColor");
        if (o == nullptr || !a.hasInts(3))
          return;
        (op == PI_GOG_SET_LINE_COLOR ? o->lineColor : o->fillColor) = static_cast<unsigned int>(a.intAt(2));
        break;
      }
      case PI_GOG_GET_ALL:
      {
        auto* list = static_cast<std::vector<void*>*>(a.pointerAt(0));
        // The -1 fallback lies below the valid range, so a request without a type is refused
        // rather than read as 0.
        const int type = a.intAt(2, -1);
        if (list == nullptr || type < GOG_TYPE_FINALIZED || type > GOG_TYPE_FINALIZED_AND_PROVISIONAL)
          return refuse_("getAllGOGObjects", "needs a list and a storage type in [0, 2]");
        for (void* h : gogs_.order())
        {
          const GogOverlay& o = gogs_.all().at(h);
          // For the finalized type the inner comparison is true and finalized overlays pass; for
          // the provisional one it is false, so overlays with finalized false pass. Handles are
          // appended and the list is not cleared.
          if (!o.wvs && (type == GOG_TYPE_FINALIZED_AND_PROVISIONAL || o.finalized == (type == GOG_TYPE_FINALIZED)))
            list->push_back(h);
        }
        break;
      }
      case PI_GOG_GET_FILENAME:
      {
        const GogOverlay* o = overlayAt(0, false, "getGOGFilename");
        auto* name = static_cast<std::string*>(a.pointerAt(1));
        if (o == nullptr)
          return;
        if (name == nullptr)
          return refuse_("getGOGFilename", "no name to fill");
        *name = o->fileName;
        break;
      }
      case PI_GOG_SET_ORIENTATION_OFFSETS:
      {
        // ints {15, answer, f1, f2, f3}, doubles {o1, o2, o3}
        GogOverlay* o = overlayAt(0, false, "setGOGOrientationOffsets");
        if (o == nullptr)
          return;
        // All values are checked before the first write, so a refused request leaves the stored
        // offsets unchanged.
        if (!a.hasInts(5) || !a.hasDoubles(3) || !std::isfinite(a.doubleAt(0)) || !std::isfinite(a.doubleAt(1)) ||
            !std::isfinite(a.doubleAt(2)))
          return refuse_("setGOGOrientationOffsets", "needs three flags and three finite offsets");
        for (int i = 0; i < 3; ++i)
        {
          o->offsetFlags[i] = a.intAt(2 + i) != 0;
          o->offsets[i] = a.doubleAt(i);
        }
        break;
      }
      case PI_GOG_GET_ORIENTATION_OFFSETS:
      {
        // pointers {handle, f1, f2, f3, o1, o2, o3}
        const GogOverlay* o = overlayAt(0, false, "getGOGOrientationOffsets");
        if (o == nullptr)
          return;
        // For i = 2 the flag goes to pointers[3] and the offset to pointers[6].
        for (int i = 0; i < 3; ++i)
        {
          writeAt<bool>(a, 1 + i, o->offsetFlags[i]);
          writeAt<double>(a, 4 + i, o->offsets[i]);
        }
        break;
      }
      default: return refuse_("GOG service", operationText(a));
      }
      a.setInt(1, 0);
    }
    }
  });
}
}
