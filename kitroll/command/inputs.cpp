#include "inputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace kitroll {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Adds the folder's model files to `out`, with what the walk met. A subfolder that cannot be
// read is kept with the reason, and the rest of the folder is walked.
void ExpandFolder(const std::string& folder, const ModelExtensionTest& isModelExtension,
                  ExpandedInputs& out) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<std::string> models;
  std::vector<Refusal> unreadable;
  std::size_t skipped = 0;
  // Relative to `folder`; empty for the folder itself.
  std::vector<fs::path> pending{fs::path()};
  while (!pending.empty()) {
    const fs::path below = pending.back();
    pending.pop_back();
    const std::string shown = below.empty() ? folder : prefix + below.generic_string();
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder) / below, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const fs::path relative = below / it->path().filename();
      std::error_code typeError;
      // Links to folders are not followed, so that no link can make the walk go round.
      if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
        pending.push_back(relative);
        continue;
      }
      // Whatever else it is (a FIFO, a device, a link to nothing or to a folder), a file of
      // a model's name is an input, refused as the same named on the command line is.
      const std::string extension = relative.extension().string();
      if (!extension.empty() && Lower(extension) != ".json" && isModelExtension(extension)) {
        models.push_back(relative.generic_string());
      } else {
        ++skipped;
      }
    }
    if (ec) unreadable.push_back({shown, "cannot be read: " + ec.message()});
  }
  std::sort(models.begin(), models.end());
  std::sort(unreadable.begin(), unreadable.end(),
            [](const Refusal& a, const Refusal& b) { return a.path < b.path; });
  out.folders.push_back({folder, out.inputs.size(), models.size(), skipped, std::move(unreadable)});
  for (const std::string& model : models) out.inputs.push_back({prefix + model, false, true});
}

}  // namespace

std::string FilesSkipped(const std::string& folder, std::size_t count) {
  return folder + ": " + std::to_string(count) + (count == 1 ? " file" : " files") +
         " skipped: no model format";
}

bool IsSceneFileName(const std::string& path) {
  return Lower(fs::path(path).extension().string()) == ".json";
}

ExpandedInputs ExpandInputs(const std::vector<std::string>& paths,
                            const ModelExtensionTest& isModelExtension) {
  ExpandedInputs out;
  for (const std::string& path : paths) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      ExpandFolder(path, isModelExtension, out);
    } else {
      out.inputs.push_back({path, IsSceneFileName(path)});
    }
  }
  return out;
}

}  // namespace kitroll
