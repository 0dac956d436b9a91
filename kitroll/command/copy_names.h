#pragma once

// A hint for copy numbers as modelling programs write them ("Leg.001", "Leg 2"), which
// the module's census keeps in its rows ("Leg.", "Leg ") beside the plain name.

#include <string>
#include <vector>

#include "load_inputs.h"

namespace kitroll {

// One line that names the rows of the loaded inputs that differ only by such copy numbers, those
// that
// --loose-names would count as one (LooseName): `"Leg", "Leg." and 3 more look like copies
// of 2 names; --loose-names counts the copies of each as one`. Empty where there are none.
std::string CopyNamesLine(const std::vector<LoadedInput>& loaded);

}  // namespace kitroll
