#pragma once

// What a model's own numbers are in: what its format says, else the unit that the user
// gives for formats that name none.

#include <string>

#include "length_units.h"

struct aiScene;

namespace modelimport {

// How many millimetres one of the model's own units is: what its format says (glTF is in
// metres, FBX says so in its scene, the Collada reader has already scaled to metres), else
// `fileUnits`.
struct ModelUnit {
  double millimetres = 1;
  // The Collada reader puts the file's unit into the root's transformation, where one that
  // is no length (0, negative, not a number) makes every size 0 or none: then the root's
  // own scale is dropped, and the unit taken as Collada's own, the metre.
  bool rootScaleDropped = false;
  // Why the unit that the file names was not taken, for the user; empty where it was.
  std::string note;
  // The format names no unit: `fileUnits` was taken.
  bool assumed = false;
};

ModelUnit UnitOf(const aiScene& scene, LengthUnit fileUnits);

}  // namespace modelimport
