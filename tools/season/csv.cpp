#include "csv.hpp"

#include <algorithm>

namespace spw::season {

namespace {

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

bool ParseCsv(const std::string& input, const std::string& file, std::vector<CsvRecord>& records,
              Errors& errors) {
  records.clear();
  const std::string_view text =
      std::string_view(input).starts_with("\xEF\xBB\xBF") ? std::string_view(input).substr(3) : std::string_view(input);
  size_t at = 0;
  int line = 1;
  while (at < text.size()) {
    CsvRecord record{line, {}};
    std::string field;
    bool ended = false;
    while (!ended) {
      if (at < text.size() && text[at] == '"') {
        const int opened = line;
        ++at;
        bool closed = false;
        while (at < text.size()) {
          char ch = text[at++];
          if (ch == '"') {
            if (at < text.size() && text[at] == '"') {
              field += '"';
              ++at;
              continue;
            }
            closed = true;
            break;
          }
          if (ch == '\n') ++line;
          field += ch;
        }
        if (!closed) {
          errors.Add(file, opened, "a quoted field is never closed");
          return false;
        }
        if (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') {
          errors.Add(file, line, "text after the closing quote of a field");
          return false;
        }
      }
      while (at < text.size() && text[at] != ',' && text[at] != '\n') {
        // A CR counts only as part of a CRLF line end.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
          ++at;
          break;
        }
        if (text[at] == '"') {
          errors.Add(file, line, "a quote inside a field that does not start with one");
          return false;
        }
        field += text[at++];
      }
      record.fields.push_back(std::move(field));
      field.clear();
      if (at >= text.size()) {
        ended = true;
      } else if (text[at] == ',') {
        ++at;
      } else {  // the line end
        ++at;
        ++line;
        ended = true;
      }
    }
    records.push_back(std::move(record));
  }
  return true;
}

const std::string& CsvColumns::Field(const CsvRecord& record, const std::string& name) const {
  static const std::string kNone;
  auto it = column.find(name);
  if (it == column.end() || it->second >= record.fields.size()) return kNone;
  return record.fields[it->second];
}

bool ReadHeader(const CsvRecord& header, const std::string& file, std::span<const char* const> required,
                std::span<const char* const> optional, CsvColumns& columns, Errors& errors) {
  columns.column.clear();
  bool ok = true;
  for (size_t k = 0; k < header.fields.size(); ++k) {
    const std::string name = Normal(header.fields[k]);
    auto known = [&](std::span<const char* const> names) {
      return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
    };
    if (!known(required) && !known(optional)) {
      errors.Add(file, header.line, "unknown column '" + header.fields[k] + "'");
      ok = false;
    } else if (columns.Has(name)) {
      errors.Add(file, header.line, "column '" + name + "' is there twice");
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

CsvTable TableOf(const std::vector<CsvRecord>& records) {
  CsvTable table;
  for (const CsvRecord& r : records) {
    if (r.Blank() || (!r.fields.empty() && r.fields[0].starts_with("#"))) continue;
    if (!table.hasHeader) {
      table.hasHeader = true;
      table.header = r;
    } else {
      table.rows.push_back(r);
    }
  }
  return table;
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
