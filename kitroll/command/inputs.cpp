#include "inputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kitroll {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Adds the folder's model files to `out`, or says why there are none.
void ExpandFolder(const std::string& folder, const ModelExtensionTest& isModelExtension,
                  ExpandedInputs& out) {
  std::vector<std::string> models;
  std::size_t skipped = 0;
  std::error_code ec;
  // Links to folders are not followed, so that no link can make the walk go round.
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const fs::path relative = it->path().lexically_relative(folder);
    const std::string extension = relative.extension().string();
    if (!extension.empty() && Lower(extension) != ".json" && isModelExtension(extension)) {
      models.push_back(relative.generic_string());
    } else {
      ++skipped;
    }
  }
  if (ec) {
    out.folders.push_back({folder, out.inputs.size(), 0, 0, "cannot be read: " + ec.message()});
    return;
  }
  std::sort(models.begin(), models.end());
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  out.folders.push_back({folder, out.inputs.size(), models.size(), skipped, ""});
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
