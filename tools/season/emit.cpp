// The season written back as its source texts.
#include <set>

#include "season.hpp"
#include "base/cp437.hpp"

namespace spw::season {

namespace {

std::string LineText(int16_t tenths) { return tenths == NO_LINE ? "NL" : std::to_string(tenths); }

// The games as rows; with shape, each with its neutral column.
std::string GameRows(const std::vector<GameRecord>& games, const SeasonShape* shape = nullptr) {
  // The order of these names must match the two value loops below, with the line between them;
  // nothing checks that they agree.
  std::string out =
      "week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,"
      "home_points,home_rush,home_pass,home_turnovers";
  out += shape != nullptr ? ",neutral\n" : "\n";
  for (const GameRecord& g : games) {
    for (int16_t v : {g.week, g.visitorTeam, g.homeTeam}) out += std::to_string(v) + ",";
    out += LineText(g.lineTenths);
    for (int16_t v : {g.visitorPoints, g.visitorRushYards, g.visitorPassYards, g.visitorTurnovers,
                      g.homePoints, g.homeRushYards, g.homePassYards, g.homeTurnovers})
      out += "," + std::to_string(v);
    if (shape != nullptr) out += shape->IsNeutral(g.week, 0, g.visitorTeam, g.homeTeam) ? ",1" : ",0";
    out += "\n";
  }
  return out;
}

// A template because the date arrays may differ in length. Week numbers index the array directly,
// so entry 0 is never written and weeks must be at least 0 and less than N.
template <size_t N>
std::string WeekRows(const std::array<std::string, N>& dates, int weeks) {
  std::string out = "week,date\n";
  for (size_t w = 1; w <= static_cast<size_t>(weeks); ++w) out += std::to_string(w) + "," + dates[w] + "\n";
  return out;
}

// The screen is 25 rows of 80 cells, two bytes each: the character, then its colour attribute. Row
// 1, column 2 is cell 82, at bytes 164 and 165. The text holds the characters as 25 lines, then
// the colour list, then 25 lines of letters, one for each cell's attribute.
std::string OpeningText(const Season& s) {
  static const std::string kLegend = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string picture, legend, colors = "@colors\n";
  std::array<int, 256> letter;
  letter.fill(-1);
  size_t used = 0;
  for (size_t row = 0; row < 25; ++row) {
    std::string chars, marks;
    for (size_t col = 0; col < 80; ++col) {
      size_t cell = row * 80 + col;
      chars += static_cast<char>(s.screen[2 * cell]);
      uint8_t attr = s.screen[2 * cell + 1];
      // Letters go to attributes in the order they first appear: if the first cell has 7, it gives
      // "@color A 7", and the next new attribute gets B. After 62 letters the legend is used up,
      // and further attributes show as '?'.
      if (letter[attr] < 0 && used < kLegend.size()) {
        letter[attr] = static_cast<int>(used);
        colors += std::string("@color ") + kLegend[used++] + " " + std::to_string(attr) + "\n";
      }
      marks += letter[attr] < 0 ? '?' : kLegend[static_cast<size_t>(letter[attr])];
    }
    picture += Cp437ToUtf8(chars) + "\n";
    legend += marks + "\n";
  }
  return picture + colors + legend;
}

}  // namespace

// Builds every text in memory, keyed by file name, and leaves the writing to the caller. A shaped
// season gains two files and some extra columns, a named one the team name columns; each header
// must be extended under the same condition as its rows.
FileSet WriteSources(const Season& s) {
  FileSet out;
  const SeasonShape& shape = s.shape;
  if (s.shaped) {
    out["season.csv"] = "key,value\nyear," + std::to_string(shape.year) + "\ngames_per_team," +
                        std::to_string(shape.gamesPerTeam) + "\nregular_weeks," + std::to_string(shape.regularWeeks) + "\n";
    std::string divisions = "division,name,conference\n";
    // Divisions are numbered from 1 in the file but from 0 in the vector, hence d + 1.
    for (size_t d = 0; d < shape.divisions.size(); ++d)
      divisions += std::to_string(d + 1) + "," + shape.divisions[d].name + "," + shape.divisions[d].conference + "\n";
    out["divisions.csv"] = divisions;
  }
  std::string teams = std::string(s.shaped ? "team,name,division,home_field,last_season" : "team,name,division,home_field") +
                      (s.named ? kTeamNameColumns : "") + "\n";
  for (size_t t = 1; t <= static_cast<size_t>(shape.teams); ++t) {
    teams += std::to_string(t) + "," + Cp437ToUtf8(s.names[t]) + "," + std::to_string(s.divisions[t]) + "," +
             std::to_string(s.homeField[t]);
    if (s.shaped) teams += "," + std::to_string(s.lastSeasonTeam[t]);
    if (s.named) {
      std::string abbreviations;
      // All abbreviations share one field, separated by blanks: "AB" and "ABC" become "AB ABC".
      for (const std::string& a : s.aliases[t].abbreviations) abbreviations += (abbreviations.empty() ? "" : " ") + a;
      teams += "," + s.aliases[t].full + "," + abbreviations;
    }
    teams += "\n";
  }
  out["teams.csv"] = teams;
  out["weeks.csv"] = WeekRows(s.weekDates, shape.LastWeek());
  out["schedule.csv"] = GameRows(s.games, s.shaped ? &shape : nullptr);
  // The score columns only when a game holds its final score, so that the sources of a
  // season still to be played stay as short as they were.
  bool scored = false;
  // One game with a nonzero week is enough to give the whole file its score columns. Entries count
  // from 1.
  for (size_t k = 1; k <= static_cast<size_t>(shape.PlayoffGames()); ++k) scored = scored || s.playoffs[k].week != 0;
  std::string playoffs = std::string(s.shaped ? "week,game,caption,visitor,home,line,neutral"
                                              : "week,game,caption,visitor,home,line") +
                         (scored ? kPlayoffScoreColumns : "") + "\n";
  // k runs on through all the rounds, while game starts again at 1 each week. With four games in
  // the first playoff week, game 1 of the second is entry 5 of playoffs and captions.
  size_t k = 1;
  for (int week = shape.regularWeeks + 1; week <= shape.LastWeek(); ++week) {
    for (int game = 1; game <= shape.GamesInPlayoffWeek(week); ++game, ++k) {
      const GameRecord& g = s.playoffs[k];
      // The week comes from the loop and not from the record, whose week is 0 until it holds a
      // final score.
      playoffs += std::to_string(week) + "," + std::to_string(game) + "," + Cp437ToUtf8(s.captions[k]) + "," +
                  std::to_string(g.visitorTeam) + "," + std::to_string(g.homeTeam) + "," + LineText(g.lineTenths);
      // Playoff games are looked up by week and game with both teams 0, regular games by their
      // teams with game 0.
      if (s.shaped) playoffs += shape.IsNeutral(week, game, 0, 0) ? ",1" : ",0";
      // Eight commas make eight empty fields, one for each figure written below, so that rows with
      // and without a score have the same width.
      if (scored && g.week == 0) playoffs += ",,,,,,,,";
      if (scored && g.week != 0)
        for (int16_t v : {g.visitorPoints, g.visitorRushYards, g.visitorPassYards, g.visitorTurnovers, g.homePoints,
                          g.homeRushYards, g.homePassYards, g.homeTurnovers})
          playoffs += "," + std::to_string(v);
      playoffs += "\n";
    }
  }
  out["playoffs.csv"] = playoffs;
  // Last season has its own number of weeks, which need not be this season's, and its games get no
  // neutral column.
  out["lastseason_weeks.csv"] = WeekRows(s.lastWeekDates, shape.lastRegularWeeks);
  out["lastseason.csv"] = GameRows(s.lastGames);
  std::string help =
      "# Help text. '@topic N' starts the section of topic N (several in a row share one section);\n"
      "# its first two lines are hidden (a title and a blank line), the rest is shown.\n";
  for (const HelpSection& section : s.help) {
    help += "\n";
    for (int16_t topic : section.topics) help += "@topic " + std::to_string(topic) + "\n";
    for (const std::string& line : section.lines) help += line + "\n";
  }
  out["help.txt"] = help;
  out["opening.txt"] = OpeningText(s);
  return out;
}

}  // namespace spw::season
