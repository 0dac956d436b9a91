#include "minihost_run.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace {

std::string CasesRoot() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string root = std::string(temp) + "kitroll-census-cases\\";
  CreateDirectoryA(root.c_str(), nullptr);
  return root;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void EmptyFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      DeleteFileA((folder + found.cFileName).c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string ExeFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string MiniHostRun::Read(const std::string& name) const {
  return ReadFile(folder + name);
}

bool MiniHostRun::Exists(const std::string& name) const {
  return GetFileAttributesA((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string PrepareCaseFolder(const std::string& name) {
  std::string folder = CasesRoot() + name + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  EmptyFolder(folder);
  std::string source = ExeFolder() + "census_cases\\";
  for (const char* file : {"census_scene.json", "parts.att"})
    CopyFileA((source + file).c_str(), (folder + file).c_str(), FALSE);
  return folder;
}

LoggedProcess StartLogged(const std::string& command, const std::string& folder,
                          const std::string& logPath) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE log = CreateFileA(logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = log;
  startup.hStdError = log;
  PROCESS_INFORMATION info{};
  std::string line = command;
  LoggedProcess started;
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                     &startup, &info))
    started = {info.hProcess, info.hThread, info.dwProcessId};
  // The child holds its own copy.
  CloseHandle(log);
  return started;
}

MiniHostRun RunMiniHost(const std::string& name, const std::string& script) {
  MiniHostRun run;
  run.folder = PrepareCaseFolder(name);
  WriteFile(run.folder + "case.mhs", script);

  std::string logPath = run.folder + "minihost.log";
  std::string command = "\"" + ExeFolder() + "minihost.exe\" --script case.mhs census_scene.json";
  LoggedProcess process = StartLogged(command, run.folder, logPath);
  if (process.process) {
    if (WaitForSingleObject(process.process, 120000) == WAIT_TIMEOUT)
      TerminateProcess(process.process, 99);
    DWORD code;
    GetExitCodeProcess(process.process, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(process.thread);
    CloseHandle(process.process);
  }
  run.output = ReadFile(logPath);
  return run;
}

HeldFile::HeldFile(const std::string& caseName, const std::string& file) {
  std::string path = PrepareCaseFolder(caseName) + file;
  WriteFile(path, "1 Material\n");
  handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr);
}

HeldFile::~HeldFile() {
  CloseHandle(handle_);
}

ListDump ParseListDump(const std::string& text) {
  ListDump dump;
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> fields = SplitTabs(line);
    if (fields[0] == "columns") {
      dump.columns.assign(fields.begin() + 1, fields.end());
    } else if (fields[0] == "row" && fields.size() >= 2) {
      dump.rows.push_back({std::stoi(fields[1]), {fields.begin() + 2, fields.end()}});
    }
  }
  return dump;
}

std::vector<ControlDump> ParseControlDump(const std::string& text) {
  std::vector<ControlDump> controls;
  for (const std::string& line : Lines(text)) {
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() < 5) continue;
    controls.push_back({std::stoi(fields[0]), fields[1], fields[2], fields[3], fields[4]});
  }
  return controls;
}

ControlDump FindControl(const std::vector<ControlDump>& controls, int id) {
  for (const ControlDump& control : controls)
    if (control.id == id) return control;
  return {0, "", "", "", ""};
}

std::vector<std::string> CrLfLines(const std::string& text, bool* allCrLf) {
  std::vector<std::string> lines;
  *allCrLf = true;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.empty() || line.back() != '\r')
      *allCrLf = false;
    else
      line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}
