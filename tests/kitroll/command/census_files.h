#pragma once

// Scene files for the tests of the commands that take censuses, written from sketches.

#include <cstdint>
#include <string>
#include <vector>

#include "run_kitroll.h"

namespace kitroll_test {

// An attribute text to put on the first node of a name.
struct NodeText {
  std::string node;
  std::int32_t id;
  std::string text;
};

// A scene file as testsupport::Sketch reads `sketch` ("Chair01[Leg01 Seat] Lamp01(Bulb01)"),
// with these groups open and these texts, written below `dir` as `name`; its path.
std::string WriteSketch(const TempFolder& dir, const std::string& name, const std::string& sketch,
                        const std::vector<NodeText>& texts = {},
                        const std::vector<std::string>& open = {});

}  // namespace kitroll_test
