#pragma once

#include <string>
#include <vector>

// The folder of this test executable, ending in a backslash.
std::string ExeFolder();

// A process started in `folder` with its output and errors going to the file `logPath`;
// null handles when it could not start.
struct LoggedProcess {
  void* process = nullptr;
  void* thread = nullptr;
  unsigned long id = 0;
};
LoggedProcess StartLogged(const std::string& command, const std::string& folder,
                          const std::string& logPath);

// One run of minihost.exe (beside this test) on a script, in a fresh folder of its own
// that holds the census scene and the attribute files.
struct MiniHostRun {
  std::string folder;  // absolute, ending in a backslash
  int exitCode = -1;
  std::string output;  // what MiniHost printed

  // The text of a file the script wrote, with CR LF kept; empty when it is missing.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
};

// Prepares the case folder `name`, writes `script` into it and runs it on
// census_scene.json.
MiniHostRun RunMiniHost(const std::string& name, const std::string& script);

// Writes a file into the freshly prepared case folder and keeps it open without sharing
// for as long as it lives, so that no one else can open, replace or delete it.
class HeldFile {
 public:
  HeldFile(const std::string& caseName, const std::string& file);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  void* handle_;
};

// The case folder `name`, emptied (but for held files) and given the scene and the
// attribute file.
std::string PrepareCaseFolder(const std::string& name);

// A list view as `dump-list` writes it.
struct ListDump {
  std::vector<std::string> columns;
  struct Row {
    int image;
    std::vector<std::string> cells;
  };
  std::vector<Row> rows;
};
ListDump ParseListDump(const std::string& text);

// One control as `dump-controls` writes it.
struct ControlDump {
  int id;
  std::string windowClass, text, check, enabled;
};
std::vector<ControlDump> ParseControlDump(const std::string& text);
// The control with this id, or one with id 0 and an empty class when there is none.
ControlDump FindControl(const std::vector<ControlDump>& controls, int id);

// The lines of a text file, without their line ends; each line must end in CR LF.
std::vector<std::string> CrLfLines(const std::string& text, bool* allCrLf);
