#pragma once

// The command-line options of the model reader's limits, which every command that imports
// models takes alike.

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "import/model_import.h"

namespace options {

// A whole decimal number from `least` to `most`: CLI11's own range check calls a number
// with a fraction out of range, which says nothing of why.
CLI::Validator WholeNumber(std::uint64_t least, std::uint64_t most);

// --time-limit S and --memory-limit MB into `limits`, their help naming the defaults that
// `limits` holds.
void AddReadingOptions(CLI::App& command, modelimport::ImportLimits& limits);

// --name-by PROPERTY into `nameBy` (ImportOptions::nameBy), as the host's text.
void AddNameByOption(CLI::App& command, std::string& nameBy);

// --units U and --file-units U (length_units.h's names): what the sizes from the geometry
// are in, and what a model's numbers are in where its format names no unit.
void AddUnitOptions(CLI::App& command, modelimport::LengthUnit& units,
                    modelimport::LengthUnit& fileUnits);

}  // namespace options
