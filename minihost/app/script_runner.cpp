#include "script_runner.h"

#include <cstdio>
#include <memory>

#include "app_resource.h"
#include "exit_codes.h"
#include "logic/script_line.h"
#include "uidrive/controls.h"
#include "uidrive/dialog_watch.h"
#include "window_self.h"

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

// A script is UTF-8; a byte-order mark before its first line is no part of it.
std::string ScriptText(std::size_t number, const std::string& line) {
  constexpr char kBom[] = "\xEF\xBB\xBF";
  return number == 1 && line.rfind(kBom, 0) == 0 ? line.substr(3) : line;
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
  auto* self = WindowSelf<ScriptRunner>(hWnd, msg, lParam);
  switch (msg) {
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
  current_ = action.line;
  command_ = action.command;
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
    case Status::Yield:
      waiting_ = false;
      return YieldToNextCommand();
  }
}

// The next command runs before the actions left; at the end of the script, the question
// is a dialog left open.
void ScriptRunner::YieldToNextCommand() {
  std::deque<Action> left;
  left.swap(actions_);
  if (!PlanNextCommand()) return;
  if (actions_.empty()) {
    finishing_ = true;
    return FinishStep();
  }
  for (Action& a : left) actions_.push_back(std::move(a));
  Post();
}

// Plans the actions of the next command line; false when the script has failed.
bool ScriptRunner::PlanNextCommand() {
  while (next_ < lines_.size()) {
    current_ = ++next_;
    Words words;
    std::string error;
    std::string line;
    if (!ScriptLineToHostText(ScriptText(current_, lines_[current_ - 1]), line, error) ||
        !SplitScriptLine(line, words, error)) {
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
    actions_.push_back({std::move(run), std::move(waitingFor), current_, command_});
  };
  auto usage = [&](const char* form) {
    error = std::string("usage: ") + form;
    return false;
  };
  if (c == "open") {
    if (args != 1) return usage("open PATH");
    auto state = std::make_shared<OpenState>();
    add([path = w[1]] { return Usable(path); });
    add([this] { return PostMenu(ID_FILE_OPEN); });
    add([this, state, path = Resolve(w[1])] { return AnswerOpen(*state, path); },
        "the file dialog to open");
    add([this, state] { return Gone(state->dialog); }, "the file dialog to close");
    add([this] { return FileOutcome(); }, "the scene to load");
  } else if (c == "save") {
    if (args != 1) return usage("save PATH");
    auto dialog = std::make_shared<HWND>(nullptr);
    add([path = w[1]] { return Usable(path); });
    add([this] { return PostMenu(ID_FILE_SAVE_AS); });
    add([this, dialog, path = Resolve(w[1])] { return AnswerFile(*dialog, path, false); },
        "the file dialog to open");
    add([this, dialog] { return Gone(*dialog); }, "the file dialog to close");
    add([this] { return FileOutcome(); }, "the scene to save");
  } else if (c == "utility") {
    if (args != 1) return usage("utility NAME");
    add([this, n = w[1]] { return ClickUtility(n); });
  } else if (c == "select") {
    add([this, names = Words(w.begin() + 1, w.end())] { return ClickNodes(names); });
  } else if (c == "group") {
    // Selects the group and uses Group > Open or Close on it.
    if (args != 2 || (w[1] != "open" && w[1] != "close")) return usage("group open|close NAME");
    add([this, n = w[2]] { return ClickGroup(n); });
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
    if (args != 2) return usage(c == "choose" ? "choose ID|LABEL ITEM" : "type ID|LABEL TEXT");
    if (c == "choose") {
      add([this, control = w[1], item = w[2]] { return Choose(control, item); });
    } else {
      add([this, control = w[1], text = w[2]] { return Type(control, text); });
    }
  } else if (c == "file") {
    if (args != 1) return usage("file PATH|cancel");
    auto state = std::make_shared<FileState>();
    bool cancel = w[1] == "cancel";
    std::string path = cancel ? "" : Resolve(w[1]);
    if (!cancel) add([path = w[1]] { return Usable(path); });
    add([this, state, path, cancel] { return AnswerFileCommand(*state, path, cancel); });
    add([this, state] { return Gone(state->dialog); }, "the file dialog to close");
    if (!cancel)
      add([this, state, name = w[1]] { return SaveOutcome(*state, name); }, "the save to end");
  } else if (c == "pick") {
    if (args == 0) return usage("pick NAME...|cancel");
    auto dialog = std::make_shared<HWND>(nullptr);
    bool cancel = args == 1 && w[1] == "cancel";
    add([this, dialog, names = Words(w.begin() + 1, w.end()),
         cancel] { return Pick(*dialog, names, cancel); },
        "the select-by-name dialog");
    add([this, dialog] { return Gone(*dialog); }, "the select-by-name dialog to close");
  } else if (c == "window") {
    if (args != 1 || (w[1] != "maximize" && w[1] != "restore"))
      return usage("window maximize|restore");
    add([this, command = w[1] == "maximize" ? SC_MAXIMIZE : SC_RESTORE] {
      return SizeWindow(command);
    });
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
  exitCode_ = platform::kExitFailedCommand;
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
      // After a failed command its message is the one that counts.
      if (exitCode_ != platform::kExitFailedCommand) {
        std::fprintf(stderr, "%s: the dialog %s was still open at the end and was cancelled\n",
                     scriptName_.c_str(), DialogTitle(dialog).c_str());
        std::fflush(stderr);
        exitCode_ = kExitDialogsOpen;
      }
    }
    if (cancelTries_++ % 10 == 0) uidrive::CancelDialog(dialog);
    if (cancelTries_ < kMaxCancelTries) {
      SetTimer(window_, kRetryTimer, kRetryMs, nullptr);
      return;
    }
    std::fprintf(stderr, "%s: the dialog %s does not close\n", scriptName_.c_str(),
                 DialogTitle(dialog).c_str());
    std::fflush(stderr);
    ExitProcess(exitCode_);
  }
  // Something modal other than a dialog still runs over the main window.
  if (!IsWindowEnabled(app_.GetMAXHWnd()) && cancelTries_++ < kMaxCancelTries) {
    SetTimer(window_, kRetryTimer, kRetryMs, nullptr);
    return;
  }
  app_.SetExitCode(exitCode_);
  DestroyWindow(app_.GetMAXHWnd());
}

}  // namespace minihost
