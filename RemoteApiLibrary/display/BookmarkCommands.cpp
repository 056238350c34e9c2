// The bookmark commands (the `bookmark` part of the display Command): events on
// the time line added, removed one by one or all at once, listed and read.
// Clients know them by the ids of their bookmark map; an unknown id is a failed
// command (201), as the protocol has it.

#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/display/DisplayCommandSupport.h"
#include "RemoteApiLibrary/display/DisplayCommands.h"
#include "framework/display/PIKorvidContextMenus.h"

namespace RemoteApiLibrary {
namespace {

namespace Bookmark = RemoteApi::PIKorvid::Bookmark;
using BC = Bookmark::Command;
using BR = Bookmark::Response;

// Shared by the three REQUIRE steps of AddBookmarkEvent, so the same text answers whichever field
// is missing.
constexpr char MISSING_TIME_CATEGORY_TEXT[] = "Command failed, missing argument. One of: time, category, text";

void addBookmarkEvent(Call& call)
{
  const Bookmark::AddBookmarkEvent& add = call.argument<Bookmark::AddBookmarkEvent>();
  // Only a 0 that was really sent is refused, because 0 means every bookmark in
  // removeBookmarkEvent and so cannot name a single one. The check precedes the host call, so a
  // refused command adds no event.
  if (add.has_suppliedid() && add.suppliedid() == 0) {
    call.refuse("Failed to add bookmark event; supplied ID is 0");
    return;
  }
  void* handle = nullptr;
  if (PIKorvid::addBookmarkEvent(add.time(), add.category(), add.text(), &handle) != 0) {
    call.failed("Failed to add bookmark event; check console and/or Plug-in console for error messages");
    return;
  }
  // The id is made only once the host has delivered a handle, so a failed add leaves no entry in
  // the map. The flag tells bookmarkCreateId whether the client chose the id.
  call.reply<BR>().set_id(call.ids().bookmarkCreateId(add.has_suppliedid(), add.suppliedid(), handle));
}

void removeBookmarkEvent(Call& call)
{
  // The command's field is the id itself, with no message around it.
  const std::uint64_t id = call.command<BC>().removebookmarkevent();
  if (id == 0) {
    // 0 names every bookmark: the host removes them all, and the ids start again.
    if (PIKorvid::removeBookmarkEvent(nullptr) != 0) {
      call.failed("Failed to remove all bookmark events; check console and/or Plug-in console for error messages");
      return;
    }
    // Cleared only after the host has succeeded; if the host fails, the clients' ids still lead to
    // their bookmarks.
    call.ids().bookmarkClear();
    return;
  }
  void* handle = call.ids().bookmarkInterface(id);
  // This check must come before the host call: a null handle tells the host to remove every
  // bookmark, so an unknown id passed on would wipe the whole list.
  if (handle == nullptr) {
    call.failed("Failed to remove bookmark event, invalid ID; check console and/or Plug-in console for error messages");
    return;
  }
  if (PIKorvid::removeBookmarkEvent(handle) != 0) {
    call.failed("Failed to remove bookmark event; check console and/or Plug-in console for error messages");
    return;
  }
  // The mapping goes after the host's event, so a failed removal above leaves the id usable. A
  // return of 1 means the map could not drop the id; by then the host has already removed the
  // event.
  if (call.ids().bookmarkRemoveByPluginId(id) == 1)
    call.failed("Failed to remove bookmark ID from internal mappings; check console and/or Plug-in console for error "
                "messages");
}

void getAllBookmarkEvents(Call& call)
{
  std::vector<void*> handles;
  if (PIKorvid::getAllBookmarkEvents(&handles) != 0) {
    call.failed("Failed to get all bookmark events; check console and/or Plug-in console for error messages");
    return;
  }
  // Taking the list before the loop creates the bookmark part of the reply even when there are no
  // bookmarks, so the client gets an empty list and not a missing part.
  auto& out = *call.reply<BR>().mutable_idlist();
  // Host handles mean nothing to a client, so each one is turned into its id from the bookmark
  // map, in the host's order.
  for (void* handle : handles)
    out.Add(call.ids().bookmarkPlugin(handle));
}

// The two reads differ in their host operation and their texts.
template <int (*Read)(void*, double*, std::string*, std::string*)>
void readBookmark(Call& call, std::uint64_t id, const char* invalid, const char* failed)
{
  // Both reads refuse an unknown id here, before the host sees a handle, each with its own text.
  void* handle = call.ids().bookmarkInterface(id);
  if (handle == nullptr) {
    call.failed(invalid);
    return;
  }
  // The host writes into locals first, so a read that fails halfway puts no partial bookmark in
  // the reply.
  double time = 0.0;
  std::string category;
  std::string text;
  if (Read(handle, &time, &category, &text) != 0) {
    call.failed(failed);
    return;
  }
  Bookmark::BookmarkData& out = *call.reply<BR>().mutable_bookmarkdata();
  out.set_time(time);
  out.set_category(category);
  out.set_text(text);
}

void getBookmarkEventData(Call& call)
{
  readBookmark<PIKorvid::getBookmarkEventData>(
      call, call.command<BC>().getbookmarkeventdata(),
      "Failed to get bookmark event data, invalid ID; check console and/or Plug-in console for error messages",
      "Failed to get bookmark event data; check console and/or Plug-in console for error messages");
}

void getBookmarkEvent(Call& call)
{
  readBookmark<PIKorvid::getBookmarkEvent>(
      call, call.command<BC>().getbookmarkevent(),
      "Failed to get bookmark event, invalid ID; check console and/or Plug-in console for error messages",
      "Failed to get bookmark event; check console and/or Plug-in console for error messages");
}

// The rows that take a bookmark id have no steps, because those ids belong to the bookmark map and
// are not entity ids; the handlers look them up. Only AddBookmarkEvent has its fields checked
// before its handler runs.
constexpr CommandRow BOOKMARK_ROWS[] = {
    {"AddBookmarkEvent", claim<&BC::has_addbookmarkevent>,
     {{Arg::REQUIRE, "time", MISSING_TIME_CATEGORY_TEXT},
      {Arg::REQUIRE, "category", MISSING_TIME_CATEGORY_TEXT},
      {Arg::REQUIRE, "text", MISSING_TIME_CATEGORY_TEXT}},
     addBookmarkEvent},
    {"RemoveBookmarkEvent", claim<&BC::has_removebookmarkevent>, {}, removeBookmarkEvent},
    {"GetAllBookmarkEvents", claim<&BC::has_getallbookmarkevents>, {}, getAllBookmarkEvents},
    {"GetBookmarkEventData", claim<&BC::has_getbookmarkeventdata>, {}, getBookmarkEventData},
    {"GetBookmarkEvent", claim<&BC::has_getbookmarkevent>, {}, getBookmarkEvent},
};

}  // namespace

const CommandTable& bookmarkCommands()
{
  // Built once, on the first call, over the rows above; every later call returns the same table.
  static const CommandTable table(
      "PIKorvidBookmark", korvidPart<&RemoteApi::PIKorvid::Command::has_bookmark, &RemoteApi::PIKorvid::Command::bookmark>,
      korvidPartReply<&RemoteApi::PIKorvid::Response::mutable_bookmark>, BC::default_instance(), BOOKMARK_ROWS,
      firstClaimed<BOOKMARK_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
