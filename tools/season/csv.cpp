/*
 * Turns bytes into CSV records and text back into CSV lines. The reader fetches a new block from
 * its source only when the last is used up, and tracks the line number that error messages need.
 * The table layer drops blank and comment lines, and the header check maps names to field
 * positions for later lookups. Problems go to the caller's error list; a false read means the end
 * or a failure, which Failed() tells apart.
 */
#include "csv.hpp"

#include <algorithm>

namespace spw::season {

namespace {

// Trims spaces only and lowers ASCII letters only: " Home_Field " becomes "home_field", while a
// tab stays part of the name.
std::string Normal(const std::string& name) {
  size_t a = name.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = name.find_last_not_of(' ');
  std::string out = name.substr(a, b - a + 1);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

}  // namespace

CsvReader::CsvReader(ByteSource& source, const std::string& file, Errors& errors)
    : source_(source), file_(file), errors_(errors) {}

int CsvReader::Peek() {
  // A loop, because an empty block is how the source signals its end: ended_ is set and the next
  // turn returns kEnd.
  while (at_ >= block_.size()) {
    if (ended_ || failed_) return kEnd;
    std::string why;
    if (!source_.Next(block_, why)) {
      Fail(0, "cannot be read: " + why);
      return kEnd;
    }
    at_ = 0;
    if (block_.empty()) ended_ = true;
  }
  // The cast keeps byte 0xFF at 255; as a signed char it would be -1 and pass for kEnd.
  return static_cast<uint8_t>(block_[at_]);
}

int CsvReader::Get() {
  const int ch = Peek();
  if (ch != kEnd) {
    ++at_;
    ++taken_;
  }
  return ch;
}

bool CsvReader::Fail(int line, const std::string& message) {
  if (!failed_) errors_.Add(file_, line, message);
  failed_ = true;
  return false;
}

bool CsvReader::Next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    // A byte-order mark at the very start is skipped; a part of one is no text at all.
    static constexpr std::string_view kMark = "\xEF\xBB\xBF";
    size_t matched = 0;
    while (matched < kMark.size() && Peek() == static_cast<uint8_t>(kMark[matched])) {
      Get();
      ++matched;
    }
    // The bytes compared are already taken and cannot be put back, so a partial match has to fail.
    if (matched != 0 && matched != kMark.size()) return Fail(1, "the file starts with part of a byte-order mark");
  }
  record = CsvRecord{line_, {}};
  taken_ = 0;
  if (Peek() == kEnd) return false;
  std::string field;
  const auto tooLong = [&] {
    return Fail(record.line, "a record longer than " + std::to_string(kLongestCsvRecord) +
                                 " bytes, more than any sound one (a quote never closed?)");
  };
  while (true) {
    if (Peek() == '"') {
      const int opened = line_;
      Get();
      bool closed = false;
      for (int ch = Get(); ch != kEnd; ch = Get()) {
        if (taken_ > kLongestCsvRecord) return tooLong();
        if (ch == '"') {
          if (Peek() == '"') {
            field += '"';
            Get();
            continue;
          }
          closed = true;
          break;
        }
        if (ch == '\n') ++line_;
        field += static_cast<char>(ch);
      }
      if (failed_) return false;
      if (!closed) return Fail(opened, "a quoted field is never closed");
      const int next = Peek();
      if (next != kEnd && next != ',' && next != '\n' && next != '\r')
        return Fail(line_, "text after the closing quote of a field");
    }
    for (int ch = Peek(); ch != kEnd && ch != ',' && ch != '\n'; ch = Peek()) {
      // Tested before the byte is taken, hence >= here and > in the quoted loop, where Get has
      // already counted it: in both, the 1024th byte passes and a 1025th is refused.
      if (taken_ >= kLongestCsvRecord) return tooLong();
      if (ch == '"') return Fail(line_, "a quote inside a field that does not start with one");
      Get();
      // A CR counts only as part of a CRLF line end.
      if (ch == '\r' && Peek() == '\n') break;
      field += static_cast<char>(ch);
    }
    if (failed_) return false;
    record.fields.push_back(std::move(field));
    field.clear();
    const int end = Get();
    // A last record without a line end still counts: "a,b" at the end gives two fields and true,
    // and the next call gives false.
    if (end == kEnd) return !failed_;
    if (end == '\n') {
      ++line_;
      return true;
    }
  }
}

// The keys are lowered names, so name must be in lower case. A missing column and a row too short
// both read as empty; kNone is static because a reference is returned.
const std::string& CsvColumns::Field(const CsvRecord& record, const std::string& name) const {
  static const std::string kNone;
  auto it = column.find(name);
  if (it == column.end() || it->second >= record.fields.size()) return kNone;
  return record.fields[it->second];
}

bool ReadHeader(const CsvRecord& header, const std::string& file, std::span<const char* const> required,
                std::span<const char* const> optional, CsvColumns& columns, Errors& errors) {
  columns.column.clear();
  // Checking goes on after a problem, so that one run reports every bad or missing column.
  bool ok = true;
  for (size_t k = 0; k < header.fields.size(); ++k) {
    const std::string name = Normal(header.fields[k]);
    auto known = [&](std::span<const char* const> names) {
      return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
    };
    if (!known(required) && !known(optional)) {
      errors.Add(file, header.line, "unknown column " + Quoted(header.fields[k]));
      ok = false;
    } else if (columns.Has(name)) {
      errors.Add(file, header.line, "column " + Quoted(name) + " is there twice");
      ok = false;
    } else {
      columns.column[name] = k;
    }
  }
  for (const char* name : required) {
    if (!columns.Has(name)) {
      errors.Add(file, header.line, std::string("no column '") + name + "'");
      ok = false;
    }
  }
  return ok;
}

bool CsvTable::NextKept(CsvRecord& record) {
  while (reader_.Next(record))
    if (!record.Blank() && !(!record.fields.empty() && record.fields[0].starts_with("#"))) return true;
  return false;
}

bool CsvTable::NextRow(CsvRecord& row) {
  if (!NextKept(row)) return false;
  // Counted here and not in NextKept, which also delivers the header.
  ++rows_;
  return true;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t k = 0; k < fields.size(); ++k) out += (k > 0 ? "," : "") + CsvField(fields[k]);
  return out + "\r\n";
}

}  // namespace spw::season
