#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "census/census_collector.h"
#include "command_steps.h"
#include "inputs.h"
#include "load_inputs.h"
#include "record/census_record.h"
#include "rows/census_rows.h"

namespace kitroll {

// Runs `kitroll census` and returns its exit code; messages go to stderr, one line each.
int RunCensus(const CensusArguments& args);

// The census of the loaded inputs as `kitroll census` writes it with `args`: of all of them
// in one scene or per file, in its format, JSON with the `refused` inputs and the record of
// what it counted, a page with what `page` tells. False with `error` when a host run fails.
// May move the scenes out of `loaded`.
bool RenderLoaded(const CensusArguments& args, const AttribTable& attribs,
                  const std::vector<Input>& inputs, std::vector<LoadedInput>& loaded,
                  std::string& bytes, std::string& error, const PageFacts* page = nullptr,
                  const std::vector<Refusal>* refused = nullptr);

// What the page of the loaded inputs tells beyond its rows, its pictures drawn from `shapes`
// (none: no row has a picture).
PageFacts PageFactsOf(const CensusArguments& args, const AttribTable& attribs,
                      const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                      const ShapeIndex* shapes);

// The rows of the census of all loaded inputs in one scene, as kitroll counts it natively
// with `args`; without --split and --flat counted with `merging` where given, a split that
// merges all that the census does (JoinedObjects).
OutputTable LoadedRows(const CensusArguments& args, const AttribTable& attribs,
                       const std::vector<Input>& inputs, const std::vector<LoadedInput>& loaded,
                       const CensusSplit* merging = nullptr);

// What a census counted with `args` and the table is made with, as its record holds it.
CensusSettings SettingsOf(const CensusArguments& args, const AttribTable& attribs);

// The inputs and the attribute file, which the output must not replace.
std::vector<platform::KeptFile> KeptFiles(const CensusArguments& args,
                                          const std::vector<Input>& inputs);

// Why the --sort keys of `args` cannot order the census of `attribs`; empty when they can or
// there are none.
std::string SortFault(const CensusArguments& args, const AttribTable& attribs);

// Reads the attribute table that --attributes or --columns give (none without either);
// -1 when done, else the exit code after the message.
int ReadAttributeTable(const CensusArguments& args, AttribTable& attribs);

// Loads the inputs with the import options of `args` and the table, after what the folder
// walk noted, and reports each input's warnings and failure.
std::vector<LoadedInput> LoadCounted(const CensusArguments& args, const AttribTable& attribs,
                                     const ExpandedInputs& expanded, LoadingReport& report);

}  // namespace kitroll
