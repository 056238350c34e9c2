/*
 * Registers the view and user interface services with the host and answers them. A handler unpacks
 * its record, calls one of the state objects the family owns, and passes any result back through
 * the record or the returned pointer. Catch-all handlers check how many values a record holds
 * before relying on them, and where they report an outcome in ints[1], 0 is success and 1 failure.
 * Bare services get a raw address whose type is fixed only by the service's convention. Opening
 * the toolkit windows is a step apart from install.
 */
#include "standin/host/common_view/CommonViewFamily.h"

#include <cstdint>
#include <sstream>

#include "framework/binding/PIRecords.h"
#include "framework/common/PIHostWindows.h"
#include "framework/common/PIOverlayText.h"
#include "framework/common/PIViewports.h"
#include "standin/host/CatchAllArgs.h"

namespace korvStandin
{
// The handlers registered below capture this, so the family must stay at the same address for as
// long as the host can call them.
void CommonViewFamily::install(Host& host)
{
  serveViewports(host);
  serveOverlayTexts(host);
  serveFeedback(host);
  serveWindows(host);
  serveFileDialogs(host);
  serveActions(host);
  servePreferenceFiles(host);
  serveHandlers(host);
}

// The toolkit is opened before windows_ is touched, so a failure leaves the family as it was; on
// success windows_ takes over its ownership.
bool CommonViewFamily::openHostWindows(const std::string& display, std::string& error)
{
  std::unique_ptr<HostToolkit> toolkit = openFoxToolkit(display, error);
  if (!toolkit)
    return false;
  windows_.open(std::move(toolkit));
  return true;
}

// The argument must be the same value the host puts in r.plugin, since that is what was passed on
// with the actions and handlers.
void CommonViewFamily::forgetPlugin(void* plugin)
{
  actions_.forgetPlugin(plugin);
  handlers_.forgetPlugin(plugin);
}

namespace
{
// The one-argument viewport services pass the address of the caller's own value.
const std::string* nameRecord(ServiceRequest& r) { return static_cast<const std::string*>(r.record); }
}

void CommonViewFamily::serveViewports(Host& host)
{
  host.serve(PI_SERVICE_SET_VIEWPORT, RecordKind::Bare,
             [this](ServiceRequest& r) -> void* {
               if (const std::string* name = nameRecord(r))
                 viewports_.makeCurrent(*name);
               return nullptr;
             },
             name());
  // Answers a C string the host owns; the caller copies it at once.
  host.serve(PI_SERVICE_VIEWPORT_NAME, RecordKind::Bare,
             [this](ServiceRequest& r) -> void* {
               const int* index = static_cast<const int*>(r.record);
               // The const_cast is needed because a handler returns a plain void pointer; the text
               // must not be written to. A null index answers null.
               return index != nullptr ? const_cast<char*>(viewports_.nameAt(*index)) : nullptr;
             },
             name());
  host.serve(PI_SERVICE_VIEWPORT_COUNT, RecordKind::Bare,
             [this](ServiceRequest& r) -> void* {
               if (int* count = static_cast<int*>(r.record))
                 *count = static_cast<int>(viewports_.count());
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_NEXT_VIEWPORT, RecordKind::Bare,
             [this](ServiceRequest&) -> void* {
               viewports_.next();
               return nullptr;
             },
             name());
  // No record deletes them all; a name deletes one.
  host.serve(PI_SERVICE_DELETE_VIEWPORT, RecordKind::Bare,
             [this](ServiceRequest& r) -> void* {
               // An empty name is still a name and goes to remove(); only a null record clears the
               // whole list.
               if (const std::string* name = nameRecord(r))
                 viewports_.remove(*name);
               else
                 viewports_.removeAll();
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_CREATE_VIEWPORT, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               // ints[0] is create()'s first argument here, not an operation, and there is no
               // result slot: a refused viewport is only reported through the host.
               if (!a.hasDoubles(4) || !a.hasInts(1) || !a.hasStrings(1))
                 return nullptr;
               if (!viewports_.create(a.intAt(0), a.stringAt(0), a.doubleAt(0), a.doubleAt(1), a.doubleAt(2),
                                      a.doubleAt(3)))
                 r.host.say("viewport \"" + a.stringAt(0) + "\" not created (name empty or taken, or bad extents)");
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_TOGGLE_VIEWPORT, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               // Despite the service's name this sets a state and does not flip it: ints[1] is the
               // wanted visibility, so sending 1 twice asks for the same shown state.
               if (a.subOperation() == 0 && a.hasInts(2) && a.hasStrings(1))
                 viewports_.setShown(a.stringAt(0), a.intAt(1) != 0);
               return nullptr;
             },
             name());
}

// pointers[1] changes its meaning with the operation: a description to read for create and update,
// one to fill for get, and an unsigned int to fill for the background query. Remove and set
// background do not use it.
void CommonViewFamily::serveOverlayTexts(Host& host)
{
  host.serve(PI_SERVICE_OVERLAY_TEXT, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               // pointers[0] is the id (for create: where the new id goes).
               int* id = static_cast<int*>(a.pointerAt(0));
               if (id == nullptr)
                 return nullptr;
               void* subject = a.pointerAt(1);
               // Create is settled before the count check because it answers through the id and
               // needs no result slot; the other operations do need ints[1]. With no description
               // the id is left as it was.
               if (a.subOperation() == PI_OVERLAY_TEXT_CREATE)
               {
                 if (subject != nullptr)
                   *id = overlayTexts_.create(*static_cast<const PICommon::PIOverlayText*>(subject));
                 return nullptr;
               }
               if (!a.hasInts(2))
                 return nullptr;
               bool done = false;
               switch (a.subOperation())
               {
               case PI_OVERLAY_TEXT_UPDATE:
                 // The null test has to stay on the left: it keeps the dereference from running
                 // without a description.
                 done = subject != nullptr &&
                        overlayTexts_.update(*id, *static_cast<const PICommon::PIOverlayText*>(subject));
                 break;
               case PI_OVERLAY_TEXT_REMOVE: done = overlayTexts_.remove(*id); break;
               case PI_OVERLAY_TEXT_GET:
                 if (const OverlayTexts::Entry* e = overlayTexts_.find(*id); e != nullptr && subject != nullptr)
                 {
                   *static_cast<PICommon::PIOverlayText*>(subject) = e->description;
                   done = true;
                 }
                 break;
               case PI_OVERLAY_TEXT_SET_BACKGROUND:
                 // The cast keeps the bits, so an int of -1 is passed on as 0xFFFFFFFF.
                 done = a.hasInts(3) && overlayTexts_.setBackground(*id, static_cast<std::uint32_t>(a.intAt(2)));
                 break;
               case PI_OVERLAY_TEXT_GET_BACKGROUND:
                 if (const OverlayTexts::Entry* e = overlayTexts_.find(*id); e != nullptr && subject != nullptr)
                 {
                   *static_cast<unsigned int*>(subject) = e->background;
                   done = true;
                 }
                 break;
               default: return nullptr;  // not an overlay-text operation: untouched
               }
               // A get with an unknown id or no place to write to arrives here with done still
               // false and answers 1.
               a.setInt(1, done ? 0 : 1);
               return nullptr;
             },
             name());
}

void CommonViewFamily::serveFeedback(Host& host)
{
  // Only the start of an override carries a value, the cursor in ints[1]; the other operations
  // need nothing further, and none of them writes a result.
  host.serve(PI_SERVICE_CURSOR, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               switch (a.subOperation())
               {
               case PI_CURSOR_BEGIN_WAIT: feedback_.beginWait(); break;
               case PI_CURSOR_END_WAIT: feedback_.endWait(); break;
               case PI_CURSOR_BEGIN_OVERRIDE:
                 if (a.hasInts(2))
                   feedback_.beginOverride(a.intAt(1));
                 break;
               case PI_CURSOR_END_OVERRIDE: feedback_.endOverride(); break;
               default: break;
               }
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_REDRAW, RecordKind::Bare,
             [this](ServiceRequest&) -> void* {
               feedback_.redraw();
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_DRAW_PRIORITY, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               if (a.subOperation() != 0 || !a.hasInts(3))
                 return nullptr;
               // The priority is passed on with the plug-in that asked for it, and the answer is 0
               // whatever its value.
               feedback_.setDrawPriority(r.plugin, a.intAt(2));
               a.setInt(1, 0);
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_TOAST, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               if (a.subOperation() != 0 || !a.hasInts(3) || !a.hasStrings(1))
                 return nullptr;
               // A length of 1 is announced as long, any other value as a plain toast. A toast
               // that was refused is not announced and answers 1.
               const bool shown = feedback_.showToast(a.stringAt(0), a.intAt(2));
               if (shown)
                 r.host.say(std::string(a.intAt(2) == 1 ? "toast (long): " : "toast: ") + a.stringAt(0));
               a.setInt(1, shown ? 0 : 1);
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_MESSAGE_BOX, RecordKind::PointerStringAndString,
             [this](ServiceRequest& r) -> void* {
               const auto& record = r.as<PI_DATA_POINTER_STRING_AND_STRING>();
               feedback_.showMessageBox(UserFeedback::MessageBox{record.text, record.secondText, record.pointer});
               r.host.say("message box \"" + record.text + "\": " + record.secondText);
               return nullptr;
             },
             name());
}

// windows_ is asked on each call, not at registration, so the objects become available once
// openHostWindows has succeeded, even after install. Until then the answers are null.
void CommonViewFamily::serveWindows(Host& host)
{
  host.serve(PI_SERVICE_PLUGIN_TOOLBAR, RecordKind::Bare,
             [this](ServiceRequest&) -> void* { return windows_.pluginToolbar(); }, name());
  host.serve(PI_SERVICE_PLUGIN_MENU_PANE, RecordKind::Bare,
             [this](ServiceRequest&) -> void* { return windows_.pluginMenuPane(); }, name());
  host.serve(PI_SERVICE_APPLICATION, RecordKind::Bare,
             [this](ServiceRequest&) -> void* { return windows_.application(); }, name());
  host.serve(PI_SERVICE_MAIN_WINDOW, RecordKind::Bare,
             [this](ServiceRequest&) -> void* { return windows_.mainWindow(); }, name());
  // The handle goes into the caller's pointer-sized slot.
  host.serve(PI_SERVICE_MAIN_WINDOW_HANDLE, RecordKind::Bare,
             [this](ServiceRequest& r) -> void* {
               // Unlike the objects above, the handle comes back through the record; the returned
               // pointer is null even on success.
               if (void** slot = static_cast<void**>(r.record))
                 *slot = windows_.mainWindowHandle();
               return nullptr;
             },
             name());
}
}
