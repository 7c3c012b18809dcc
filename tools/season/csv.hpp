// Comma-separated files as RFC 4180 has them: quoted fields with "" for a quote, commas and
// line breaks inside quotes, CRLF or LF line ends, and a UTF-8 byte-order mark allowed. They
// are read a record at a time, so a file of any size takes no more memory than its longest
// record.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "files.hpp"
#include "season.hpp"

namespace spw::season {

// More than any sound record of the files the tool reads: their rows are a few dozen
// characters, an exported games.csv row under 150. A longer one is refused, not held.
inline constexpr size_t kLongestCsvRecord = 1024;

struct CsvRecord {
  int line = 0;  // the line the record starts on
  std::vector<std::string> fields;
  bool Blank() const { return fields.size() == 1 && fields[0].empty(); }
};

// The records of a CSV one after the other. Next is false at the end, or after reporting
// "file:line: ..." for a quote that is never closed, text after a closing quote, a record
// longer than kLongestCsvRecord or bytes that cannot be read; then Failed() is true.
class CsvReader {
 public:
  CsvReader(ByteSource& source, const std::string& file, Errors& errors);
  bool Next(CsvRecord& record);
  bool Failed() const { return failed_; }

 private:
  static constexpr int kEnd = -1;
  int Peek();
  int Get();
  bool Fail(int line, const std::string& message);

  ByteSource& source_;
  std::string file_;
  Errors& errors_;
  std::string_view block_;
  size_t at_ = 0;
  bool ended_ = false, failed_ = false, started_ = false;
  int line_ = 1;
  size_t taken_ = 0;  // bytes of the record being read
};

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

// A CSV of a header and rows; blank lines and lines starting with "#" (the comments of the
// builder's sources) are left out.
class CsvTable {
 public:
  CsvTable(ByteSource& source, const std::string& file, Errors& errors) : reader_(source, file, errors) {}
  // The first record as the header; false at the end of the file.
  bool ReadHeaderLine(CsvRecord& header) { return NextKept(header); }
  bool NextRow(CsvRecord& row);
  bool Failed() const { return reader_.Failed(); }
  int RowsRead() const { return rows_; }

 private:
  bool NextKept(CsvRecord& record);
  CsvReader reader_;
  int rows_ = 0;
};

// One field as it is written: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
// A record ended by CRLF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace spw::season
