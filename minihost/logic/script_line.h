#pragma once

// The words of one script line: blank-separated, a word with blanks in double quotes, '#'
// outside quotes starts a comment, no escape characters.

#include <string>
#include <vector>

namespace minihost {

// False with a reason for an unterminated quote and for a command word that is empty or
// blank (`""`); an empty, blank or comment line gives no words.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error);

// A script line, which is UTF-8, as the host's 8-bit text: each character U+0000..U+00FF
// becomes the byte of that value (Latin-1, as in scene files). False with a reason for
// bytes that are not UTF-8 and for a character above U+00FF.
bool ScriptLineToHostText(const std::string& utf8, std::string& text, std::string& error);

// A control's label as a script names it: the '&' marks taken out, "&&" kept as one '&'.
std::string LabelText(const std::string& text);

// True when a static text names `name` as a script does: the '&' marks and one final colon
// taken out, without regard to case ("Attributes:" is named by "attributes"); an empty
// name names nothing.
bool StaticLabelNames(const std::string& text, const std::string& name);

}  // namespace minihost
