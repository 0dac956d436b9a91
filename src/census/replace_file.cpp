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

std::string FolderOf(const char* path) {
  std::string p = path;
  std::size_t slash = p.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

// A name nobody can plant in advance, created only if nothing of that name exists, so that
// no file or link that is there already is ever written through.
HANDLE CreateBeside(const char* path, std::string& name) {
  for (int i = 0; i < kNameTries; ++i) {
    unsigned int random[2];
    if (rand_s(&random[0]) != 0 || rand_s(&random[1]) != 0) return INVALID_HANDLE_VALUE;
    char hex[17];
    wsprintfA(hex, "%08x%08x", random[0], random[1]);
    name = FolderOf(path) + "\\~" + hex + ".tmp";
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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
  std::string name;
  HANDLE handle = CreateBeside(path, name);
  if (handle == INVALID_HANDLE_VALUE) return false;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
  if (fd == -1) {
    CloseHandle(handle);
    DeleteFileA(name.c_str());
    return false;
  }
  std::FILE* file = _fdopen(fd, "w");
  if (file == nullptr) {
    _close(fd);
    DeleteFileA(name.c_str());
    return false;
  }
  if (WriteAndClose(file, write) &&
      MoveFileExA(name.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileA(name.c_str());
  return false;
}
