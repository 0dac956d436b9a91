#pragma once

// Copy numbers as modelling programs write them ("Bone.001", "Screw_002", "Leg-2", "Leg 2",
// "Nut (3)", "Part#4"), dropped with their separator before the census takes base names, so
// that the copies of one part count as one. The module cuts only trailing digits; these
// names are renamed so that its cut gives what the copy number leaves.

#include <string>
#include <string_view>

#include "scene/scene.h"

namespace naming {

// The name with its copy numbers' separators dropped, so that the module's base name of the
// result is the name without its copy numbers and trailing digits: "Bone.001" gives
// "Bone001" (base name "Bone"), "Leg_2 (3)" gives "Leg23". Where the digits kept would stay
// in the base name ("A.001": the module keeps "A001" whole) the result is the bare prefix,
// "A". A separator is one of ". _-#", or the parentheses of " (3)" or "(3)", and counts only
// where digits follow it to the end; a name that would lose everything stays as it is.
std::string LooseName(std::string_view name);

// Renames every node of the scene to its LooseName.
void LoosenNames(scene::Scene& scene);

}  // namespace naming
