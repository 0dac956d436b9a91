// Linked into every Windows test executable: before main, its thread moves onto a desktop
// of its own. Tests run side by side on one Wine server, and each desktop has its own
// foreground window, so no test's windows can take the focus from another's.

#include <windows.h>

#include <string>

namespace {

[[maybe_unused]] const bool onOwnDesktop = [] {
  std::string name = "kit-test-" + std::to_string(GetCurrentProcessId());
  HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  return desktop != nullptr && SetThreadDesktop(desktop) != FALSE;
}();

}  // namespace
