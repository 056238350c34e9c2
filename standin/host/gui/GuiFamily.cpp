/*
 * Answers the GUI requests of plug-ins by working on a WidgetModel, which stands for the widgets
 * without a real screen. install() makes the model and registers a handler with the host for each
 * service; a handler then reads the request's record, resolves the widget handle in it, and
 * changes or queries the model. Creation requests share one path, driven by a table that says
 * which widget a service makes and how its record is read. Dialogs that are shown are also queued,
 * and printShownDialogs() later writes them out. The handlers keep a plain pointer to the model,
 * so it must live as long as they can be called.
 */
#include "standin/host/gui/GuiFamily.h"

#include <algorithm>
#include <iostream>

#include "framework/binding/PIRecords.h"
#include "framework/gui/PIGuiServices.h"
#include "standin/host/BindingFamily.h"
#include "standin/host/CatchAllArgs.h"
#include "standin/host/gui/WidgetTreeDump.h"

namespace korvStandin
{
namespace
{
// What the first pointer of a creation record names.
enum class First
{
  // Such a widget is created under the widget that the pointer names.
  Parent,  // the parent's host handle
  Icon     // the icon's host handle (the widget has no parent)
};

// One row per creation service: the kind it makes and the record it takes. The
// record's text, int and functor, where it has them, become the widget's creation
// text, int and callback; its options block becomes the widget's.
struct Creation
{
  // Key of the row: install() registers it and create_() searches for it.
  int id;
  WidgetKind kind;
  // Has to match what plug-ins send for this service, since it decides how the raw record is read,
  // both when the service is registered and when the record is copied.
  RecordKind record;
  First first;
};

// The label row, for example, reads a pointer and a string: the pointer is the parent and the
// string the label's text. The dialog box row reads the same record, but its pointer is an icon
// and the dialog gets no parent. A new creation service of this form needs just a new row, as
// install() and create_() both work from the table.
const Creation kCreations[] = {
    {PI_GUI_CREATE_MENU, WidgetKind::Menu, RecordKind::PointerAndString, First::Parent},
    {PI_GUI_CREATE_MENU_SEPARATOR, WidgetKind::MenuSeparator, RecordKind::Bare, First::Parent},
    {PI_GUI_CREATE_MENU_ITEM, WidgetKind::MenuItem, RecordKind::PointerStringAndFunction, First::Parent},
    {PI_GUI_CREATE_TOOLBAR_BUTTON, WidgetKind::ToolbarButton, RecordKind::PointerStringAndFunction, First::Icon},
    {PI_GUI_CREATE_VERTICAL_FRAME, WidgetKind::VerticalFrame, RecordKind::PointerAndOpts, First::Parent},
    {PI_GUI_CREATE_HORIZONTAL_FRAME, WidgetKind::HorizontalFrame, RecordKind::PointerAndOpts, First::Parent},
    {PI_GUI_CREATE_GROUP_BOX, WidgetKind::GroupBox, RecordKind::PointerAndString, First::Parent},
    {PI_GUI_CREATE_VERTICAL_MATRIX, WidgetKind::VerticalMatrix, RecordKind::PointerAndInt, First::Parent},
    {PI_GUI_CREATE_HORIZONTAL_MATRIX, WidgetKind::HorizontalMatrix, RecordKind::PointerAndInt, First::Parent},
    {PI_GUI_CREATE_SWITCHER, WidgetKind::Switcher, RecordKind::PointerAndOpts, First::Parent},
    {PI_GUI_CREATE_DIALOG_BOX, WidgetKind::DialogBox, RecordKind::PointerAndString, First::Icon},
    {PI_GUI_CREATE_PUSH_BUTTON, WidgetKind::PushButton, RecordKind::PointerStringAndFunction, First::Parent},
    {PI_GUI_CREATE_TEXT_FIELD, WidgetKind::TextField, RecordKind::PointerIntAndFunction, First::Parent},
    {PI_GUI_CREATE_LABEL, WidgetKind::Label, RecordKind::PointerAndString, First::Parent},
    {PI_GUI_CREATE_RADIO_BUTTON, WidgetKind::RadioButton, RecordKind::PointerStringAndFunction, First::Parent},
    {PI_GUI_CREATE_CHECK_BUTTON, WidgetKind::CheckButton, RecordKind::PointerStringAndFunction, First::Parent},
    {PI_GUI_CREATE_COLOR_WELL, WidgetKind::ColorWell, RecordKind::PointerIntAndFunction, First::Parent},
    {PI_GUI_CREATE_OPTION_MENU, WidgetKind::OptionMenu, RecordKind::PointerStringAndFunction, First::Parent},
    {PI_GUI_CREATE_SPINNER, WidgetKind::Spinner, RecordKind::PointerIntAndFunction, First::Parent},
    {PI_GUI_CREATE_LIST, WidgetKind::List, RecordKind::PointerIntAndString, First::Parent},
};

const Creation* creationFor(int id)
{
  // A linear search; the first row with the id wins, so an id should appear once.
  for (const Creation& c : kCreations)
  {
    if (c.id == id)
      return &c;
  }
  return nullptr;
}

// The icon sub-operations that put an icon on a widget.
bool setsIcon(int subOperation)
{
  return subOperation == PI_ICON_SET_MENU_ITEM || subOperation == PI_ICON_SET_LABEL ||
         subOperation == PI_ICON_SET_DIALOG || subOperation == PI_ICON_SET_BUTTON;
}

// Gives the image format of a load from memory. Unknown doubles as "not such a load", which the
// icon handler uses to tell these operations from the others.
ImageFormat formatOf(int subOperation)
{
  switch (subOperation)
  {
  case PI_ICON_LOAD_GIF: return ImageFormat::Gif;
  case PI_ICON_LOAD_BMP: return ImageFormat::Bmp;
  case PI_ICON_LOAD_PNG: return ImageFormat::Png;
  default: return ImageFormat::Unknown;
  }
}
}

// Makes the widget a creation request asks for and answers its handle, or null when it is refused.
// The record is first copied into a snapshot with the same fields for every record kind, so the
// rest need not know which kind was sent.
void* GuiFamily::create_(ServiceRequest& request)
{
  const Creation* row = creationFor(request.serviceId);
  if (row == nullptr)
    return nullptr;
  const RecordSnapshot sent = snapshotRecord(row->record, request.record);
  // Starts uninitialised, so whichever branch runs must fill all nine values. A record without a
  // full options block takes the defaults, whose PI_OPT_COUNT therefore has to be nine.
  std::array<int, 9> options;
  if (sent.options.size() == options.size())
    std::copy(sent.options.begin(), sent.options.end(), options.begin());
  else
    std::copy(g_DefaultOpts, g_DefaultOpts + PI_OPT_COUNT, options.begin());
  // For an icon row the pointer must not reach the model as a parent; it is used further down
  // instead.
  void* parent = row->first == First::Parent ? sent.pointer : nullptr;
  std::string error;
  void* handle =
      widgets_->create(row->kind, request.plugin, parent, options, sent.text, sent.intValue, sent.function, error);
  // The reason written by the model is kept and reported; the plug-in itself sees just the null
  // answer.
  if (handle == nullptr)
  {
    refuse_(request.serviceId, error);
    return nullptr;
  }
  // An icon handle the model does not know is passed over without refusing: the widget is still
  // made, without an icon. find() is not checked, since the handle has just come from create().
  if (row->first == First::Icon && widgets_->icon(sent.pointer) != nullptr)
    widgets_->find(handle)->icon = sent.pointer;
  return handle;
}

void GuiFamily::refuse_(int serviceId, const std::string& error)
{
  // Kept in the list whether or not a host is there to report to; before install() the message
  // goes straight to the error stream.
  refusals_.push_back("service " + std::to_string(serviceId) + " refused: " + error);
  if (host_ != nullptr)
    host_->refuse("service " + std::to_string(serviceId), error, &std::cerr);
  else
    std::cerr << "korvid-standin: " << refusals_.back() << std::endl;
}

// Finds a widget of one given kind. A non-null handle the model does not know is counted; a known
// widget of another kind gives null too, but is not counted. A null handle is simply not found.
Widget* GuiFamily::widgetOf_(void* h, WidgetKind kind)
{
  Widget* w = widgets_->find(h);
  if (w == nullptr && h != nullptr)
    widgets_->countUnknownHandle();
  return w != nullptr && w->kind == kind ? w : nullptr;
}

// Writes out the dialogs queued by the show handler since the last call, each as a dump of its
// widget tree.
void GuiFamily::printShownDialogs()
{
  std::vector<void*> shown;
  // Takes the queue over before working on it: the member is empty at once, so no dialog is
  // printed twice and one queued meanwhile waits for the next call.
  shown.swap(shownToPrint_);
  for (void* handle : shown)
  {
    // The cast picks the const find(), as printing must not change the model.
    const Widget* w = static_cast<const WidgetModel&>(*widgets_).find(handle);
    // Between showing and printing the dialog may have been destroyed or hidden again. It is then
    // dropped, not kept for later; showing it again queues it again.
    if (w == nullptr || w->hidden || host_ == nullptr)
      continue;
    std::string tree = dumpWidgetTree(*widgets_, handle);
    tree.pop_back();  // say() ends the line
    host_->say("dialog shown:\n" + tree);
  }
}

void GuiFamily::install(Host& host)
{
  // Set first, because the reporter below and refuse_() reach the host through this member.
  host_ = &host;
  registry_.setReporter([this](const std::string& text) { host_->reportProblem(text); });
  widgets_ = std::make_unique<WidgetModel>(host.objects());
  // Captured by value in the handlers below; replacing widgets_ later would leave them with a
  // dangling pointer.
  WidgetModel* model = widgets_.get();
  // The widget a request names; a handle the model does not know is counted.
  auto widgetOf = [model](void* h) -> Widget* {
    Widget* w = model->find(h);
    // Null is not counted: it names no widget, while a non-null unknown handle points to a stale
    // or wrong one.
    if (w == nullptr && h != nullptr)
      model->countUnknownHandle();
    return w;
  };

  // A proxy withdrawn from the garbage list is being destroyed: it sends no more events.
  if (BindingFamily* binding = host.family<BindingFamily>())
    binding->onWithdraw([model](void* object) { model->forgetProxy(static_cast<PIObject*>(object)); });

  // The handler does not capture its row; create_() finds it again from the request's service id.
  for (const Creation& row : kCreations)
    host.serve(row.id, row.record, [this](ServiceRequest& r) { return create_(r); }, name());

  host.serve(PI_GUI_REGISTER_PROXY, RecordKind::PointerAndPointer,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_POINTER>();
               // A proxy is registered just for a widget the model knows. The answer is null
               // either way, so the caller cannot tell.
               if (widgetOf(rec.pointer) != nullptr)
                 model->registerProxy(rec.pointer, static_cast<PIObject*>(rec.secondPointer));
               return nullptr;
             },
             name());

  // The registry: the value is written over the key, and the answer is non-null.
  host.serve(PI_GUI_REGISTRY_SET, RecordKind::PointerStringAndString,
             [this](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_STRING_AND_STRING>();
               registry_.setValue(rec.text, rec.secondText);
               return nullptr;
             },
             name());
  host.serve(PI_GUI_REGISTRY_GET, RecordKind::PointerAndString,
             [this](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_STRING>();
               // The same field carries the key in and the value out, so the key is lost to the
               // caller once this has run.
               rec.text = registry_.value(rec.text);
               return r.record;
             },
             name());

  host.serve(PI_GUI_SHOW_DIALOG_BOX, RecordKind::Bare,
             [this, widgetOf](ServiceRequest& r) -> void* {
               Widget* w = widgetOf(r.record);
               // Other kinds of widget are left as they are by this service; they are shown
               // through the flag service below.
               if (w != nullptr && w->kind == WidgetKind::DialogBox)
               {
                 w->hidden = false;
                 // Queued by handle and at most once: a dialog shown twice before the next print
                 // is printed once, in the place of its first showing. Nothing is queued while
                 // printing is switched off.
                 if (printShownDialogs_ &&
                     std::find(shownToPrint_.begin(), shownToPrint_.end(), r.record) == shownToPrint_.end())
                   shownToPrint_.push_back(r.record);
               }
               return nullptr;
             },
             name());

  // Flags: {h, flag}.
  struct FlagRow
  {
    int id;
    void (*apply)(WidgetModel&, Widget&, bool);
  };
  // The flag of PI_GUI_SHOW means hidden: true hides the widget, false shows it. Showing a dialog
  // this way does not queue it for printing. Checking goes through the model instead of setting a
  // field here.
  static const FlagRow kFlags[] = {
      {PI_GUI_SHOW, [](WidgetModel&, Widget& w, bool hidden) { w.hidden = hidden; }},
      {PI_GUI_ENABLE, [](WidgetModel&, Widget& w, bool enabled) { w.enabled = enabled; }},
      {PI_GUI_CHECK, [](WidgetModel& m, Widget& w, bool checked) { m.setChecked(w, checked); }},
  };
  for (const FlagRow& row : kFlags)
  {
    // Copied so that the handler holds the function pointer itself and no reference to the loop's
    // row.
    auto apply = row.apply;
    host.serve(row.id, RecordKind::PointerAndBool,
               [model, widgetOf, apply](ServiceRequest& r) -> void* {
                 auto& rec = r.as<PI_DATA_POINTER_AND_BOOL>();
                 if (Widget* w = widgetOf(rec.pointer))
                   apply(*model, *w, rec.boolValue);
                 return nullptr;
               },
               name());
  }

  host.serve(PI_GUI_MAP_FUNCTION, RecordKind::PointerAndFunction,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_FUNCTION>();
               // A functor for an unknown handle is dropped; the handle has then been counted by
               // the lookup.
               if (widgetOf(rec.pointer) != nullptr)
                 model->bindFunctor(rec.pointer, rec.function);
               return nullptr;
             },
             name());

  // Queries on the bare handle: non-null (the handle) means true.
  host.serve(PI_GUI_HAS_FOCUS, RecordKind::Bare,
             [widgetOf](ServiceRequest& r) -> void* {
               Widget* w = widgetOf(r.record);
               return w != nullptr && w->focus ? r.record : nullptr;
             },
             name());
  host.serve(PI_GUI_SHOWN, RecordKind::Bare,
             [widgetOf](ServiceRequest& r) -> void* {
               Widget* w = widgetOf(r.record);
               // Looks at the widget's own flag; whether a parent is hidden is not considered
               // here.
               return w != nullptr && !w->hidden ? r.record : nullptr;
             },
             name());
  host.serve(PI_GUI_SET_FOCUS, RecordKind::Bare,
             [model, widgetOf](ServiceRequest& r) -> void* {
               if (widgetOf(r.record) != nullptr)
                 model->setFocus(r.record);
               return nullptr;
             },
             name());

  // Values: a getter writes the widget's value over the preset and answers the record.
  host.serve(PI_GUI_GET_VALUE_INT, RecordKind::PointerAndInt,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_INT>();
               Widget* w = widgetOf(rec.pointer);
               // On an unknown handle the preset in the record is left untouched and the answer is
               // null, so a caller that ignores the answer still reads its own preset. The double
               // and text getters below do the same.
               if (w == nullptr)
                 return nullptr;
               rec.intValue = model->valueInt(*w);
               return r.record;
             },
             name());
  host.serve(PI_GUI_GET_VALUE_DOUBLE, RecordKind::PointerAndDouble,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_DOUBLE>();
               Widget* w = widgetOf(rec.pointer);
               if (w == nullptr)
                 return nullptr;
               rec.doubleValue = model->valueDouble(*w);
               return r.record;
             },
             name());
  host.serve(PI_GUI_GET_VALUE_TEXT, RecordKind::PointerAndString,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_STRING>();
               Widget* w = widgetOf(rec.pointer);
               if (w == nullptr)
                 return nullptr;
               rec.text = model->valueText(*w);
               return r.record;
             },
             name());
  host.serve(PI_GUI_SET_VALUE_INT, RecordKind::PointerAndInt,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_INT>();
               // Setters answer null whether or not the widget was found; an unknown handle leaves
               // its mark just in the model's count.
               if (Widget* w = widgetOf(rec.pointer))
                 model->setValueInt(*w, rec.intValue);
               return nullptr;
             },
             name());
  host.serve(PI_GUI_SET_VALUE_DOUBLE, RecordKind::PointerAndDouble,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_DOUBLE>();
               if (Widget* w = widgetOf(rec.pointer))
                 model->setValueDouble(*w, rec.doubleValue);
               return nullptr;
             },
             name());
  host.serve(PI_GUI_SET_VALUE_TEXT, RecordKind::PointerAndString,
             [model, widgetOf](ServiceRequest& r) -> void* {
               auto& rec = r.as<PI_DATA_POINTER_AND_STRING>();
               if (Widget* w = widgetOf(rec.pointer))
                 model->setValueText(*w, rec.text);
               return nullptr;
             },
             name());

  host.serve(PI_GUI_MOUSE, RecordKind::CatchAll,
             [model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               // Grabs are made and released in the name of the requesting plug-in, cursor
               // overrides by the pointer passed. An operation not listed does nothing.
               switch (args.subOperation())
               {
               case PI_MOUSE_GRAB: model->grabMouse(r.plugin); break;
               case PI_MOUSE_UNGRAB: model->ungrabMouse(r.plugin); break;
               case PI_MOUSE_CURSOR_BEGIN:
                 // Two ints are needed because the one at index 1 is read; without it no override
                 // begins.
                 if (args.hasInts(2))
                   model->beginCursorOverride(args.pointerAt(0), args.intAt(1));
                 break;
               case PI_MOUSE_CURSOR_END: model->endCursorOverride(args.pointerAt(0)); break;
               default: break;
               }
               return nullptr;
             },
             name());

  host.serve(PI_GUI_TRANSLATE_COORDS, RecordKind::CatchAll,
             [model](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               int* x = static_cast<int*>(args.pointerAt(0));
               int* y = static_cast<int*>(args.pointerAt(1));
               // Checked before anything is written, so a refused request leaves both of the
               // caller's ints as they were. Three ints are needed because indexes 1 and 2 hold
               // the position: 40 and 25 there ask for the point (40, 25).
               if (args.subOperation() != 0 || !args.hasInts(3) || x == nullptr || y == nullptr)
                 return nullptr;
               // The result goes out through the two pointers; the answer is null on success as
               // well.
               const auto at = model->translateFromMainWindow(args.intAt(1), args.intAt(2));
               *x = at.first;
               *y = at.second;
               return nullptr;
             },
             name());

  // Icons: a load answers the new icon's handle (null when none could be made);
  // the setters put a live icon, or none, on a widget.
  host.serve(PI_GUI_ICON, RecordKind::CatchAll,
             [model, widgetOf](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               const int op = args.subOperation();
               // A missing flag counts as 0, that is false.
               const bool flag = args.intAt(1, 0) != 0;
               // Needs a path; without one the answer is null, as for an icon that could not be
               // loaded.
               if (op == PI_ICON_LOAD_FILE)
                 return args.hasStrings(1) ? model->loadIconFile(args.stringAt(0), flag) : nullptr;
               if (formatOf(op) != ImageFormat::Unknown)
                 return model->loadIconBytes(static_cast<const unsigned char*>(args.pointerAt(0)), formatOf(op), flag);
               // Two pointers are needed, the widget and then the icon, so that a missing icon is
               // not taken for a null one, which would clear the widget's icon.
               if (setsIcon(op) && args.hasPointers(2))
               {
                 Widget* w = widgetOf(args.pointerAt(0));
                 void* icon = args.pointerAt(1);
                 // Null takes the icon off. A non-null handle the model does not know changes
                 // nothing, so the widget keeps the icon it had.
                 if (w != nullptr && (icon == nullptr || model->icon(icon) != nullptr))
                   w->icon = icon;
               }
               return nullptr;
             },
             name());

  host.serve(PI_GUI_SIZE_AND_STYLE, RecordKind::CatchAll,
             [widgetOf](ServiceRequest& r) -> void* {
               CatchAllArgs args(r.as<PI_DATA_CATCHALL>());
               Widget* w = widgetOf(args.pointerAt(0));
               if (w == nullptr)
                 return nullptr;
               // A missing number reads as -1, which the setters reject. With a width of 200 and
               // no height, neither is stored; 0 is accepted as a size.
               const int width = args.intAt(1, -1);
               const int height = args.intAt(2, -1);
               switch (args.subOperation())
               {
               case PI_SIZE_SET_MINIMUM:
               case PI_SIZE_SET_MAXIMUM:
                 if (width < 0 || height < 0)
                   break;  // not a size
                 (args.subOperation() == PI_SIZE_SET_MINIMUM ? w->minWidth : w->maxWidth) = width;
                 (args.subOperation() == PI_SIZE_SET_MINIMUM ? w->minHeight : w->maxHeight) = height;
                 break;
               case PI_SIZE_GET_MINIMUM:
                 // Written to the indexes the setters read from, so one record layout serves both
                 // directions.
                 args.setInt(1, w->minWidth);
                 args.setInt(2, w->minHeight);
                 break;
               case PI_SIZE_GET_MAXIMUM:
                 args.setInt(1, w->maxWidth);
                 args.setInt(2, w->maxHeight);
                 break;
               case PI_STYLE_SET:
                 // A request without a string keeps the present style sheet, whereas an empty
                 // string replaces it.
                 if (args.hasStrings(1))
                   w->styleSheet = args.stringAt(0);
                 break;
               case PI_STYLE_GET: args.setString(0, w->styleSheet); break;
               default: break;
               }
               return nullptr;
             },
             name());

  // Comes last, when host_, the registry's reporter and the model are all in place.
  installKinds_(host);
}
}
