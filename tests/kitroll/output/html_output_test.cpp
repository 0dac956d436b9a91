// The page's text escaping, its title, and the bound on the pictures it draws. What a browser
// makes of the page is tests/kitroll/page's.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "output/census_output.h"
#include "output/html_output.h"
#include "output/shape_index.h"
#include "output_scenes.h"

namespace {

using kitroll::EscapeHtml;
using kitroll::FileCensus;
using kitroll::Format;
using kitroll::OutputOptions;
using kitroll::PageFacts;
using scene::Scene;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

TEST(HtmlOutput, TextsNeverBecomeMarkup) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"><img src=x onerror=a()>", "&quot;&gt;&lt;img src=x onerror=a()&gt;"},
      {"it's", "it&#39;s"},
      // A reference typed as text stays that text.
      {"&amp; &lt;", "&amp;amp; &amp;lt;"},
      // The parser would read a CR as LF.
      {"one\r\ntwo\tthree", "one&#13;\ntwo\tthree"},
      {"Gr\xc3\xb6\xc3\x9f"
       "e",
       "Gr\xc3\xb6\xc3\x9f"
       "e"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeHtml(c.text), c.escaped);
}

TEST(HtmlOutput, TheTitleNamesTheInputsTheDateAndTheUnits) {
  Scene scene;
  scene.AddNode("Box01");
  const CensusTable table = outputtest::CensusOfAll(scene);
  const PageFacts page{
      {"a.obj", "<b>.gltf", "c.fbx", "d.3ds", "e.dae"}, "2026-11-02", "mm & mm\xc2\xb2"};
  OutputOptions options{Format::kHtml};
  options.page = &page;
  const std::string html = kitroll::RenderCensus(table, {}, options);
  EXPECT_NE(html.find("<title>Parts list: a.obj, &lt;b&gt;.gltf, c.fbx and 2 more "
                      "(2026-11-02, mm &amp; mm\xc2\xb2)</title>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<dd>a.obj, &lt;b&gt;.gltf, c.fbx, d.3ds, e.dae</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dd>mm &amp; mm\xc2\xb2</dd>"), std::string::npos);
  // Without geometry the page says so once, and no row has a picture's cell.
  EXPECT_NE(html.find("<p class=\"nopics\">No row has a picture: nothing here has geometry.</p>"),
            std::string::npos);
  EXPECT_EQ(html.find("class=\"pic\""), std::string::npos);
}

// The page is UTF-8, a path from the command line need not be: wherever the page names an
// input, a byte that starts no UTF-8 character is U+FFFD.
TEST(HtmlOutput, PathsThatAreNoUtf8ShowReplacementCharacters) {
  Scene scene;
  scene.AddNode("Box01");
  const CensusTable table = outputtest::CensusOfAll(scene);
  const std::string path = "caf\xe9/a\xff.obj", shown = "caf\xef\xbf\xbd/a\xef\xbf\xbd.obj";
  const PageFacts page{{path, "b.obj"}, "2026-11-02", "mm"};
  OutputOptions options{Format::kHtml};
  options.page = &page;
  const std::string html =
      kitroll::RenderPerFile({FileCensus{path, &table}, {"b.obj", &table}}, {}, options);
  EXPECT_EQ(html.find(path), std::string::npos);
  EXPECT_NE(html.find("<title>Parts list: " + shown), std::string::npos) << html;
  EXPECT_NE(html.find("<dd>" + shown + ", b.obj</dd>"), std::string::npos);
  EXPECT_NE(html.find("<h2>" + shown + "</h2>"), std::string::npos);
  const std::string breakable = "caf\xef\xbf\xbd/<wbr>a\xef\xbf\xbd.obj";
  EXPECT_NE(html.find("<th class=\"count\">" + breakable + "</th>"), std::string::npos);
}

TEST(HtmlOutput, APageDrawsItsBoundOfPicturesAndShowsThemAgainByReference) {
  // More parts than a page draws, each a box, counted in two files that show the same
  // objects: the second file's rows and the combined rows show the first's pictures again.
  Scene scene;
  const std::size_t parts = kitroll::kPagePictures + 3;
  for (std::uint32_t i = 0; i < parts; ++i)
    outputtest::PutShape(scene.AddNode("Part-" + std::to_string(i) + "x"),
                         outputtest::Moved(0, 0, 0), {i},
                         {{i, outputtest::Box({0, 0, 0}, {1, 1 + 0.1f * i, 1})}});
  kitroll::ShapeIndex shapes;
  shapes.AddModel(scene);
  const CensusTable table = outputtest::CensusOfAll(scene);
  const PageFacts page{{"a.gltf", "b.gltf"}, "2026-11-02", "", &shapes};
  OutputOptions options{Format::kHtml};
  options.page = &page;
  const std::string html =
      kitroll::RenderPerFile({FileCensus{"a.gltf", &table}, {"b.gltf", &table}}, {}, options);

  EXPECT_EQ(Count(html, "<tr class=\"top\""), 3 * parts);
  EXPECT_EQ(Count(html, "<g id=\"p"), kitroll::kPagePictures);
  EXPECT_EQ(Count(html, "<use href=\"#p"), 2 * kitroll::kPagePictures);
  EXPECT_EQ(Count(html, "not drawn: the page draws 200 pictures at most"), 3 * (parts - 200));
  // Every reference names a drawn picture, and the first file's rows drew them all.
  std::set<std::string> drawn, shown;
  const std::regex id("<g id=\"(p\\d+)\""), use("<use href=\"#(p\\d+)\"");
  for (std::sregex_iterator i(html.begin(), html.end(), id), end; i != end; ++i)
    drawn.insert((*i)[1]);
  for (std::sregex_iterator i(html.begin(), html.end(), use), end; i != end; ++i)
    shown.insert((*i)[1]);
  EXPECT_EQ(drawn.size(), kitroll::kPagePictures);
  EXPECT_EQ(shown, drawn);
  EXPECT_LT(html.rfind("<g id=\"p"), html.find("<h2>b.gltf</h2>"));
}

}  // namespace
