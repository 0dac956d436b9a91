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
// close, so the flush and the error flag are asked before the close.
bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write) {
  bool ok = write(file);
  ok = std::fflush(file) == 0 && ok;
  ok = !std::ferror(file) && ok;
  ok = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) && ok;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

bool ReplaceFileWith(const char* path, const std::function<bool(std::FILE*)>& write) {
  std::wstring target = LongPath(path);
  if (target.empty()) return false;
  std::wstring name;
  HANDLE handle = CreateBeside(target, name);
  if (handle == INVALID_HANDLE_VALUE) return false;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
  if (fd == -1) {
    CloseHandle(handle);
    DeleteFileW(name.c_str());
    return false;
  }
  std::FILE* file = _fdopen(fd, "w");
  if (file == nullptr) {
    _close(fd);
    DeleteFileW(name.c_str());
    return false;
  }
  if (WriteAndClose(file, write) &&
      MoveFileExW(name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileW(name.c_str());
  return false;
}
