/*
 * Each function here makes one request to the plotting host: it names the request, attaches the
 * argument lists that request needs, sends it and turns the answer into a number or a text.
 * Nothing is kept between calls. The host sees arguments only by their place in a list, so the
 * order inside each pair of braces matters as much as the values.
 */
#include "framework/plotting/PITavlixTabs.h"

#include <istream>

#include "framework/plotting/PITavlixCall.h"

namespace PITavlix
{
int getTabNames(std::vector<std::string>* names)
{
  return PITavlixCall(Request::getTabNames).pointers({names}).send().intAnswer();
}

int setCurrentTab(const std::string& name)
{
  return PITavlixCall(Request::setCurrentTab).strings({name}).send().intAnswer();
}

std::string getCurrentTab() { return PITavlixCall(Request::getCurrentTab).send().textAnswer(); }

int createTab(const std::string& name) { return PITavlixCall(Request::createTab).strings({name}).send().intAnswer(); }

int removeTab(const std::string& name) { return PITavlixCall(Request::removeTab).strings({name}).send().intAnswer(); }

int renameTab(const std::string& previous, const std::string& newName)
{
  // The old name must stay first: two strings are told apart by position alone.
  return PITavlixCall(Request::renameTab).strings({previous, newName}).send().intAnswer();
}

void saveVQMLScript(const std::string& filename, bool saveClearPlots, bool saveDataSource, bool saveRefPoints,
                    bool saveWidgets, bool savePlotSpaces, bool saveGraphData, bool saveComments, bool tabClear,
                    bool tabCurrentOnly, bool saveRules)
{
  const auto bit = [](bool flag) { return flag ? 1 : 0; };
  // The flags travel as ten ints of 1 or 0 in parameter order, so tabClear is the eighth and
  // saveRules the tenth. The answer is not read.
  PITavlixCall(Request::saveVQMLScript)
      .ints({bit(saveClearPlots), bit(saveDataSource), bit(saveRefPoints), bit(saveWidgets), bit(savePlotSpaces),
             bit(saveGraphData), bit(saveComments), bit(tabClear), bit(tabCurrentOnly), bit(saveRules)})
      .strings({filename})
      .send();
}

int loadVQMLScript(const std::string& filename)
{
  return PITavlixCall(Request::loadVQMLScript).strings({filename}).send().intAnswer();
}

int loadVQMLScriptStream(std::istream& stream, const std::string& filename)
{
  return PITavlixCall(Request::loadVQMLScriptStream).pointers({&stream}).strings({filename}).send().intAnswer();
}

int runPythonCode(const std::string& code)
{
  return PITavlixCall(Request::runPythonCode).strings({code}).send().intAnswer();
}
}
