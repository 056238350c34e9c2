#ifndef KORV_STANDIN_HOST_HOSTCLOCK_H
#define KORV_STANDIN_HOST_HOSTCLOCK_H

namespace korvStandin
{
// The host's wall clock, in seconds since an arbitrary start. The program runs on
// real time; tests use a virtual clock they advance by hand, so nothing sleeps.
class HostClock
{
public:
  virtual ~HostClock() = default;
  virtual double now() const = 0;
};

class RealTimeClock : public HostClock
{
public:
  RealTimeClock();
  double now() const override;

private:
  double start_;
};

class VirtualClock : public HostClock
{
public:
  explicit VirtualClock(double start = 0.0) : now_(start) {}
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void set(double seconds) { now_ = seconds; }

private:
  double now_;
};
}

#endif
