// The bankroll picture and the season tool's exported ledger come from one set of figures:
// the same weeks with the same nets, for the same bets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands.hpp"
#include "reports/charts.hpp"
#include "reports/pictures.hpp"
#include "seasondir.hpp"

namespace {

namespace fs = std::filesystem;

// Splits at each comma with no regard for quotes. An empty field in the middle is kept, but one
// after a final comma is dropped, so "a,b," gives two fields.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// A money text of the picture ("   -$1,025.00") as the export writes it ("-1025.00").
std::string Plain(const std::string& money) {
  // Only blanks, dollar signs, commas and plus signs go. The minus stays, so a loss cannot match a
  // win of the same size.
  std::string out;
  for (char ch : money) {
    if (ch != ' ' && ch != '$' && ch != ',' && ch != '+') out += ch;
  }
  return out;
}

TEST(LedgerPicture, BankrollRowsAreTheExportedLedgersWeeks) {
  if (!fs::exists(fs::path(SPW_SHIPPED_DIR) / "SCHED95P.DAT")) GTEST_SKIP() << "no shipped season built";
  spw::season::SeasonDir season;
  spw::season::Errors errors;
  ASSERT_TRUE(spw::season::LoadSeason(SPW_SHIPPED_DIR, {.betsAndPicks = true}, season, errors));
  // vig is in tenths of a percent: 100 adds 10% to a lost bet. A result of -1 wins, 1 loses, 2 is
  // a push and 0 is still open.
  auto bet = [](int16_t week, int16_t kind, int16_t result, int16_t amount, int16_t vig) {
    return spw::BetRecord{.week = week, .kind = kind, .result = result, .team = 19, .otherTeam = 2,
                          .side = kind == -1 ? int16_t{-1} : int16_t{1}, .lineTenths = -35, .amount = amount,
                          .vigTenths = vig};
  };
  // These replace the loaded bets, so the figures rest on them alone. They are out of week order
  // on purpose of the check: both outputs must sort them. Week 3 nets 300 - (50 + 5) = 245; the
  // open bet of week 2 and the kind 0 bet of week 5 must give no row.
  season.betRecords = {bet(3, -1, -1, 300, 100), bet(3, 1, 1, 50, 100), bet(1, 2, 1, 110, 100), bet(2, -1, 0, 80, 100),
                       bet(5, 0, 1, 999, 100), bet(7, 1, 2, 40, 100), bet(9, -1, 1, 333, 50), bet(21, -1, -1, 1000, 100)};
  spw::season::Errors warnings;
  const auto files = spw::season::ExportFiles(season, warnings);
  const std::string csv = files.at("ledger.csv");

  // The export's total row of each week: week and net, found by the header's names.
  std::stringstream in(csv);
  std::string line;
  std::getline(in, line);
  // A carriage return left on the line would cling to the last field and spoil the comparison by
  // name or figure.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::vector<std::string> header = Split(line);
  // A name not found gives header.size(), which the assertion on net turns into a failure.
  auto column = [&](const std::string& name) {
    return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const size_t week = column("week"), kind = column("kind"), net = column("net");
  ASSERT_LT(net, header.size());
  std::vector<std::pair<std::string, std::string>> exported;
  std::string seasonNet;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = Split(line);
    // The length is tested first, so that net can be indexed. The season's own row is also a
    // "total" and is told apart by its week field.
    if (f.size() <= net || f[kind] != "total") continue;
    if (f[week] == "season") {
      seasonNet = f[net];
    } else {
      exported.push_back({f[week], f[net]});
    }
  }

  const spw::Picture picture =
      spw::BankrollPicture(spw::LedgerByWeek(season.betRecords, season.shape.LastWeek()), season.shape.LastWeek(), false);
  std::vector<std::pair<std::string, std::string>> drawn;
  // The row's text has fixed columns: 4 for the week, 13 for the net, then 13 for the running
  // total.
  for (const spw::PictureRow& row : picture.rows) drawn.push_back({Plain(row.text.substr(0, 4)), Plain(row.text.substr(4, 13))});
  // Weeks 1, 3, 7 (a push), 9 and 21 by hand: -121, +245, 0, -349.65 (5% of 333 is 16.65),
  // +1000.
  const std::vector<std::pair<std::string, std::string>> byHand = {
      {"1", "-121.00"}, {"3", "245.00"}, {"7", "0.00"}, {"9", "-349.65"}, {"21", "1000.00"}};
  // Checking the export by hand first means an error shared by both outputs still fails.
  EXPECT_EQ(exported, byHand);
  EXPECT_EQ(drawn, exported);
  ASSERT_FALSE(picture.rows.empty());
  // The last running total is the season's net: -121 + 245 + 0 - 349.65 + 1000 = 774.35.
  EXPECT_EQ(Plain(picture.rows.back().text.substr(17, 13)), seasonNet);
}

}  // namespace
