#include "loading_report.h"

#include <algorithm>

namespace kitroll {

LoadingReporter::LoadingReporter(const ExpandedInputs& expanded,
                                 const std::vector<LoadedInput>& loaded, Progress& progress)
    : expanded_(expanded), loaded_(loaded), progress_(progress), done_(loaded.size(), false) {}

void LoadingReporter::Say(const std::string& line) {
  progress_.Say("kitroll: " + line);
}

void LoadingReporter::Refuse(const Refusal& refusal) {
  report_.refused.push_back(refusal);
  Say(refusal.path + ": " + refusal.reason);
}

// Each folder where it stands among the inputs, up to `input`: what of it could not be
// read, which is known before its files are read; a folder with no files ends there too.
void LoadingReporter::FoldersFrom(std::size_t input) {
  for (; folder_ < expanded_.folders.size() && expanded_.folders[folder_].first <= input;
       ++folder_) {
    const WalkedFolder& folder = expanded_.folders[folder_];
    for (const Refusal& unreadable : folder.unreadable) Refuse(unreadable);
    if (folder.count == 0) EndFolder(folder);
  }
}

// The folder whose last file is `input`, if one is, ends.
void LoadingReporter::FolderEnds(std::size_t input) {
  if (folder_ == 0) return;
  const WalkedFolder& folder = expanded_.folders[folder_ - 1];
  if (folder.count != 0 && folder.first + folder.count == input + 1) EndFolder(folder);
}

// Says the folder's skipped files, and that it gave no model where all of it was read and
// gave none.
void LoadingReporter::EndFolder(const WalkedFolder& folder) {
  std::size_t notModels = 0;
  for (std::size_t i = folder.first; i < folder.first + folder.count; ++i)
    notModels += loaded_[i].notModel;
  if (folder.skipped + notModels != 0) Say(FilesSkipped(folder.path, folder.skipped + notModels));
  if (folder.unreadable.empty() && notModels == folder.count)
    Refuse({folder.path, "no model file in it"});
}

void LoadingReporter::Report(std::size_t i) {
  FoldersFrom(i);
  const LoadedInput& input = loaded_[i];
  for (const std::string& warning : input.warnings) Say(warning);
  report_.loaded += input.loaded;
  if (!input.loaded && !input.notModel) {
    Say(input.error);
    // The error names the file first, as every reader's does.
    const std::string& path = expanded_.inputs[i].path;
    const bool named = input.error.compare(0, path.size() + 2, path + ": ") == 0;
    report_.refused.push_back({path, named ? input.error.substr(path.size() + 2) : input.error});
    ++refusedInputs_;
  }
  FolderEnds(i);
}

void LoadingReporter::Done(std::size_t input) {
  std::lock_guard<std::mutex> lock(mutex_);
  done_[input] = true;
  for (; next_ < done_.size() && done_[next_]; ++next_) Report(next_);
}

LoadingReport LoadingReporter::Finish() {
  std::lock_guard<std::mutex> lock(mutex_);
  FoldersFrom(loaded_.size());
  report_.all = report_.refused.empty();
  const std::size_t named =
      static_cast<std::size_t>(std::count_if(expanded_.inputs.begin(), expanded_.inputs.end(),
                                             [](const Input& input) { return !input.inFolder; }));
  if (!report_.all && (named + expanded_.folders.size() > 1 || !expanded_.folders.empty()))
    // The files that no reader recognised were skipped, not counted.
    Say(RefusedLine(refusedInputs_,
                    loaded_.size() - static_cast<std::size_t>(std::count_if(
                                         loaded_.begin(), loaded_.end(),
                                         [](const LoadedInput& input) { return input.notModel; })),
                    report_.refused.size() - refusedInputs_));
  return report_;
}

std::string RefusedLine(std::size_t inputs, std::size_t of, std::size_t folders) {
  const std::string folderText = std::to_string(folders) + (folders == 1 ? " folder" : " folders");
  if (inputs == 0) return folderText + " refused";
  return std::to_string(inputs) + " of " + std::to_string(of) + " inputs" +
         (folders == 0 ? "" : " and " + folderText) + " refused";
}

}  // namespace kitroll
