#include "output/html_output.h"

#include <unordered_map>

#include "output/page_numbers.h"
#include "rows/row_notes.h"
#include "output/shape_index.h"
#include "output/totals_html.h"
#include "record/size_heads.h"

namespace kitroll {

namespace {

constexpr const char* kStyle = R"(
:root{color-scheme:light}
body{margin:24px;color:#1c2230;background:#fff;font:14px/1.35 system-ui,"DejaVu Sans",sans-serif}
h1{margin:0 0 6px;font-size:22px}
h2{margin:28px 0 8px;font-size:16px;overflow-wrap:anywhere}
.facts{display:grid;grid-template-columns:max-content auto;gap:2px 12px;margin:0 0 8px}
.facts dt{color:#5a6270}
.facts dd{margin:0;overflow-wrap:anywhere}
.about{max-width:60em;margin:0 0 16px;color:#5a6270;font-size:12px}
table{border-collapse:collapse;max-width:100%}
th,td{padding:3px 10px;border-bottom:1px solid #d9dde4;text-align:left;vertical-align:middle}
th{background:#eef1f5;font-size:13px;font-weight:600}
.name,.text{white-space:pre-wrap;overflow-wrap:anywhere}
.name{min-width:8em}
.text:not(.num){min-width:7em}
.count,.num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
th.count,th.num{white-space:normal}
tr.all td{font-weight:600}
tr.none td:first-child{font-style:italic}
.nopics{margin:0 0 16px;padding:6px 10px;border-left:4px solid #9a3b00;background:#fbf3ec}
.note{margin-top:2px;color:#9a3b00;font-size:12px;font-weight:normal}
tr.top .name{font-weight:600}
tr.sub .name::before{content:"\2514\00a0";color:#9aa2ae}
.pic{width:96px;padding:2px 8px}
.pic svg,.nopic{display:block;width:96px;height:96px}
.nopic{display:flex;align-items:center;justify-content:center;box-sizing:border-box;
  padding:4px;border:1px dashed #c9ced7;color:#7a8290;font-size:11px;text-align:center}
@media print{
  @page{size:A4;margin:10mm}
  body{margin:0;font-size:8pt;line-height:1.15}
  h1{font-size:13pt}
  h2{margin:8pt 0 4pt;font-size:10pt;break-after:avoid}
  .about,.nopics{margin:0 0 4pt;font-size:7pt}
  table{width:100%}
  table.totals{width:auto}
  thead{display:table-header-group}
  tr{break-inside:avoid}
  th,td{padding:0.3mm 1.5mm}
  th{background:none;border-bottom:1.5px solid #1c2230;font-size:7.5pt}
  .note{margin-top:0;font-size:7pt}
  .pic{width:8mm;padding:0.3mm 1mm}
  .pic svg,.nopic{width:8mm;height:8mm}
  .nopic{padding:0.3mm;font-size:4.5pt;line-height:1}
}
)";

std::string Join(const std::vector<std::string>& parts, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < parts.size() && i < most; ++i) out += (i == 0 ? "" : ", ") + parts[i];
  if (parts.size() > most) out += " and " + std::to_string(parts.size() - most) + " more";
  return out;
}

// Lets a path in a narrow column break after each '/'.
std::string Breakable(std::string path) {
  for (std::size_t at = 0; (at = path.find('/', at)) != std::string::npos; at += 6)
    path.replace(at, 1, "/<wbr>");
  return path;
}

// A path from the command line on the page, which is UTF-8: a byte that is none as U+FFFD.
std::string Shown(const std::string& path) {
  return EscapeHtml(ValidUtf8(path));
}

std::string Placeholder(const std::string& why) {
  return "<div class=\"nopic\">" + why + "</div>";
}

const char* Why(NoPicture missing) {
  switch (missing) {
    case NoPicture::kSceneFile:
      return "no geometry in a scene file";
    case NoPicture::kNoMesh:
      return "no mesh";
    case NoPicture::kNoFaceInView:
    case NoPicture::kNone:
      break;
  }
  return "no face toward the view";
}

// The page as it is written: each row's picture drawn once and shown again by reference.
class Page {
 public:
  explicit Page(const PageFacts& facts) : facts_(facts) { Start(); }

  // A table of `table`'s rows under `heading` (none for a lone census); `paths`, when given,
  // head a count column each before the count of all; then each row's total.
  void Table(const std::string* heading, const OutputTable& table,
             const std::vector<std::string>* paths, const SizeUnits* units) {
    if (heading != nullptr) out_ += "<h2>" + Shown(*heading) + "</h2>\n";
    // Without geometry no row has a picture, which the page says once, above its tables.
    out_ += "<table>\n<thead><tr>";
    if (facts_.shapes != nullptr) out_ += "<th class=\"pic\">Picture</th>";
    out_ += "<th>Name</th>";
    if (paths != nullptr)
      for (const std::string& path : *paths)
        out_ += "<th class=\"count\">" + Breakable(Shown(path)) + "</th>";
    out_ += "<th class=\"count\">Count</th><th class=\"count\">Total</th>";
    const std::vector<bool> numbers = NumberColumns(table);
    for (std::size_t c = 0; c < table.columns.size(); ++c)
      out_ += (numbers[c] ? "<th class=\"num\">" : "<th>") +
              EscapeHtml(ColumnHead(table.columns[c], units)) + "</th>";
    out_ += "</tr></thead>\n<tbody>\n";
    const std::vector<std::optional<std::int64_t>> totals = NestedTotals(table);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
      Row(table.rows[r], paths != nullptr, totals[r], table.columns, numbers);
    out_ += "</tbody>\n</table>\n";
  }

  void Totals(const OutputTable& table, const SizeUnits* units) {
    out_ += TotalsHtml(table, facts_, units);
  }

  std::string Finish() { return std::move(out_) + "</body>\n</html>\n"; }

 private:
  void Start() {
    const std::string date = EscapeHtml(facts_.date);
    out_ = PageHead("Parts list: " + Shown(Join(facts_.inputs, 3)) + " (" + date +
                        (facts_.units.empty() ? "" : ", " + EscapeHtml(facts_.units)) + ")",
                    kStyle);
    out_ += "<h1>Parts list</h1>\n<dl class=\"facts\">";
    out_ += "<dt>Inputs</dt><dd>" + Shown(Join(facts_.inputs, facts_.inputs.size())) + "</dd>";
    out_ += "<dt>Date</dt><dd>" + date + "</dd>";
    out_ += "<dt>Units</dt><dd>" + EscapeHtml(facts_.units) + "</dd></dl>\n";
    if (facts_.shapes == nullptr) {
      out_ += "<p class=\"nopics\">No row has a picture: " +
              EscapeHtml(facts_.noShapes.empty() ? "nothing here has geometry" : facts_.noShapes) +
              ".</p>\n";
      return;
    }
    out_ +=
        "<p class=\"about\">Each picture shows the first object counted in its row, an assembly "
        "whole, from its meshes, in one isometric view in the scene's axes, fitted to its box "
        "and so not to scale: at most " +
        std::to_string(modelimport::kPictureTriangles) +
        " triangles, the largest that face the view, of meshes drawn coarser where they have "
        "more than " +
        std::to_string(modelimport::kMeshTriangles) + ". The page draws " +
        std::to_string(kPagePictures) + " pictures at most.</p>\n";
  }

  // What the row's texts do not tell, under its name.
  static std::string Note(const OutputRow& row, const std::vector<std::string>& columns) {
    std::string note;
    if (!row.note.varying.empty())
      note += "<div class=\"note\">" + EscapeHtml(VariesText(row, columns)) +
              "; the row shows the first&#39;s texts</div>";
    if (row.note.groups > 0)
      note += "<div class=\"note\">" + EscapeHtml(ValidUtf8(MergesText(row))) + "</div>";
    return note;
  }

  void Row(const OutputRow& row, bool perFile, const std::optional<std::int64_t>& total,
           const std::vector<std::string>& columns, const std::vector<bool>& numbers) {
    out_ += "<tr class=\"";
    out_ += row.level == 0 ? "top" : "sub";
    out_ += "\" data-level=\"" + std::to_string(row.level) + "\">";
    if (facts_.shapes != nullptr) out_ += "<td class=\"pic\">" + Picture(row) + "</td>";
    out_ += "<td class=\"name\"";
    if (row.level != 0) {
      // In tenths of an em: a step for each level.
      const std::string tenths = std::to_string(6 + 14 * row.level);
      out_ += " style=\"padding-left:" + tenths.substr(0, tenths.size() - 1) + '.' + tenths.back() +
              "em\"";
    }
    out_ += ">" + EscapeHtml(row.name) + Note(row, columns) + "</td>";
    if (perFile)
      for (std::int64_t count : row.counts)
        out_ += "<td class=\"count\">" + std::to_string(count) + "</td>";
    out_ += "<td class=\"count\">" + std::to_string(row.Count()) + "</td>";
    out_ += "<td class=\"count\">" + (total ? std::to_string(*total) : std::string()) + "</td>";
    for (std::size_t c = 0; c < row.texts.size(); ++c)
      out_ += (numbers[c] ? "<td class=\"text num\">" : "<td class=\"text\">") +
              EscapeHtml(row.texts[c].value_or("")) + "</td>";
    out_ += "</tr>\n";
  }

  std::string Picture(const OutputRow& row) {
    const auto known = shown_.find(row.node);
    if (known != shown_.end()) return known->second;
    if (row.node == nullptr) return Placeholder("no geometry");
    if (drawn_ == kPagePictures)
      return Placeholder("not drawn: the page draws " + std::to_string(kPagePictures) +
                         " pictures at most");
    const PictureTriangles triangles = facts_.shapes->Gather(row.node);
    const std::string paths =
        triangles.missing == NoPicture::kNone ? DrawTriangles(triangles.triangles) : "";
    if (paths.empty()) return shown_[row.node] = Placeholder(Why(triangles.missing));
    const std::string id = "p" + std::to_string(++drawn_);
    const std::string start = "<svg viewBox=\"0 0 " + std::to_string(kPictureSize) + ' ' +
                              std::to_string(kPictureSize) + "\" role=\"img\" aria-label=\"" +
                              EscapeHtml(row.name) + "\">";
    shown_[row.node] = start + "<use href=\"#" + id + "\"/></svg>";
    // Each path fills and strokes with its colour, the stroke closing the seams between
    // triangles; as attributes, since a picture shown again by reference is styled as drawn.
    return start + "<g id=\"" + id +
           "\" fill=\"currentColor\" stroke=\"currentColor\" stroke-width=\"1.5\" "
           "stroke-linejoin=\"round\">" +
           paths + "</g></svg>";
  }

  const PageFacts& facts_;
  std::string out_;
  std::size_t drawn_ = 0;
  // What a row of each object already drawn, or without a picture, shows.
  std::unordered_map<const INode*, std::string> shown_;
};

}  // namespace

std::string PageHead(const std::string& title, const char* style) {
  // Nothing may load or run: the page shows everything with its own markup and style, also
  // where a name or a text got past the escaping.
  return std::string(
             "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
             "style-src 'unsafe-inline'\">\n<meta name=\"viewport\" content=\"width=device-width, "
             "initial-scale=1\">\n<title>") +
         title + "</title>\n<style>" + style + "</style>\n</head>\n<body>\n";
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string RenderHtml(const OutputTable& table, const PageFacts& page, const SizeUnits* units) {
  Page out(page);
  out.Table(nullptr, table, nullptr, units);
  out.Totals(table, units);
  return out.Finish();
}

std::string RenderHtmlPerFile(const std::vector<std::string>& paths,
                              const std::vector<OutputTable>& tables, const OutputTable& combined,
                              const PageFacts& page, const SizeUnits* units) {
  Page out(page);
  for (std::size_t i = 0; i < paths.size(); ++i) out.Table(&paths[i], tables[i], nullptr, units);
  const std::string all = "All files";
  out.Table(&all, combined, &paths, units);
  out.Totals(combined, units);
  return out.Finish();
}

}  // namespace kitroll
