#pragma once

// What Wine's own views cost when given texts plainly: the floors that the list-window and
// census benchmarks hold their times against.

#include <windows.h>

#include <string>
#include <vector>

namespace benchsupport {

// Seconds on the performance counter.
double Now();

// Creates a hidden report list view with these column titles and gives it the rows one
// item and one cell at a time: plainly, or with redrawing off and the item count reserved,
// the least that inserting them costs. Returns the view (the caller destroys it) and the
// seconds it took in `seconds`.
HWND FillBareListView(const std::vector<std::string>& titles,
                      const std::vector<std::vector<std::string>>& rows, bool prepared,
                      double& seconds);

}  // namespace benchsupport
