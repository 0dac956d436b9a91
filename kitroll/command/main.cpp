// kitroll census INPUT... [options]: the census of model files, MiniHost scene files and
// folders, counted by the module's own census code. kitroll properties INPUT...: the
// property names of the inputs' nodes. kitroll diff OLD NEW: what changed between two
// censuses. kitroll merge CENSUS.json...: censuses made apart as one. kitroll cut INPUT...
// --stock FILE: what stock to buy for the parts and how to cut it. `kitroll --help` lists
// the options and the exit codes.

#include <csignal>

#include "arguments.h"
#include "census_command.h"
#include "cut_command.h"
#include "diff_command.h"
#include "merge_command.h"
#include "properties_command.h"
#include "platform/signal_end.h"

int main(int argc, char** argv) {
  // Ctrl-C or a kill while -o is written or MiniHost runs leaves nothing behind.
  platform::EndOnSignals();
  // The model readers and the host run are waited for: a SIGCHLD that the starter left
  // ignored would have them reaped unseen, their ends unknown.
  std::signal(SIGCHLD, SIG_DFL);
  kitroll::CensusArguments args;
  const int code = kitroll::ParseArguments(argc, argv, args);
  if (code >= 0) return code;
  switch (args.command) {
    case kitroll::Command::kProperties:
      return kitroll::RunProperties(args);
    case kitroll::Command::kDiff:
      return kitroll::RunDiff(args);
    case kitroll::Command::kMerge:
      return kitroll::RunMerge(args);
    case kitroll::Command::kCut:
      return kitroll::RunCut(args);
    case kitroll::Command::kCensus:
      break;
  }
  return kitroll::RunCensus(args);
}
