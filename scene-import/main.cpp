// scene-import MODEL [-o SCENE.json] [--no-groups] [--attributes FILE.att | --columns NAME,...]
// [--loose-names] [--name-by PROPERTY] [--time-limit S] [--memory-limit MB] [--units U]
// [--file-units U]: a model file of any format Assimp reads as a MiniHost scene file,
// written to SCENE.json (- for stdout), by default to the model's name with the extension
// .json in the current folder. With an attribute table, each node gets its properties' texts
// of those names as attribute text chunks, the sizes from its geometry in U (mm, cm, m, in or
// ft; mm), a model's numbers taken in U where its format names no unit. With --name-by, each
// node is named by its property of that name where it has one (mesh: its mesh's name); with
// --loose-names, names then lose their copy numbers' separators (loose_names.h), so that the
// module counts "Bone.001" as "Bone". The reader may take S seconds (60) and MB megabytes
// (2048) before the model is refused. `scene-import --help` tells the same.
// What the user should know of a model that did import goes to stderr, one line each.
// Exit codes: 0 done (with or without such warnings), 1 the scene could not be written, 2 bad
// arguments, 4 the model or the attribute file could not be read (no file written or
// changed).

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "naming/loose_names.h"
#include "import/model_import.h"
#include "options/attribute_options.h"
#include "options/reading_options.h"
#include "platform/exit_codes.h"
#include "platform/output_file.h"
#include "scene/scene_file.h"
#include "platform/signal_end.h"

namespace {

struct Arguments {
  std::string model;
  std::string output;
  std::string attributes;
  std::string columns;
  bool looseNames = false;
  modelimport::ImportOptions options;
};

// Returns -1 when the import is to run, else the exit code after the help (stdout) or the
// usage error (stderr).
int Parse(int argc, char** argv, Arguments& a) {
  CLI::App app("scene-import: a model file of any format Assimp reads as a MiniHost scene file.",
               "scene-import");
  app.footer(
      "Exit codes: 0 done, 1 the scene could not be written, 2 bad arguments, 4 the model or\n"
      "the attribute file could not be read (no file written or changed).");
  app.add_option("MODEL", a.model, "the model file; one whose name starts with a dash after --")
      ->required();
  app.add_option("-o", a.output,
                 "the scene file to write, - for stdout (default: the model's name with .json, "
                 "in the current folder)")
      ->type_name("SCENE.json");
  app.add_flag(
      "--no-groups", [&a](std::int64_t) { a.options.groups = false; },
      "empties with children as ordinary nodes, not closed groups");
  options::AddAttributeOptions(app, {a.attributes, a.columns,
                                     "an attribute file (a line \"ID NAME\" per attribute): each "
                                     "node gets its properties of those names as attribute texts",
                                     "attributes numbered 1, 2, ... instead of a file"});
  options::AddLooseNamesOption(
      app, a.looseNames,
      "names without their copy numbers' separators: Bone.001, Screw_002, Leg-2, Leg 2, "
      "Nut (3), Part#4 become Bone001, Screw002, Leg2, Leg2, Nut3, Part4, which the "
      "module counts as Bone, Screw, Leg, Nut, Part");
  options::AddNameByOption(app, a.options.nameBy);
  options::AddReadingOptions(app, a.options.limits);
  options::AddUnitOptions(app, a.options.units, a.options.fileUnits);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? platform::kExitDone : platform::kExitBadArguments;
  }
  if (a.output.empty())
    a.output = std::filesystem::path(a.model).filename().replace_extension(".json").string();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::EndOnSignals();
  // The model reader is waited for: a SIGCHLD that the starter left ignored would have it
  // reaped unseen, its end unknown.
  std::signal(SIGCHLD, SIG_DFL);
  Arguments a;
  const int parsed = Parse(argc, argv, a);
  if (parsed >= 0) return parsed;
  // Empty for stdout. Refused before any work: a target that is the model or the attribute
  // file, a folder, a descriptor not open for writing.
  const std::string target = a.output == "-" ? "" : a.output;
  std::vector<platform::KeptFile> kept{{a.model, "the model"}};
  if (!a.attributes.empty()) kept.push_back({a.attributes, "the attribute file"});
  if (const std::string refused = platform::RefusedTarget(target, kept); !refused.empty()) {
    std::fprintf(stderr, "scene-import: %s\n", refused.c_str());
    return platform::kExitBadArguments;
  }
  if (const int code = options::LoadAttributeTable("scene-import", a.attributes, a.columns,
                                                   a.options.attributes);
      code >= 0)
    return code;
  std::string error;
  scene::Scene scene;
  std::vector<std::string> warnings, opened;
  if (!modelimport::ImportModel(a.model, a.options, scene, error, &warnings, nullptr, &opened)) {
    std::fprintf(stderr, "scene-import: %s\n", error.c_str());
    return platform::kExitUnreadable;
  }
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "scene-import: %s\n", warning.c_str());
  // Nor any file that the model is made of, known once it is read.
  kept.clear();
  for (const std::string& file : opened) kept.push_back({file, "part of the model"});
  if (const std::string refused = platform::RefusedTarget(target, kept); !refused.empty()) {
    std::fprintf(stderr, "scene-import: %s\n", refused.c_str());
    return platform::kExitBadArguments;
  }
  if (a.looseNames) naming::LoosenNames(scene);
  // Through the process's own descriptor where the target names one (/dev/stdout), so that
  // neither the file behind it nor the link is replaced.
  if (!platform::WriteOutput(target, scene::SerializeScene(scene), error)) {
    std::fprintf(stderr, "scene-import: %s\n", error.c_str());
    return platform::kExitFailedCommand;
  }
  return platform::kExitDone;
}
