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

DWORD WINAPI Watch(LPVOID endRunParam) {
  const bool endRun = endRunParam != nullptr;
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
  HANDLE thread =
      CreateThread(nullptr, 0, Watch, endRun ? reinterpret_cast<LPVOID>(1) : nullptr, 0, nullptr);
  if (thread) CloseHandle(thread);
}

}  // namespace minihost
