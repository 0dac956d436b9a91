#include "man_page.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace kitroll {

namespace {

// The length of the UTF-8 sequence that starts with `lead`; 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 0;
}

// The character of the UTF-8 sequence at `at` as roff's \[uXXXX], "?" where the bytes are no
// UTF-8; `at` moves past it. groff takes its input as Latin-1, which would garble it.
std::string Character(const std::string& text, std::size_t& at) {
  const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
  unsigned code = static_cast<unsigned char>(text[at]) & (0x7F >> length);
  bool whole = length > 1 && at + length <= text.size();
  for (std::size_t i = 1; whole && i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    whole = (next & 0xC0) == 0x80;
    code = code << 6 | (next & 0x3F);
  }
  if (!whole) {
    ++at;
    return "?";
  }
  at += length;
  char escape[16];
  std::snprintf(escape, sizeof escape, "\\[u%04X]", code);
  return escape;
}

// `text` as roff takes it in running text: backslashes and dashes kept as typed (so that an
// option copied from the page works), no line that roff would take for a request, other
// characters than ASCII as roff names them.
std::string Roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    lineStart = c == '\n';
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += Character(text, at);
      continue;
    }
    out += c == '\\' ? "\\e" : c == '-' ? "\\-" : std::string(1, c);
    ++at;
  }
  return out;
}

// The commands, as --help lists them.
std::vector<const CLI::App*> Commands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App*) { return true; });
}

bool Shown(const CLI::Option* option) {
  return !option->get_group().empty();
}

// "\fB\-o\fR, \fB\-\-output\fR \fIOUT\fR": the option's names and the label of its value.
std::string OptionTag(const CLI::Option* option) {
  if (option->get_positional()) return "\\fI" + Roff(option->get_name(true, false)) + "\\fR";
  std::string tag;
  for (const std::string& name : option->get_snames())
    tag += (tag.empty() ? "" : ", ") + std::string("\\fB\\-") + Roff(name) + "\\fR";
  for (const std::string& name : option->get_lnames())
    tag += (tag.empty() ? "" : ", ") + std::string("\\fB\\-\\-") + Roff(name) + "\\fR";
  if (option->get_type_size() != 0 && !option->get_type_name().empty())
    tag += " \\fI" + Roff(option->get_type_name()) + "\\fR";
  return tag;
}

// One command's line: its name, [options], its required options with their values, its
// inputs.
std::string SynopsisLine(const CLI::App& command) {
  std::string line = ".B kitroll " + command.get_name() + "\n.RI [ options ]";
  for (const CLI::Option* option : command.get_options()) {
    if (!Shown(option) || option->get_positional() || !option->get_required()) continue;
    line += "\n" + OptionTag(option);
  }
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_positional()) continue;
    line += "\n.I " + Roff(option->get_name(true, false));
    if (option->get_items_expected_max() > 1) line += " ...";
  }
  return line + "\n.br\n";
}

std::string Synopsis(const CLI::App& app) {
  std::string roff;
  for (const CLI::App* command : Commands(app)) roff += SynopsisLine(*command);
  // kitroll alone: its own options, --help and --version.
  std::string own;
  for (const CLI::Option* option : app.get_options())
    if (Shown(option) && !option->get_lnames().empty())
      own +=
          (own.empty() ? "" : " | ") + std::string("\\-\\-") + Roff(option->get_lnames().front());
  return roff + ".B kitroll\n.RB [ " + own + " ]\n";
}

// A subsection per command: what it does, then each of its inputs and options with the help
// text that --help gives it.
std::string Options(const CLI::App& app) {
  std::string roff;
  for (const CLI::App* command : Commands(app)) {
    roff += ".SS kitroll " + command->get_name() + "\n" + Roff(command->get_description()) + ".\n";
    for (const CLI::Option* option : command->get_options()) {
      if (!Shown(option)) continue;
      roff += ".TP\n" + OptionTag(option) + "\n" + Roff(option->get_description()) + "\n";
    }
  }
  return roff;
}

// "Exit codes: 0 done, 1 ..." of each command's footer, as one paragraph under its name.
std::string ExitStatus(const CLI::App& app) {
  const std::string label = "Exit codes: ";
  std::string roff;
  for (const CLI::App* command : Commands(app)) {
    std::string codes = command->get_footer();
    if (codes.rfind(label, 0) == 0) codes.erase(0, label.size());
    for (char& c : codes)
      if (c == '\n') c = ' ';
    roff += ".TP\n.B kitroll " + command->get_name() + "\n" + Roff(codes) + "\n";
  }
  return roff;
}

}  // namespace

std::string ManPage(const CLI::App& app, std::istream& page) {
  const std::string marker = ".\\\" generated: ";
  std::string roff;
  for (std::string line; std::getline(page, line);) {
    const std::string place = line.rfind(marker, 0) == 0 ? line.substr(marker.size()) : "";
    roff += place == "synopsis"      ? Synopsis(app)
            : place == "options"     ? Options(app)
            : place == "exit status" ? ExitStatus(app)
                                     : line + "\n";
  }
  return roff;
}

int WriteManPage(const CLI::App& app, const std::string& path) {
  std::ifstream page(path);
  if (!page) {
    std::fprintf(stderr, "kitroll: %s: the man page's template cannot be read\n", path.c_str());
    return 1;
  }
  std::fputs(ManPage(app, page).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace kitroll
