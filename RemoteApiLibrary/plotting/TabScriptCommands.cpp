// The plotting application as a whole: VQML scripts loaded from a file or from
// text, saved to a file, and its tabs listed, selected, created, removed and
// renamed. Nothing is translated: tabs are known by name, scripts by file name.

#include <sstream>
#include <vector>

#include "RemoteApiLibrary/CommandTable.h"
#include "RemoteApiLibrary/plotting/PlottingCommands.h"
#include "RemoteApiLibrary/schema/RemoteApi.pb.h"
#include "framework/plotting/PITavlixTabs.h"

namespace RemoteApiLibrary {

namespace {
using PT = RemoteApi::PITavlix::Command;
using PR = RemoteApi::PITavlix::Response;

// "Failed to execute <Command>; check console and/or Plug-in console for error messages"
#define KORV_FAILED_TEXT(command) \
  "Failed to execute " command "; check console and/or Plug-in console for error messages"
}  // namespace

// The two script loads answer non-zero when the script was loaded.
void loadVQMLScript(Call& call)
{
  if (!PITavlix::loadVQMLScript(call.command<PT>().loadvqmlscript()))
    call.failed(KORV_FAILED_TEXT("LoadVQMLScript"));
}

void loadVQMLScriptStream(Call& call)
{
  const auto& argument = call.argument<RemoteApi::PITavlix::LoadVQMLScriptStream>();
  std::istringstream stream(argument.inputstream());
  if (!PITavlix::loadVQMLScriptStream(stream, argument.filename()))
    call.failed(KORV_FAILED_TEXT("LoadVQMLScriptStream"));
}

// Absent flags take the schema's defaults; saving reports nothing.
void saveVQMLScript(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::SaveVQMLScript>();
  PITavlix::saveVQMLScript(a.filename(), a.saveclearplots(), a.savedatasource(), a.saverefpoints(), a.savewidgets(),
                           a.saveplotspaces(), a.savegraphdata(), a.savecomments(), a.tabclear(), a.tabcurrentonly(),
                           a.saverules());
}

void getTabNames(Call& call)
{
  std::vector<std::string> names;
  PITavlix::getTabNames(&names);
  auto& reply = call.reply<PR>();  // present even without a tab
  for (const std::string& name : names)
    reply.add_tabnames(name);
}

void setCurrentTab(Call& call)
{
  if (PITavlix::setCurrentTab(call.command<PT>().setcurrenttab()) != 0)
    call.failed(KORV_FAILED_TEXT("SetCurrentTab"));
}

void getCurrentTab(Call& call) { call.reply<PR>().add_tabnames(PITavlix::getCurrentTab()); }

void createTab(Call& call)
{
  if (PITavlix::createTab(call.command<PT>().createtab()) != 0)
    call.failed(KORV_FAILED_TEXT("CreateTab"));
}

void removeTab(Call& call)
{
  if (PITavlix::removeTab(call.command<PT>().removetab()) != 0)
    call.failed(KORV_FAILED_TEXT("RemoveTab"));
}

void renameTab(Call& call)
{
  const auto& a = call.argument<RemoteApi::PITavlix::RenameTab>();
  if (PITavlix::renameTab(a.previous(), a.newname()) != 0)
    call.failed(KORV_FAILED_TEXT("RenameTab"));
}

}  // namespace RemoteApiLibrary
