// The action, dialog, file and handler services of the common view family.

#include <string>
#include <vector>

#include "framework/binding/PIRecords.h"
#include "framework/common/PIActions.h"
#include "framework/common/PIFileDialogs.h"
#include "framework/common/PIFileDelegates.h"
#include "framework/common/PIHandlers.h"
#include "framework/common/PIPreferenceFiles.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/common_view/Accelerators.h"
#include "standin/host/common_core/CommonCoreFamily.h"
#include "standin/host/common_view/CommonViewFamily.h"

namespace korvStandin
{
// Three record layouts are decoded into one FileDialogs::Request, and the answer goes back in the
// layout's last string. The handler itself returns null in all cases. A record with too few values
// is left as it came, and no dialog opens.
void CommonViewFamily::serveFileDialogs(Host& host)
{
  host.serve(PI_SERVICE_FILE_DIALOG, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               const int operation = a.subOperation();
               // Handled first because it opens no dialog: the strings are {key, group, directory}
               // and go to the preferences, where a later dialog with the same key and group finds
               // its starting place. An empty key stores nothing.
               if (operation == PI_FILE_DIALOG_SET_STORED_DIRECTORY)
               {
                 if (a.hasStrings(3))
                   fileDialogs_.setStoredDirectory(a.stringAt(0), a.stringAt(1), a.stringAt(2));
                 return nullptr;
               }
               FileDialogs::Request request;
               std::size_t resultSlot = 0;
               if (operation == PI_FILE_DIALOG_LOAD || operation == PI_FILE_DIALOG_SAVE)
               {
                 // caption, key, filter, group, start, result
                 if (!a.hasInts(2) || !a.hasStrings(6))
                   return nullptr;
                 request.kind = operation == PI_FILE_DIALOG_LOAD ? FileDialogs::Kind::Load : FileDialogs::Kind::Save;
                 // Here ints[1] is an input, not a result slot: any nonzero value sets the flag.
                 request.flag = a.intAt(1) != 0;
                 request.filter = a.stringAt(2);
                 request.group = a.stringAt(3);
                 request.startPath = a.stringAt(4);
                 resultSlot = 5;
               }
               else if (operation == PI_FILE_DIALOG_DIRECTORY)
               {
                 // caption, key, group, start, result
                 if (!a.hasStrings(5))
                   return nullptr;
                 // Without a filter, the group and start move down one place, to strings 2 and 3
                 // instead of 3 and 4, and the result to 4. No flag is read, so it stays false.
                 request.kind = FileDialogs::Kind::Directory;
                 request.group = a.stringAt(2);
                 request.startPath = a.stringAt(3);
                 resultSlot = 4;
               }
               else
                 return nullptr;
               request.caption = a.stringAt(0);
               request.key = a.stringAt(1);
               request.parent = a.pointerAt(0);
               const std::string answer = fileDialogs_.show(request);
               r.host.say("file dialog \"" + request.caption + "\": " +
                          (answer.empty() ? std::string("cancelled") : "\"" + answer + "\""));
               // Written on cancel too, so the caller's slot ends up empty instead of keeping what
               // it held before.
               a.setString(resultSlot, answer);
               return nullptr;
             },
             name());
}

// A switch on the operation turns the record into a call on actions_ or an accelerator function.
// Cases that use ints or strings check the counts first, so a record that is too short comes back
// unchanged. Answers go into ints[1], strings[0] or the caller's list, never into the returned
// pointer.
void CommonViewFamily::serveActions(Host& host)
{
  host.serve(PI_SERVICE_ACTIONS, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               const std::string actionName = a.stringAt(0);
               // The usual shape: ints {operation, result slot, inputs...}, strings {name}.
               auto answer = [&](int value) { a.setInt(1, value); };
               // The counts include the operation and the result slot. needs(3, 1) therefore means
               // one input at ints[2] and a name, and needs(4, 1), used for setting a hot key,
               // means inputs at ints[2] and ints[3].
               auto needs = [&](std::size_t ints, std::size_t strings) {
                 return a.hasInts(ints) && a.hasStrings(strings);
               };
               switch (a.subOperation())
               {
               // strings[0] is the accelerator text here, not an action name. The unsigned code
               // crosses the record as an int, so one with its top bit set looks negative until
               // the unparse case casts it back.
               case PI_ACTION_PARSE_ACCELERATOR:
                 if (needs(2, 1))
                   answer(static_cast<int>(parseAcceleratorText(a.stringAt(0))));
                 break;
               case PI_ACTION_UNPARSE_ACCELERATOR:  // the code is an input; the text comes back in strings[0]
                 if (needs(2, 1))
                   a.setString(0, unparseAcceleratorCode(static_cast<unsigned int>(a.intAt(1))));
                 break;
               // r.plugin is passed along with the callback so that forgetPlugin can drop it
               // before the plug-in's code is unloaded.
               case PI_ACTION_CREATE:  // strings {group, name}
                 if (needs(2, 2))
                   answer(actions_.create(a.stringAt(0), a.stringAt(1),
                                          static_cast<FunctorTwoParams__*>(a.pointerAt(0)), r.plugin));
                 break;
               case PI_ACTION_EXECUTE:
                 if (needs(2, 1))
                   answer(actions_.execute(actionName));
                 break;
               case PI_ACTION_EXISTS:
                 if (needs(2, 1))
                   answer(actions_.exists(actionName) ? 1 : 0);
                 break;
               case PI_ACTION_GET_HOT_KEY:
                 if (needs(3, 1))
                   answer(static_cast<int>(actions_.hotKey(actionName, a.intAt(2))));
                 break;
               case PI_ACTION_SET_HOT_KEY:
                 if (needs(4, 1))
                   answer(actions_.setHotKey(actionName, static_cast<unsigned int>(a.intAt(2)), a.intAt(3)));
                 break;
               // The reverse lookup: the key comes in at ints[1] and the name replaces strings[0],
               // so that string must be present even though its content is not used.
               case PI_ACTION_FOR_HOT_KEY:
                 if (needs(2, 1))
                   a.setString(0, actions_.actionForKey(static_cast<unsigned int>(a.intAt(1))));
                 break;
               // An unknown action answers 0, just like one whose state is off; a caller that must
               // tell them apart asks PI_ACTION_EXISTS as well.
               case PI_ACTION_IS_ENABLED:
               case PI_ACTION_IS_CHECKED:
               case PI_ACTION_IS_SHOWN:
                 if (needs(2, 1))
                 {
                   const Actions::Action* action = actions_.find(actionName);
                   bool on = false;
                   if (action != nullptr)
                     on = a.subOperation() == PI_ACTION_IS_ENABLED   ? action->enabled
                          : a.subOperation() == PI_ACTION_IS_CHECKED ? action->checked
                                                                     : action->shown;
                   answer(on ? 1 : 0);
                 }
                 break;
               case PI_ACTION_SET_ENABLED:
                 if (needs(3, 1))
                   answer(actions_.setEnabled(actionName, a.intAt(2) != 0));
                 break;
               case PI_ACTION_SET_CHECKED:
                 if (needs(3, 1))
                   answer(actions_.setChecked(actionName, a.intAt(2) != 0));
                 break;
               case PI_ACTION_SET_VISIBLE:
                 if (needs(3, 1))
                   answer(actions_.setShown(actionName, a.intAt(2) != 0));
                 break;
               // strings[0] is a file path. The answer is 0 for success and 1 for failure, the
               // reverse of the yes/no answers above, where 1 means yes.
               case PI_ACTION_LOAD_HOT_KEY_FILE:
                 if (needs(2, 1))
                 {
                   std::string error;
                   const bool loaded = actions_.loadHotKeys(a.stringAt(0), error);
                   if (!loaded)
                     r.host.say("hot keys not loaded: " + error);
                   answer(loaded ? 0 : 1);
                 }
                 break;
               // One int is enough because no result is written: a failed save is told to the
               // host, and the record shows no sign of it.
               case PI_ACTION_SAVE_HOT_KEY_FILE:
                 if (needs(1, 1))
                 {
                   std::string error;
                   if (!actions_.saveHotKeys(a.stringAt(0), error))
                     r.host.reportFileNotWritten("hot keys not saved: " + error);
                 }
                 break;
               case PI_ACTION_NAMES:  // appended to the caller's list
                 // The pointer must be the address of a standard vector of strings, so caller and
                 // host have to share one standard library layout. A null pointer skips the work.
                 if (auto* names = static_cast<std::vector<std::string>*>(a.pointerAt(0)))
                 {
                   for (const std::string& n : actions_.names())
                     names->push_back(n);
                 }
                 break;
               default: break;
               }
               return nullptr;
             },
             name());
}

// strings[0] is the path for both operations. They act on the same preferences_ object in which
// the file dialogs keep their directories, so a load can also change where the next dialog opens.
void CommonViewFamily::servePreferenceFiles(Host& host)
{
  host.serve(PI_SERVICE_PREFERENCE_FILE, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
               if (!a.hasStrings(1))
                 return nullptr;
               std::string error;
               // The slot count is part of the condition: a load without room for its result
               // matches neither branch, so nothing is read.
               if (a.subOperation() == PI_PREFERENCE_FILE_LOAD && a.hasInts(2))
               {
                 const bool loaded = preferences_.load(a.stringAt(0), error);
                 if (!loaded)
                   r.host.say("preferences not loaded: " + error);
                 a.setInt(1, loaded ? 0 : 1);
               }
               else if (a.subOperation() == PI_PREFERENCE_FILE_SAVE)
               {
                 if (!preferences_.save(a.stringAt(0), error))
                   r.host.reportFileNotWritten("preferences not saved: " + error);
               }
               return nullptr;
             },
             name());
}

// File handlers, network handlers and delegates all end up in handlers_ together with r.plugin,
// which forgetPlugin needs to find them again. The core family is looked up once, while this runs;
// if the host has it, the delegate handler is handed over and this family does not register that
// service itself.
void CommonViewFamily::serveHandlers(Host& host)
{
  host.serve(PI_SERVICE_FILE_HANDLER, RecordKind::RegisterHandler,
             [this](ServiceRequest& r) -> void* {
               const auto& record = r.as<PI_REGISTER_HANDLER_DATA>();
               handlers_.addFileHandler(Handlers::FileHandler{record.text, record.secondText, record.number, r.plugin});
               return nullptr;
             },
             name());
  host.serve(PI_SERVICE_NETWORK_HANDLER, RecordKind::RegisterHandler,
             [this](ServiceRequest& r) -> void* {
               const auto& record = r.as<PI_REGISTER_HANDLER_DATA>();
               // Only the second text counts for a network handler; the record's first text and
               // number are not read.
               handlers_.addNetworkHandler(Handlers::NetworkHandler{record.secondText, r.plugin});
               return nullptr;
             },
             name());
  // ints {operation, result slot, number?}; strings {text, second text}; pointers {delegate}.
  ServiceHandler delegates = [this](ServiceRequest& r) -> void* {
    CatchAllArgs a(r.as<PI_DATA_CATCHALL>());
    Handlers::Delegate d;
    void* delegate = a.pointerAt(0);
    // The operation decides which of two delegate types the untyped pointer is cast to. A wrong
    // pairing would still compile and then call through the wrong class.
    switch (a.subOperation())
    {
    case PI_DELEGATE_EXPORT:
      d.use = Handlers::DelegateUse::Export;
      d.exportDelegate = static_cast<PICommon::FileExportDelegate*>(delegate);
      break;
    case PI_DELEGATE_OPEN_ADVANCED:
      d.use = Handlers::DelegateUse::OpenAdvanced;
      d.exportDelegate = static_cast<PICommon::FileExportDelegate*>(delegate);
      break;
    case PI_DELEGATE_IMPORT_EXPORT:
      d.use = Handlers::DelegateUse::ImportExport;
      d.importExportDelegate = static_cast<PICommon::FileImportExportDelegate*>(delegate);
      break;
    case PI_DELEGATE_IMPORT_OPEN_ADVANCED:
      d.use = Handlers::DelegateUse::ImportOpenAdvanced;
      d.importExportDelegate = static_cast<PICommon::FileImportExportDelegate*>(delegate);
      break;
    default: return nullptr;  // recording and anything else: not ours
    }
    if (!a.hasInts(2) || !a.hasStrings(2) || !a.hasPointers(1))
      return nullptr;
    d.text = a.stringAt(0);
    d.secondText = a.stringAt(1);
    // The third int is optional. hasNumber keeps a given 0 apart from no number at all: with two
    // ints it is false, with three, the last being 0, it is true.
    d.hasNumber = a.hasInts(3);
    d.number = a.intAt(2);
    d.plugin = r.plugin;
    a.setInt(1, handlers_.addDelegate(d) ? 0 : 1);
    return nullptr;
  };
  // The service is shared with recording: where the core family serves it, it hands
  // the sub-operations other than its own to this handler.
  if (CommonCoreFamily* core = host.family<CommonCoreFamily>())
    core->setFileRegistrationHandler(delegates);
  else
    host.serve(PI_SERVICE_FILE_DELEGATES, RecordKind::CatchAll, delegates, name());
}
}
