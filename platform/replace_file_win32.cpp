#include <windows.h>

#include "replace_file.h"

namespace minihost {

namespace {

constexpr int kNameTries = 16;
constexpr DWORD kMaxWrite = 1u << 20;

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

bool Failed(std::string& why, const char* step) {
  why = std::string(step) + ": " + LastErrorText();
  return false;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    const DWORD size = left < kMaxWrite ? static_cast<DWORD>(left) : kMaxWrite;
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, size, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

bool WriteAndClose(HANDLE file, const std::string& bytes, std::string& why) {
  bool ok = WriteAll(file, bytes) || Failed(why, "cannot write it");
  ok = ok && (FlushFileBuffers(file) || Failed(why, "cannot flush it to disk"));
  const bool closed = CloseHandle(file) != 0;
  return ok && (closed || Failed(why, "cannot write it"));
}

}  // namespace

bool ReplaceFileWith(const std::string& path, const std::string& bytes, std::string& why,
                     const std::function<void()>& replaced) {
  std::string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int i = 0; i < kNameTries && file == INVALID_HANDLE_VALUE; ++i) {
    temporary = TemporaryNameBeside(path);
    // CREATE_NEW fails on any existing name, a link included, so nothing planted is opened.
    file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return Failed(why, "cannot create a temporary file beside it");
  }
  if (file == INVALID_HANDLE_VALUE) return Failed(why, "cannot create a temporary file beside it");
  if (!WriteAndClose(file, bytes, why)) {
    DeleteFileA(temporary.c_str());
    return false;
  }
  // rename() on Windows refuses an existing target.
  if (!MoveFileExA(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Failed(why, "cannot replace it");
    DeleteFileA(temporary.c_str());
    return false;
  }
  if (replaced) replaced();
  return true;
}

}  // namespace minihost
