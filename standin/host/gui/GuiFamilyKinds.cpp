// The requests of the widget kinds that keep more than a value: lists, option menus,
// spinners, switchers, tab widgets, text-field placeholders, dialogs' close observers
// and docking flags, and progress dialogs.
//
// Each request names its widget by handle; a handle that is not a live widget of the
// kind the request is for leaves the record untouched and answers null, as no host
// would. Catch-all inputs are read through CatchAllArgs, so a record with too few
// inputs changes nothing; answers go only into slots the plug-in sent.

#include <algorithm>
#include <array>

#include "framework/binding/PIRecords.h"
#include "framework/gui/PIGuiServices.h"
#include "framework/gui/PITabWidget.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/gui/GuiFamily.h"

namespace korvStandin
{
namespace
{
// The record type a handler names must be the one that belongs to the RecordKind it was served
// with, as PI_DATA_POINTER_AND_INT goes with PointerAndInt. The reference is to the plug-in's own
// record, so assigning to a field is how a handler answers.
template <class Record>
Record& recordOf(ServiceRequest& r)
{
  return r.as<Record>();
}

int answer(bool done) { return done ? 0 : 1; }  // the option-menu changes: 0 done
}

// Serves one handler per request id, all under this family's name. The handlers share a pattern:
// find the widget with widgetOf_, check that the needed slots were sent, then act on the model or
// on the widget's fields. They keep this family's address and the model's, so both must stay alive
// as long as the host can call them.
void GuiFamily::installKinds_(Host& host)
{
  // The handlers copy this plain pointer, so widgets_ must hold its model before this call, and
  // putting another model there later would leave them working on the old one.
  WidgetModel* model = widgets_.get();
  const char* family = name();

  // ---- lists ----
  host.serve(PI_GUI_LIST_APPEND_ITEM, RecordKind::CatchAll,
             [this, model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               Widget* list = widgetOf_(args.pointerAt(0), WidgetKind::List);
               // This request has no sub-operation, so int slot 0 is free to take the model's
               // answer. The requests below that have sub-operations keep their values and answers
               // from int slot 1 on.
               if (list != nullptr && args.hasInts(1) && args.hasStrings(1))
                 args.setInt(0, model->appendRow(*list, args.stringAt(0), args.pointerAt(1)));
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_REMOVE_ITEM, RecordKind::PointerAndInt,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_AND_INT>(r);
               if (Widget* list = widgetOf_(rec.pointer, WidgetKind::List))
                 model->removeRow(*list, rec.intValue);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_NUM_ITEMS, RecordKind::PointerAndInt,
             [this](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_AND_INT>(r);
               Widget* list = widgetOf_(rec.pointer, WidgetKind::List);
               // The return value tells an empty list from a wrong handle: an empty list gives the
               // record back with 0 in its int, a wrong handle gives null and leaves the int as it
               // was sent.
               if (list == nullptr)
                 return nullptr;
               rec.intValue = static_cast<int>(list->rows.size());
               return r.record;
             },
             family);
  host.serve(PI_GUI_LIST_GET_SELECTED, RecordKind::PointerAndInt,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_AND_INT>(r);
               Widget* list = widgetOf_(rec.pointer, WidgetKind::List);
               if (list == nullptr)
                 return nullptr;
               // The record's int is both input and answer: the value sent goes into the search
               // and is then overwritten with the result. A plug-in that still needs its own value
               // has to keep a copy.
               rec.intValue = model->firstSelected(*list, rec.intValue);
               return r.record;
             },
             family);
  host.serve(PI_GUI_LIST_SET_SELECTED, RecordKind::PointerIntAndBool,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_INT_AND_BOOL>(r);
               if (Widget* list = widgetOf_(rec.pointer, WidgetKind::List))
                 model->selectRow(*list, rec.intValue, rec.boolValue);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_DESELECT_ALL, RecordKind::Bare,
             [this, model](ServiceRequest& r) -> void* {
               // A bare request carries no struct: the record pointer is itself the list's handle.
               if (Widget* list = widgetOf_(r.record, WidgetKind::List))
                 model->deselectAll(*list);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_GET_ITEM_TEXT, RecordKind::PointerIntAndString,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_INT_AND_STRING>(r);
               Widget* list = widgetOf_(rec.pointer, WidgetKind::List);
               // An unknown list and a row the model does not find both end up as a null row, so a
               // single check below covers the two cases.
               const ListRow* row = list != nullptr ? model->row(*list, rec.intValue) : nullptr;
               if (row == nullptr)
                 return nullptr;
               rec.text = row->text;
               return r.record;
             },
             family);
  host.serve(PI_GUI_LIST_SET_ITEM_TEXT, RecordKind::PointerIntAndString,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_INT_AND_STRING>(r);
               if (Widget* list = widgetOf_(rec.pointer, WidgetKind::List))
                 model->setRowText(*list, rec.intValue, rec.text);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_GET_ITEM_DATA, RecordKind::PointerAndInt,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_AND_INT>(r);
               Widget* list = widgetOf_(rec.pointer, WidgetKind::List);
               const ListRow* row = list != nullptr ? model->row(*list, rec.intValue) : nullptr;
               // Null can mean a wrong handle, a row that does not exist or a row whose data is
               // null; the answer does not tell them apart.
               return row != nullptr ? row->data : nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_SET_ITEM_DATA, RecordKind::PointerPointerAndInt,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_POINTER_AND_INT>(r);
               // The three fields are the list, the row's data in secondPointer and the row's
               // index in intValue. The data pointer is passed on without being read here, so it
               // may point to anything the plug-in likes.
               if (Widget* list = widgetOf_(rec.pointer, WidgetKind::List))
                 model->setRowData(*list, rec.intValue, rec.secondPointer);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_APPEND_HEADER, RecordKind::PointerIntAndString,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_INT_AND_STRING>(r);
               if (Widget* list = widgetOf_(rec.pointer, WidgetKind::List))
                 model->appendColumn(*list, rec.text, rec.intValue);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_REMOVE_HEADER, RecordKind::PointerAndInt,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_AND_INT>(r);
               if (Widget* list = widgetOf_(rec.pointer, WidgetKind::List))
                 model->removeColumn(*list, rec.intValue);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_LIST_SELECTION_MODE, RecordKind::CatchAll,
             [this, model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               Widget* list = widgetOf_(args.pointerAt(0), WidgetKind::List);
               // Both sub-operations need int slot 1: set reads the new mode from it and get
               // writes the present mode into it. One check up front therefore serves both.
               if (list == nullptr || !args.hasInts(2))
                 return nullptr;
               if (args.subOperation() == PI_SELECTION_MODE_SET)
                 model->setSelectionMode(*list, args.intAt(1));
               else if (args.subOperation() == PI_SELECTION_MODE_GET)
                 args.setInt(1, list->selectionMode);
               return nullptr;
             },
             family);

  // ---- option menus ----
  host.serve(PI_GUI_OPTION_MENU_APPEND, RecordKind::PointerIntAndString,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_INT_AND_STRING>(r);
               Widget* menu = widgetOf_(rec.pointer, WidgetKind::OptionMenu);
               if (menu == nullptr)
                 return nullptr;
               rec.intValue = model->appendOption(*menu, rec.text);
               return r.record;
             },
             family);
  host.serve(PI_GUI_OPTION_MENU, RecordKind::CatchAll,
             [this, model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               Widget* menu = widgetOf_(args.pointerAt(0), WidgetKind::OptionMenu);
               // Two ints are enough for every sub-operation to run. Set-text and remove report in
               // int slot 2, which is not demanded here: with two ints sent, the change is still
               // made and its result has nowhere to go.
               if (menu == nullptr || !args.hasInts(2))
                 return nullptr;
               // For the count this slot is where the answer goes, so the value read here has no
               // meaning there. For the other sub-operations it is the index of the option.
               const int index = args.intAt(1);
               switch (args.subOperation())
               {
               case PI_OPTION_COUNT: args.setInt(1, static_cast<int>(menu->choices.size())); break;
               case PI_OPTION_TEXT:
                 // With three options, 0 to 2 are answered; -1 or 3 leaves the string slot as the
                 // plug-in sent it, which is the plug-in's sign that there is no such option.
                 if (index >= 0 && static_cast<std::size_t>(index) < menu->choices.size())
                   args.setString(0, menu->choices[index]);
                 break;
               case PI_OPTION_SET_TEXT:
                 // Without a string nothing is changed and int slot 2 is not written either, so
                 // the slot then holds neither 0 nor 1 from this request but whatever was sent.
                 if (args.hasStrings(1))
                   args.setInt(2, answer(model->setOptionText(*menu, index, args.stringAt(0))));
                 break;
               case PI_OPTION_REMOVE: args.setInt(2, answer(model->removeOption(*menu, index))); break;
               default: break;
               }
               return nullptr;
             },
             family);

  // ---- spinners, switchers, placeholders ----
  host.serve(PI_GUI_SPINNER_RANGE, RecordKind::PointerPointerAndInt,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_POINTER_AND_INT>(r);
               Widget* spinner = widgetOf_(rec.pointer, WidgetKind::Spinner);
               // The record has room for one int, so the lower end of the range travels by
               // address: a range of 1 to 10 arrives as a pointer to an int holding 1 and an
               // intValue of 10. The pointed-to int is read during the request, so it may be a
               // local variable of the caller.
               const int* minimum = static_cast<const int*>(rec.secondPointer);
               if (spinner != nullptr && minimum != nullptr)
                 model->setRange(*spinner, *minimum, rec.intValue);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_SWITCHER_SET_CURRENT, RecordKind::PointerPointerAndInt,
             [this, model](ServiceRequest& r) -> void* {
               auto& rec = recordOf<PI_DATA_POINTER_POINTER_AND_INT>(r);
               Widget* switcher = widgetOf_(rec.pointer, WidgetKind::Switcher);
               // The wanted page comes by address because intValue is the answer slot. A null
               // address is treated like a wrong handle: null is answered and the record is not
               // touched.
               const int* index = static_cast<const int*>(rec.secondPointer);
               if (switcher == nullptr || index == nullptr)
                 return nullptr;
               // The answer is the page now shown; a page that does not exist leaves -1.
               if (model->setCurrentPage(*switcher, *index))
                 rec.intValue = switcher->current;
               // The record is returned even when the page does not exist; a non-null answer just
               // means that the switcher was found. In that case nothing here writes intValue, so
               // the plug-in has to set it to -1 before asking.
               return r.record;
             },
             family);
  host.serve(PI_GUI_PLACEHOLDER_TEXT, RecordKind::CatchAll,
             [model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               // Two kinds of widget are accepted here while widgetOf_ checks for one, so the
               // lookup is done by hand. That includes counting a handle the model does not know;
               // a null handle is ignored without being counted.
               Widget* field = model->find(args.pointerAt(0));
               if (field == nullptr && args.pointerAt(0) != nullptr)
                 model->countUnknownHandle();
               const bool isField =
                   field != nullptr && (field->kind == WidgetKind::TextField || field->kind == WidgetKind::Spinner);
               if (isField && args.subOperation() == PI_PLACEHOLDER_SET && args.hasStrings(1))
                 field->placeholder = args.stringAt(0);
               return nullptr;
             },
             family);

  // ---- tab widgets ----
  host.serve(PI_GUI_TAB_WIDGET, RecordKind::CatchAll,
             [this, model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               const int op = args.subOperation();
               // Creation is dealt with before the lookup below because no tab widget exists yet:
               // pointer slot 0, which names the tab widget in the other sub-operations, is here
               // the slot that receives the new handle.
               if (op == PI_TAB_CREATE)
               {
                 if (!args.hasPointers(3))
                   return nullptr;
                 // The layout travels as the address of the proxy's own nine-int block.
                 std::array<int, 9> options;
                 const int* block = static_cast<const int*>(args.pointerAt(2));
                 // Nine ints are copied from either source, so a block sent by a plug-in must hold
                 // at least nine. A null block means the default layout.
                 std::copy(block != nullptr ? block : g_DefaultOpts, (block != nullptr ? block : g_DefaultOpts) + 9,
                           options.begin());
                 std::string error;
                 void* h = model->create(WidgetKind::TabWidget, r.plugin, args.pointerAt(1), options, "", 0, nullptr,
                                         error);
                 if (h == nullptr)
                   refuse_(r.serviceId, error);
                 // The handle is given twice, in slot 0 and as the return value. After a refusal
                 // both are null, so whichever one the plug-in looks at tells it the same.
                 args.setPointer(0, h);
                 return h;
               }
               Widget* tabs = widgetOf_(args.pointerAt(0), WidgetKind::TabWidget);
               // Adding appends and so needs no index: one int will do. The others use int slot 1,
               // either as the page's index or as the place for the answer.
               if (tabs == nullptr || !args.hasInts(op == PI_TAB_ADD ? 1 : 2))
                 return nullptr;
               const int index = args.intAt(1);
               // The children are handles, so the page has to be looked up in the model. With two
               // pages, index 2 gives a null page, which the icon and text cases check for.
               // Insert, remove and set-current do not use this lookup; they hand the plain index
               // to the model.
               Widget* page = index >= 0 && static_cast<std::size_t>(index) < tabs->children.size()
                                  ? model->find(tabs->children[index])
                                  : nullptr;
               switch (op)
               {
               case PI_TAB_COUNT: args.setInt(1, static_cast<int>(tabs->children.size())); break;
               case PI_TAB_CURRENT: args.setInt(1, tabs->current); break;
               // Unlike the switcher request, this one does not report whether the page existed. A
               // plug-in that needs to know can ask for the current page afterwards.
               case PI_TAB_SET_CURRENT: model->setCurrentPage(*tabs, index); break;
               case PI_TAB_SET_ICON:
                 // A null icon that was really sent is stored and leaves the page without an icon,
                 // whereas a pointer slot that was not sent changes nothing; hasPointers tells the
                 // two apart. An icon handle the model does not know keeps the old icon in place.
                 if (page != nullptr && args.hasPointers(2) &&
                     (args.pointerAt(1) == nullptr || model->icon(args.pointerAt(1)) != nullptr))
                   page->icon = args.pointerAt(1);
                 break;
               case PI_TAB_TEXT:
                 if (page != nullptr)
                   args.setString(0, page->text);
                 break;
               case PI_TAB_SET_TEXT:
                 if (page != nullptr && args.hasStrings(1))
                   page->text = args.stringAt(0);
                 break;
               case PI_TAB_ADD:
               // addTab_ takes -1 as "append", so an insert whose index is -1 ends up at the end
               // just as an add does.
               case PI_TAB_INSERT: return addTab_(r, *tabs, op == PI_TAB_INSERT ? index : -1);
               case PI_TAB_REMOVE: model->removeTabPage(*tabs, index); break;
               default: break;
               }
               return nullptr;
             },
             family);

  // ---- dialogs ----
  host.serve(PI_GUI_DIALOG_CLOSE_OBSERVER, RecordKind::CatchAll,
             [this, model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               Widget* dialog = widgetOf_(args.pointerAt(0), WidgetKind::DialogBox);
               void* observer = args.pointerAt(1);
               if (dialog == nullptr || observer == nullptr)
                 return nullptr;
               // Registering needs a third pointer, which is passed to the model beside the
               // observer. Unregistering goes by the observer alone, so two pointers are enough
               // for it.
               if (args.subOperation() == PI_CLOSE_OBSERVER_REGISTER && args.hasPointers(3))
                 model->addCloseObserver(*dialog, observer, args.pointerAt(2));
               else if (args.subOperation() == PI_CLOSE_OBSERVER_UNREGISTER)
                 model->removeCloseObserver(*dialog, observer);
               return nullptr;
             },
             family);
  host.serve(PI_GUI_DIALOG_DOCKING, RecordKind::CatchAll,
             [this](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               Widget* dialog = widgetOf_(args.pointerAt(0), WidgetKind::DialogBox);
               if (dialog == nullptr || !args.hasInts(2))
                 return nullptr;
               switch (args.subOperation())
               {
               // The two flags are independent: setting one neither checks nor changes the other,
               // so a dialog can be dockable while canBeDockable is false. Setting takes any
               // non-zero int as true, and asking gives exactly 0 or 1.
               case PI_DOCK_CAN_BE_DOCKABLE: args.setInt(1, dialog->canBeDockable ? 1 : 0); break;
               case PI_DOCK_IS_DOCKABLE: args.setInt(1, dialog->dockable ? 1 : 0); break;
               case PI_DOCK_SET_DOCKABLE: dialog->dockable = args.intAt(1) != 0; break;
               case PI_DOCK_SET_CAN_BE_DOCKABLE: dialog->canBeDockable = args.intAt(1) != 0; break;
               default: break;
               }
               return nullptr;
             },
             family);

  // ---- progress dialogs ----
  // The cancel state is set by the person's Cancel (WidgetDriver::cancelProgress) and
  // by the end of the run: a plug-in's long work that polls it then stops and returns,
  // and the run ends as usual. Running the pending events is the program's
  // (setProgressEvents); it is asked last, once the record is answered.
  host.serve(PI_GUI_PROGRESS_DIALOG, RecordKind::CatchAll,
             [this, model, &host](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               if (args.subOperation() == PI_PROGRESS_CREATE)
               {
                 // The new handle goes into pointer slot 1 here, since slot 0 is an input; for the
                 // tab widget it is slot 0. The return value is null on success too, and a refusal
                 // leaves slot 1 unwritten, so a plug-in should clear that slot first and look
                 // there.
                 if (!args.hasInts(3) || !args.hasStrings(2) || !args.hasPointers(2))
                   return nullptr;
                 std::string error;
                 void* h = model->createProgressDialog(r.plugin, args.pointerAt(0), args.stringAt(0), args.stringAt(1),
                                                       args.intAt(1) != 0, args.intAt(2), error);
                 if (h == nullptr)
                   refuse_(r.serviceId, error);
                 else
                   args.setPointer(1, h);
                 return nullptr;
               }
               Widget* progress = widgetOf_(args.pointerAt(0), WidgetKind::ProgressDialog);
               if (progress == nullptr)
                 return nullptr;
               const int value = args.intAt(1);
               // The value above is read before it is known to have been sent, so the two setters
               // must check this flag before using it. Show, hide, run-events and the label work
               // without a second int.
               const bool hasValue = args.hasInts(2);
               void* const handle = progress->handle;
               switch (args.subOperation())
               {
               case PI_PROGRESS_SHOW:
                 // Said once as it opens, so that a run without windows shows it too.
                 if (progress->hidden)
                   host.say("progress dialog \"" + progress->text + "\"" +
                            (progress->label.empty() ? std::string() : ": " + progress->label));
                 progress->hidden = false;
                 break;
               case PI_PROGRESS_HIDE: progress->hidden = true; break;
               case PI_PROGRESS_RUN_EVENTS:
                 // Counted before the callback runs, because the events may destroy the dialog and
                 // the widget pointer could then no longer be used. The handle was copied above
                 // for the same reason. Anything added to this case belongs before the call.
                 ++progress->eventRuns;
                 // The events may change the model: nothing of it is used after them.
                 if (progressEvents_)
                   progressEvents_(handle);
                 break;
               case PI_PROGRESS_IS_CANCELED:
                 // The end of the run is noticed when the plug-in asks, and is then stored in the
                 // widget. No request here clears the flag, so once 1 has been answered, later
                 // questions about this dialog get 1 as well.
                 if (host.runEnding())
                   progress->cancelled = true;
                 args.setInt(1, progress->cancelled ? 1 : 0);
                 break;
               case PI_PROGRESS_MAXIMUM: args.setInt(1, progress->progressMaximum); break;
               case PI_PROGRESS_VALUE: args.setInt(1, progress->progress); break;
               case PI_PROGRESS_SET_MAXIMUM:
                 // Maximum and value are stored as sent and are not checked against each other:
                 // lowering the maximum to 50 while the value is 80 leaves the value at 80. Code
                 // that draws the progress has to allow for that.
                 if (hasValue)
                   progress->progressMaximum = value;
                 break;
               case PI_PROGRESS_SET_VALUE:
                 if (hasValue)
                   progress->progress = value;
                 break;
               case PI_PROGRESS_SET_LABEL:
                 // An empty string is a valid label: it replaces the old one, and the next
                 // announcement on show then leaves out the colon and the label.
                 if (args.hasStrings(1))
                   progress->label = args.stringAt(0);
                 break;
               default: break;
               }
               return nullptr;
             },
             family);
}

// Makes a tab page in three steps: the model creates the page, the plug-in's factory wraps it in a
// proxy, and the proxy is registered for it. The answer is the proxy in pointer slot 1; the return
// value is null whether or not it worked, and a failure at any step leaves the slot unwritten.
void* GuiFamily::addTab_(ServiceRequest& r, Widget& tabs, int index)
{
  CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
  // The plug-in's page factory makes the page's proxy; without one there is nobody
  // to hand the page to, so no page is made.
  const PIGUI::PIVerticalFrameFactory* factory = static_cast<const PIGUI::PIVerticalFrameFactory*>(args.pointerAt(2));
  if (factory == nullptr || !args.hasStrings(1))
    return nullptr;
  std::string error;
  // The page has to exist before the factory is called, because the factory is given the page's
  // handle.
  void* page = widgets_->addTabPage(tabs.handle, index, args.stringAt(0), r.plugin, error);
  if (page == nullptr)
    return nullptr;
  // The proxy owns its page, as every proxy owns the widget it stands for.
  PIGUI::PIVerticalFrame* frame = factory->newVerticalFrame(page, true);
  // By now the page is already among the tab widget's children. Without a proxy nothing would own
  // it, and it would still be counted as a tab, so it is destroyed through the host's objects, the
  // way by which handles leave the model.
  if (frame == nullptr)
  {
    r.host.objects().destroy(page);
    return nullptr;
  }
  // Registered before the plug-in gets the proxy back, so that the model can already name it as
  // the sender when the page has events. From the factory call on, tabs is no longer used, since
  // the plug-in's code may have sent requests of its own that changed the model.
  widgets_->registerProxy(page, frame);
  args.setPointer(1, frame);
  return nullptr;
}
}
