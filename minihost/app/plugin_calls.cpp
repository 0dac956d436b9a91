#include "plugin_calls.h"

#include <windows.h>

#include <cstdio>

#include "exit_codes.h"

namespace minihost {

namespace {

constexpr DWORD kWatchStepMs = 100;

// Written by the UI thread, read by the watch and by the crash report.
SRWLOCK lock = SRWLOCK_INIT;
std::string callFile;
std::string callWhat;
bool inCall = false;
ULONGLONG callSince = 0;
unsigned callSerial = 0;

struct WatchStart {
  bool endRun;
  HANDLE running;
};

DWORD WINAPI Watch(LPVOID param) {
  const bool endRun = static_cast<WatchStart*>(param)->endRun;
  SetEvent(static_cast<WatchStart*>(param)->running);
  unsigned reported = 0;
  for (;;) {
    Sleep(kWatchStepMs);
    std::string message;
    AcquireSRWLockExclusive(&lock);
    if (inCall && callSerial != reported && GetTickCount64() - callSince >= kPluginCallLimitMs) {
      reported = callSerial;
      message = callFile + ": " + callWhat + " has not returned within " +
                std::to_string(kPluginCallLimitMs / 1000) + " seconds";
    }
    ReleaseSRWLockExclusive(&lock);
    if (message.empty()) continue;
    std::fprintf(stderr, "minihost: %s%s\n", message.c_str(),
                 endRun ? "" : "; still waiting for it");
    std::fflush(stderr);
    // Not ExitProcess: the stuck call may hold the loader lock that it would wait for.
    if (endRun) TerminateProcess(GetCurrentProcess(), kExitCrash);
  }
}

}  // namespace

PluginCall::PluginCall(const std::string& file, const std::string& what) {
  AcquireSRWLockExclusive(&lock);
  callFile = file;
  callWhat = what;
  inCall = true;
  callSince = GetTickCount64();
  ++callSerial;
  ReleaseSRWLockExclusive(&lock);
}

PluginCall::~PluginCall() {
  AcquireSRWLockExclusive(&lock);
  inCall = false;
  ReleaseSRWLockExclusive(&lock);
}

bool CurrentPluginCall(std::string& file, std::string& what) {
  // Asked from a crash report, which must not wait for ever on a lock.
  bool locked = false;
  for (int i = 0; i < 100 && !(locked = TryAcquireSRWLockExclusive(&lock)); ++i) Sleep(1);
  if (!locked) return false;
  bool in = inCall;
  if (in) {
    file = callFile;
    what = callWhat;
  }
  ReleaseSRWLockExclusive(&lock);
  return in;
}

void WatchPluginCalls(bool endRun) {
  // A thread starts only once it has the loader lock, which a plug-in stuck in its entry
  // point holds: the watch must be running before any plug-in is loaded.
  WatchStart start{endRun, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  if (!start.running) return;
  if (HANDLE thread = CreateThread(nullptr, 0, Watch, &start, 0, nullptr)) {
    WaitForSingleObject(start.running, INFINITE);
    CloseHandle(thread);
  }
  CloseHandle(start.running);
}

}  // namespace minihost
