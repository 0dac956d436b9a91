#pragma once

// POSIX only: ending the process on SIGINT, SIGTERM and SIGHUP without leaving anything
// half done behind. A step that leaves something while it works (a temporary file, a
// folder, child processes) arms a cleanup for it; a signal runs the armed cleanups, newest
// first, and ends the process with exit code 128 + the signal's number.

#include <functional>
#include <list>

namespace platform {

// From now on SIGINT, SIGTERM and SIGHUP end the process through the armed cleanups, on a
// thread of their own. A signal that the process was started with ignored (nohup, a
// background job) stays ignored.
void EndOnSignals();

// While this lives, an arriving signal's cleanups wait for it to go, so that a step and
// the arming or disarming of its cleanup happen as one. Once a signal has arrived, making
// one parks the calling thread until the process has ended instead.
class SignalEndHold {
 public:
  SignalEndHold();
  ~SignalEndHold();
  SignalEndHold(const SignalEndHold&) = delete;
  SignalEndHold& operator=(const SignalEndHold&) = delete;
};

// A cleanup that a signal runs while it is armed.
class SignalCleanup {
 public:
  SignalCleanup() = default;
  ~SignalCleanup() { Disarm(); }
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  void Arm(std::function<void()> cleanup);
  void Disarm();

 private:
  std::list<std::function<void()>>::iterator at_;  // in the armed cleanups
  bool armed_ = false;
};

// The process's work is done, its output in place: from now on a signal no longer ends it,
// so that it ends with the exit code of what it did, not one that says it was cut short.
// Called under a hold, in one step with what put the output in place.
void WorkDone();

// In a child between fork and exec: the system's handling back for these signals, so that
// a signal there never reaches this process's cleanups.
void DefaultSignalsInChild();

}  // namespace platform
