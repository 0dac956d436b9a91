#pragma once

// What a census counted, carried in its JSON ("census"), so that censuses made apart fold
// into the census of all their inputs: the settings it was made with and, for each input,
// the nodes that the collector reads of its scene.

#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "host/scene.h"
#include "import/length_units.h"
#include "import/size_rounding.h"
#include "record/refusal.h"
#include "rows/counted_input.h"
#include "scene/scene.h"

namespace kitroll {

// The JSON census's "version": 2 has the record; the first had no "version" and no record.
constexpr int kJsonCensusVersion = 2;

// What a census is made with besides its inputs and its output's form.
struct CensusSettings {
  bool explodeGroups = true;
  bool showSubgroups = true;
  bool ignoreAttributes = false;
  bool split = false;
  bool flat = false;
  bool looseNames = false;
  std::string nameBy;  // empty: none
  std::string sort;    // the --sort keys as given; empty: none
  AttribTable attribs;
  // What sizes are in (--units), and what a model whose format names no unit was taken to be
  // in (--file-units); a record made before they were recorded was made in the defaults.
  modelimport::LengthUnit units = modelimport::LengthUnit::kMillimetre;
  modelimport::LengthUnit fileUnits = modelimport::LengthUnit::kMillimetre;
  // What length, width, thickness and size were rounded to (SizeRounding::Said, "0.5",
  // "1/32"), and whether they were written as inch fractions; empty: not rounded.
  std::string round;
  bool fractions = false;
};

// The rounding that `settings` say their sizes took.
modelimport::SizeRounding RoundingOf(const CensusSettings& settings);

struct CensusRecord {
  CensusSettings settings;
  std::vector<CountedInput> inputs;
};

// A census's record read back: each input with a scene whose every top-level node is
// selected as it stands, a closed group as a whole, and whose census is the census of the
// input's selection under the same settings.
struct ReadInput {
  std::string path;
  scene::Scene scene;
  bool unitAssumed = false;
};

struct ReadRecord {
  CensusSettings settings;
  std::vector<ReadInput> inputs;
  std::vector<Refusal> refused;  // the census's "refused", what it could not count
};

// Reads the record of the JSON census `text`, and its refused inputs; false with `error`
// naming `name`, where and what is wrong: broken JSON, a census of another version or
// without a record, a record or refused inputs that are not as this program writes them.
bool ReadCensusRecord(const std::string& text, const std::string& name, ReadRecord& out,
                      std::string& error);

// Reads only the settings of the JSON census `text`, as ReadCensusRecord reads them, with the
// same faults of everything but the inputs and the refused inputs, which are not read.
bool ReadCensusSettings(const std::string& text, const std::string& name, CensusSettings& out,
                        std::string& error);

// What differs between the settings of two censuses, as the options that make them, such as
// "made with --no-explode, FIRST without"; empty when nothing does. The --sort keys are no
// difference: they only order the rows.
std::string SettingsDifference(const CensusSettings& second, const CensusSettings& first,
                               const std::string& firstName);

}  // namespace kitroll
