#include "output/census_output.h"

#include "output/csv_output.h"
#include "output/html_output.h"
#include "output/json_output.h"
#include "rows/sorted_rows.h"
#include "rows/census_rows.h"
#include "output/tsv_output.h"

namespace kitroll {

namespace {

std::string Marked(const OutputOptions& options, std::string csv) {
  return options.byteOrderMark ? "\xEF\xBB\xBF" + csv : csv;
}

const std::vector<Refusal>& Refused(const OutputOptions& options) {
  static const std::vector<Refusal> none;
  return options.refused != nullptr ? *options.refused : none;
}

}  // namespace

std::string RenderCensus(const CensusTable& table, const AttribTable& attribs,
                         const OutputOptions& options, const CensusRecord* record,
                         const std::vector<RowObjects>* objects) {
  switch (options.format) {
    case Format::kCsv:
      return Marked(options, RenderCsv(CensusRows(table, attribs, options.Rows()), !options.rawCsv,
                                       options.units));
    case Format::kJson:
      return RenderJson(CensusRows(table, attribs, options.Rows(), objects), Refused(options),
                        record, options.units);
    case Format::kHtml:
      return RenderHtml(CensusRows(table, attribs, options.Rows(), objects), *options.page,
                        options.units);
    case Format::kExport:
      return RenderExport(table, attribs, options);
    case Format::kTsv:
      break;
  }
  return RenderTsv(table, attribs, options);
}

std::string RenderPerFile(const std::vector<FileCensus>& files, const AttribTable& attribs,
                          const OutputOptions& options, const CensusRecord* record) {
  if (options.format == Format::kTsv || options.format == Format::kExport)
    return RenderTsvPerFile(files, attribs, options);
  std::vector<std::string> paths;
  std::vector<const CensusTable*> censuses;
  std::vector<const std::vector<RowObjects>*> objects;
  std::vector<OutputTable> tables;
  for (const FileCensus& file : files) {
    paths.push_back(ValidUtf8(file.path));
    censuses.push_back(file.table);
    objects.push_back(file.objects);
    tables.push_back(CensusRows(*file.table, attribs, options.Rows(), file.objects));
  }
  OutputTable combined = UnionRows(censuses, attribs, options.Rows(), objects);
  if (options.sort != nullptr) SortRows(combined, *options.sort);
  if (options.format == Format::kCsv)
    return Marked(options,
                  RenderCsvPerFile(paths, tables, combined, !options.rawCsv, options.units));
  if (options.format == Format::kHtml)
    return RenderHtmlPerFile(paths, tables, combined, *options.page, options.units);
  return RenderJsonPerFile(paths, tables, combined, Refused(options), record, options.units);
}

}  // namespace kitroll
