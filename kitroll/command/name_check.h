#pragma once

// The property names that a census asks for, checked against those that its models have:
// a misspelt column or --name-by would otherwise give empty columns without a word.

#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "inputs.h"
#include "load_inputs.h"

namespace kitroll {

// One line for each name asked for (each column of `attribs`, then `nameBy` where given,
// both the host's text) that no node of any loaded model has as a property of its own, that
// the geometry does not give and that no node of a scene file has a text for, with the
// nearest of the names that nodes have: `no node has a property "Materail"; did you mean
// "Material"?`. Compared without case, as the import compares them. None where no model was
// loaded: a scene file's texts are bound to its attributes by their ids.
std::vector<std::string> UnknownNameLines(const AttribTable& attribs, const std::string& nameBy,
                                          const std::vector<Input>& inputs,
                                          const std::vector<LoadedInput>& loaded);

}  // namespace kitroll
