#ifndef KORV_KESTRIX_SCENARIOSERVICES_H
#define KORV_KESTRIX_SCENARIOSERVICES_H

// What the conversion engines ask of the connection that feeds them: the scenario
// time of a record, forgetting an id's hour roll-over, and the set-up of the host
// scenario on the first data. Implemented by the plug-in engine; main thread only.

namespace DISPlugin
{
class ScenarioServices
{
public:
  virtual ~ScenarioServices() = default;
  // Scenario time (seconds since the start of the reference year) of a record
  // stamped `secondsPastHour` (0 to 3600) by the publisher `disId`. Asked once per
  // record (once per beam), in arrival order; may change the id's roll-over state.
  virtual double getPduTime(double secondsPastHour, unsigned long disId, bool absolute) = 0;
  // The id's next stamp is a newcomer's.
  virtual void removeRollover(unsigned long disId) = 0;
  // Called for every entity-state record with its scenario time; the first call of
  // a connection sets the host scenario up.
  virtual void processScenarioData(double time) = 0;
};
}

#endif
