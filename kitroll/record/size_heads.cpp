#include "record/size_heads.h"

namespace kitroll {

std::string ColumnHead(const std::string& column, const SizeUnits* units) {
  const int dimension = modelimport::SizeDimension(column);
  if (units == nullptr || !units->sizes || dimension == 0) return column;
  std::string said(modelimport::LengthUnitName(*units->sizes));
  if (dimension > 1) said += std::to_string(dimension);
  if (dimension == 1 && units->rounding.Rounds()) said += ", to " + units->rounding.Said();
  return column + " (" + said + ")";
}

ColumnHeadParts SplitColumnHead(const std::string& head) {
  const std::size_t open = head.find(" (");
  if (open == std::string::npos || head.back() != ')' ||
      modelimport::SizeDimension(std::string_view(head).substr(0, open)) == 0)
    return {head, {}};
  return {head.substr(0, open), head.substr(open + 2, head.size() - open - 3)};
}

}  // namespace kitroll
