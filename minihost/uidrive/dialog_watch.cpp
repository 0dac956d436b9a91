#include "uidrive/dialog_watch.h"

#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <utility>

namespace uidrive {

namespace {

// Marks a dialog that has been reported; the property goes away with the window.
constexpr const char* kSeenProp = "uidrive.seen";
// Long enough for a dialog's activation to finish, so that its controls are filled.
constexpr UINT kSettleMs = 10;

struct Watch {
  HWND owner;  // null: any dialog
  std::function<bool(HWND)> accept;
  std::function<void(HWND)> onDialog;
};

// Everything is per thread: the hook sees only this thread's windows.
struct ThreadState {
  HHOOK hook = nullptr;
  std::list<Watch> watches;
  std::map<UINT_PTR, std::pair<HWND, Watch>> due;  // timer id -> dialog and its watch
};

thread_local ThreadState state;

bool IsDialogClass(HWND window) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  return std::strcmp(name, "#32770") == 0;
}

LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);

void UpdateHook() {
  if (state.watches.empty() && state.hook != nullptr) {
    UnhookWindowsHookEx(state.hook);
    state.hook = nullptr;
  } else if (!state.watches.empty() && state.hook == nullptr) {
    state.hook = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
  }
}

void CALLBACK DueProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto it = state.due.find(id);
  if (it == state.due.end()) return;
  auto [dialog, watch] = std::move(it->second);
  state.due.erase(it);
  if (!IsWindow(dialog)) {
    // Gone before it settled: keep waiting for the next one.
    state.watches.push_front(std::move(watch));
    UpdateHook();
    return;
  }
  watch.onDialog(dialog);
}

void OnActivate(HWND window) {
  if (!IsDialogClass(window) || GetPropA(window, kSeenProp) != nullptr) return;
  HWND owner = GetWindow(window, GW_OWNER);
  for (auto it = state.watches.begin(); it != state.watches.end(); ++it) {
    if (it->owner != nullptr && it->owner != owner) continue;
    if (it->accept && !it->accept(window)) continue;
    SetPropA(window, kSeenProp, reinterpret_cast<HANDLE>(1));
    UINT_PTR id = SetTimer(nullptr, 0, kSettleMs, DueProc);
    state.due.emplace(id, std::make_pair(window, std::move(*it)));
    state.watches.erase(it);
    return;
  }
}

void OnDestroy(HWND window) {
  RemovePropA(window, kSeenProp);
  for (auto it = state.watches.begin(); it != state.watches.end();)
    it = it->owner == window ? state.watches.erase(it) : std::next(it);
}

LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
  HHOOK hook = state.hook;
  if (code == HCBT_ACTIVATE) {
    OnActivate(reinterpret_cast<HWND>(wParam));
    UpdateHook();
  } else if (code == HCBT_DESTROYWND) {
    OnDestroy(reinterpret_cast<HWND>(wParam));
    UpdateHook();
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void OnNextDialog(std::function<void(HWND dialog)> onDialog) {
  state.watches.push_back(Watch{nullptr, nullptr, std::move(onDialog)});
  UpdateHook();
}

void OnNextOwnedDialog(HWND owner, std::function<bool(HWND dialog)> accept,
                       std::function<void(HWND dialog)> onDialog) {
  state.watches.push_back(Watch{owner, std::move(accept), std::move(onDialog)});
  UpdateHook();
}

std::size_t DropPendingWatches() {
  std::size_t dropped = state.watches.size() + state.due.size();
  state.watches.clear();
  for (const auto& due : state.due) KillTimer(nullptr, due.first);
  state.due.clear();
  UpdateHook();
  return dropped;
}

bool PressDialogButton(HWND dialog, int id) {
  if (!IsWindow(dialog)) return false;
  HWND button = GetDlgItem(dialog, id);
  return PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)) != 0;
}

bool CancelDialog(HWND dialog) {
  return PressDialogButton(dialog, IDCANCEL);
}

}  // namespace uidrive
