// The script commands: each acts in the host as a user would and reports done, wait or
// fail.

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "app_resource.h"
#include "logic/device_name.h"
#include "logic/script_line.h"
#include "scene/name_list.h"
#include "script_runner.h"
#include "uidrive/controls.h"
#include "uidrive/dialog_watch.h"
#include "uidrive/dumps.h"
#include "uidrive/file_dialog.h"
#include "uidrive/file_write.h"
#include "uidrive/screenshot.h"
#include "uidrive/tree_click.h"

namespace minihost {

namespace {

bool IsFileDialog(HWND dialog) {
  return GetDlgItem(dialog, cmb13) != nullptr || GetDlgItem(dialog, edt1) != nullptr;
}

std::string Hex(const void* data, std::uint32_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::uint32_t i = 0; bytes && i < length; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string Hex8(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(v));
  return buf;
}

bool ParseId(const std::string& text, int& id) {
  try {
    std::size_t used = 0;
    id = std::stoi(text, &used, 0);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// A control as messages name it: an id as it is, a label in quotes.
std::string ControlName(const std::string& control) {
  int id = 0;
  return ParseId(control, id) ? control : "\"" + control + "\"";
}

// The dialog that asks for a file through the save dialog `dialog`: its owner, when the
// dialog's OK button reads "Save", as a user tells a save dialog from an open one, and the
// owner is a dialog; null otherwise.
HWND SaveAsker(HWND dialog) {
  HWND ok = GetDlgItem(dialog, IDOK);
  if (!ok || LabelText(uidrive::TextOf(ok)) != "Save") return nullptr;
  HWND owner = GetWindow(dialog, GW_OWNER);
  return owner && uidrive::ClassOf(owner) == "#32770" ? owner : nullptr;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
  return TRUE;
}

}  // namespace

std::string ScriptRunner::DialogTitle(HWND dialog) {
  return "\"" + uidrive::TextOf(dialog) + "\"";
}

std::string ScriptRunner::Resolve(const std::string& path) const {
  bool absolute = (path.size() >= 2 && path[1] == ':') ||
                  (!path.empty() && (path[0] == '\\' || path[0] == '/'));
  std::string joined = absolute ? path : startFolder_ + "\\" + path;
  char full[MAX_PATH * 4];
  DWORD n = GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr);
  return n > 0 && n < sizeof full ? std::string(full, n) : joined;
}

std::vector<HWND> ScriptRunner::ControlRoots() const {
  if (HWND dialog = uidrive::ActiveModalDialog()) return {dialog};
  return app_.UtilityPages();
}

ScriptRunner::Result ScriptRunner::NoDialog() const {
  if (HWND dialog = uidrive::ActiveModalDialog())
    return {Status::Fail, "the dialog " + DialogTitle(dialog) + " is open"};
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Usable(const std::string& path) {
  std::string refusal = DeviceNameRefusal(path);
  if (!refusal.empty()) return {Status::Fail, refusal};
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::PostMenu(int id) {
  Result free = NoDialog();
  if (free.status != Status::Done) return free;
  PostMessageA(app_.GetMAXHWnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::AnswerFile(HWND& dialog, const std::string& path, bool cancel) {
  HWND up = uidrive::ActiveModalDialog();
  if (!up) return {Status::Fail, "no open or save dialog is up"};
  // A dialog about to open has been waited for already: another one up is no file dialog.
  if (!IsFileDialog(up))
    return {Status::Fail,
            "no open or save dialog is up (the dialog up is " + DialogTitle(up) + ")"};
  dialog = up;
  std::string error;
  if (cancel) {
    uidrive::CancelDialog(up);
  } else if (!uidrive::AnswerFileDialog(up, path, &error)) {
    return {Status::Fail, error};
  }
  return {Status::Done, ""};
}

// The host's question about unsaved changes comes before File > Open's dialog; once the
// script's next lines have answered it, the dialog is answered, or the open was called off.
ScriptRunner::Result ScriptRunner::AnswerOpen(OpenState& state, const std::string& path) {
  HWND up = uidrive::ActiveModalDialog();
  if (up && GetWindow(up, GW_OWNER) == app_.GetMAXHWnd() && GetDlgItem(up, IDYES) &&
      GetDlgItem(up, IDNO)) {
    state.asked = true;
    return {Status::Yield, ""};
  }
  if (!up && state.asked) return {Status::Done, ""};
  return AnswerFile(state.dialog, path, false);
}

// Done once the dialog has closed. A box of its own other than the overwrite question
// (which is answered by itself) means it refused the answer, as "File does not exist".
ScriptRunner::Result ScriptRunner::Gone(HWND dialog) {
  if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return {Status::Done, ""};
  HWND up = uidrive::ActiveModalDialog();
  if (up && up != dialog && GetWindow(up, GW_OWNER) == dialog && !GetDlgItem(up, IDYES)) {
    HWND text = uidrive::FindControl({up}, 0xFFFF);
    return {Status::Fail, "the dialog refused it: " + uidrive::TextOf(text ? text : up)};
  }
  return {Status::Wait, ""};
}

ScriptRunner::Result ScriptRunner::AnswerFileCommand(FileState& state, const std::string& path,
                                                     bool cancel) {
  Result answered = AnswerFile(state.dialog, path, cancel);
  // Taken before the dialog closes, when its owner can no longer be asked for.
  if (answered.status == Status::Done && !cancel) state.asker = SaveAsker(state.dialog);
  return answered;
}

// The module says nothing when its save fails and keeps its window open; so the answer's
// outcome is known once the file dialog is destroyed (the dialog call has returned) and a
// retry later, when the asker's own handling of the answer has run, as between commands.
ScriptRunner::Result ScriptRunner::SaveOutcome(FileState& state, const std::string& name) {
  if (!state.asker) return {Status::Done, ""};
  if (IsWindow(state.dialog)) return {Status::Wait, ""};
  if (!state.settled) {
    state.settled = true;
    return {Status::Wait, ""};
  }
  if (IsWindow(state.asker) && IsWindowVisible(state.asker))
    return {Status::Fail,
            name + " was not saved: the " + DialogTitle(state.asker) + " window is still open"};
  return {Status::Done, ""};
}

// Done once the host's File command has ended; its error box fails the command.
ScriptRunner::Result ScriptRunner::FileOutcome() const {
  if (!app_.FileCommandError().empty()) return {Status::Fail, app_.FileCommandError()};
  if (app_.FileCommandRunning()) return {Status::Wait, ""};
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::ClickUtility(const std::string& name) {
  Result free = NoDialog();
  if (free.status != Status::Done) return free;
  HWND button = uidrive::FindButton({app_.UtilitiesPage()}, name);
  if (!button) return {Status::Fail, "no utility \"" + name + "\" in the Utilities page"};
  uidrive::Click(button);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::ClickNodes(const std::vector<std::string>& names) {
  Result free = NoDialog();
  if (free.status != Status::Done) return free;
  HWND tree = app_.SceneWindow();
  std::vector<HTREEITEM> items;
  for (const std::string& name : names) {
    scene::SceneNode* node = app_.GetScene().FindByName(name);
    if (!node) return {Status::Fail, "no node \"" + name + "\" in the scene"};
    // The host's own look-up: a walk over the tree would be quadratic under Wine.
    HTREEITEM item = app_.SceneItem(node);
    if (!item)
      return {Status::Fail,
              "\"" + name + "\" is not shown in the scene view (its group is closed)"};
    items.push_back(item);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    uidrive::ClickTreeItem(tree, items[i], i > 0);
    // Taken before the next item is scrolled into view, which would move this one away
    // from where the click lands.
    MSG msg;
    while (PeekMessageA(&msg, tree, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE))
      DispatchMessageA(&msg);
  }
  if (items.empty()) uidrive::ClickTreeSpace(tree);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::ClickGroup(const std::string& name) {
  scene::SceneNode* node = app_.GetScene().FindByName(name);
  if (node && !node->GroupHead()) return {Status::Fail, "\"" + name + "\" is not a group"};
  return ClickNodes({name});
}

ScriptRunner::Result ScriptRunner::PressDelete() {
  uidrive::PostKeyPress(app_.SceneWindow(), VK_DELETE);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Press(const std::string& label) {
  HWND dialog = uidrive::ActiveModalDialog();
  std::vector<HWND> roots = ControlRoots();
  HWND button = uidrive::FindButton(roots, label);
  std::string where = dialog ? "the dialog " + DialogTitle(dialog) : "the utility's pages";
  if (!button) return {Status::Fail, "no button or check box \"" + label + "\" in " + where};
  if (!IsWindowEnabled(button)) return {Status::Fail, "\"" + label + "\" is disabled"};
  uidrive::Click(button);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Check(const std::string& label, bool on) {
  HWND box = uidrive::FindButton(ControlRoots(), label);
  if (!box || !uidrive::IsCheckable(box)) return {Status::Fail, "no check box \"" + label + "\""};
  if (!IsWindowEnabled(box)) return {Status::Fail, "\"" + label + "\" is disabled"};
  if (uidrive::IsChecked(box) != on) uidrive::Click(box);
  return {Status::Done, ""};
}

HWND ScriptRunner::FindNamedControl(const std::string& control) const {
  int id = 0;
  if (ParseId(control, id)) return uidrive::FindControl(ControlRoots(), id);
  return uidrive::FindLabelledControl(ControlRoots(), control);
}

ScriptRunner::Result ScriptRunner::Choose(const std::string& control, const std::string& item) {
  HWND combo = FindNamedControl(control);
  if (!combo || uidrive::ClassOf(combo) != "ComboBox")
    return {Status::Fail, "no combo box " + ControlName(control)};
  std::string error;
  if (!uidrive::ChooseComboItem(combo, item, &error)) return {Status::Fail, error};
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Type(const std::string& control, const std::string& text) {
  HWND field = FindNamedControl(control);
  if (!field) return {Status::Fail, "no edit field " + ControlName(control)};
  if (!IsWindowEnabled(field))
    return {Status::Fail, "edit field " + ControlName(control) + " is disabled"};
  uidrive::TypeText(field, text);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Pick(HWND& dialog, const std::vector<std::string>& names,
                                        bool cancel) {
  HWND up = uidrive::ActiveModalDialog();
  if (!up) return {Status::Fail, "the select-by-name dialog is not open"};
  HWND list = GetDlgItem(up, IDC_NAME_LIST);
  if (!list || uidrive::ClassOf(list) != "ListBox") return {Status::Wait, ""};
  dialog = up;
  if (cancel) {
    uidrive::CancelDialog(up);
    return {Status::Done, ""};
  }
  SendMessageA(list, LB_SETSEL, FALSE, -1);
  // Each entry read once, so that many names in a long list stay linear.
  std::unordered_map<std::string, std::vector<int>> entries;
  auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    auto length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    std::string plain = scene::NameFromListText(text, false),
                head = scene::NameFromListText(text, true);
    entries[plain].push_back(i);
    if (head != plain) entries[head].push_back(i);
  }
  for (const std::string& name : names) {
    auto found = entries.find(name);
    if (found == entries.end())
      return {Status::Fail, "no entry \"" + name + "\" in the select-by-name list"};
    for (int i : found->second) SendMessageA(list, LB_SETSEL, TRUE, i);
  }
  uidrive::PressDialogButton(up, IDOK);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Write(const std::string& path, const std::string& text) const {
  std::string error;
  if (!uidrive::WriteWholeFile(path, text, &error)) return {Status::Fail, error};
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::DumpList(const std::string& path) {
  HWND dialog = uidrive::ActiveModalDialog();
  if (!dialog) return {Status::Fail, "no dialog is open"};
  for (HWND c : uidrive::Descendants({dialog}))
    if (uidrive::ClassOf(c) == WC_LISTVIEWA) return Write(path, uidrive::DumpListView(c));
  return {Status::Fail, "the dialog " + DialogTitle(dialog) + " has no list view"};
}

ScriptRunner::Result ScriptRunner::DumpControls(const std::string& path) {
  std::vector<HWND> roots = ControlRoots();
  if (roots.empty()) return {Status::Fail, "no dialog is open and no utility is open"};
  return Write(path, uidrive::DumpControls(roots));
}

ScriptRunner::Result ScriptRunner::DumpChunks(const std::string& name, const std::string& path) {
  scene::SceneNode* node = app_.GetScene().FindByName(name);
  if (!node) return {Status::Fail, "no node \"" + name + "\" in the scene"};
  std::string text;
  for (const scene::OwnedChunk& c : node->Chunks()) {
    const AppDataChunk& k = c.chunk;
    text += Hex8(k.classID.PartA()) + " " + Hex8(k.classID.PartB()) + "\t" + Hex8(k.superClassID) +
            "\t" + std::to_string(k.subID) + "\t" + Hex(k.data, k.length) + "\n";
  }
  return Write(path, text);
}

ScriptRunner::Result ScriptRunner::SizeWindow(WPARAM command) {
  Result free = NoDialog();
  if (free.status != Status::Done) return free;
  PostMessageA(app_.GetMAXHWnd(), WM_SYSCOMMAND, command, 0);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Screenshot(const std::string& path) {
  HWND main = app_.GetMAXHWnd();
  std::vector<HWND> windows{main};
  std::vector<HWND> above;
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&above));
  // Listed topmost first; the owned windows go on top of the main window, bottom first.
  for (auto it = above.rbegin(); it != above.rend(); ++it) {
    for (HWND o = GetWindow(*it, GW_OWNER); o; o = GetWindow(o, GW_OWNER)) {
      if (o == main) {
        if (IsWindowVisible(*it)) windows.push_back(*it);
        break;
      }
    }
  }
  std::string error;
  if (!uidrive::SaveScreenshot(windows, path, &error)) return {Status::Fail, error};
  return {Status::Done, ""};
}

}  // namespace minihost
