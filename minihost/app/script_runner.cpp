#include "script_runner.h"

#include <commctrl.h>
#include <dlgs.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app_resource.h"
#include "logic/name_list.h"
#include "logic/script_line.h"
#include "uidrive/controls.h"
#include "uidrive/dialog_watch.h"
#include "uidrive/dumps.h"
#include "uidrive/file_dialog.h"
#include "uidrive/screenshot.h"
#include "uidrive/tree_click.h"

namespace minihost {

namespace {

constexpr char kRunnerClass[] = "MiniHostScriptRunner";
constexpr UINT WM_RUNNER_STEP = WM_APP + 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 20;
// How long a command waits for the dialog it needs, or for one to close.
constexpr DWORD kWaitMs = 10000;
// Attempts at closing one dialog at the end before giving up on it.
constexpr int kMaxCancelTries = 100;

using Words = std::vector<std::string>;

std::string DialogTitle(HWND dialog) {
  return "\"" + uidrive::TextOf(dialog) + "\"";
}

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

BOOL CALLBACK CollectWindow(HWND window, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
  return TRUE;
}

}  // namespace

ScriptRunner::ScriptRunner(HostApp& app, std::string scriptName, std::vector<std::string> lines,
                           std::string startFolder)
    : app_(app),
      scriptName_(std::move(scriptName)),
      lines_(std::move(lines)),
      startFolder_(std::move(startFolder)) {}

ScriptRunner::~ScriptRunner() {
  if (window_) DestroyWindow(window_);
}

bool ScriptRunner::Start() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kRunnerClass;
  RegisterClassA(&wc);
  window_ = CreateWindowExA(0, kRunnerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                            this);
  if (!window_) return false;
  Post();
  return true;
}

LRESULT CALLBACK ScriptRunner::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ScriptRunner*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
      break;
    }
    case WM_RUNNER_STEP:
      self->Step();
      return 0;
    case WM_TIMER:
      if (wParam == kRetryTimer) {
        KillTimer(hWnd, kRetryTimer);
        self->Step();
      }
      return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Posted after whatever input the last action posted, so that its effects come first.
void ScriptRunner::Post() {
  PostMessageA(window_, WM_RUNNER_STEP, 0, 0);
}

void ScriptRunner::Step() {
  // A dialog about to be shown is waited for, so that every command meets it open.
  if (uidrive::PendingDialog()) {
    if (!pendingSince_) pendingSince_ = GetTickCount();
    if (GetTickCount() - pendingSince_ < kWaitMs) {
      SetTimer(window_, kRetryTimer, kRetryMs, nullptr);
      return;
    }
  }
  pendingSince_ = 0;
  if (finishing_) return FinishStep();
  if (actions_.empty() && !PlanNextCommand()) return;
  if (actions_.empty()) {
    finishing_ = true;
    return FinishStep();
  }
  RunAction();
}

void ScriptRunner::RunAction() {
  Action& action = actions_.front();
  Result result = action.run();
  switch (result.status) {
    case Status::Done:
      actions_.pop_front();
      waiting_ = false;
      Post();
      return;
    case Status::Wait:
      if (!waiting_) {
        waiting_ = true;
        waitSince_ = GetTickCount();
      }
      if (GetTickCount() - waitSince_ > kWaitMs) {
        std::string why = "timed out waiting for " + action.waitingFor;
        if (HWND d = uidrive::ActiveModalDialog())
          why += " (the dialog up is " + DialogTitle(d) + ")";
        return Fail(why);
      }
      SetTimer(window_, kRetryTimer, kRetryMs, nullptr);
      return;
    case Status::Fail:
      return Fail(result.message);
  }
}

// Plans the actions of the next command line; false when the script has failed.
bool ScriptRunner::PlanNextCommand() {
  while (next_ < lines_.size()) {
    current_ = ++next_;
    Words words;
    std::string error;
    if (!SplitScriptLine(lines_[current_ - 1], words, error)) {
      command_ = lines_[current_ - 1];
      Fail(error);
      return false;
    }
    if (words.empty()) continue;
    command_ = words[0];
    if (!Plan(words, error)) {
      Fail(error);
      return false;
    }
    return true;
  }
  return true;
}

bool ScriptRunner::Plan(const Words& w, std::string& error) {
  const std::string& c = w[0];
  std::size_t args = w.size() - 1;
  auto add = [&](std::function<Result()> run, std::string waitingFor = "") {
    actions_.push_back({std::move(run), std::move(waitingFor)});
  };
  auto usage = [&](const char* form) {
    error = std::string("usage: ") + form;
    return false;
  };
  if (c == "open" || c == "save") {
    if (args != 1) return usage(c == "open" ? "open PATH" : "save PATH");
    auto dialog = std::make_shared<HWND>(nullptr);
    std::string path = Resolve(w[1]);
    int id = c == "open" ? ID_FILE_OPEN : ID_FILE_SAVE_AS;
    add([this, id] { return PostMenu(id); });
    add([this, dialog, path] { return AnswerFile(*dialog, path, false); },
        "the file dialog to open");
    add([this, dialog] { return Gone(*dialog); }, "the file dialog to close");
  } else if (c == "utility") {
    if (args != 1) return usage("utility NAME");
    add([this, n = w[1]] { return ClickUtility(n); });
  } else if (c == "select") {
    add([this, names = Words(w.begin() + 1, w.end())] { return ClickNodes(names); });
  } else if (c == "group") {
    // Selects the group and uses Group > Open or Close on it.
    if (args != 2 || (w[1] != "open" && w[1] != "close")) return usage("group open|close NAME");
    add([this, n = w[2]] { return ClickNodes({n}); });
    add([this, id = w[1] == "open" ? ID_GROUP_OPEN : ID_GROUP_CLOSE] { return PostMenu(id); });
  } else if (c == "delete") {
    if (args != 1) return usage("delete NAME");
    add([this, n = w[1]] { return ClickNodes({n}); });
    add([this] { return PressDelete(); });
  } else if (c == "press") {
    if (args != 1) return usage("press LABEL");
    add([this, label = w[1]] { return Press(label); });
  } else if (c == "check") {
    if (args != 2 || (w[2] != "on" && w[2] != "off")) return usage("check LABEL on|off");
    add([this, label = w[1], on = w[2] == "on"] { return Check(label, on); });
  } else if (c == "choose" || c == "type") {
    int id = 0;
    if (args != 2 || !ParseId(w[1], id))
      return usage(c == "choose" ? "choose ID ITEM" : "type ID TEXT");
    if (c == "choose") {
      add([this, id, item = w[2]] { return Choose(id, item); });
    } else {
      add([this, id, text = w[2]] { return Type(id, text); });
    }
  } else if (c == "file") {
    if (args != 1) return usage("file PATH|cancel");
    auto dialog = std::make_shared<HWND>(nullptr);
    bool cancel = w[1] == "cancel";
    std::string path = cancel ? "" : Resolve(w[1]);
    add([this, dialog, path, cancel] { return AnswerFile(*dialog, path, cancel); },
        "an open or save dialog");
    add([this, dialog] { return Gone(*dialog); }, "the file dialog to close");
  } else if (c == "pick") {
    if (args == 0) return usage("pick NAME...|cancel");
    auto dialog = std::make_shared<HWND>(nullptr);
    bool cancel = args == 1 && w[1] == "cancel";
    add([this, dialog, names = Words(w.begin() + 1, w.end()),
         cancel] { return Pick(*dialog, names, cancel); },
        "the select-by-name dialog");
    add([this, dialog] { return Gone(*dialog); }, "the select-by-name dialog to close");
  } else if (c == "dump-list" || c == "dump-controls" || c == "screenshot") {
    if (args != 1) return usage((c + " PATH").c_str());
    std::string path = Resolve(w[1]);
    if (c == "dump-list") add([this, path] { return DumpList(path); });
    if (c == "dump-controls") add([this, path] { return DumpControls(path); });
    if (c == "screenshot") add([this, path] { return Screenshot(path); });
  } else if (c == "dump-chunks") {
    if (args != 2) return usage("dump-chunks NAME PATH");
    add([this, n = w[1], path = Resolve(w[2])] { return DumpChunks(n, path); });
  } else {
    error = "unknown command";
    return false;
  }
  return true;
}

void ScriptRunner::Fail(const std::string& why) {
  std::fprintf(stderr, "%s:%u: %s: %s\n", scriptName_.c_str(), static_cast<unsigned>(current_),
               command_.c_str(), why.c_str());
  std::fflush(stderr);
  exitCode_ = 1;
  actions_.clear();
  finishing_ = true;
  Post();
}

// Closes the dialogs still open, the topmost first, each in its own loop; then the host.
void ScriptRunner::FinishStep() {
  if (HWND dialog = uidrive::ActiveModalDialog()) {
    if (dialog != lastCancelled_) {
      lastCancelled_ = dialog;
      cancelTries_ = 0;
    }
    if (cancelTries_++ % 10 == 0) uidrive::CancelDialog(dialog);
    if (cancelTries_ < kMaxCancelTries) {
      SetTimer(window_, kRetryTimer, kRetryMs, nullptr);
      return;
    }
    std::fprintf(stderr, "%s: the dialog %s does not close\n", scriptName_.c_str(),
                 DialogTitle(dialog).c_str());
    std::fflush(stderr);
    ExitProcess(1);
  }
  // Something modal other than a dialog still runs over the main window.
  if (!IsWindowEnabled(app_.GetMAXHWnd()) && cancelTries_++ < kMaxCancelTries) {
    SetTimer(window_, kRetryTimer, kRetryMs, nullptr);
    return;
  }
  app_.SetExitCode(exitCode_);
  DestroyWindow(app_.GetMAXHWnd());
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

ScriptRunner::Result ScriptRunner::PostMenu(int id) {
  Result free = NoDialog();
  if (free.status != Status::Done) return free;
  PostMessageA(app_.GetMAXHWnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::AnswerFile(HWND& dialog, const std::string& path, bool cancel) {
  HWND up = uidrive::ActiveModalDialog();
  if (!up) return {Status::Fail, "no open or save dialog is up"};
  if (!IsFileDialog(up)) return {Status::Wait, ""};
  dialog = up;
  std::string error;
  if (cancel) {
    uidrive::CancelDialog(up);
  } else if (!uidrive::AnswerFileDialog(up, path, &error)) {
    return {Status::Fail, error};
  }
  return {Status::Done, ""};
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
    SceneNode* node = app_.GetScene().FindByName(name);
    if (!node) return {Status::Fail, "no node \"" + name + "\" in the scene"};
    HTREEITEM item = uidrive::FindTreeItem(tree, node->GroupHead() ? "[" + name + "]" : name);
    if (!item)
      return {Status::Fail,
              "\"" + name + "\" is not shown in the scene view (its group is closed)"};
    items.push_back(item);
  }
  for (std::size_t i = 0; i < items.size(); ++i) uidrive::ClickTreeItem(tree, items[i], i > 0);
  if (items.empty()) uidrive::ClickTreeSpace(tree);
  return {Status::Done, ""};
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

ScriptRunner::Result ScriptRunner::Choose(int id, const std::string& item) {
  HWND combo = uidrive::FindControl(ControlRoots(), id);
  if (!combo || uidrive::ClassOf(combo) != "ComboBox")
    return {Status::Fail, "no combo box " + std::to_string(id)};
  std::string error;
  if (!uidrive::ChooseComboItem(combo, item, &error)) return {Status::Fail, error};
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Type(int id, const std::string& text) {
  HWND field = uidrive::FindControl(ControlRoots(), id);
  if (!field) return {Status::Fail, "no edit field " + std::to_string(id)};
  if (!IsWindowEnabled(field))
    return {Status::Fail, "edit field " + std::to_string(id) + " is disabled"};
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
  auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (const std::string& name : names) {
    bool found = false;
    for (int i = 0; i < count; ++i) {
      auto length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
      std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
      if (NameFromListText(text, false) == name || NameFromListText(text, true) == name) {
        SendMessageA(list, LB_SETSEL, TRUE, i);
        found = true;
      }
    }
    if (!found) return {Status::Fail, "no entry \"" + name + "\" in the select-by-name list"};
  }
  uidrive::PressDialogButton(up, IDOK);
  return {Status::Done, ""};
}

ScriptRunner::Result ScriptRunner::Write(const std::string& path, const std::string& text) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return {Status::Fail, "cannot write " + path};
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
  SceneNode* node = app_.GetScene().FindByName(name);
  if (!node) return {Status::Fail, "no node \"" + name + "\" in the scene"};
  std::string text;
  for (const OwnedChunk& c : node->Chunks()) {
    const AppDataChunk& k = c.chunk;
    text += Hex8(k.classID.PartA()) + " " + Hex8(k.classID.PartB()) + "\t" + Hex8(k.superClassID) +
            "\t" + std::to_string(k.subID) + "\t" + Hex(k.data, k.length) + "\n";
  }
  return Write(path, text);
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
