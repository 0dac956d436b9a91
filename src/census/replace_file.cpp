// rand_s draws from the system's random source.
#define _CRT_RAND_S
#include "census/replace_file.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <string>

namespace {

// Tries at another name when a file of the drawn name is there already.
constexpr int kNameTries = 16;

// The system's text for the last error, without its closing period and line break.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  char text[512] = "";
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  while (n > 0 &&
         (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.' || text[n - 1] == ' '))
    --n;
  if (n == 0) return "error " + std::to_string(code);
  return std::string(text, n);
}

// False, with the failed step and the system's reason in `why` where that is asked for.
bool Failed(std::string* why, const char* step) {
  if (why != nullptr) *why = std::string(step) + ": " + LastErrorText();
  return false;
}

// The path as the wide file functions take it at any length ("\\?\" form), so that a new
// file beside a target of the longest name a dialog gives is not refused for its length.
std::wstring LongPath(const char* path) {
  int n = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (n <= 0) return L"";
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), n);
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return L"";
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
  if (full.rfind(L"\\\\?\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A name nobody can plant in advance, created only if nothing of that name exists, so that
// no file or link that is there already is ever written through.
HANDLE CreateBeside(const std::wstring& target, std::wstring& name) {
  std::wstring folder = target.substr(0, target.find_last_of(L'\\'));
  for (int i = 0; i < kNameTries; ++i) {
    unsigned int random[2];
    if (rand_s(&random[0]) != 0 || rand_s(&random[1]) != 0) return INVALID_HANDLE_VALUE;
    wchar_t hex[17];
    wsprintfW(hex, L"%08x%08x", random[0], random[1]);
    name = folder + L"\\~" + hex + L".tmp";
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Writes, flushes and closes; Wine's msvcrt can report a failed final flush as a good
// close, so the flush and the error flag are asked before the close. Every step runs, so
// that the file is closed; the first that failed is the one told.
bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write,
                   std::string* why) {
  bool ok = true;
  const auto step = [&](bool done, const char* name) {
    if (!done && ok) ok = Failed(why, name);
  };
  step(write(file), "cannot write it");
  step(std::fflush(file) == 0 && !std::ferror(file), "cannot write it");
  step(FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0,
       "cannot flush it to disk");
  step(std::fclose(file) == 0, "cannot write it");
  return ok;
}

}  // namespace

bool ReplaceFileWith(const char* path, const std::function<bool(std::FILE*)>& write,
                     const FileReplacement& how) {
  const char* creating = "cannot create a temporary file beside it";
  std::wstring target = LongPath(path);
  std::wstring name;
  HANDLE handle = target.empty() ? INVALID_HANDLE_VALUE : CreateBeside(target, name);
  if (handle == INVALID_HANDLE_VALUE) return Failed(how.why, creating);
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                           _O_WRONLY | (how.text ? _O_TEXT : _O_BINARY));
  if (fd == -1) {
    Failed(how.why, creating);
    CloseHandle(handle);
    DeleteFileW(name.c_str());
    return false;
  }
  std::FILE* file = _fdopen(fd, how.text ? "w" : "wb");
  if (file == nullptr) {
    Failed(how.why, creating);
    _close(fd);
    DeleteFileW(name.c_str());
    return false;
  }
  if (!WriteAndClose(file, write, how.why)) {
    DeleteFileW(name.c_str());
    return false;
  }
  // rename() on Windows refuses an existing target.
  if (!MoveFileExW(name.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Failed(how.why, "cannot replace it");
    DeleteFileW(name.c_str());
    return false;
  }
  if (how.replaced) how.replaced();
  return true;
}

bool ReplaceFileWith(const char* path, const std::function<bool(std::FILE*)>& write) {
  return ReplaceFileWith(path, write, FileReplacement{});
}
