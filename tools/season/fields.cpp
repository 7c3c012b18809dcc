/*
 * Turns the team and points fields of CSV text into numbers, and such numbers back into text. The
 * readers trim the field, test its form before converting it, and set their result only on
 * success; otherwise they fill in a message that begins with the caller's name for the field.
 * Points are held as whole tenths throughout, so no rounding comes in, and PointsText also words
 * the limits in the range message.
 */
#include "fields.hpp"

#include "store/records.hpp"
#include "season.hpp"
#include "base/text.hpp"
#include "base/cp437.hpp"

namespace spw::season {

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool AllDigits(const std::string& s) {
  // Empty text is refused, so std::stoi has a digit to read wherever this was true.
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string TeamList(const std::vector<std::string>& names, const std::vector<int>& teams) {
  std::string out;
  for (size_t k = 0; k < teams.size(); ++k) {
    // Three teams read "A, B and C", two "A and B".
    if (k > 0) out += k + 1 == teams.size() ? " and " : ", ";
    const size_t t = static_cast<size_t>(teams[k]);
    out += t < names.size() && !names[t].empty() ? Cp437ToUtf8(names[t]) : "team " + std::to_string(t);
  }
  return out;
}

bool ReadTeam(const std::string& text, const std::vector<std::string>& names, const NamesTable& aliases,
              const std::string& what, int& team, std::string& message) {
  // Element 0 is no team, so 29 elements mean teams 1..28.
  const int teams = names.empty() ? 0 : static_cast<int>(names.size()) - 1;
  const std::string t = Trim(text);
  if (t.empty()) {
    message = what + " is empty";
    return false;
  }
  if (AllDigits(t)) {
    // The length is tested first, which keeps a long row of digits from overflowing std::stoi. It
    // also refuses "007".
    if (t.size() <= 2 && std::stoi(t) >= 1 && std::stoi(t) <= teams) {
      team = std::stoi(t);
      return true;
    }
    message = what + " " + ShownText(t, kShownFieldLength) + " is not a team number 1.." + std::to_string(teams);
    return false;
  }
  std::string wanted;
  TeamMatch match;
  // Text that code page 437 cannot hold is not looked up, and ends as an unknown name.
  if (Utf8ToCp437(t, wanted)) match = MatchTeam(wanted, names, aliases);
  if (match.team != 0) {
    team = match.team;
    return true;
  }
  if (!match.fits.empty()) {
    message = what + " " + Quoted(t) + " fits " + TeamList(names, match.fits) + ": give its number or another of its names";
    return false;
  }
  message = what + " " + Quoted(t) + " is not a team";
  if (match.nearest.empty()) {
    message += " (a number 1.." + std::to_string(teams) + ", or a name, nickname or abbreviation of the season's)";
  } else {
    message += "; nearest: ";
    for (size_t k = 0; k < match.nearest.size(); ++k) message += (k == 0 ? "" : ", ") + Cp437ToUtf8(match.nearest[k]);
  }
  return false;
}

bool ReadHalfPoints(const std::string& text, int32_t lo, int32_t hi, const std::string& what, int32_t& tenths,
                    std::string& message) {
  std::string t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.erase(0, 1);
  }
  const size_t point = t.find('.');
  // Zeros at the end of the fraction are dropped down to one digit: "3.50" is read as 3.5 and
  // "3.00" as 3.0.
  std::string whole = t.substr(0, point), fraction = point == std::string::npos ? "" : t.substr(point + 1);
  while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
  // "7." and ".5" pass, but "." alone does not. A second sign, as in "--3", stays in whole and
  // fails here.
  const bool shaped = (AllDigits(whole) || (whole.empty() && point != std::string::npos && !fraction.empty())) &&
                      (point == std::string::npos || fraction.empty() || AllDigits(fraction));
  if (!shaped) {
    message = what + " " + Quoted(Trim(text)) + " is not a number of points";
    return false;
  }
  if (fraction != "" && fraction != "0" && fraction != "5") {
    message = what + " " + Quoted(Trim(text)) + " is not in whole or half points";
    return false;
  }
  // Five digits are more than any line: the range test below says so without overflow.
  if (whole.size() > 5) whole = "99999";
  // "-3.5" gives 3 * 10 + 5 = 35, then -35.
  int32_t value = (whole.empty() ? 0 : std::stoi(whole)) * 10 + (fraction == "5" ? 5 : 0);
  if (negative) value = -value;
  if (value < lo || value > hi) {
    message = what + " " + ShownText(Trim(text), kShownFieldLength) + " out of range " + PointsText(lo) + ".." +
              PointsText(hi);
    return false;
  }
  tenths = value;
  return true;
}

std::string PointsText(int32_t tenths) {
  const int32_t magnitude = tenths < 0 ? -tenths : tenths;
  // The sign is written apart because -5 / 10 is 0 and would lose it: -5 must give "-0.5".
  std::string out = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) out += "." + std::to_string(magnitude % 10);
  return out;
}

}  // namespace spw::season
