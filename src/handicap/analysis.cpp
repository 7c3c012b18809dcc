/*
 * Turns a matchup projection and the posted numbers into a play, a pick record and fixed-width
 * text. RateGame decides first; its GameRating then feeds PlanPick, which finds the record to
 * write, and AnalysisLines, which prints it beside the texts from MakeSideTexts. BoardLine runs
 * the same rating and side texts itself for one row of the week's list. Nothing is kept between
 * calls and no file is touched: the functions work on their arguments and hand back values.
 */
#include "handicap/analysis.hpp"

#include <cmath>

#include "base/text.hpp"

namespace spw {

namespace {

// Built by count, because a "\0" literal would be read as an empty C string.
const std::string kCodeZero(1, '\0');  // shows as a blank

// A negative count gives an empty string; cast straight to size_t it would ask for a huge one.
std::string Blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }
std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text += std::string(width - text.size(), ' ');
  return text;
}
// Like PadTo it never cuts, so text wider than its column pushes the rest of the row to the right.
std::string RightIn(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}
int16_t Tenths(float value) { return static_cast<int16_t>(RoundHalfEven(value * 10.0f)); }

// The sign character and the number, or "Pick 'em".
std::string SignedSpread(float value) {
  // Negating a level spread gives -0.0, which also equals 0, so both sides read "Pick 'em".
  if (value == 0.0f) return kCodeZero + "Pick 'em";
  return (value > 0.0f ? std::string("+") : kCodeZero) + NumberText(value);
}

}  // namespace

GameRating RateGame(const MatchupProjection& p, float spread, float line) {
  GameRating r;
  const bool yardsCover = static_cast<float>(p.homeYardsScore - p.visitorYardsScore) + spread > 0.0f;
  const bool ratioCover = static_cast<float>(p.homeRatioScore - p.visitorRatioScore) + spread > 0.0f;
  if (yardsCover && ratioCover) {
    r.side = SidePlay::kHome;
    r.lineTenths = Tenths(spread);
  } else if (!yardsCover && !ratioCover) {
    r.side = SidePlay::kVisitor;
    r.lineTenths = Tenths(-spread);
  }
  const float total = static_cast<float>(p.projectedTotal);
  // A line of 0.5 rounds to 0 and so gives no totals play, just like no line at all.
  if (RoundHalfEven(line) != 0 && total != line) r.totals = total < line ? TotalsPlay::kUnder : TotalsPlay::kOver;
  return r;
}

PickPlan PlanPick(const std::vector<PickRecord>& picks, int week, int homeTeam, int visitorTeam,
                  const GameRating& rating, int16_t lastYearStats, int16_t previousGames) {
  const bool play = rating.side != SidePlay::kNone;
  // Without a play the home team stands in, so that an earlier record of the game can still be
  // found.
  const int key = rating.side == SidePlay::kVisitor ? visitorTeam : homeTeam;
  PickPlan plan;
  plan.recordNumber = static_cast<int32_t>(picks.size()) + 1;
  bool earlier = false;
  for (size_t i = 0; i < picks.size(); ++i) {
    const PickRecord& p = picks[i];
    // Matching the opponent too keeps one record when the play changes sides: a pick stored for
    // team 3 against 7 is found again when 7 becomes the key.
    if (p.week == week && (p.team == key || p.otherTeam == key)) {
      plan.recordNumber = static_cast<int32_t>(i) + 1;
      earlier = true;
      break;
    }
  }
  // An earlier play must be overwritten even when the new rating has none, or the old pick would
  // stay on file.
  plan.write = play || earlier;
  PickRecord& r = plan.record;
  r.week = static_cast<int16_t>(week);
  // These codes are the ones PickOnGame reads: -1 and 0 are graded, 1 is not.
  r.kind = rating.side == SidePlay::kHome ? -1 : rating.side == SidePlay::kVisitor ? 0 : 1;
  r.team = static_cast<int16_t>(key);
  r.otherTeam = static_cast<int16_t>(key == homeTeam ? visitorTeam : homeTeam);
  r.lineTenths = rating.lineTenths;
  r.reserved = 0;
  r.lastYearStats = lastYearStats;
  r.gamesUsed = previousGames;
  return plan;
}

bool ExpansionTeamsLackData(const SeasonShape& shape, int homeTeam, int visitorTeam, int week,
                            std::span<const TeamSlots> newTeamSlots) {
  if (!shape.IsNewTeam(homeTeam) && !shape.IsNewTeam(visitorTeam)) return false;
  if (week < 6) return true;
  // The sum runs over all new teams and both sides of their games, so figures entered for one new
  // team are enough to let the others be rated too.
  int64_t rushing = 0;
  for (const TeamSlots& slots : newTeamSlots)
    for (const GameRecord& g : slots)
      if (g.week < week) rushing += g.visitorRushYards + g.homeRushYards;
  return rushing == 0;
}

int32_t WeekBetTotal(const std::vector<BetRecord>& bets, int week) {
  int32_t total = 0;
  for (const BetRecord& b : bets)
    if (b.week == week && b.kind != 0) total += b.amount;
  return total;
}

std::string TrimRight(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

std::string Capitals(const std::string& text) {
  std::string out = text;
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

std::string StoredName(const TeamNameTable& names, int team) {
  // Names are indexed by team number, so entry 0 is never returned.
  if (team < 1 || static_cast<size_t>(team) >= names.size()) return std::string(kTeamNameLength, ' ');
  return PadTo(names[static_cast<size_t>(team)], kTeamNameLength).substr(0, kTeamNameLength);
}

SideTexts MakeSideTexts(const std::string& homeName, const std::string& visitorName, float spread, float line,
                        bool lineEntered) {
  SideTexts t;
  // A spread of 3.5 is shown as plus for the home team and, negated, as minus for the visitor.
  t.homeSide = homeName + " " + SignedSpread(spread);
  t.visitorSide = visitorName + " " + SignedSpread(-spread);
  t.totals = lineEntered ? NumberText(line) : " No Line";
  return t;
}

std::array<std::string, 8> AnalysisLines(const std::string& homeStored, const std::string& visitorStored,
                                         const MatchupProjection& p, const GameRating& rating,
                                         const SideTexts& texts) {
  auto team = [](const std::string& name, int yards, int ratio, int games, int net) {
    return name + RightIn(NumberText(yards), 7) + RightIn(NumberText(ratio), 12) + RightIn(NumberText(games), 12) +
           RightIn(NumberText(net), 12);
  };
  // Rows 4 and 6 are never assigned and stay empty strings.
  std::array<std::string, 8> lines;
  lines[0] = "  Team           Pts/Yd     Sum/Avg       #GMS       Net TO";
  lines[1] = "  ----           ------     -------       ----       ------";
  lines[2] = team(visitorStored, p.visitorYardsScore, p.visitorRatioScore, p.visitorGames, p.visitorNetTurnovers);
  lines[3] = team(Capitals(homeStored), p.homeYardsScore, p.homeRatioScore, p.homeGames, p.homeNetTurnovers);
  if (rating.side == SidePlay::kNone) {
    lines[5] = "Play:  None                            PSR:  0";
  } else {
    const std::string& side = rating.side == SidePlay::kHome ? texts.homeSide : texts.visitorSide;
    // Padding to 39 here and on the last row lines up their right-hand figures.
    lines[5] = PadTo("Play:  " + side, 39) + "PSR: ???";
  }
  std::string total = " U/O: " + NumberText(p.projectedTotal);
  total += rating.totals == TotalsPlay::kUnder  ? "    (Play Under)"
           : rating.totals == TotalsPlay::kOver ? "    (Play Over) "
                                                : "    (No Play)";
  lines[7] = PadTo(total, 39) + "HFA: " + NumberText(p.homeFieldPoints);
  return lines;
}

std::array<std::string, 2> BoardHeadings() {
  // The 33 blanks span the names and the line (14 + 13 + 6); each 8 then covers one team's P/Y and
  // S/A pair of 4 + 4.
  return {std::string(33, ' ') + RightIn("Visitor", 8) + RightIn("Home", 8),
          PadTo("Visitor", 14) + PadTo("Home", 13) + RightIn("Line", 6) + RightIn("P/Y", 4) + RightIn("S/A", 4) +
              RightIn("P/Y", 4) + RightIn("S/A", 4) + RightIn("U/O", 5) + "  Play"};
}

std::string BoardLine(const BoardGame& g) {
  // The caption takes the width of both names with the blank between them, 13 + 1 + 13.
  if (g.status == BoardStatus::kNotPaired) return PadTo(g.caption, 27) + "      teams not entered yet";
  // The marker is tested with both signs, since a line changes sign when seen from the other team.
  const bool noLine = g.lineTenths == NO_LINE || g.lineTenths == -NO_LINE;
  const float spread = static_cast<float>(g.lineTenths) / 10.0f;
  std::string line = PadTo(g.visitorStored, 13) + " " + PadTo(Capitals(g.homeStored), 13);
  line += RightIn(noLine ? "NL" : g.lineTenths == 0 ? "Pick" : NumberText(spread), 6);
  // These two statuses return before the projection is read, because it is filled for kRated only.
  if (g.status == BoardStatus::kNewTeam) return line + "  " + kExpansionMessage;
  if (g.status == BoardStatus::kNoData) return line + "  " + kNoDataMessage;
  const MatchupProjection& p = g.projection;
  for (int16_t figure : {p.visitorYardsScore, p.visitorRatioScore, p.homeYardsScore, p.homeRatioScore})
    line += RightIn(NumberText(figure), 4);
  line += RightIn(NumberText(p.projectedTotal), 5) + "  ";
  // Must come before the rating: the marker taken as a spread would decide the play by itself.
  if (noLine) return line + "NL";
  // A totals line of 0 switches the totals play off; the row shows only the side play.
  const GameRating rating = RateGame(p, spread, 0.0f);
  const SideTexts texts =
      MakeSideTexts(Capitals(TrimRight(g.homeStored)), TrimRight(g.visitorStored), spread, 0.0f, false);
  if (rating.side == SidePlay::kNone) return line + "None";
  return line + (rating.side == SidePlay::kHome ? texts.homeSide : texts.visitorSide);
}

std::array<std::string, 8> MessageLines(const std::string& message) {
  std::array<std::string, 8> lines;
  lines.fill(Blanks(11));
  // The text starts at column 11, so the eleven blanks bring the message to column 22.
  lines[3] += message;
  return lines;
}

}  // namespace spw
