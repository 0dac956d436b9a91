#pragma once

#include "census/census_collector.h"
#include "host/host.h"

// Builds a fresh census from what the user picks in the host's select-by-name dialog; a
// cancel leaves it empty.
void CollectSelection(Interface* ip, CensusCollector& census);
