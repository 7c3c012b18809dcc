// Number text, FormatNumber masks, the small table helpers and ShownText.
#include "base/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace spw {

int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  double low = std::floor(value);
  double diff = value - low;
  double r = low;
  if (diff > 0.5) {
    r = low + 1.0;
  } else if (diff == 0.5) {
    r = std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
  }
  // Out-of-range values saturate rather than invoke undefined conversion.
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int32_t DivTrunc(int32_t a, int32_t b) {
  if (b == 0) return 0;  // no trap on a zero divisor
  if (a == std::numeric_limits<int32_t>::min() && b == -1) return std::numeric_limits<int32_t>::max();
  return a / b;  // C++ division already truncates toward zero
}

namespace {

// The 7 significant digits of a value (trailing zeros removed) and its decimal exponent:
// value = 0.d1d2d3... * 10^(exponent + 1).
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits SignificantDigits(double magnitude) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", magnitude);
  Digits d;
  for (const char* p = buf; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  const char* e = std::strchr(buf, 'e');
  d.exponent = e != nullptr ? std::atoi(e + 1) : 0;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

std::string NumberText(double value) {
  float single = static_cast<float>(value);
  // Beyond single range keep the double so the text still says something sensible.
  double v = std::isfinite(single) ? static_cast<double>(single) : value;
  if (!std::isfinite(v) || v == 0.0) return " 0";
  std::string out = v < 0 ? "-" : " ";
  Digits d = SignificantDigits(std::fabs(v));
  if (d.exponent >= 16 || d.exponent < -7) {
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exp;
  }
  if (d.exponent >= 0) {
    size_t intLen = static_cast<size_t>(d.exponent) + 1;
    if (d.digits.size() <= intLen) {
      out += d.digits + std::string(intLen - d.digits.size(), '0');
    } else {
      out += d.digits.substr(0, intLen) + "." + d.digits.substr(intLen);
    }
  } else {
    out += "." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  }
  return out;
}

namespace {

struct ParsedNumber {
  bool negative = false;
  std::string intDigits;   // no leading zeros; "" when the number is below one
  std::string fracDigits;
};

// Reads a number text (" 12.5", "-.5", "1.5E+07", "2D+05") into plain digit strings.
ParsedNumber ParseNumberText(const std::string& text) {
  ParsedNumber n;
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
    n.negative = text[p] == '-';
    ++p;
  }
  bool afterPoint = false;
  for (; p < text.size(); ++p) {
    char c = text[p];
    if (c >= '0' && c <= '9') {
      (afterPoint ? n.fracDigits : n.intDigits).push_back(c);
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
    ++p;
    bool expNegative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
      expNegative = text[p] == '-';
      ++p;
    }
    int exponent = 0;
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
      exponent = std::min(exponent * 10 + (text[p] - '0'), 400);  // float texts stay far below
    }
    if (!expNegative) {
      for (int k = 0; k < exponent; ++k) {
        if (!n.fracDigits.empty()) {
          n.intDigits.push_back(n.fracDigits.front());
          n.fracDigits.erase(0, 1);
        } else {
          n.intDigits.push_back('0');
        }
      }
    } else {
      std::string all = n.intDigits + n.fracDigits;
      size_t intLen = n.intDigits.size();
      size_t shift = static_cast<size_t>(exponent);
      if (shift <= intLen) {
        n.intDigits = all.substr(0, intLen - shift);
        n.fracDigits = all.substr(intLen - shift);
      } else {
        n.intDigits.clear();
        n.fracDigits = std::string(shift - intLen, '0') + all;
      }
    }
  }
  size_t firstNonZero = n.intDigits.find_first_not_of('0');
  n.intDigits = firstNonZero == std::string::npos ? "" : n.intDigits.substr(firstNonZero);
  return n;
}

struct Mask {
  bool plusSign = false;
  bool dollar = false;
  bool starFill = false;
  bool hasPoint = false;
  bool separators = false;
  size_t decimals = 0;
  int intPositions = 0;  // digit positions before the point, "$$" and "**" included
};

Mask ParseMask(const std::string& mask) {
  Mask m;
  size_t p = 0;
  if (p < mask.size() && mask[p] == '+') {
    m.plusSign = true;
    ++p;
  }
  if (mask.compare(p, 2, "$$") == 0) {
    m.dollar = true;
    m.intPositions = 1;
    p += 2;
  } else if (mask.compare(p, 2, "**") == 0) {
    m.starFill = true;
    m.intPositions = 2;
    p += 2;
    if (p < mask.size() && mask[p] == '$') {
      m.dollar = true;
      ++p;
    }
  }
  int commas = 0;
  for (; p < mask.size(); ++p) {
    char c = mask[p];
    if (c == ',') ++commas;
    if (m.hasPoint) {
      ++m.decimals;
    } else if (c == '.') {
      m.hasPoint = true;
    } else if (c == '#' || c == ',') {
      ++m.intPositions;
    }
  }
  m.separators = commas == 1;
  return m;
}

// Adds one to the digit string from its right end; true when it carried out of the left end.
bool AddOne(std::string& digits) {
  for (size_t k = digits.size(); k > 0; --k) {
    if (digits[k - 1] != '9') {
      ++digits[k - 1];
      return false;
    }
    digits[k - 1] = '0';
  }
  return true;
}

std::string GroupThousands(const std::string& digits) {
  std::string out;
  size_t len = digits.size();
  for (size_t k = 0; k < len; ++k) {
    if (k > 0 && (len - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return out;
}

}  // namespace

namespace {
// Characters from (1-based) of a text, as many as there are.
std::string Mid(const std::string& text, size_t from, size_t count) {
  if (from < 1 || from > text.size()) return "";
  return text.substr(from - 1, count);
}
}  // namespace

std::string DateText(int32_t yymmdd, bool withYear) {
  // A date of 2000 to 2009 keeps the zeros of its year: 020908 is 09/08/02.
  std::string number = NumberText(yymmdd);
  if (yymmdd > 0 && yymmdd < 100000) number = " " + std::string(6 - (number.size() - 1), '0') + number.substr(1);
  const std::string last2 = number.size() >= 2 ? number.substr(number.size() - 2) : number;
  std::string text = Mid(number, 4, 2) + "/" + last2;
  if (withYear) text += "/" + Mid(number, 2, 2);
  return text;
}

std::string FitColumn(const std::string& text, int width) {
  if (width <= 0) return "";
  const auto w = static_cast<size_t>(width);
  if (text.size() <= w) return std::string(w - text.size(), ' ') + text;
  std::string cut = text.substr(text.size() - w);
  cut[0] = '%';
  return cut;
}

std::string FormatNumber(const std::string& numberText, const std::string& mask) {
  ParsedNumber n = ParseNumberText(numberText);
  Mask m = ParseMask(mask);

  // Decimal places: pad with zeros or cut and round half up on the first cut digit.
  std::string frac = n.fracDigits;
  std::string intDigits = n.intDigits;
  if (frac.size() <= m.decimals) {
    frac.append(m.decimals - frac.size(), '0');
  } else {
    bool roundUp = frac[m.decimals] >= '5';
    frac.resize(m.decimals);
    if (roundUp && AddOne(frac)) {
      if (AddOne(intDigits)) intDigits.insert(intDigits.begin(), '1');
    }
  }

  std::string intText;
  if (intDigits.empty()) {
    if (m.intPositions > 0) intText = "0";
  } else {
    intText = m.separators ? GroupThousands(intDigits) : intDigits;
  }

  std::string body;
  if (n.negative) {
    body = "-";
  } else if (m.plusSign) {
    body = "+";
  }
  if (m.dollar) body += "$";
  body += intText;
  if (m.hasPoint) body += "." + frac;

  if (body.size() > mask.size()) {
    if (mask.empty()) return "";
    std::string cut = body.substr(body.size() - mask.size());
    cut[0] = '%';
    return cut;
  }
  return std::string(mask.size() - body.size(), m.starFill ? '*' : ' ') + body;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of bytes (not overlong, no
// surrogate, at most U+10FFFF); 0 when there is none.
size_t Utf8Length(std::string_view bytes) {
  const auto at = [&](size_t k) { return k < bytes.size() ? static_cast<uint8_t>(bytes[k]) : uint8_t{0}; };
  const uint8_t lead = at(0);
  const auto follows = [&](size_t k, uint8_t lo = 0x80, uint8_t hi = 0xBF) { return at(k) >= lo && at(k) <= hi; };
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const uint8_t lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
    return follows(1, lo, hi) && follows(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const uint8_t lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
    return follows(1, lo, hi) && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

std::string ByteEscape(uint8_t byte) {
  switch (byte) {
    case '\0': return "\\0";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\\': return "\\\\";
    default: break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  return std::string{'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
}

}  // namespace

std::string ShownText(std::string_view bytes, size_t longest) {
  std::string out;
  size_t shown = 0;
  for (size_t at = 0; at < bytes.size();) {
    const uint8_t byte = static_cast<uint8_t>(bytes[at]);
    const size_t length = Utf8Length(bytes.substr(at));
    // A C1 control arrives as C2 80..C2 9F; some terminals act on it as on ESC [.
    const bool control = byte < 0x20 || byte == 0x7F || byte == '\\' || length == 0 ||
                         (byte == 0xC2 && static_cast<uint8_t>(bytes[at + 1]) < 0xA0);
    std::string piece;
    size_t width = 1;
    if (!control) {
      piece = bytes.substr(at, length);
    } else {
      for (size_t k = 0; k < std::max<size_t>(length, 1); ++k) piece += ByteEscape(static_cast<uint8_t>(bytes[at + k]));
      width = piece.size();
    }
    if (longest != std::string_view::npos && shown + width > longest) return out + "...";
    out += piece;
    shown += width;
    at += std::max<size_t>(length, 1);
  }
  return out;
}

int FirstCharCode(const std::string& text) {
  return text.empty() ? -1 : static_cast<unsigned char>(text[0]);
}

int LastNonEmpty(std::span<const std::string> texts, int n) {
  int top = std::min(n, static_cast<int>(texts.size()) - 1);
  for (int k = top; k >= 1; --k) {
    if (!texts[k].empty()) return k;
  }
  return 0;
}

int16_t Smaller(int16_t a, int16_t b) { return a < b ? a : b; }

void FillSequence(std::span<int16_t> destination, int16_t start, int count) {
  int n = std::min(count, static_cast<int>(destination.size()));
  for (int k = 0; k < n; ++k) destination[k] = static_cast<int16_t>(start + k);
}

namespace {

struct SortJob {
  std::span<const int16_t> keys;
  std::span<int16_t> positions;
  bool descending;
  int16_t Key(int k) const { return keys[positions[k]]; }
};

// One partition step of the range; returns the two sub-ranges lo..j and i..hi.
void Partition(const SortJob& job, int lo, int hi, int& iOut, int& jOut) {
  int16_t pivot = job.Key((lo + hi) / 2);
  int i = lo;
  int j = hi;
  do {
    if (job.descending) {
      while (job.Key(i) > pivot && i < hi) ++i;
      while (job.Key(j) < pivot && j > lo) --j;
    } else {
      while (job.Key(i) < pivot && i < hi) ++i;
      while (job.Key(j) > pivot && j > lo) --j;
    }
    if (i <= j) {
      if (i != j) std::swap(job.positions[i], job.positions[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  iOut = i;
  jOut = j;
}

// The two sub-ranges are disjoint, so the order they are sorted in does not change the
// result; recursing into the smaller one keeps the stack shallow on adversarial keys.
void SortRange(const SortJob& job, int lo, int hi) {
  while (lo < hi) {
    int i = 0;
    int j = 0;
    Partition(job, lo, hi, i, j);
    if (j - lo < hi - i) {
      if (lo < j) SortRange(job, lo, j);
      lo = i;
    } else {
      if (i < hi) SortRange(job, i, hi);
      hi = j;
    }
  }
}

}  // namespace

void SortIndex(std::span<const int16_t> keys, std::span<int16_t> positions, int count, int descending) {
  if (count < 2 || count > 32767) return;
  count = std::min(count, static_cast<int>(positions.size()));
  if (count < 2) return;
  // A position outside the key table would be a read past its end: leave the table alone.
  for (int k = 0; k < count; ++k) {
    if (positions[k] < 0 || positions[k] >= static_cast<int>(keys.size())) return;
  }
  SortJob job{keys, positions.first(count), descending != 0};
  SortRange(job, 0, count - 1);
}

}  // namespace spw
