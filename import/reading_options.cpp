#include "reading_options.h"

#include <charconv>
#include <string>
#include <system_error>

namespace minihost {

CLI::Validator WholeNumber(std::uint64_t least, std::uint64_t most) {
  return CLI::Validator(
      [least, most](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, failed] = std::from_chars(text.data(), end, value);
        if (text.empty() || failed != std::errc() || stop != end || value < least || value > most)
          return text + ": not a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most);
        return {};
      },
      "");
}

void AddReadingOptions(CLI::App& command, ImportLimits& limits) {
  command
      .add_option(
          "--time-limit", limits.seconds,
          "seconds one model may take to read (default " + std::to_string(limits.seconds) + ")")
      ->check(WholeNumber(1, 86400))
      ->type_name("S");
  command
      .add_option("--memory-limit", limits.megabytes,
                  "megabytes one model's reader may take (default " +
                      std::to_string(limits.megabytes) + ")")
      ->check(WholeNumber(1, std::uint64_t{1} << 20))
      ->type_name("MB");
}

}  // namespace minihost
