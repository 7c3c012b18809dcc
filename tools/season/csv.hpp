// Comma-separated files as RFC 4180 has them: quoted fields with "" for a quote, commas and
// line breaks inside quotes, CRLF or LF line ends, and a UTF-8 byte-order mark allowed.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "season.hpp"

namespace spw::season {

struct CsvRecord {
  int line = 0;  // the line the record starts on
  std::vector<std::string> fields;
  bool Blank() const { return fields.size() == 1 && fields[0].empty(); }
};

// The records of text; false after reporting "file:line: ..." for a quote that is never
// closed or text after a closing quote. A leading byte-order mark is skipped.
bool ParseCsv(const std::string& text, const std::string& file, std::vector<CsvRecord>& records, Errors& errors);

// A header line naming columns: each required one must be there, optional ones may be, any
// other name is refused. Names are compared without case and surrounding blanks. column
// receives the field index of every name found.
struct CsvColumns {
  std::map<std::string, size_t> column;
  bool Has(const std::string& name) const { return column.contains(name); }
  const std::string& Field(const CsvRecord& record, const std::string& name) const;
};
bool ReadHeader(const CsvRecord& header, const std::string& file, std::span<const char* const> required,
                std::span<const char* const> optional, CsvColumns& columns, Errors& errors);

// The header (the first record) and the rows after it; blank lines and lines starting with
// "#" (the comments of the builder's sources) are left out.
struct CsvTable {
  bool hasHeader = false;
  CsvRecord header;
  std::vector<CsvRecord> rows;
};
CsvTable TableOf(const std::vector<CsvRecord>& records);

// One field as it is written: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
// A record ended by CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace spw::season
