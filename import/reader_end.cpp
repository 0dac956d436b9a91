#include "reader_end.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>

namespace modelimport {

namespace {

bool Mentions(const std::string& text, const char* phrase) {
  return text.find(phrase) != std::string::npos;
}

// "heap-buffer-overflow" of "==12==ERROR: AddressSanitizer: heap-buffer-overflow on ...".
std::string SanitizerFault(const std::string& diagnostics) {
  const char kTag[] = "AddressSanitizer: ";
  const std::size_t at = diagnostics.find(kTag);
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + sizeof kTag - 1;
  std::size_t end = start;
  while (end < diagnostics.size() && !std::isspace(static_cast<unsigned char>(diagnostics[end])))
    ++end;
  return diagnostics.substr(start, end - start);
}

// What the C++ runtime says of an exception that nothing caught, or the library's failed
// assertion, as one line of some length at most.
std::string AbortCause(const std::string& diagnostics) {
  const struct {
    const char* tag;
    bool kept;
  } kinds[] = {{"what():  ", false}, {"ai_assert failure in ", true}};
  for (const auto& k : kinds) {
    const std::size_t at = diagnostics.find(k.tag);
    if (at == std::string::npos) continue;
    const std::size_t start = k.kept ? at : at + std::strlen(k.tag);
    const std::size_t end = std::min(diagnostics.find('\n', start), start + 200);
    std::string cause = diagnostics.substr(start, end - start);
    for (char& c : cause)
      if (std::iscntrl(static_cast<unsigned char>(c))) c = ' ';
    return cause;
  }
  return std::string();
}

std::string SignalName(int signal) {
  const char* description = sigdescr_np(signal);
  std::string name = description != nullptr ? description : "signal " + std::to_string(signal);
  if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

std::string OutOfMemoryReason(const ImportLimits& limits) {
  return "the reader ran out of memory (limit " + std::to_string(limits.megabytes) + " MB)";
}

std::string ReaderEndReason(const ReaderEnd& end, const ImportLimits& limits) {
  if (end.timedOut)
    return "the reader did not finish within " + std::to_string(limits.seconds) + " s";
  const std::string& d = end.diagnostics;
  for (const char* phrase : {"rss limit exhausted", "allocator exceeded the RSS limit",
                             "out of memory", "allocation-size-too-big", "calloc-overflow"})
    if (Mentions(d, phrase)) return OutOfMemoryReason(limits);
  if (end.signal == SIGABRT) {
    const std::string why = AbortCause(d);
    return why.empty() ? "the reader aborted" : "the reader aborted (" + why + ")";
  }
  if (end.signal == SIGKILL) return "the reader was killed";
  if (end.signal != 0) return "the reader crashed (" + SignalName(end.signal) + ")";
  const std::string fault = SanitizerFault(d);
  if (!fault.empty()) return "the reader crashed (" + fault + ")";
  return "the reader stopped without an answer (exit code " + std::to_string(end.exitCode) + ")";
}

}  // namespace modelimport
