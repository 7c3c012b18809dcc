/*
 * Turns a typed team name into a team number, and reads, checks and writes the table of extra
 * names this draws on. ParseNames cuts the text into lines and fields, lets AliasProblems judge
 * each entry, and itself checks what spans lines: repeated teams, shared abbreviations, missing
 * teams. MatchTeam gets a flat list of names with their teams from KeysOf, tries for an exact
 * match first, and uses EditDistance only to suggest names. Names are compared in the form Folded
 * gives, so case, periods and spacing don't count. Nothing is kept between calls, and tables are
 * indexed by team number.
 */
#include "store/teamnames.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace spw {

namespace {

// Dropping the carriage return lets lines that end in CR LF parse like those that end in LF alone.
std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// Lower case, a period read as a blank, blanks around dropped and inner runs made one.
std::string Folded(std::string_view s) {
  std::string out;
  bool blank = false;
  for (char ch : s) {
    if (ch == ' ' || ch == '\t' || ch == '.') {
      // A blank is only noted here and written before the next other character, so leading and
      // trailing ones never reach the result: " St. Louis " gives "st louis".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  return out;
}

// Empty fields are kept and there is at least one field, so "5,,X," gives four: "5", "", "X" and
// "".
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    fields.push_back(Trim(std::string_view(line).substr(start, comma == std::string::npos ? std::string::npos
                                                                                          : comma - start)));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

bool PrintableAscii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch >= 32 && ch <= 126; });
}

bool Alphanumeric(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
  });
}

// The nickname is the last word of the full name, the city the words before it.
void CityAndNickname(const std::string& full, std::string& city, std::string& nickname) {
  // "New York Giants" gives "New York" and "Giants". A single word is all nickname, and its empty
  // city is what AliasProblems tests for.
  const size_t blank = full.find_last_of(' ');
  city = blank == std::string::npos ? "" : Trim(full.substr(0, blank));
  nickname = blank == std::string::npos ? full : full.substr(blank + 1);
}

// One name that leads to a team. A team has several, and teams may share one, as two clubs of the
// same city do.
struct Key {
  std::string folded;
  std::string shown;
  int team = 0;
};

std::vector<Key> KeysOf(const std::vector<std::string>& stored, const NamesTable& aliases) {
  std::vector<Key> keys;
  const auto add = [&keys](const std::string& shown, int team) {
    const std::string folded = Folded(shown);
    if (!folded.empty()) keys.push_back({folded, Trim(shown), team});
  };
  for (size_t t = 1; t < stored.size(); ++t) {
    const int team = static_cast<int>(t);
    add(stored[t], team);
    // The table may be shorter than the stored names, so the size test must come before the
    // element is read.
    if (t >= aliases.size() || aliases[t].full.empty()) continue;
    const TeamAliases& a = aliases[t];
    std::string city, nickname;
    CityAndNickname(a.full, city, nickname);
    add(a.full, team);
    add(nickname, team);
    add(city, team);
    // "LA Rams": "LA" is a city too.
    const std::string name = Folded(stored[t]), tail = " " + Folded(nickname);
    // With the nickname "Rams", "la rams" has 7 characters and the tail " rams" 5, so the first 2
    // of the stored name remain: "LA". The size test makes sure something is left before the
    // nickname.
    if (name.size() > tail.size() && name.ends_with(tail)) add(Trim(stored[t]).substr(0, name.size() - tail.size()), team);
    for (const std::string& abbreviation : a.abbreviations) add(abbreviation, team);
  }
  return keys;
}

}  // namespace

std::string NamesFileName(int year) {
  char text[16];
  // Adding 100 and taking the remainder again keeps a negative year within 0..99, so the number is
  // two digits wide and the name fits the buffer.
  std::snprintf(text, sizeof text, "NAMES%02dP.TXT", ((year % 100) + 100) % 100);
  return text;
}

std::string FormatNames(int year, const NamesTable& table) {
  std::string out = "# The names of the " + std::to_string(year) +
                    " season's teams that an import accepts besides their numbers and stored names.\n"
                    "# team,city and nickname,abbreviation[,more abbreviations]\n";
  for (size_t t = 1; t < table.size(); ++t) {
    out += std::to_string(t) + "," + table[t].full;
    for (const std::string& abbreviation : table[t].abbreviations) out += "," + abbreviation;
    out += "\n";
  }
  return out;
}

std::vector<std::string> AliasProblems(const TeamAliases& a) {
  std::vector<std::string> problems;
  std::string city, nickname;
  // Folding first keeps stray blanks or periods from passing for a city: " Rams" still counts as
  // one word.
  CityAndNickname(Folded(a.full), city, nickname);
  if (!PrintableAscii(a.full))
    problems.push_back("the name must be printable ASCII");
  else if (city.empty())
    problems.push_back("'" + a.full.substr(0, kLongestFullName) + "' needs a city and a nickname");
  else if (a.full.size() > kLongestFullName)
    problems.push_back("the name is longer than " + std::to_string(kLongestFullName) + " characters");
  if (a.abbreviations.empty()) problems.push_back("needs an abbreviation");
  if (a.abbreviations.size() > kMostAbbreviations)
    problems.push_back("more than " + std::to_string(kMostAbbreviations) + " abbreviations");
  // An empty abbreviation, as a trailing comma leaves, is reported here too.
  for (const std::string& abbreviation : a.abbreviations)
    if (!Alphanumeric(abbreviation) || abbreviation.size() > kLongestAbbreviation)
      problems.push_back("abbreviation '" + (PrintableAscii(abbreviation) ? abbreviation.substr(0, 20) : "?") +
                         "' is not 1.." + std::to_string(kLongestAbbreviation) + " letters or digits");
  return problems;
}

NamesTable ParseNames(const std::string& text, int teams, std::vector<std::string>& problems) {
  NamesTable table(static_cast<size_t>(std::max(teams, 0)) + 1);
  // The caller's list may already hold messages, so only growth past this count means that this
  // text has problems.
  const size_t before = problems.size();
  // The line that named each team. Lines count from 1, so 0 means not seen yet.
  std::vector<int> lineOf(table.size(), 0);
  std::map<std::string, std::pair<int, int>> abbreviationOf;  // folded -> team, line
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    // A last line without a newline ends at the text's end; start then moves past it and the loop
    // stops.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = Trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    ++number;
    if (line.empty() || line.starts_with("#")) continue;
    const std::string at = "line " + std::to_string(number) + ": ";
    if (!PrintableAscii(line)) {
      problems.push_back(at + "only printable ASCII is allowed");
      continue;
    }
    const std::vector<std::string> fields = Split(line);
    if (fields.size() < 3) {
      problems.push_back(at + "needs team,city and nickname,abbreviation");
      continue;
    }
    const std::string& n = fields[0];
    // The limit of two digits also keeps std::stoi from overflowing. What fails becomes team 0,
    // which the range test refuses.
    const bool digits = !n.empty() && n.size() <= 2 && n.find_first_not_of("0123456789") == std::string::npos;
    const int team = digits ? std::stoi(n) : 0;
    if (team < 1 || team > teams) {
      problems.push_back(at + "team '" + n.substr(0, 20) + "' is not 1.." + std::to_string(teams));
      continue;
    }
    if (lineOf[static_cast<size_t>(team)] != 0) {
      problems.push_back(at + "team " + n + " again (first at line " + std::to_string(lineOf[static_cast<size_t>(team)]) + ")");
      continue;
    }
    // Noted before the names are checked, so a line with bad names still counts as the team's line
    // and a second one is reported as a repeat.
    lineOf[static_cast<size_t>(team)] = number;
    TeamAliases a;
    a.full = fields[1];
    a.abbreviations.assign(fields.begin() + 2, fields.end());
    for (const std::string& p : AliasProblems(a)) problems.push_back(at + p);
    std::vector<std::string> kept;
    for (const std::string& abbreviation : a.abbreviations) {
      // emplace leaves an existing entry alone, so it then points to the first owner. A repeat
      // within the same team, such as "HOU,hou", is dropped without a message; another team's is
      // reported and not kept.
      auto [it, fresh] = abbreviationOf.emplace(Folded(abbreviation), std::make_pair(team, number));
      if (!fresh && it->second.first != team)
        problems.push_back(at + "abbreviation " + abbreviation + " is team " + std::to_string(it->second.first) +
                           "'s already (line " + std::to_string(it->second.second) + ")");
      else if (fresh)
        kept.push_back(abbreviation);
    }
    a.abbreviations = kept;
    table[static_cast<size_t>(team)] = a;
  }
  // A line refused for its team or its fields may be the missing team's: told alone.
  if (problems.size() != before) return table;
  for (int t = 1; t <= teams; ++t)
    if (lineOf[static_cast<size_t>(t)] == 0) problems.push_back("team " + std::to_string(t) + " has no line");
  return table;
}

TeamMatch MatchTeam(std::string_view text, const std::vector<std::string>& stored, const NamesTable& aliases) {
  TeamMatch match;
  const std::string wanted = Folded(text);
  if (wanted.empty()) return match;
  const std::vector<Key> keys = KeysOf(stored, aliases);
  // A set, because several names of one team may match and must count as one fit; it also gives
  // the teams in number order.
  std::set<int> fits;
  for (const Key& k : keys)
    if (k.folded == wanted) fits.insert(k.team);
  if (fits.size() == 1) {
    match.team = *fits.begin();
    return match;
  }
  if (fits.size() > 1) {
    match.fits.assign(fits.begin(), fits.end());
    return match;
  }
  // A slip of typing: a third of the name's letters at most, and never more than three.
  if (wanted.size() > kLongestFullName + 3) return match;
  std::map<int, std::pair<int, std::string>> best;  // team -> distance, the name
  for (const Key& k : keys) {
    const int distance = EditDistance(wanted, k.folded);
    const int longer = static_cast<int>(std::max(wanted.size(), k.folded.size()));
    // "cowbys" against "cowboys": the longer has 7 letters, 7 / 3 allows 2, and the distance of 1
    // passes. Names under six letters are still allowed one slip.
    if (distance > std::max(1, std::min(3, longer / 3))) continue;
    auto it = best.find(k.team);
    if (it == best.end() || distance < it->second.first) best[k.team] = {distance, k.shown};
  }
  std::vector<std::tuple<int, int, std::string>> order;
  for (const auto& [team, found] : best) order.emplace_back(found.first, team, found.second);
  // Sorts by distance, then by team number, so equally near teams come in a fixed order.
  std::sort(order.begin(), order.end());
  for (size_t k = 0; k < order.size() && k < 3; ++k) match.nearest.push_back(std::get<2>(order[k]));
  return match;
}

// Keeps a single row of the usual table: after step i, row[j] is the distance between the first i
// bytes of a and the first j of b. Two swapped letters cost 2.
int EditDistance(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old value must be saved before it is overwritten, because the next column needs it as
      // its diagonal.
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace spw
