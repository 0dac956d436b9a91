#pragma once

namespace kitroll {

// What `kitroll cut` writes: the cut in words, the shopping list as CSV, everything as JSON,
// a page of drawings.
enum class CutFormat { kText, kCsv, kJson, kHtml };

}  // namespace kitroll
