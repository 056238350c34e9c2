// The projector commands: projectors on a platform named by its name or on any
// entity named by its client id, their field-of-view and on/off points, their
// raster (a texture or an image file), their header and their points.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "RemoteApiLibrary/IdMaps.h"
#include "RemoteApiLibrary/data/DataCommandSupport.h"
#include "RemoteApiLibrary/data/DataCommands.h"
#include "framework/data/PIDataAttributes.h"
#include "framework/data/PIDataClock.h"
#include "framework/data/PIDataEntities.h"
#include "framework/data/PIDataPoints.h"

namespace RemoteApiLibrary {
namespace {

namespace Projector = RemoteApi::PIData::Projector;
using JC = Projector::Command;
using JR = Projector::Response;

// Shared end of both creating commands, reached only with a nonzero host id. The reply carries the
// id that the id map returns, not the host's own. The flag travels beside the supplied id, so a
// supplied 0 can be told from none supplied.
void answerCreated(Call& call, bool hasSuppliedId, std::uint32_t suppliedId, unsigned long id)
{
  call.reply<JR>().set_projectorid(call.ids().entityCreateId(hasSuppliedId, suppliedId, id));
}

// The platform comes by name, so the row has no id step and the lookup is done here. It precedes
// the creation, so an unknown name creates nothing.
void addProjector(Call& call)
{
  const Projector::AddProjector& add = call.argument<Projector::AddProjector>();
  ::PIData::PIProjectorHeader header;
  header.name = add.projectorname();
  // The original id is fixed at 0 here; createProjector takes it from its argument.
  header.originalId = 0;
  const unsigned long platform = ::PIData::findPlatform(add.platformname());
  if (platform == 0) {
    call.failed("Failed to add projector; unknown platform");
    return;
  }
  const unsigned long id = ::PIData::createProjector(platform, &header);
  if (id == 0) {
    call.failed("Failed to add projector; check console and/or Plug-in console for error messages");
    return;
  }
  answerCreated(call, add.has_suppliedid(), add.suppliedid(), id);
}

// Unlike addProjector, this takes its host from the row's `hostId` step and does no lookup by
// name. The new id is answered before the raster file is tried.
void createProjector(Call& call)
{
  const Projector::CreateProjector& create = call.argument<Projector::CreateProjector>();
  ::PIData::PIProjectorHeader header;
  header.name = create.projectorname();
  header.originalId = create.originalid();
  // The `::PIData::` qualifier is needed: the plain name would find the enclosing function.
  const unsigned long id = ::PIData::createProjector(call.host(), &header);
  if (id == 0) {
    call.failed("Failed to create projector; check console and/or Plug-in console for error messages");
    return;
  }
  answerCreated(call, create.has_suppliedid(), create.suppliedid(), id);
  // The projector stays when its raster is refused; the reply carries both.
  if (create.has_rasterfile() && ::PIData::setProjectorRasterFileName(id, create.rasterfile()) == 0)
    call.failed("Failed to add raster file; check console and/or Plug-in console for error messages");
}

void removeProjector(Call& call) { ::PIData::removePlatformBeamOrGate(call.host(), false); }

void addProjectorFov(Call& call)
{
  const Projector::AddProjectorFov& add = call.argument<Projector::AddProjectorFov>();
  if (::PIData::addProjectorFOV(call.host(), add.time(), add.fov()) == 0)
    call.failed("Failed to add projector FOV; check console and/or Plug-in console for error messages");
}

// Stores the state as a status point at the given time, true as on and false as off. The host's
// result is not read.
void addProjectorOnOff(Call& call)
{
  const Projector::AddProjectorOnOff& add = call.argument<Projector::AddProjectorOnOff>();
  ::PIData::setStatus(call.host(), add.state() ? ::PIData::PI_STATUS_ON : ::PIData::PI_STATUS_OFF, add.time());
}

void setProjectorRasterId(Call& call)
{
  // The indexes follow the order of the row's steps: 0 is the projector, 1 the texture. Reordering
  // the steps means changing them here too.
  if (::PIData::setProjectorRasterID(call.host(0), static_cast<long>(call.host(1))) == 0)
    call.failed("Failed to set projector raster ID; check console and/or Plug-in console for error messages");
}

void getProjectorData(Call& call)
{
  const Projector::GetData& get = call.argument<Projector::GetData>();
  // Each bound falls back to the scenario clock on its own: with only a start time of 10, the
  // window runs from 10 to the clock's end.
  const double start = get.has_starttime() ? get.starttime() : ::PIData::clockGetBegin();
  const double end = get.has_endtime() ? get.endtime() : ::PIData::clockGetEnd();
  std::vector<::PIData::PIProjectorPoint> points;
  // Nonzero means failure here, the reverse of the FOV and raster calls, where 0 does. A
  // successful read without points gives an empty list, not an error.
  if (::PIData::getDataPoints(call.host(), start, end, &points) != 0) {
    call.failed("Failed to get projector data; check console and/or Plug-in console for error messages");
    return;
  }
  auto& out = *call.reply<JR>().mutable_points();
  out.Reserve(static_cast<int>(std::min<std::size_t>(points.size(), INT_MAX)));
  for (const ::PIData::PIProjectorPoint& point : points) {
    Projector::Point& to = *out.Add();
    to.set_time(point.time);
    to.set_fov(point.fov);
  }
}

void getProjectorHeader(Call& call)
{
  ::PIData::PIProjectorHeader header;
  // As with getDataPoints, a nonzero result is the failure, and the reply's header is then left
  // unset.
  if (::PIData::getHeader(call.host(), &header)) {
    call.failed("Failed to get projector header; check console and/or Plug-in console for error messages");
    return;
  }
  Projector::Header& out = *call.reply<JR>().mutable_getheader();
  out.set_name(header.name);
  out.set_originalid(header.originalId);
}

void setRasterFilename(Call& call)
{
  if (::PIData::setProjectorRasterFileName(call.host(), call.argument<Projector::SetRasterFilename>().filename()) == 0)
    call.failed("Failed to set projector raster filename; check console and/or Plug-in console for error messages");
}

void getRasterFilename(Call& call)
{
  std::string name;
  // Here 0 is the failure. The name is copied to the reply only after the check, so a failed read
  // sets no filename.
  if (::PIData::getProjectorRasterFileName(call.host(), &name) == 0) {
    call.failed("Failed to get projector raster filename; check console and/or Plug-in console for error messages");
    return;
  }
  call.reply<JR>().set_filename(name);
}

// Each row joins a name, the test that claims the command, the argument steps and the body that
// calls the host. Steps belong in the order their errors should be told: GetProjectorData asks for
// the id's presence before looking it up, so a missing id and an unknown one get different texts.
// CLAIMED stands where the command field is itself the id rather than a message with an id inside.
constexpr CommandRow PROJECTOR_ROWS[] = {
    {"AddProjector", claim<&JC::has_add>, {}, addProjector},
    {"CreateProjector", claim<&JC::has_create>, {{Arg::ENTITY, "hostId", "Invalid Unique ID for host."}},
     createProjector},
    {"RemoveProjector", claim<&JC::has_remove>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, removeProjector},
    {"AddProjectorFov", claim<&JC::has_addfov>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, addProjectorFov},
    {"AddProjectorOnOff", claim<&JC::has_addonoff>, {{Arg::ENTITY, "id", TEXT_INVALID_UNIQUE_ID}}, addProjectorOnOff},
    {"SetProjectorRasterId", claim<&JC::has_setprojectorrasterid>,
     {{Arg::ENTITY, "projectorId", TEXT_INVALID_UNIQUE_ID}, {Arg::TEXTURE, "textureId", "Invalid Texture ID."}},
     setProjectorRasterId},
    {"GetProjectorData", claim<&JC::has_getdata>,
     {{Arg::REQUIRE, "projectorId", TEXT_MUST_SPECIFY_UNIQUE_ID}, {Arg::ENTITY, "projectorId", TEXT_INVALID_UNIQUE_ID}},
     getProjectorData},
    {"GetProjectorHeader", claim<&JC::has_getheader>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}},
     getProjectorHeader},
    {"SetRasterFilename", claim<&JC::has_setrasterfilename>, {{Arg::ENTITY, "projectorId", TEXT_INVALID_UNIQUE_ID}},
     setRasterFilename},
    {"GetRasterFilename", claim<&JC::has_getrasterfilename>, {{Arg::ENTITY, CLAIMED, TEXT_INVALID_UNIQUE_ID}},
     getRasterFilename},
};

}  // namespace

// The table is built on the first call and shared by later ones; C++ makes that first construction
// happen once even when threads race.
const CommandTable& projectorCommands()
{
  // The command test, its getter and the reply accessor must all name the projector part. The rows
  // are passed twice, as data and as a template argument, and both must be the same array.
  static const CommandTable table(
      "PIDataProjectorProcessor",
      dataCommand<&RemoteApi::PIData::Command::has_projector, &RemoteApi::PIData::Command::projector>,
      dataReply<&RemoteApi::PIData::Response::mutable_projector>, JC::default_instance(), PROJECTOR_ROWS,
      firstClaimed<PROJECTOR_ROWS>);
  return table;
}

}  // namespace RemoteApiLibrary
