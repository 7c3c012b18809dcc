// The scripts of the handicapper's week: which keys each screen takes, written from the
// screens of each program. Every run does the same week's work, in the order of a real week:
//   1. the week chosen (the program before: Settings > Date Of Games; after: as it starts);
//   2. the lines: each game's analysis opened when its line comes out, the spread typed, no
//      totals line (the facts have none), vigorish 10, read, no bet yet;
//   3. the analysis read again before the games and the play bet ($100 on the side play;
//      none where the analysis names none): the program before takes the spread typed again
//      (Enter alone there is pick 'em), after keeps the stored one on Enter;
//   4. the statistics once the games are played: before, each game typed from both teams;
//      after, once from the visitor, or the whole week through Data > Import Data...;
//   5. the Bets and Picks reports viewed.
#include "week_script.hpp"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <memory>

#include "e2e/pty_screen.hpp"

namespace spw::bench::week {
namespace {

// The keys as the terminal sends them.
namespace keys {
const std::string Up(e2e::keys::Up), Down(e2e::keys::Down), Home(e2e::keys::Home), End(e2e::keys::End),
    PgDn(e2e::keys::PgDn), Enter(e2e::keys::Enter), Esc(e2e::keys::Esc);
using e2e::keys::Alt;
using e2e::keys::F;
}  // namespace keys

constexpr const char* kBetAmount = "100";
constexpr const char* kVigorish = "10";
constexpr int kWeek = 7;
constexpr int kPicksTop = 4;  // the Picks list's first game row

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A number typed into a field: a key per character, then Enter.
std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> out;
  for (char c : text) out.emplace_back(1, c);
  out.emplace_back(keys::Enter);
  return out;
}

// The spread as typed: "." is the half point, so -2.5 is typed -2.
std::string SpreadTyped(const std::string& spread) {
  if (spread.size() > 2 && spread.compare(spread.size() - 2, 2, ".5") == 0) return spread.substr(0, spread.size() - 1);
  return spread;
}

// The spread as the Picks list shows it once stored, ending in its column 70.
Wait ListedSpread(int index, const std::string& spread) {
  const double value = std::stod(spread);
  char text[16];
  std::snprintf(text, sizeof text, "%+.1f", value);
  const std::string shown = value == 0 ? "0.0" : text;
  return {kPicksTop + index, 71 - static_cast<int>(shown.size()), shown, false};
}

Step Keys(Part part, std::string what, std::vector<std::string> ks, Wait wait) {
  Step s;
  s.part = part;
  s.what = std::move(what);
  s.keys = std::move(ks);
  s.wait = std::move(wait);
  return s;
}

Wait At(int row, int col, std::string text) { return {row, col, std::move(text), false}; }
Wait Anywhere(std::string text) { return {0, 0, std::move(text), false}; }
Wait Gone(std::string text) { return {0, 0, std::move(text), true}; }

void Append(std::vector<Step>& to, std::vector<Step> steps) {
  for (auto& s : steps) to.push_back(std::move(s));
}

// Settings > Date Of Games... from the week the program before starts on (the Super Bowl:
// today is past the season), the list of the 17 Sundays and the four playoff rounds.
std::vector<Step> ChooseWeekByHand() {
  std::vector<std::string> items(22);
  const int days[] = {3, 10, 17, 24, 1, 8, 15, 22, 29, 5, 12, 19, 26, 3, 10, 17, 24};
  const int months[] = {9, 9, 9, 9, 10, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12};
  for (int w = 1; w <= 17; ++w) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/95", months[w - 1], days[w - 1]);
    items[static_cast<size_t>(w)] = date;
  }
  items[18] = "Wild Cd.";
  items[19] = "Div. Ch.";
  items[20] = "Con. Ch.";
  items[21] = "Super B.";
  std::vector<std::string> choose = ListKeys(items, 21, kWeek, true);
  choose.emplace_back(keys::Enter);
  return {Keys(Part::Week, "the Settings menu", {keys::Alt('s')}, Anywhere("Date Of Games...")),
          Keys(Part::Week, "the week list", {keys::Enter}, Anywhere("Super B.")),
          Keys(Part::Week, "week 7 chosen", choose, Gone("Super B."))};
}

// The bet follows the play the analysis names: "Play:  ST. LOUIS  -3", "Play:  Detroit
// + 3.5" or "Play:  None". betAmountTyped: whether a bet's amount has been confirmed in
// this run, which the program after offers on Enter.
Step BetOnThePlay(const Game& g, int index, bool before, std::shared_ptr<bool> betAmountTyped) {
  Step bet = Keys(Part::Bets, "the bet on the play", {}, ListedSpread(index, g.spread));
  const std::string home = Upper(g.home), visitor = g.visitor;
  bet.decide = [home, visitor, before, betAmountTyped](const Screen& screen, Step& s) {
    const std::string play = screen.text(18, 11, 40);
    int side = 0;
    if (play.rfind("Play:  " + home + " ", 0) == 0) side = 1;
    if (play.rfind("Play:  " + visitor + " ", 0) == 0) side = 2;
    if (side == 0) {
      s.keys = {"n"};
      return;
    }
    if (before) {
      s.keys = {"y", std::to_string(side)};
      for (const auto& key : Typed(kBetAmount)) s.keys.push_back(key);
    } else {
      s.keys = {keys::Enter, keys::Enter};  // Y, and the play's team
      if (*betAmountTyped) {
        s.keys.emplace_back(keys::Enter);  // the amount confirmed last
      } else {
        for (const auto& key : Typed(kBetAmount)) s.keys.push_back(key);
        *betAmountTyped = true;
      }
    }
    s.keys.emplace_back("y");  // Information Correct? takes only Y or N
  };
  return bet;
}

// The first reading: the spread typed, no totals line, the vigorish, and no bet yet; with
// oneVisit the play bet there and then, the Picks list closed after the last game.
std::vector<Step> StoreLines(const Week& week, bool oneVisit, bool before) {
  std::vector<Step> steps;
  auto betAmountTyped = std::make_shared<bool>(false);
  steps.push_back(Keys(Part::Lines, "the Analysis menu", {keys::Alt('a')}, Anywhere("Picks...")));
  steps.push_back(Keys(Part::Lines, "the week's games", {keys::Enter},
                       At(kPicksTop, 33, week.games.front().visitor)));
  for (size_t i = 0; i < week.games.size(); ++i) {
    const Game& g = week.games[i];
    std::vector<std::string> open;
    if (i > 0) open.emplace_back(keys::Down);
    open.emplace_back(keys::Enter);
    steps.push_back(Keys(Part::Lines, "the analysis of " + g.visitor + " at " + g.home, open,
                         At(23, 8, "Enter The Spread For " + Upper(g.home) + ":")));
    steps.push_back(Keys(Part::Lines, "the spread", Typed(SpreadTyped(g.spread)), At(23, 8, "Enter The Under/Over")));
    steps.push_back(Keys(Part::Lines, "no totals line", {keys::Enter}, At(23, 8, "Enter Vigorish:")));
    steps.push_back(Keys(Part::Lines, "the vigorish", Typed(kVigorish), At(23, 8, "Information Correct?")));
    steps.push_back(Keys(Part::Lines, "the projections", {"y"}, At(23, 8, "Place A Bet?")));
    if (oneVisit)
      steps.push_back(BetOnThePlay(g, static_cast<int>(i), before, betAmountTyped));
    else
      steps.push_back(Keys(Part::Lines, "no bet yet: the spread in the list", {"n"},
                           ListedSpread(static_cast<int>(i), g.spread)));
  }
  if (oneVisit) steps.push_back(Keys(Part::Bets, "the Picks list closed", {keys::Esc}, Gone(" vs. ")));
  return steps;
}

// The second reading, from the last game up, and the play bet. before: the program before,
// whose spread field starts empty and whose bet questions have no defaults.
std::vector<Step> ReadAndBet(const Week& week, bool before) {
  std::vector<Step> steps;
  auto betAmountTyped = std::make_shared<bool>(false);
  for (size_t k = week.games.size(); k-- > 0;) {
    const Game& g = week.games[k];
    std::vector<std::string> open;
    if (k + 1 < week.games.size()) open.emplace_back(keys::Up);
    open.emplace_back(keys::Enter);
    steps.push_back(Keys(Part::Lines, "the analysis of " + g.visitor + " at " + g.home + " again", open,
                         At(23, 8, "Enter The Spread For " + Upper(g.home) + ":")));
    steps.push_back(Keys(Part::Lines, "the spread", before ? Typed(SpreadTyped(g.spread)) : std::vector<std::string>{keys::Enter},
                         At(23, 8, "Enter The Under/Over")));
    steps.push_back(Keys(Part::Lines, "no totals line", {keys::Enter}, At(23, 8, "Enter Vigorish:")));
    steps.push_back(Keys(Part::Lines, "the vigorish", Typed(kVigorish), At(23, 8, "Information Correct?")));
    steps.push_back(Keys(Part::Lines, "the projections", {"y"}, At(23, 8, "Place A Bet?")));
    steps.push_back(BetOnThePlay(g, static_cast<int>(k), before, betAmountTyped));
  }
  steps.push_back(Keys(Part::Bets, "the Picks list closed", {keys::Esc}, Gone(" vs. ")));
  return steps;
}

// A game's eight figures as seen from one side: own rushing and passing yards, the
// opponent's, own points, the opponent's, own turnovers and the opponent's.
std::vector<std::string> Figures(const int own[4], const int opp[4]) {
  std::vector<std::string> out;
  for (int v : {own[1], own[2], opp[1], opp[2], own[0], opp[0], own[3], opp[3]})
    for (const auto& key : Typed(std::to_string(v))) out.push_back(key);
  return out;
}

// Data > Data Entry..., one team's copy of its week-7 game. selected: the team list's
// highlight, which the list keeps between uses.
void EnterCopy(std::vector<Step>& steps, const Week& week, int team, const std::string& opponent, const int own[4],
               const int opp[4], int& selected, bool first) {
  const std::string& name = week.teams[static_cast<size_t>(team)];
  if (first) {
    steps.push_back(Keys(Part::Statistics, "the Data menu", {keys::Alt('d')}, Anywhere("Data Entry...")));
    steps.push_back(Keys(Part::Statistics, "the team list", {keys::Enter}, At(3, 34, "╔═══════════════╗")));
  } else {
    steps.push_back(Keys(Part::Statistics, "the team list", {keys::Enter}, At(3, 34, "╔═══════════════╗")));
  }
  std::vector<std::string> choose = ListKeys(week.teams, selected, team, true);
  choose.emplace_back(keys::Enter);
  selected = team;
  // The week list opens on the team's first week without statistics: week 7.
  steps.push_back(Keys(Part::Statistics, name + "'s week list", choose, At(4, 58, "1   ")));
  steps.push_back(Keys(Part::Statistics, name + "'s week 7", {keys::Enter},
                       Anywhere("Week # 7  Data For:  " + name)));
  steps.push_back(Keys(Part::Statistics, name + "'s figures against " + opponent, Figures(own, opp),
                       At(18, 31, "Data Correct? (Y/N)")));
  steps.push_back(Keys(Part::Statistics, name + "'s game saved", {"y"}, Gone("Data For:")));
}

std::vector<Step> StatisticsByHand(const Week& week, bool bothTeams) {
  std::vector<Step> steps;
  int selected = 1;
  bool first = true;
  for (const Game& g : week.games) {
    EnterCopy(steps, week, g.visitorNumber, g.home, g.visitorStats, g.homeStats, selected, first);
    first = false;
    if (bothTeams) EnterCopy(steps, week, g.homeNumber, g.visitor, g.homeStats, g.visitorStats, selected, false);
  }
  return steps;
}

std::vector<Step> StatisticsByImport(const Week& week) {
  return {Keys(Part::Statistics, "the Data menu", {keys::Alt('d')}, Anywhere("Import Data...")),
          Keys(Part::Statistics, "the season's CSV files", {keys::End, keys::Enter}, Anywhere(week.importFile)),
          Keys(Part::Statistics, "the import", {keys::Enter}, Anywhere("Statistics Imported From " + week.importFile)),
          Keys(Part::Statistics, "the summary closed", {keys::Esc}, Gone("Statistics Imported"))};
}

// An open drop-down menu gives way to the next one's Alt key; Esc there does nothing.

// Reports > View..., the Bets then the Picks, a page down each (a week's bets can fill more
// than the window), closed with Esc.
std::vector<Step> Reports() {
  return {Keys(Part::Reports, "the Reports menu", {keys::Alt('r')}, Anywhere("View...")),
          Keys(Part::Reports, "the reports list", {keys::Enter}, At(4, 45, "Bets")),
          Keys(Part::Reports, "the Bets report", {keys::Enter}, Anywhere("Bets For Weekend Of 10/15/95")),
          Keys(Part::Reports, "the rest of the Bets", {keys::PgDn}, Anywhere("Bets For Weekend Of 10/15/95")),
          Keys(Part::Reports, "the Bets closed", {keys::Esc}, Gone("Bets For Weekend")),
          Keys(Part::Reports, "the reports list", {keys::Enter}, At(4, 45, "Bets")),
          Keys(Part::Reports, "the Picks report", {keys::Down, keys::Enter}, Anywhere("Picks For Weekend Of 10/15/95")),
          Keys(Part::Reports, "the rest of the Picks", {keys::PgDn}, Anywhere("Picks For Weekend Of 10/15/95")),
          Keys(Part::Reports, "the Picks closed", {keys::Esc}, Gone("Picks For Weekend"))};
}

}  // namespace

const char* PartName(Part part) {
  switch (part) {
    case Part::Start: return "start and quit";
    case Part::Week: return "choose week";
    case Part::Statistics: return "statistics";
    case Part::Lines: return "lines and analysis";
    case Part::Bets: return "bets";
    case Part::Reports: return "reports";
  }
  return "";
}

const char* RunName(Run run) {
  switch (run) {
    case Run::Before: return "before";
    case Run::AfterByHand: return "after, by hand";
    case Run::AfterByImport: return "after, by import";
  }
  return "";
}

std::vector<std::string> ListKeys(const std::vector<std::string>& items, int from, int to, bool scrolls) {
  const int n = static_cast<int>(items.size()) - 1;
  auto first = [&](int i) {
    const std::string& t = items[static_cast<size_t>(i)];
    return t.empty() ? 0 : std::tolower(static_cast<unsigned char>(t[0]));
  };
  // The search by first character: on from the item after the highlight, then from the top.
  auto search = [&](int at, int c) {
    for (int i = at >= n ? 1 : at + 1; i <= n; ++i)
      if (first(i) == c) return i;
    if (at > 1)
      for (int i = 1; i <= n; ++i)
        if (first(i) == c) return i;
    return at;
  };
  std::vector<std::pair<std::string, std::function<int(int)>>> moves = {
      {keys::Up, [&](int s) { return s > 1 ? s - 1 : scrolls ? 1 : n; }},
      {keys::Down, [&](int s) { return s < n ? s + 1 : scrolls ? n : 1; }},
      {keys::Home, [](int) { return 1; }},
      {keys::End, [&](int) { return n; }}};
  std::vector<int> letters;
  for (int i = 1; i <= n; ++i)
    if (first(i) >= 33 && first(i) <= 122 && std::find(letters.begin(), letters.end(), first(i)) == letters.end())
      letters.push_back(first(i));
  for (int c : letters) moves.push_back({std::string(1, static_cast<char>(c)), [&, c](int s) { return search(s, c); }});
  // Breadth first over the highlight's place.
  std::map<int, std::pair<int, std::string>> came;  // place: (place before, key)
  std::deque<int> queue{from};
  came[from] = {0, ""};
  while (!queue.empty() && !came.count(to)) {
    const int at = queue.front();
    queue.pop_front();
    for (const auto& [key, move] : moves) {
      const int next = move(at);
      if (came.count(next)) continue;
      came[next] = {at, key};
      queue.push_back(next);
    }
  }
  std::vector<std::string> path;
  if (!came.count(to)) return path;
  for (int at = to; at != from; at = came[at].first) path.push_back(came[at].second);
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<Step> Script(Run run, const Week& week, bool oneVisit) {
  std::vector<Step> steps;
  steps.push_back(Keys(Part::Start, "the menu bar", {" "}, At(1, 2, "F1=Help")));
  if (run == Run::Before) Append(steps, ChooseWeekByHand());
  Append(steps, StoreLines(week, oneVisit, run == Run::Before));
  if (!oneVisit) Append(steps, ReadAndBet(week, run == Run::Before));
  if (run == Run::AfterByImport) Append(steps, StatisticsByImport(week));
  else Append(steps, StatisticsByHand(week, run == Run::Before));
  Append(steps, Reports());
  steps.push_back(Keys(Part::Start, "the question to quit", {keys::F(10)}, Anywhere("Exit Program? (Y/N)")));
  steps.push_back(Keys(Part::Start, "quit", {"y"}, Wait{}));  // the driver waits for the program to end
  return steps;
}

}  // namespace spw::bench::week
