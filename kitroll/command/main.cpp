// kitroll census INPUT... [options]: the census of model files, MiniHost scene files and
// folders, counted by the module's own census code; `kitroll --help` lists the options
// and the exit codes.

#include "arguments.h"
#include "census_command.h"

int main(int argc, char** argv) {
  kitroll::CensusArguments args;
  const int code = kitroll::ParseArguments(argc, argv, args);
  return code >= 0 ? code : kitroll::RunCensus(args);
}
