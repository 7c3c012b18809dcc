// spw-season board: the week's board the program shows under Analysis > Board..., from a
// season directory.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "base/dates.hpp"
#include "commands.hpp"
#include "files.hpp"
#include "handicap/analysis.hpp"
#include "handicap/settings.hpp"
#include "seasondir.hpp"

namespace spw::season {

namespace {

// The name at exactly kTeamNameLength characters, padded with blanks or cut. A number outside the
// table, or 0, gives a field of blanks.
std::string Stored(const Names& names, int team) {
  std::string name = team >= 1 && static_cast<size_t>(team) < names.size() ? names[static_cast<size_t>(team)] : "";
  name.resize(kTeamNameLength, ' ');
  return name;
}

// A game of the week: the teams, the stored line, and for a playoff game its number.
struct BoardEntry {
  // A visitor of 0 marks a playoff game whose teams are not known yet, and a playoffGame of 0
  // marks a regular game.
  int visitor = 0, home = 0, playoffGame = 0;
  int16_t lineTenths = NO_LINE;
  std::string caption;
};

// Regular weeks are picked out of the season's whole list of games. Playoff weeks are read
// straight from the schedule's bytes, where each game has a record and a caption.
std::vector<BoardEntry> EntriesOfWeek(const SeasonDir& s, int week) {
  const SeasonShape& shape = s.shape;
  std::vector<BoardEntry> entries;
  if (shape.IsRegularWeek(week)) {
    for (const GamePlace& place : RegularGames(shape, s.slots)) {
      if (place.week != week) continue;
      entries.push_back({place.visitor, place.home, 0, CountedGame(s.slots, place).game.lineTenths, ""});
    }
    return entries;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.schedule.data());
  for (int g = 1; g <= shape.GamesInPlayoffWeek(week); ++g) {
    const int64_t record = shape.PlayoffGameRecordNumber(week, g);
    const int64_t caption = shape.PlayoffCaptionRecordNumber(week, g);
    // Records count from 1, so record 3 fills the bytes from 2 to 3 record lengths. A game whose
    // record would run past the end stops the list there.
    if (record * kGameRecordLength > static_cast<int64_t>(s.schedule.size())) break;
    const GameRecord game = GameFromBytes(bytes + (record - 1) * kGameRecordLength);
    std::string text = s.schedule.substr(static_cast<size_t>((caption - 1) * kGameRecordLength), kCaptionLength);
    // The length 2 keeps the zero byte in the set, which would otherwise end at the blank. For a
    // caption of nothing but padding, npos + 1 wraps to 0 and the whole text is erased.
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    // One invalid team clears both, so testing the visitor alone is enough later.
    const bool paired = shape.ValidTeam(game.visitorTeam) && shape.ValidTeam(game.homeTeam);
    entries.push_back({paired ? game.visitorTeam : 0, paired ? game.homeTeam : 0, g, game.lineTenths, text});
  }
  return entries;
}

}  // namespace

// The week must lie in 1..LastWeek, which Board checks, because it is used as an index here
// without another test.
std::string BoardText(const SeasonDir& s, int week) {
  const SeasonShape& shape = s.shape;
  std::vector<TeamSlots> newTeamSlots;
  for (int team : shape.newTeams)
    if (shape.ValidTeam(team)) newTeamSlots.push_back(s.slots[static_cast<size_t>(team)]);
  // Last season's slots are read as well, which is why Board asks for them through
  // needs.lastSeason.
  const auto seasons = [&](int team) {
    return TeamSeasons{s.slots[static_cast<size_t>(team)], s.lastSlots[static_cast<size_t>(team)], shape.IsNewTeam(team)};
  };
  // One entry more than there are weeks, so that a week's number is its index; entry 0 stays
  // unused by the loop.
  WeekDateTable dates(static_cast<size_t>(shape.LastWeek()) + 1);
  for (int w = 1; w <= shape.LastWeek(); ++w) {
    const auto at = static_cast<size_t>(shape.WeekDateOffset(w));
    // A date whose six bytes do not all fit in the schedule keeps its default value.
    if (at + 6 <= s.schedule.size()) dates[static_cast<size_t>(w)] = WeekDateValue(reinterpret_cast<const uint8_t*>(s.schedule.data()) + at);
  }
  // The settings as the program starts with them: Last Year's Stats on before week 6.
  const bool lastYear = LastYearStatsOnAtStartUp(week) || LastYearStatsForcedOn(week);
  std::string out = "Week " + std::to_string(week) + " Board: " + WeekListItems(dates, shape)[static_cast<size_t>(week)] + "\n";
  for (const std::string& heading : BoardHeadings()) out += heading + "\n";
  for (const BoardEntry& e : EntriesOfWeek(s, week)) {
    BoardGame board;
    board.lineTenths = e.lineTenths;
    // This case must come first: the others use the team numbers as indexes, and a home team of 0
    // would give an offset of -2 below.
    if (e.visitor == 0) {
      board.status = BoardStatus::kNotPaired;
      board.caption = e.caption;
    } else if (ExpansionTeamsLackData(shape, e.home, e.visitor, week, newTeamSlots)) {
      board.status = BoardStatus::kNewTeam;
    } else {
      const ProjectionSettings settings{week, s.settings.previousGames, lastYear,
                                        shape.IsNeutral(week, e.playoffGame, e.visitor, e.home)};
      // The schedule opens with one 16-bit value for each home team, from team 1: team 1 is at
      // byte 0, team 5 at byte 8.
      const int16_t homeField = GetInt16(reinterpret_cast<const uint8_t*>(s.schedule.data()) + 2 * (e.home - 1));
      // The home team goes first here, but second in IsNeutral above.
      board.projection = ProjectMatchup(e.home, e.visitor, settings, seasons(e.home), seasons(e.visitor), homeField);
      board.status = board.projection.insufficientData ? BoardStatus::kNoData : BoardStatus::kRated;
    }
    if (e.visitor != 0) {
      board.visitorStored = Stored(s.names, e.visitor);
      board.homeStored = Stored(s.names, e.home);
    }
    std::string line = BoardLine(board);
    for (char& ch : line)
      if (ch == '\0') ch = ' ';  // the screen shows code 0 as a blank
    // Trimming follows the replacement so that trailing zero codes go too, and precedes the
    // conversion, while each character is still one byte.
    line.erase(line.find_last_not_of(' ') + 1);
    out += Cp437ToUtf8(line) + "\n";
  }
  return out;
}

int Board(const std::filesystem::path& dir, int week) {
  if (!RecoverBeforeReading(dir)) return 1;
  Errors errors;
  SeasonDir season;
  SeasonNeeds needs;
  needs.lastSeason = true;
  needs.settings = true;
  if (!LoadSeason(dir, needs, season, errors)) {
    Report(errors);
    return 1;
  }
  // This waits until the season is loaded, since its shape decides the last week. A bad week
  // returns 2, a season that cannot be loaded 1.
  if (week < 1 || week > season.shape.LastWeek()) {
    std::cerr << "spw-season: --week " << week << " is not a week of the " << season.shape.year << " season (1.."
              << season.shape.LastWeek() << ")\n";
    return 2;
  }
  std::cout << BoardText(season, week);
  return 0;
}

}  // namespace spw::season
