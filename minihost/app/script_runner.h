#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host_app.h"

namespace minihost {

// Runs a script of user actions in the host, one command a line, on the UI thread: each
// step is a posted message to a hidden window, so the script goes on inside the modal
// loops that its clicks open. At the end, or at the first failing command (reported as
// "script:line: command: why" on stderr), it closes the dialogs still open, as Escape
// would, and closes the host with its exit code (exit_codes.h): a dialog that the script
// left open is named on stderr and gives kExitDialogsOpen.
class ScriptRunner {
 public:
  ScriptRunner(HostApp& app, std::string scriptName, std::vector<std::string> lines,
               std::string startFolder);
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;
  ~ScriptRunner();

  bool Start();

 private:
  // Yield: the host asks a question of its own first; the script's next lines answer it,
  // and then the action runs again.
  enum class Status { Done, Wait, Fail, Yield };
  struct Result {
    Status status;
    std::string message;
  };
  struct Action {
    std::function<Result()> run;
    std::string waitingFor;
    std::size_t line;  // the command's, for its messages
    std::string command;
  };
  // What File > Open met: the file dialog it answered, and whether the host asked first.
  struct OpenState {
    HWND dialog = nullptr;
    bool asked = false;
  };
  // What a `file` answer met: the file dialog, and the dialog that asked through it for a
  // file to save (null for an open dialog, or a save asked for by no dialog of its own).
  struct FileState {
    HWND dialog = nullptr;
    HWND asker = nullptr;
    bool settled = false;  // the file dialog gone, and the asker given a retry's time
  };

  static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Post();
  void Step();
  void RunAction();
  void YieldToNextCommand();
  bool PlanNextCommand();
  bool Plan(const std::vector<std::string>& words, std::string& error);
  void Fail(const std::string& why);
  void FinishStep();

  // Command pieces, in script_commands.cpp.
  static std::string DialogTitle(HWND dialog);
  std::string Resolve(const std::string& path) const;
  std::vector<HWND> ControlRoots() const;
  Result NoDialog() const;
  // Fails on a path that names a device in Windows, which no file command may open.
  static Result Usable(const std::string& path);
  Result PostMenu(int id);
  Result AnswerFile(HWND& dialog, const std::string& path, bool cancel);
  Result AnswerOpen(OpenState& state, const std::string& path);
  Result Gone(HWND dialog);
  Result AnswerFileCommand(FileState& state, const std::string& path, bool cancel);
  // Done once the asker of a save has closed; fails, naming `name`, when it is still open
  // after its save dialog closed and its own handling of the answer ran.
  Result SaveOutcome(FileState& state, const std::string& name);
  Result FileOutcome() const;
  Result ClickUtility(const std::string& name);
  Result ClickNodes(const std::vector<std::string>& names);
  Result ClickGroup(const std::string& name);
  Result PressDelete();
  Result Press(const std::string& label);
  Result Check(const std::string& label, bool on);
  // `control`: a control id, or the text of the static label in front of the control.
  HWND FindNamedControl(const std::string& control) const;
  Result Choose(const std::string& control, const std::string& item);
  Result Type(const std::string& control, const std::string& text);
  Result Pick(HWND& dialog, const std::vector<std::string>& names, bool cancel);
  Result DumpList(const std::string& path);
  Result DumpControls(const std::string& path);
  Result DumpChunks(const std::string& name, const std::string& path);
  Result Screenshot(const std::string& path);
  // The main window's caption button: SC_MAXIMIZE or SC_RESTORE.
  Result SizeWindow(WPARAM command);
  Result Write(const std::string& path, const std::string& text) const;

  HostApp& app_;
  std::string scriptName_;
  std::vector<std::string> lines_;
  std::string startFolder_;
  HWND window_ = nullptr;
  std::size_t next_ = 0;     // index of the next line to plan
  std::size_t current_ = 0;  // 1-based number of the running line
  std::string command_;
  std::deque<Action> actions_;
  DWORD waitSince_ = 0;
  DWORD pendingSince_ = 0;
  bool waiting_ = false;
  bool finishing_ = false;
  HWND lastCancelled_ = nullptr;
  int cancelTries_ = 0;
  int exitCode_ = 0;
};

}  // namespace minihost
