// The custom-rendering commands: an entity hung on a host entity and drawn by a
// named renderer of the host; create one, read and edit its header.

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"

namespace RemoteApiLibrary {
namespace {

namespace CustomRendering = RemoteApi::PIData::CustomRendering;
using CC = CustomRendering::Command;
using CR = CustomRendering::Response;

// Used by both the read and the update, which each start by fetching the header.
const char* const FAILED_HEADER =
    "Failed to get custom rendering header; check console and/or Plug-in console for error messages";

// Resolves the host entity before creating anything, so an unknown host leaves nothing behind. No
// points are involved, and the command ends once the new id is registered.
void createCustomRendering(Call& call)
{
  const CustomRendering::Create& create = call.argument<CustomRendering::Create>();
  ::PIData::PICustomRenderingHeader header;
  header.name = create.header().name();
  header.renderer = create.header().renderer();
  // Copied without a presence test, so an id left out arrives as its schema default. The name is
  // ensured by the row's REQUIRE step; the renderer has no such step and may be empty.
  header.originalId = create.header().originalid();
  std::uint64_t host = 0;
  if (!call.entity(create.host(), host, RemoteApi::RETURN_COMMAND_FAILED, "Invalid Host ID for create custom rendering."))
    return;
  const unsigned long id = ::PIData::createCustomRendering(host, &header);
  // 0 is the host's failure value and must not reach the id map.
  if (id == 0) {
    call.failed("Failed to create custom rendering; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<CR>().set_uniqueid(call.ids().entityCreateId(create.has_suppliedid(), create.suppliedid(), id));
}

void getCustomRenderingHeader(Call& call)
{
  ::PIData::PICustomRenderingHeader header;
  // A nonzero result is a failure, and the reply then carries the text alone.
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_HEADER);
    return;
  }
  CustomRendering::Header& out = *call.reply<CR>().mutable_getheader();
  out.set_name(header.name);
  out.set_renderer(header.renderer);
  out.set_originalid(header.originalId);
}

// The host takes a whole header, so the current one is read first and only the fields present in
// the command are replaced. A command with just a renderer thus keeps the name and the original
// id.
void updateCustomRenderingHeader(Call& call)
{
  ::PIData::PICustomRenderingHeader header;
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed(FAILED_HEADER);
    return;
  }
  const CustomRendering::Header& update = call.argument<CustomRendering::UpdateHeader>().header();
  if (update.has_name())
    header.name = update.name();
  if (update.has_renderer())
    header.renderer = update.renderer();
  if (update.has_originalid())
    header.originalId = update.originalid();
  ::PIData::updateHeader(call.host(), &header);
}

// Creation checks only the name here and leaves the host id to its handler, which answers with its
// own text. The other two have their entity resolved by the ENTITY step before the handler runs.
constexpr CommandRow CUSTOM_RENDERING_ROWS[] = {
    {"CreateCustomRendering", claim<&CC::has_create>, {{Arg::REQUIRE, "header.name", TEXT_MUST_SPECIFY_NAME}},
     createCustomRendering},
    {"GetCustomRenderingHeader", claim<&CC::has_getheader>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}},
     getCustomRenderingHeader},
    {"UpdateCustomRenderingHeader", claim<&CC::has_updateheader>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}},
     updateCustomRenderingHeader},
};

}  // namespace

const CommandTable& customRenderingCommands()
{
  // Created once, on first use; dataStoreTables() keeps a pointer to it.
  static const CommandTable table(
      "PIDataCustomRenderingProcessor",
      dataCommand<&RemoteApi::PIData::Command::has_customrendering, &RemoteApi::PIData::Command::customrendering>,
      dataReply<&RemoteApi::PIData::Response::mutable_customrendering>, CC::default_instance(), CUSTOM_RENDERING_ROWS,
      firstClaimed<CUSTOM_RENDERING_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
