/*
 * Runs a table of command, asked format, output name and allowed formats through
 * kitroll::ChooseFormat and compares the three texts it returns. An asked format wins over the
 * extension, with a note where the two disagree. With none asked the extension decides, and one
 * whose format the command lacks brings a refusal.
 */
#include <gtest/gtest.h>

#include "output_format.h"

TEST(KitrollOutputFormat, TheExtensionNamesTheFormatWhereFormatIsNotGiven) {
  const std::vector<std::string> census{"tsv", "export", "csv", "json", "html"};
  // The refusal lists the formats in this order: "only tsv or json".
  const std::vector<std::string> properties{"tsv", "json"};
  struct Case {
    std::string command, asked, output;
    std::vector<std::string> formats;
    // Format, note and refusal, in that order; a refusal goes with an empty format and no note.
    kitroll::FormatChoice chosen;
  };
  // An extension that names no format gives tsv and never a note: json to parts.out is silent, but
  // csv to parts.txt is noted, as .txt counts as tsv.
  const std::vector<Case> cases{
      {"census", "", "", census, {"tsv", "", ""}},  // stdout
      {"census", "", "parts.csv", census, {"csv", "", ""}},
      {"census", "", "dir/PARTS.CSV", census, {"csv", "", ""}},
      {"census", "", "parts.json", census, {"json", "", ""}},
      {"census", "", "page.html", census, {"html", "", ""}},
      {"census", "", "page.htm", census, {"html", "", ""}},
      {"census", "", "parts.tsv", census, {"tsv", "", ""}},
      {"census", "", "parts.txt", census, {"tsv", "", ""}},
      {"census", "", "parts", census, {"tsv", "", ""}},
      {"census", "", "parts.out", census, {"tsv", "", ""}},
      {"census", "", "csv", census, {"tsv", "", ""}},  // a name, no extension
      {"census", "json", "parts.json", census, {"json", "", ""}},
      {"census", "json", "parts.out", census, {"json", "", ""}},
      {"census",
       "tsv",
       "parts.csv",
       census,
       {"tsv", "parts.csv: written as tsv, as --format asks", ""}},
      {"census",
       "csv",
       "parts.txt",
       census,
       {"csv", "parts.txt: written as csv, as --format asks", ""}},
      // The export is TSV, as the module saves it in .txt; no extension names it.
      {"census", "export", "parts.txt", census, {"export", "", ""}},
      {"census", "export", "parts.tsv", census, {"export", "", ""}},
      {"census",
       "export",
       "parts.json",
       census,
       {"export", "parts.json: written as export, as --format asks", ""}},
      {"properties", "", "list.json", properties, {"json", "", ""}},
      {"properties",
       "",
       "list.csv",
       properties,
       {"", "", "-o list.csv: kitroll properties writes no csv, only tsv or json (--format)"}},
      {"diff",
       "",
       "page.html",
       {"tsv", "csv", "json"},
       {"", "", "-o page.html: kitroll diff writes no html, only tsv, csv or json (--format)"}},
  };
  for (const Case& c : cases) {
    const kitroll::FormatChoice chosen =
        kitroll::ChooseFormat(c.command, c.asked, c.output, c.formats);
    // A mismatch doesn't stop the later checks; parts.json stands in three rows, so the printed
    // texts tell which one failed.
    EXPECT_EQ(chosen.format, c.chosen.format) << c.output;
    EXPECT_EQ(chosen.note, c.chosen.note) << c.output;
    EXPECT_EQ(chosen.refusal, c.chosen.refusal) << c.output;
  }
}
