// scene-import MODEL [-o SCENE.json] [--no-groups] [--attributes FILE.att | --columns NAME,...]
// [--units U] [--file-units U] [--time-limit S] [--memory-limit MB]: a model file of any
// format Assimp reads as a MiniHost scene file, written to SCENE.json, by default to the
// model's name with the extension .json in the current folder. With an attribute table, each
// node gets its properties' texts of those names as attribute text chunks, the geometry's
// measured in U (mm, cm, m, in or ft; mm), with a model's numbers in U where its format
// names no unit. The reader may take S seconds (60) and MB megabytes (2048) before the
// model is refused.
// What the user should know of a model that did import goes to stderr, one line each.
// Exit codes: 0 done (with or without such warnings), 1 the scene could not be written, 2 bad
// arguments, 4 the model could not be imported (no file written or changed).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "import/attrib_text.h"
#include "import/model_import.h"
#include "scene/exit_codes.h"
#include "scene/scene_file.h"

namespace {

struct Arguments {
  std::string model;
  std::string output;
  std::string attributes;
  std::string columns;
  minihost::ImportOptions options;
};

// A whole positive decimal number of at most `most`.
bool Positive(const char* text, unsigned long long most, unsigned long long& value) {
  if (*text < '1' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0' && value <= most;
}

bool Parse(int argc, char** argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc && a.output.empty()) {
      a.output = argv[++i];
    } else if (arg == "--attributes" && i + 1 < argc && a.attributes.empty() && a.columns.empty()) {
      a.attributes = argv[++i];
    } else if (arg == "--columns" && i + 1 < argc && a.attributes.empty() && a.columns.empty()) {
      a.columns = argv[++i];
    } else if (arg == "--units" && i + 1 < argc) {
      if (!minihost::LengthUnitByName(argv[++i], a.options.units)) return false;
    } else if (arg == "--file-units" && i + 1 < argc) {
      if (!minihost::LengthUnitByName(argv[++i], a.options.fileUnits)) return false;
    } else if (arg == "--no-groups") {
      a.options.groups = false;
    } else if (arg == "--time-limit" && i + 1 < argc) {
      unsigned long long seconds;
      if (!Positive(argv[++i], 24 * 3600, seconds)) return false;
      a.options.limits.seconds = static_cast<unsigned>(seconds);
    } else if (arg == "--memory-limit" && i + 1 < argc) {
      unsigned long long megabytes;
      if (!Positive(argv[++i], 1 << 24, megabytes)) return false;
      a.options.limits.megabytes = static_cast<std::size_t>(megabytes);
    } else if (!arg.empty() && arg[0] != '-' && a.model.empty()) {
      a.model = arg;
    } else {
      return false;
    }
  }
  if (a.model.empty()) return false;
  if (a.output.empty())
    a.output = std::filesystem::path(a.model).filename().replace_extension(".json").string();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (!Parse(argc, argv, a)) {
    std::fputs(
        "usage: scene-import MODEL [-o SCENE.json] [--no-groups] "
        "[--attributes FILE.att | --columns NAME,...] [--units U] [--file-units U] "
        "[--time-limit S] [--memory-limit MB]\n",
        stderr);
    return minihost::kExitBadArguments;
  }
  std::string error;
  if (!a.columns.empty() && !minihost::ColumnsTable(a.columns, a.options.attributes, error)) {
    std::fprintf(stderr, "scene-import: %s\n", error.c_str());
    return minihost::kExitBadArguments;
  }
  if (!a.attributes.empty() &&
      !minihost::ReadAttribFileAsModule(a.attributes, a.options.attributes, error)) {
    std::fprintf(stderr, "scene-import: %s\n", error.c_str());
    return minihost::kExitUnreadable;
  }
  minihost::Scene scene;
  std::vector<std::string> warnings;
  if (!minihost::ImportModel(a.model, a.options, scene, error, &warnings)) {
    std::fprintf(stderr, "scene-import: %s\n", error.c_str());
    return minihost::kExitUnreadable;
  }
  for (const std::string& warning : warnings)
    std::fprintf(stderr, "scene-import: %s\n", warning.c_str());
  if (a.output.empty()) {
    const std::string text = minihost::SerializeScene(scene);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
      std::fputs("scene-import: cannot write the scene to stdout\n", stderr);
      return minihost::kExitFailedCommand;
    }
  } else if (!minihost::SaveSceneFile(a.output, scene, error)) {
    std::fprintf(stderr, "scene-import: %s\n", error.c_str());
    return minihost::kExitFailedCommand;
  }
  return minihost::kExitDone;
}
