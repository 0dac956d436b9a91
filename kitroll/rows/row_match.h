#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kitroll {

// Rows of several censuses matched by their path, the chain of names from the top-level row
// down, whatever their place in each census. Where one parent holds several rows of one name
// (a member and a nested group head), the n-th of each census match.
class RowMatcher {
 public:
  static constexpr std::size_t kTop = static_cast<std::size_t>(-1);

  struct Match {
    std::size_t row;  // the matched row, numbered in order of first appearance
    bool added;       // no earlier census had it
  };

  // Starts the rows of the next census.
  void StartCensus();
  // The match of the census's next row, which lies `depth` deep: below the latest row of less
  // depth, or at top level.
  Match Next(std::int32_t depth, const std::string& name);

  std::size_t Size() const { return parents_.size(); }
  // kTop for a top-level row.
  std::size_t Parent(std::size_t row) const { return parents_[row]; }
  // 0 for a top-level row, its parent's level + 1 for a nested one.
  int Level(std::size_t row) const { return levels_[row]; }
  // Every row, each after its parent and its parent's earlier rows, in order of first
  // appearance under each parent.
  std::vector<std::size_t> TreeOrder() const;

 private:
  struct Open {
    std::size_t row;
    std::int32_t depth;
  };
  std::vector<Open> open_;
  // How many rows of each parent and name this census has met so far.
  std::unordered_map<std::string, std::size_t> seen_;
  // Rows by parent and name, each name's rows in order of first appearance.
  std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
  std::vector<std::size_t> parents_;
  std::vector<int> levels_;
  std::vector<std::vector<std::size_t>> children_;
  std::vector<std::size_t> top_;
};

}  // namespace kitroll
