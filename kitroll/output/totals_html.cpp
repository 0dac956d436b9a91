/*
 * Turns the totals of a table into HTML: a heading, a table with a line per material, and notes on
 * what the sums leave out. TotalsHtml takes its figures from TotalsOf and has Line write each body
 * row, whose cells must follow the order of the heading row. A note appears only when its
 * condition holds, so the text may end with the table.
 */
#include "output/totals_html.h"

#include "output/html_output.h"
#include "output/page_numbers.h"
#include "output/page_totals.h"
#include "record/size_heads.h"

namespace kitroll {

namespace {

std::string Pieces(std::int64_t n) {
  return std::to_string(n) + (n == 1 ? " piece" : " pieces");
}

// `kind` a class of the line: "all" for the sum of every line, "none" for the pieces that give
// no material.
std::string Line(const MaterialTotals& m, const std::string& name, const char* kind,
                 const PageTotals& totals, const OutputTable& table) {
  // `name` goes in as it is, so the caller must have escaped it.
  std::string out = "<tr class=\"" + std::string(kind) + "\"><td class=\"text\">" + name +
                    "</td><td class=\"count\">" + std::to_string(m.pieces) + "</td>";
  for (std::size_t s = 0; s < totals.summed.size(); ++s) {
    // `m.sums` runs parallel to `totals.summed`, whose entries are column numbers: position s
    // picks the sum here and, through `summed[s]`, the column's name for the note below.
    const ColumnSum& sum = m.sums[s];
    // No sum where no piece gives a number: 0 would read as weighing nothing.
    out += "<td class=\"count\">" + (sum.without == m.pieces ? "" : SumText(sum.sum));
    // With 5 pieces of which 2 have no weight, the cell shows the sum and says that 2 pieces have
    // none; when none of the 5 has one, only the note is left.
    if (sum.without > 0)
      out += "<div class=\"note\">" + Pieces(sum.without) +
             (sum.without == 1 ? " has no " : " have no ") +
             EscapeHtml(ValidUtf8(table.columns[totals.summed[s]])) + "</div>";
    out += "</td>";
  }
  return out + "</tr>\n";
}

}  // namespace

std::string TotalsHtml(const OutputTable& table, const PageFacts& facts, const SizeUnits* units) {
  const PageTotals totals = TotalsOf(table);
  // The figures cannot be used once the count is too large, so this returns before reading them.
  if (totals.tooMany)
    return "<h2 class=\"totals\">Totals</h2>\n<p class=\"about\">No totals: the pieces are "
           "more than can be counted (2<sup>63</sup>).</p>\n";
  std::string out = "<h2 class=\"totals\">Totals</h2>\n<table class=\"totals\">\n<thead><tr><th>";
  out += totals.material ? EscapeHtml(ValidUtf8(table.columns[*totals.material])) : "";
  out += "</th><th class=\"count\">Pieces</th>";
  for (std::size_t c : totals.summed)
    out += "<th class=\"count\">" + EscapeHtml(ValidUtf8(ColumnHead(table.columns[c], units))) +
           "</th>";
  out += "</tr></thead>\n<tbody>\n";
  if (totals.material) {
    // Pieces with an empty material keep a line of their own, so that they are not missing between
    // the materials and the All line.
    for (const MaterialTotals& m : totals.materials)
      out += Line(m, m.material.empty() ? "none given" : EscapeHtml(m.material),
                  m.material.empty() ? "none" : "", totals, table);
  }
  // With a single material the All line would only repeat it, so it needs two or more, or a table
  // without a material column.
  if (!totals.material || totals.materials.size() > 1)
    out += Line(totals.all, "All", "all", totals, table);
  out += "</tbody>\n</table>\n";
  std::string notes;
  if (totals.all.unsure > 0)
    notes += "<p class=\"about\">" + Pieces(totals.all.unsure) +
             (totals.all.unsure == 1 ? " is" : " are") +
             " in rows whose objects differ (see the rows&#39; notes): the totals take each such "
             "row&#39;s first object&#39;s texts for all of its objects; --split lists each.</p>\n";
  if (totals.assemblies > 0)
    notes += "<p class=\"about\">" +
             std::string(totals.assemblies == 1 ? "The row with rows nested in it is an assembly"
                                                : "The rows with rows nested in them are "
                                                  "assemblies") +
             ", not pieces: their parts are, each its count times the counts of the assemblies "
             "it is in.</p>\n";
  if (!totals.material)
    notes +=
        "<p class=\"about\">No column is named material: one line for all pieces "
        "(--columns Material gives one per material).</p>\n";
  if (totals.summed.empty())
    notes +=
        "<p class=\"about\">No area, volume or weight column to sum: --columns area,volume "
        "gives them.</p>\n";
  if (facts.stockFile)
    notes +=
        "<p class=\"about\">No cost: the stock file prices whole sheets and bars, and what "
        "the parts take of them depends on how they are cut, which kitroll cut --stock "
        "works out.</p>\n";
  return out + notes;
}

}  // namespace kitroll
