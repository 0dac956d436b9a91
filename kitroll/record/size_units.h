#pragma once

// What a census's sizes are in, as its JSON and its page say it.

#include <optional>
#include <string>
#include <vector>

#include "import/length_units.h"
#include "import/size_rounding.h"

namespace kitroll {

struct SizeUnits {
  std::optional<modelimport::LengthUnit> sizes;  // --units; none where no size is measured
  // The unit that the models whose format names none were taken to be in (--file-units),
  // and those models, as the user named them.
  modelimport::LengthUnit assumed = modelimport::LengthUnit::kMillimetre;
  std::vector<std::string> assumedPaths;
  modelimport::SizeRounding rounding{};  // what length, width, thickness and size are rounded to
  // A stock file gave the column named weight (without case), in kilograms.
  bool weightInKg = false;
};

}  // namespace kitroll
