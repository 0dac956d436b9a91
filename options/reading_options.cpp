/*
 * Registers the options that limit and steer the reading of models, each with its check. Nothing
 * is read here: CLI11 runs the checks and fills the caller's variables when the command line is
 * parsed, so those variables must live until then. A variable whose option is not given keeps what
 * the caller put in it, which is how the defaults work.
 */
#include "reading_options.h"

#include <charconv>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "scene/host_text.h"

namespace options {

CLI::Validator WholeNumber(std::uint64_t least, std::uint64_t most) {
  return CLI::Validator(
      [least, most](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, failed] = std::from_chars(text.data(), end, value);
        // from_chars takes no sign, space or fraction and stops at the first character it cannot
        // use: "1.5" stops at the point, short of `end`, and is refused. A number too large for 64
        // bits sets `failed`.
        if (text.empty() || failed != std::errc() || stop != end || value < least || value > most)
          return text + ": not a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most);
        return {};
      },
      "");
}

void AddNameByOption(CLI::App& command, std::string& nameBy) {
  command
      .add_option("--name-by", nameBy,
                  "name each node of a model by its property of this name where it has one "
                  "(mesh: its mesh's name, so that the instances of one mesh count as one part); "
                  "a text that ends in a digit or a # gets a # after it, so that the census "
                  "keeps it whole")
      ->type_name("PROPERTY")
      ->check(CLI::Validator(
          [](std::string& name) {
            if (name.empty()) return std::string("a property's name, not empty");
            // Compared with the properties' names as the host's text, as attributes are.
            name = scene::HostName(name);
            return std::string();
          },
          ""));
}

// The help texts are built here from the current values, so `limits` must hold its defaults before
// the call; later changes would not show in the help.
void AddReadingOptions(CLI::App& command, modelimport::ImportLimits& limits) {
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

void AddUnitOptions(CLI::App& command, modelimport::LengthUnit& units,
                    modelimport::LengthUnit& fileUnits) {
  const std::vector<std::string> names(std::begin(modelimport::kLengthUnitNames),
                                       std::end(modelimport::kLengthUnitNames));
  const auto unitOption = [&](const char* name, modelimport::LengthUnit& unit, const char* help) {
    // CLI11 runs the check before the callback, so only a listed name, in exactly that spelling,
    // reaches LengthUnitByName. The check's own description is emptied because the type name
    // already lists the units.
    command
        .add_option_function<std::string>(
            name, [&unit](const std::string& text) { modelimport::LengthUnitByName(text, unit); },
            help)
        ->check(CLI::IsMember(names).description(""))
        ->type_name("mm|cm|m|in|ft");
  };
  unitOption("--units", units,
             "what length, width, thickness and size are in, area and volume in its squares "
             "and cubes (default mm)");
  unitOption("--file-units", fileUnits,
             "what a model's numbers are in where its format names no unit: OBJ, STL, PLY, "
             "3DS, ... (default mm)");
}

}  // namespace options
