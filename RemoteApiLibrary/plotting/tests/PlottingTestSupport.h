// Test support of the plotting-host commands: a client tree built inside the
// stand-in plotting host, and the replies the tables expect.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RemoteApiLibrary/data/tests/CommandTestSupport.h"
#include "standin/host/plotting/PlottingFamily.h"

namespace plottingTest {

using commandTest::Row;
using korvStandin::Application;

constexpr char OK[] = "response { returnCode: RETURN_OK }";
constexpr char INVALID_PLOT[] = "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid Plot ID.\" }";
constexpr char INVALID_PAIR[] =
    "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid Plot Pair ID.\" }";
constexpr char INVALID_OBJECT[] =
    "response { returnCode: RETURN_INVALID_ARGUMENTS description: \"Invalid Data Object ID.\" }";
// The first id the maps give when the client supplies none.
constexpr std::uint64_t AUTOMATIC = 0x100000000ull;

inline std::string failed(const std::string& text)
{
  return "response { returnCode: RETURN_COMMAND_FAILED description: \"" + text + "\" }";
}

// The failure a command reports when the host refused it.
inline std::string hostFailed(const std::string& command)
{
  return failed("Failed to execute " + command + "; check console and/or Plug-in console for error messages");
}

class PlottingCommandTest : public commandTest::CommandTest {
protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    host().setApplication(Application::Tavlix);
    send("piTavlix { runningInTavlix: true }");  // builds the client's tree in the plotting host
  }
  static std::vector<Row> inTavlix(std::vector<Row> rows)
  {
    for (Row& row : rows)
      row.app = Application::Tavlix;
    return rows;
  }
  std::vector<std::uint64_t> ids(const std::string& command)
  {
    const RemoteApi::Response r = send(command);
    return {r.pitavlix().ids().begin(), r.pitavlix().ids().end()};
  }
  korvStandin::PlotModel& model() { return host().family<korvStandin::PlottingFamily>()->model(); }
};

}  // namespace plottingTest
