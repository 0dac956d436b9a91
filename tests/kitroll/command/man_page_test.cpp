// The man page from a command line: each command's synopsis, options and exit codes in the
// template's places, the template's own lines as written, texts escaped as roff needs.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "man_page.h"

namespace {

const std::string kTemplate =
    ".TH KITROLL 1\n"
    ".SH SYNOPSIS\n"
    ".\\\" generated: synopsis\n"
    ".SH OPTIONS\n"
    ".\\\" generated: options\n"
    ".SH EXIT STATUS\n"
    ".\\\" generated: exit status\n"
    ".\\\" a comment of the template's own\n"
    "kept as written\n";

std::string PageOf(const CLI::App& app) {
  std::istringstream page(kTemplate);
  return kitroll::ManPage(app, page);
}

}  // namespace

TEST(KitrollManPage, EachCommandsOptionsAndExitCodesFillTheTemplate) {
  CLI::App app("the tool", "kitroll");
  app.set_version_flag("--version", "kitroll 1");
  std::vector<std::string> inputs;
  std::string stock, output;
  bool all = false;
  CLI::App* cut = app.add_subcommand("cut", "cut the parts");
  cut->footer("Exit codes: 0 done,\n2 bad arguments.");
  cut->add_option("INPUT", inputs, "models")->required();
  cut->add_option("--stock", stock, "the stock")->required()->type_name("FILE.csv");
  cut->add_option("-o,--output", output, "write to OUT")->type_name("OUT");
  cut->add_flag("--all", all, "every part");
  cut->add_option("--hidden", output, "not shown")->group("");
  CLI::App* diff = app.add_subcommand("diff", "what changed");
  diff->footer("Exit codes: 0 the same, 1 they differ.");
  diff->add_option("OLD", output, "a census")->required();
  EXPECT_EQ(PageOf(app),
            ".TH KITROLL 1\n"
            ".SH SYNOPSIS\n"
            ".B kitroll cut\n.RI [ options ]\n\\fB\\-\\-stock\\fR \\fIFILE.csv\\fR\n"
            ".I INPUT ...\n.br\n"
            ".B kitroll diff\n.RI [ options ]\n.I OLD\n.br\n"
            ".B kitroll\n.RB [ \\-\\-help | \\-\\-version ]\n"
            ".SH OPTIONS\n"
            ".SS kitroll cut\ncut the parts.\n"
            ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nPrint this help message and exit\n"
            ".TP\n\\fIINPUT\\fR\nmodels\n"
            ".TP\n\\fB\\-\\-stock\\fR \\fIFILE.csv\\fR\nthe stock\n"
            ".TP\n\\fB\\-o\\fR, \\fB\\-\\-output\\fR \\fIOUT\\fR\nwrite to OUT\n"
            ".TP\n\\fB\\-\\-all\\fR\nevery part\n"
            ".SS kitroll diff\nwhat changed.\n"
            ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nPrint this help message and exit\n"
            ".TP\n\\fIOLD\\fR\na census\n"
            ".SH EXIT STATUS\n"
            ".TP\n.B kitroll cut\n0 done, 2 bad arguments.\n"
            ".TP\n.B kitroll diff\n0 the same, 1 they differ.\n"
            ".\\\" a comment of the template's own\n"
            "kept as written\n");
}

// A help text as roff would misread it: a line that starts with a dot or a quote is a request,
// a backslash an escape; groff reads bytes as Latin-1, so other characters go by their names.
TEST(KitrollManPage, TextsAreEscapedAsRoffReadsThem) {
  struct Case {
    std::string help;
    std::string roff;
  };
  const std::vector<Case> cases{
      {".5 mm or 'a'", "\\&.5 mm or 'a'"},
      {"one\n.two\n'three", "one\n\\&.two\n\\&'three"},
      {"C:\\dir", "C:\\edir"},
      {"--flat -o", "\\-\\-flat \\-o"},
      {"\xC2\xBD inch, 18 \xC3\x97 2", "\\[u00BD] inch, 18 \\[u00D7] 2"},
      {"\xE2\x80\x94 \xF0\x9F\xAA\x9A", "\\[u2014] \\[u1FA9A]"},
      // No UTF-8: a stray continuation byte, a lead byte cut short, one that leads none.
      {"a\x80z \xE2\x80 \xFF", "a?z ?? ?"},
  };
  for (const Case& c : cases) {
    CLI::App app("the tool", "kitroll");
    bool flag = false;
    app.add_subcommand("cut", "cut")->add_flag("--flag", flag, c.help);
    const std::string page = PageOf(app);
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-flag\\fR\n" + c.roff + "\n"), std::string::npos)
        << c.roff << "\n"
        << page;
  }
}
