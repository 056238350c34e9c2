#ifndef KORV_STANDIN_HOST_BUSYLOOP_H
#define KORV_STANDIN_HOST_BUSYLOOP_H

// For the benchmarks: a busy loop beside the code measured, to measure it on a core it
// shares. A child process that spins, once started, on the processors it is given,
// until it goes. Make it before the runs allocate their data: forked from a process
// that holds hundreds of megabytes, it would make every page the runs write a
// copy-on-write fault. Linux only.

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvStandin
{
class BusyLoop
{
public:
  BusyLoop()
  {
    int gate[2];
    if (::pipe(gate) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0)
    {
      ::close(gate[1]);
      char go = 0;
      if (::read(gate[0], &go, 1) != 1)
        ::_exit(0);
      volatile unsigned long spin = 0;
      for (;;)
        spin = spin + 1;
    }
    ::close(gate[0]);
    if (pid_ < 0)
      ::close(gate[1]);
    else
      gate_ = gate[1];
  }
  ~BusyLoop()
  {
    if (pid_ > 0)
    {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (gate_ >= 0)
      ::close(gate_);
  }
  BusyLoop(const BusyLoop&) = delete;
  BusyLoop& operator=(const BusyLoop&) = delete;

  // Whether there is a loop to start.
  bool ok() const { return pid_ > 0; }
  // Spins from now on, on these processors.
  void start(const cpu_set_t& on)
  {
    if (pid_ <= 0)
      return;
    ::sched_setaffinity(pid_, sizeof on, &on);
    const char go = 1;
    if (started_)
      ::kill(pid_, SIGCONT);
    else if (::write(gate_, &go, 1) != 1)
      ::kill(pid_, SIGKILL);
    started_ = true;
  }
  // Spins no more until the next start.
  void stop()
  {
    if (pid_ > 0 && started_)
      ::kill(pid_, SIGSTOP);
  }

private:
  pid_t pid_ = -1;
  int gate_ = -1;
  bool started_ = false;
};
}

#endif
