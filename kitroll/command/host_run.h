#pragma once

// The census by the real Kitroll.dlu in minihost.exe under Wine, through
// scripts/minihost-census.

#include <string>

#include "attrib/attrib_table.h"
#include "scene/scene.h"

namespace kitroll {

struct HostOptions {
  std::string attributes;  // the attribute file as the user named it; empty: none
  AttribTable columns;     // without an attribute file: the table to write as one
  bool explodeGroups = true;
  bool ignoreAttributes = false;
  bool showSubgroups = true;
  std::string shownName;  // the file name for the runner's messages; empty: its own
};

// Saves `scene` in a fresh temporary folder, runs the census runner there and sets
// `tsv` to the bytes the module saved. The runner's messages go to stderr as they come;
// false with `error` set when the scene cannot be saved or the run fails.
bool HostCensus(const scene::Scene& scene, const HostOptions& options, std::string& tsv,
                std::string& error);

}  // namespace kitroll
