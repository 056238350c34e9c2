/*
 * Helpers that drive a tree list with synthetic events and turn what its target hears into text a
 * test can compare. A test calls watchItems on a Recorder first. From then on the recorder's
 * annotate callback writes a note from each message's type and item label, and described reads the
 * notes back in order. The point helpers probe the list's own hitItem instead of computing a
 * layout, and their result goes to clickAt, pressAt or releaseAt, which hand the event straight to
 * the list's handler.
 */
#include "foxwidgets/tests/CheckTreeSupport.h"

namespace foxtest
{
// Tries each piece as filler in turn. The filler stops at the first length within 12 pixels of the
// goal or beyond it, and tails of two or three pieces must make up the rest. With width 50 and a 9
// pixel filler, text grows to 45 (36 is still below 38) and the tail must add exactly 5.
std::string labelOfWidth(FX::FXFont* font, int width)
{
  const char* pieces[] = {"m", "n", "i", "l", "e", "o", "w", "t", "."};
  // Widen a string greedily, then try every single-piece tail to land exactly.
  for (const char* base : pieces)
  {
    std::string text;
    // A filler wider than the 12 pixel margin may overshoot the goal. No tail fits then, and the
    // next filler gets its turn.
    while (font->getTextWidth(text.c_str(), static_cast<FX::FXuint>(text.size())) < width - 12)
      text += base;
    for (const char* a : pieces)
    {
      for (const char* b : pieces)
      {
        for (const char* c : pieces)
        {
          const std::string candidate = text + a + b + c;
          if (font->getTextWidth(candidate.c_str(), static_cast<FX::FXuint>(candidate.size())) == width)
            return candidate;
          const std::string shorter = text + a + b;
          if (font->getTextWidth(shorter.c_str(), static_cast<FX::FXuint>(shorter.size())) == width)
            return shorter;
        }
      }
    }
  }
  return "";
}

// The icon is returned before create() is called on it and nothing here keeps hold of it, so its
// lifetime is the caller's concern.
FX::FXIcon* blankIcon(int w, int h) { return new FX::FXIcon(app(), nullptr, 0, 0, w, h); }

// Returns string literals, so the pointer stays valid for good. Types outside the table all read
// "OTHER" and can't be told apart in a comparison.
const char* selectorName(FX::FXuint type)
{
  switch (type)
  {
    case FX::SEL_LEFTBUTTONPRESS: return "LEFTBUTTONPRESS";
    case FX::SEL_LEFTBUTTONRELEASE: return "LEFTBUTTONRELEASE";
    case FX::SEL_RIGHTBUTTONPRESS: return "RIGHTBUTTONPRESS";
    case FX::SEL_RIGHTBUTTONRELEASE: return "RIGHTBUTTONRELEASE";
    case FX::SEL_KEYPRESS: return "KEYPRESS";
    case FX::SEL_KEYRELEASE: return "KEYRELEASE";
    case FX::SEL_SELECTED: return "SELECTED";
    case FX::SEL_DESELECTED: return "DESELECTED";
    case FX::SEL_OPENED: return "OPENED";
    case FX::SEL_CLOSED: return "CLOSED";
    case FX::SEL_EXPANDED: return "EXPANDED";
    case FX::SEL_COLLAPSED: return "COLLAPSED";
    case FX::SEL_CLICKED: return "CLICKED";
    case FX::SEL_DOUBLECLICKED: return "DOUBLECLICKED";
    case FX::SEL_TRIPLECLICKED: return "TRIPLECLICKED";
    case FX::SEL_COMMAND: return "COMMAND";
    case FX::SEL_CHANGED: return "CHANGED";
    case FX::SEL_INSERTED: return "INSERTED";
    case FX::SEL_DELETED: return "DELETED";
    case FX::SEL_FOCUSIN: return "FOCUSIN";
    case FX::SEL_FOCUSOUT: return "FOCUSOUT";
    default: return "OTHER";
  }
}

void watchItems(Recorder& recorder)
{
  // What FOX's window base passes on (mapping, focus, crossing) is not the list's.
  recorder.ignored = {FX::SEL_UPDATE,   FX::SEL_MAP,   FX::SEL_UNMAP, FX::SEL_CONFIGURE, FX::SEL_FOCUSIN,
                      FX::SEL_FOCUSOUT, FX::SEL_ENTER, FX::SEL_LEAVE, FX::SEL_MOTION,    FX::SEL_PAINT};
  // Works for items of both list classes and gives the same text for the same label, so logs from
  // the two lists can be compared directly. The label is copied into the note, which therefore
  // stays readable after the item is deleted.
  recorder.annotate = [](FX::FXuint type, void* data) -> std::string {
    std::string text = selectorName(type);
    // Only these types go on to the cast below. Button and key messages carry an FXEvent, which is
    // no FXObject, and calling isMemberOf on it would be undefined; a type added here must carry
    // an item or null.
    switch (type)
    {
      case FX::SEL_SELECTED:
      case FX::SEL_DESELECTED:
      case FX::SEL_OPENED:
      case FX::SEL_CLOSED:
      case FX::SEL_EXPANDED:
      case FX::SEL_COLLAPSED:
      case FX::SEL_CLICKED:
      case FX::SEL_DOUBLECLICKED:
      case FX::SEL_TRIPLECLICKED:
      case FX::SEL_COMMAND:
      case FX::SEL_CHANGED:
      case FX::SEL_INSERTED:
      case FX::SEL_DELETED:
        break;
      default:
        return text;
    }
    const auto* object = static_cast<const FX::FXObject*>(data);
    // Must come before isMemberOf, which needs a real object.
    if (object == nullptr)
      return text + "(null)";
    if (object->isMemberOf(FXMETACLASS(FXEX::FXCheckTreeItem)))
      return text + "(" + static_cast<const FXEX::FXCheckTreeItem*>(object)->getText().text() + ")";
    if (object->isMemberOf(FXMETACLASS(FX::FXTreeItem)))
      return text + "(" + static_cast<const FX::FXTreeItem*>(object)->getText().text() + ")";
    return text + "(?)";
  };
}

std::vector<std::string> described(const Recorder& recorder)
{
  std::vector<std::string> out;
  // A message without a note falls back on its bare type name. A note is taken as it stands, so a
  // test can push a message of its own with any text.
  for (const Recorder::Message& m : recorder.messages)
    out.push_back(m.note.empty() ? selectorName(m.type) : m.note);
  return out;
}

namespace
{
// Scans one row, at half the item's height, from 40 pixels left of the item's x to 200 past the
// list's width. Nothing is clipped to the window, so the point may lie outside the visible part of
// a scrolled list. When no point has the code, the test is marked failed but runs on with (0, 0).
FX::FXPoint firstPointWithCode(FXEX::FXCheckTreeList* list, FXEX::FXCheckTreeItem* item, int code)
{
  list->getContentHeight();  // lays the items out
  const FX::FXint h = item->getHeight(list);
  const FX::FXint y = list->getYPosition() + item->getY() + h / 2;
  for (FX::FXint x = -40; x < list->getWidth() + 200; ++x)
  {
    if (list->hitItem(item, x + list->getXPosition() + item->getX(), y) == code)
    {
      // The middle of the run of points with this code.
      FX::FXint end = x;
      while (list->hitItem(item, end + 1 + list->getXPosition() + item->getX(), y) == code)
        ++end;
      // x and end are offsets from the item's left edge, so scroll position and item x are added
      // back. A run from 10 to 21 gives offset 15.
      return FX::FXPoint(static_cast<FX::FXshort>(list->getXPosition() + item->getX() + (x + end) / 2),
                         static_cast<FX::FXshort>(y));
    }
  }
  ADD_FAILURE() << "no point with hit code " << code << " on " << item->getText().text();
  return FX::FXPoint(0, 0);
}
}

// This and the next two differ only in the hitItem code they look for: 4 is the check box, 2 the
// label, 3 the expand box.
FX::FXPoint checkBoxPoint(FXEX::FXCheckTreeList* list, FXEX::FXCheckTreeItem* item)
{
  return firstPointWithCode(list, item, 4);
}
FX::FXPoint labelPoint(FXEX::FXCheckTreeList* list, FXEX::FXCheckTreeItem* item)
{
  return firstPointWithCode(list, item, 2);
}
FX::FXPoint expandBoxPoint(FXEX::FXCheckTreeList* list, FXEX::FXCheckTreeItem* item)
{
  return firstPointWithCode(list, item, 3);
}

// Calls the handler directly with the list as sender, so the press is fully handled on return,
// without the event queue. Id 0 is what FOX uses for raw window events.
void pressAt(FX::FXWindow* list, FX::FXPoint at, FX::FXint state)
{
  FX::FXEvent press = buttonEvent(FX::SEL_LEFTBUTTONPRESS, at.x, at.y, FX::LEFTBUTTON, state);
  list->handle(list, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press);
}

void releaseAt(FX::FXWindow* list, FX::FXPoint at, FX::FXint state)
{
  FX::FXEvent release = buttonEvent(FX::SEL_LEFTBUTTONRELEASE, at.x, at.y, FX::LEFTBUTTON, state);
  list->handle(list, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release);
}

void clickAt(FX::FXWindow* list, FX::FXPoint at, FX::FXint state)
{
  pressAt(list, at, state);
  releaseAt(list, at, state);
}

// Sends the press only; no key release follows.
void pressKey(FX::FXWindow* list, FX::FXint keysym, FX::FXint state, const char* text)
{
  FX::FXEvent key = keyEvent(FX::SEL_KEYPRESS, keysym, state, text);
  list->handle(list, FXSEL(FX::SEL_KEYPRESS, 0), &key);
}
}
