/*
 * Numbers the rows of successive censuses alike: the rows known under each parent and name outlive
 * a census, while the open rows and the tally of names start afresh. Next takes the parent from
 * the stack of open rows alone, so rows must arrive depth first. A row keeps its number once it
 * has one.
 */
#include "rows/row_match.h"

namespace kitroll {

namespace {

// Parent numbers hold no '/', so the key tells parent and name apart.
std::string Key(std::size_t parent, const std::string& name) {
  return std::to_string(parent == RowMatcher::kTop ? 0 : parent + 1) + '/' + name;
}

}  // namespace

void RowMatcher::StartCensus() {
  open_.clear();
  seen_.clear();
}

RowMatcher::Match RowMatcher::Next(std::int32_t depth, const std::string& name) {
  while (!open_.empty() && open_.back().depth >= depth) open_.pop_back();
  const std::size_t parent = open_.empty() ? kTop : open_.back().row;
  std::string key = Key(parent, name);
  // A second "Leg" under one parent gets 1: with one match known that equals the size, so a row is
  // added, and a later census's second "Leg" finds it there.
  const std::size_t nth = seen_[key]++;
  std::vector<std::size_t>& matches = byKey_[std::move(key)];
  const bool added = nth == matches.size();
  if (added) {
    const std::size_t row = parents_.size();
    parents_.push_back(parent);
    levels_.push_back(parent == kTop ? 0 : levels_[parent] + 1);
    children_.emplace_back();
    (parent == kTop ? top_ : children_[parent]).push_back(row);
    matches.push_back(row);
  }
  const std::size_t row = matches[nth];
  open_.push_back(Open{row, depth});
  return Match{row, added};
}

std::vector<std::size_t> RowMatcher::TreeOrder() const {
  // Depth first without recursion: a census may nest as deep as its scene.
  std::vector<std::size_t> order;
  order.reserve(parents_.size());
  std::vector<std::size_t> pending(top_.rbegin(), top_.rend());
  while (!pending.empty()) {
    const std::size_t row = pending.back();
    pending.pop_back();
    order.push_back(row);
    pending.insert(pending.end(), children_[row].rbegin(), children_[row].rend());
  }
  return order;
}

}  // namespace kitroll
