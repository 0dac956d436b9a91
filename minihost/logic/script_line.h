#pragma once

// The words of one script line: blank-separated, a word with blanks in double quotes, '#'
// outside quotes starts a comment, no escape characters.

#include <string>
#include <vector>

namespace minihost {

// False with a reason for an unterminated quote; an empty or comment line gives no words.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error);

// A control's label as a script names it: the '&' marks taken out, "&&" kept as one '&'.
std::string LabelText(const std::string& text);

// True when a static text names `name` as a script does: the '&' marks and one final colon
// taken out, without regard to case ("Attributes:" is named by "attributes"); an empty
// name names nothing.
bool StaticLabelNames(const std::string& text, const std::string& name);

}  // namespace minihost
