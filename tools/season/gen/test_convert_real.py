#!/usr/bin/env python3
"""The converter of the real seasons: the committed sources are what the facts give, known
facts land where the program reads them, and broken facts are refused with their line.
    python3 -m unittest test_convert_real"""

import contextlib
import datetime
import io
import os
import shutil
import subprocess
import tempfile
import unittest

import convert_real as cr
import season_rules as rules


def facts(name):
    return cr.read(os.path.join(cr.FACTS_DIR, name))


def rows(text):
    """The fields of the rows after the header line, comments left out."""
    return [l.split(",") for l in text.splitlines()[1:] if l and not l.startswith("#")]


class CommittedSources(unittest.TestCase):
    def test_sources_are_the_facts(self):
        self.assertEqual(cr.differences(cr.convert_dir(cr.FACTS_DIR), cr.DATA_DIR), [])

    def test_every_season_is_its_facts(self):
        self.assertEqual(sorted(os.listdir(cr.SEASONS_DIR)), [str(y) for y in cr.SEASONS])
        reader = cr.facts_reader(cr.FACTS_DIR)
        for year in cr.SEASONS:
            with self.subTest(year):
                self.assertEqual(cr.season_differences(cr.convert_season(year, reader),
                                                       os.path.join(cr.SEASONS_DIR, str(year))), [])


class KnownFacts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = cr.convert_dir(cr.FACTS_DIR)
        cls.teams = {r[1]: int(r[0]) for r in rows(cls.out["teams.csv"])}

    def test_team_numbers_names_and_divisions(self):
        t = self.teams
        self.assertEqual([t["Carolina"], t["Jacksonville"]], [4, 14])
        self.assertEqual([t["Arizona"], t["Dallas"], t["NY Giants"], t["NY Jets"], t["St. Louis"],
                          t["San Diego"], t["Washington"]], [1, 8, 20, 21, 25, 26, 30])
        self.assertTrue(all(len(n) <= 13 for n in t))
        by_team = {int(r[0]): (int(r[2]), int(r[3])) for r in rows(self.out["teams.csv"])}
        self.assertEqual(by_team[t["Carolina"]], (6, 3))      # National West, home field 3
        self.assertEqual(by_team[t["Jacksonville"]], (2, 3))  # American Central
        self.assertEqual({hf for _, hf in by_team.values()}, {3})

    def test_week_dates_are_the_sundays(self):
        weeks = [r[1] for r in rows(self.out["weeks.csv"])]
        self.assertEqual(len(weeks), 21)
        self.assertEqual(weeks[0], "950903")
        self.assertEqual(weeks[12], "951126")  # Thanksgiving Thursday's week
        self.assertEqual(weeks[16:], ["951224", "951231", "960107", "960114", "960128"])
        last = [r[1] for r in rows(self.out["lastseason_weeks.csv"])]
        self.assertEqual([last[0], last[16]], ["940904", "941225"])  # week 17 mostly on Saturday

    def test_games_in_their_weeks_and_teams(self):
        t = self.teams
        schedule = rows(self.out["schedule.csv"])
        self.assertEqual(len(schedule), 240)
        # Dallas at the Giants on Monday 4 September 1995 is a week-1 game, unplayed.
        self.assertIn(["1", str(t["Dallas"]), str(t["NY Giants"]), "NL"] + ["0"] * 8, schedule)
        last = rows(self.out["lastseason.csv"])
        self.assertEqual(len(last), 224)
        self.assertIn(["1", str(t["Dallas"]), str(t["Pittsburgh"]), "NL",
                       "26", "197", "245", "1", "9", "55", "71", "0"], last)
        # The Los Angeles Rams' games are St. Louis's last season.
        self.assertIn(["1", str(t["Arizona"]), str(t["St. Louis"]), "NL",
                       "12", "106", "128", "3", "14", "50", "102", "2"], last)
        for team in (t["St. Louis"], t["Oakland"]):
            self.assertEqual(sum(1 for r in last if str(team) in (r[1], r[2])), 16)
        self.assertFalse(any(str(n) in (r[1], r[2]) for r in last for n in (4, 14)))


class BrokenFacts(unittest.TestCase):
    def test_refused_with_the_line(self):
        schedule, results = facts(cr.SCHEDULE_FACTS), facts(cr.RESULTS_FACTS)
        line2 = schedule.splitlines()[1]  # 1,1995-09-03,Carolina Panthers,Atlanta Falcons
        cases = [
            ("unknown team", schedule.replace("Carolina Panthers,Atlanta", "Carolina Cougars,Atlanta"),
             results, "nfl-1995-schedule.csv:2: visitor 'Carolina Cougars' is not a team"),
            ("old name in 1995", schedule.replace("St. Louis Rams,Green Bay", "Los Angeles Rams,Green Bay"),
             results, "is not a team of this season"),
            ("new name in 1994", schedule, results.replace("Los Angeles Rams", "St. Louis Rams", 1),
             "'St. Louis Rams' is not a team of this season"),
            ("new team in 1994", schedule, results.replace("Cleveland Browns,Cincinnati", "Carolina Panthers,Cincinnati"),
             "'Carolina Panthers' is not a team of this season"),
            ("a Tuesday", schedule.replace(line2, line2.replace("09-03", "09-05")), results, "1995-09-05 is a Tuesday"),
            ("date of another week", schedule.replace(line2, line2.replace("09-03", "09-10")), results,
             "nfl-1995-schedule.csv:3: 1995-09-03 is not in week 1"),
            ("dropped game", schedule.replace(line2 + "\n", ""), results,
             "team 4 (Carolina) has 15 games, needs 16"),
            ("twice in a week", schedule.replace(line2, line2.replace("Atlanta Falcons", "Chicago Bears")), results,
             "plays twice in week 1"),
            ("rivals at one home", schedule.replace(line2, "1,1995-09-03,Atlanta Falcons,Carolina Panthers"), results,
             "division rivals team 2 (Atlanta) and team 4 (Carolina) do not meet"),
            ("not a number", schedule, results.replace(",23,116,214,1,", ",23,116,2x4,1,"),
             "visitor_pass_yards '2x4' is not a whole number"),
            ("reads as not played", schedule, results.replace(",23,116,214,1,3,", ",0,0,214,1,0,"),
             "reads as not played"),
            ("header", schedule.replace("week,date,visitor,home", "week,day,visitor,home"), results,
             "nfl-1995-schedule.csv:1: header must be"),
        ]
        for what, this_text, last_text, message in cases:
            with self.subTest(what):
                with self.assertRaises(cr.FactsError) as caught:
                    cr.convert(this_text, last_text)
                self.assertTrue(any(message in e for e in caught.exception.args[0]), caught.exception.args[0])

    def test_crlf_and_bom_are_read(self):
        schedule, results = facts(cr.SCHEDULE_FACTS), facts(cr.RESULTS_FACTS)
        self.assertEqual(cr.convert("\ufeff" + schedule.replace("\n", "\r\n"), results),
                         cr.convert(schedule, results))


def season_file(year, name):
    return cr.read(os.path.join(cr.SEASONS_DIR, str(year), name))


def teams_of(year):
    """Stored name -> (number, division, last_season) of a committed season."""
    return {r[1]: (int(r[0]), int(r[2]), int(r[4])) for r in rows(season_file(year, "teams.csv"))}


class SeasonShapes(unittest.TestCase):
    def test_league_shape_by_year(self):
        cases = {1990: (28, 6, 17, 16, (4, 4, 2, 1)), 1993: (28, 6, 18, 16, (4, 4, 2, 1)),
                 1995: (30, 6, 17, 16, (4, 4, 2, 1)), 1999: (31, 6, 17, 16, (4, 4, 2, 1)),
                 2001: (31, 6, 17, 16, (4, 4, 2, 1)), 2002: (32, 8, 17, 16, (4, 4, 2, 1)),
                 2024: (32, 8, 18, 17, (6, 4, 2, 1))}
        for year, shape in cases.items():
            with self.subTest(year):
                s = rules.league_shape(year)
                self.assertEqual((s.teams, s.divisions, s.weeks, s.games_per_team, s.rounds), shape)
                season = dict(r for r in rows(season_file(year, "season.csv")) if r[0] != "key")
                self.assertEqual(season, {"year": str(year), "games_per_team": str(shape[3]),
                                          "regular_weeks": str(shape[2])})
                self.assertEqual(len(teams_of(year)), shape[0])
                self.assertEqual(len(rows(season_file(year, "divisions.csv"))), shape[1])
                self.assertEqual(len(rows(season_file(year, "schedule.csv"))), shape[0] * shape[3] // 2)

    def test_captions_and_rounds(self):
        self.assertEqual([(18 + r, k, c) for r, k, c in rules.playoff_captions(1995, (4, 4, 2, 1))],
                         rules.PLAYOFFS)
        for year, first_week, numeral in ((1990, 18, "XXV"), (1993, 19, "XXVIII"), (2002, 18, "XXXVII"),
                                          (2024, 19, "LIX")):
            with self.subTest(year):
                games = rows(season_file(year, "playoffs.csv"))
                sizes = rules.league_shape(year).rounds
                self.assertEqual([sum(1 for g in games if g[0] == str(first_week + r)) for r in range(4)],
                                 list(sizes))
                self.assertEqual(games[-1], [str(first_week + 3), "1", "Super Bowl " + numeral, "0", "0", "NL", "1"])
                self.assertTrue(all(len(g[2]) <= 24 and g[3:6] == ["0", "0", "NL"] for g in games))
                self.assertEqual([g[6] for g in games[:-1]], ["0"] * (len(games) - 1))
        wild = [g[2] for g in rows(season_file(2024, "playoffs.csv"))[:6]]
        self.assertEqual(wild, ["AFC Wild Card Game 1", "AFC Wild Card Game 2", "AFC Wild Card Game 3",
                                "NFC Wild Card Game 1", "NFC Wild Card Game 2", "NFC Wild Card Game 3"])

    def test_division_names(self):
        self.assertEqual([r[1:] for r in rows(season_file(1990, "divisions.csv"))],
                         [["American East", "AFC"], ["American Central", "AFC"], ["American West", "AFC"],
                          ["National East", "NFC"], ["National Central", "NFC"], ["National West", "NFC"]])
        self.assertEqual([r[1] for r in rows(season_file(2024, "divisions.csv"))],
                         ["AFC East", "AFC North", "AFC South", "AFC West",
                          "NFC East", "NFC North", "NFC South", "NFC West"])
        # Houston: American Central to 1996 (Oilers), AFC South from 2002 (Texans).
        self.assertEqual([teams_of(1996)["Houston"][1], teams_of(2002)["Houston"][1]], [2, 3])

    def test_week_sundays_across_the_new_year(self):
        day = datetime.date
        cases = [(day(2024, 12, 25), day(2024, 12, 29)),  # Christmas Wednesday, week 17 of 2024
                 (day(2024, 9, 6), day(2024, 9, 8)),      # Friday in Sao Paulo
                 (day(2025, 1, 13), day(2025, 1, 12)),    # Monday wild-card game
                 (day(1993, 12, 31), day(1994, 1, 2)),    # a Friday of 1993's week 18
                 (day(2002, 1, 6), day(2002, 1, 6)),
                 (day(1995, 9, 5), None)]                 # no Tuesday games
        for played, sunday in cases:
            with self.subTest(played):
                self.assertEqual(cr.week_sunday(played), sunday)
        weeks = {y: [r[1] for r in rows(season_file(y, "weeks.csv"))] for y in (1993, 2001, 2024)}
        self.assertEqual(weeks[1993][16:], ["931226", "940102", "940109", "940116", "940123", "940130"])
        # 2001: the postponed games of 16-17 September were played in January as week 17.
        self.assertEqual(weeks[2001][:2] + weeks[2001][16:], ["010909", "010923", "020106", "020113",
                                                               "020120", "020127", "020203"])
        self.assertEqual(weeks[2024][16:], ["241229", "250105", "250112", "250119", "250126", "250209"])
        self.assertEqual(len(rows(season_file(1994, "lastseason_weeks.csv"))), 18)  # 1993's weeks


class TeamNames(unittest.TestCase):
    def test_numbering_with_name_clashes(self):
        fulls = ["San Diego Chargers", "Los Angeles Rams", "New York Jets", "Las Vegas Raiders",
                 "St. Louis Rams", "Los Angeles Chargers", "New England Patriots", "New York Giants",
                 "Green Bay Packers", "San Francisco 49ers"]
        stored = cr.stored_names(fulls)
        numbers = cr.number_teams(stored)
        self.assertEqual([stored[f] for f in sorted(numbers, key=numbers.get)],
                         ["Green Bay", "LA Chargers", "LA Rams", "Las Vegas", "New England", "NY Giants",
                          "NY Jets", "St. Louis", "San Diego", "San Francisco"])

    def test_committed_names(self):
        t1990, t2024 = teams_of(1990), teams_of(2024)
        self.assertEqual([t1990[n][0] for n in ("Kansas City", "LA Raiders", "LA Rams", "Miami", "Phoenix")],
                         [12, 13, 14, 15, 22])
        self.assertEqual([t2024[n][0] for n in ("Kansas City", "LA Chargers", "LA Rams", "Las Vegas", "Miami")],
                         [16, 17, 18, 19, 20])
        for year in cr.SEASONS:
            names = teams_of(year)
            self.assertTrue(all(len(n) <= 13 for n in names), year)
            self.assertEqual({hf for hf in (int(r[3]) for r in rows(season_file(year, "teams.csv")))}, {3})


class Franchises(unittest.TestCase):
    HEADER = cr.TEAMS_FACTS_HEADER + "\n"

    def test_previous_season_rule(self):
        before = cr.read_teams(self.HEADER + "Los Angeles Rams,NFC,NFC West,LAR,\n"
                               "Cleveland Browns,AFC,AFC Central,CLE,\nHouston Oilers,AFC,AFC Central,TEN,\n"
                               "Phoenix Cardinals,NFC,NFC East,ARI,\n", "teams-1995.csv", [])
        now = cr.read_teams(self.HEADER + "St. Louis Rams,NFC,NFC West,LAR,Los Angeles Rams\n"
                            "Baltimore Ravens,AFC,AFC Central,BAL,\nTennessee Oilers,AFC,AFC Central,TEN,Houston Oilers\n"
                            "Phoenix Cardinals,NFC,NFC East,ARI,\n", "teams-1996.csv", [])
        errors = []
        self.assertEqual(cr.previous_teams(now, "teams-1996.csv", before, 1995, errors),
                         {"St. Louis Rams": "Los Angeles Rams", "Baltimore Ravens": None,
                          "Tennessee Oilers": "Houston Oilers", "Phoenix Cardinals": "Phoenix Cardinals"})
        self.assertEqual(errors, [])
        self.assertEqual(cr.previous_teams(now, "teams-1996.csv", None, 1995, errors),
                         {t.full: None for t in now})
        broken = {
            "a moved team not linked": ("St. Louis Rams,NFC,NFC West,LAR,",
                                        "teams-1996.csv:2: franchise LAR played 1995 as 'Los Angeles Rams'"),
            "a link to no team": ("St. Louis Rams,NFC,NFC West,LAR,Los Angeles Ramz",
                                  "teams-1996.csv:2: first_season_of_franchise_here 'Los Angeles Ramz' is not a team"),
            "a link to another franchise": ("St. Louis Rams,NFC,NFC West,LAR,Cleveland Browns",
                                            "teams-1996.csv:2: 'Cleveland Browns' of 1995 is franchise CLE, not LAR"),
        }
        for what, (row, message) in broken.items():
            with self.subTest(what):
                errors = []
                teams = cr.read_teams(self.HEADER + row + "\n", "teams-1996.csv", errors)
                cr.previous_teams(teams, "teams-1996.csv", before, 1995, errors)
                self.assertTrue(any(e.startswith(message) for e in errors), errors)

    def test_the_league_moves(self):
        cases = [(1994, "Arizona", 1, 22),       # Phoenix Cardinals of 1993
                 (1995, "Oakland", 22, 14), (1995, "St. Louis", 25, 15),  # the Los Angeles teams of 1994
                 (1995, "Carolina", 4, 0), (1995, "Jacksonville", 14, 0),
                 (1996, "Baltimore", 3, 0), (1996, "Houston", 12, 12),
                 (1997, "Tennessee", 29, 12),    # Houston Oilers of 1996
                 (1999, "Cleveland", 8, 0), (2002, "Houston", 13, 0)]
        for year, name, number, last in cases:
            with self.subTest(year=year, team=name):
                self.assertEqual(teams_of(year)[name][::2], (number, last))
        self.assertEqual({v[2] for v in teams_of(1990).values()} | {v[2] for v in teams_of(2024).values()}, {0})

    def test_last_season_games_go_with_their_team(self):
        # 1996: the 1995 Browns have no team, so their 16 games are left out; Pittsburgh lost
        # its two games with its division rival.
        last = rows(season_file(1996, "lastseason.csv"))
        self.assertEqual(len(last), 224)
        self.assertEqual(sum(1 for r in last if "24" in (r[1], r[2])), 14)
        self.assertFalse(any("3" in (r[1], r[2]) for r in last))  # Baltimore
        # Tennessee's 1997 last season is the Houston Oilers' 1996: week 3, Baltimore at Houston 13-29.
        self.assertIn(["3", "3", "29", "-35", "13", "73", "208", "3", "29", "140", "172", "0"],
                      rows(season_file(1997, "lastseason.csv")))
        self.assertEqual(rows(season_file(2024, "lastseason.csv")), [])
        self.assertEqual(rows(season_file(1990, "lastseason_weeks.csv")), [])

    def test_1995_agrees_with_the_shipped_season(self):
        # Two sets of facts, gathered apart: the season's games file and teams file against the
        # schedule and results the shipped 1995 sources come from.
        def data(name, width=None):
            return [r[:width] for r in rows(cr.read(os.path.join(cr.DATA_DIR, name)))]

        def new(name, width=None):
            return [r[:width] for r in rows(season_file(1995, name))]
        self.assertEqual([r[:4] + r[5:] for r in new("teams.csv")], data("teams.csv"))
        self.assertEqual(new("weeks.csv"), data("weeks.csv"))
        self.assertEqual(new("schedule.csv", 12), data("schedule.csv"))
        self.assertEqual(new("playoffs.csv", 6), data("playoffs.csv"))
        self.assertEqual(new("lastseason_weeks.csv"), data("lastseason_weeks.csv"))
        self.assertEqual([r[:3] + ["NL"] + r[4:] for r in new("lastseason.csv")], data("lastseason.csv"))


class GamesAndLines(unittest.TestCase):
    def test_schedule_lines_and_neutral_sites(self):
        t = teams_of(2024)
        schedule = rows(season_file(2024, "schedule.csv"))
        self.assertEqual(len(schedule), 272)
        # Baltimore at Kansas City, Kansas City -3; Green Bay and Philadelphia in Sao Paulo.
        self.assertEqual(schedule[0], ["1", str(t["Baltimore"][0]), str(t["Kansas City"][0]), "-30"] + ["0"] * 9)
        self.assertEqual(schedule[1], ["1", str(t["Green Bay"][0]), str(t["Philadelphia"][0]), "-20"] + ["0"] * 8 + ["1"])
        self.assertEqual(sum(1 for r in schedule if r[12] == "1"), 5)
        self.assertFalse(os.path.exists(os.path.join(cr.SEASONS_DIR, "2024", "results.csv")))
        self.assertFalse(os.path.exists(os.path.join(cr.SEASONS_DIR, "2024", "lines.csv")))
        self.assertIn("no yards or turnovers", season_file(2024, "season.csv"))
        t = teams_of(1990)
        self.assertEqual(rows(season_file(1990, "schedule.csv"))[1],
                         ["1", str(t["Indianapolis"][0]), str(t["Buffalo"][0]), "NL"] + ["0"] * 9)

    def test_results_and_lines_for_import(self):
        results, lines = season_file(1990, "results.csv"), season_file(1990, "lines.csv")
        self.assertEqual(results.splitlines()[0], cr.RESULTS_HEADER_IMPORT)
        self.assertEqual(lines.splitlines()[0], "week,visitor,home,spread")
        # Houston at Atlanta, 9 September 1990: 27-47, Atlanta -1; Indianapolis at Buffalo -7.5.
        self.assertEqual(rows(results)[0], ["1", "Houston", "Atlanta", "27", "29", "389", "6", "47", "95", "206", "2"])
        self.assertEqual(rows(lines)[:2], [["1", "Houston", "Atlanta", "-1"], ["1", "Indianapolis", "Buffalo", "-7.5"]])
        # A pick 'em and a home underdog: 1995 Dallas at the Giants, 1996 Atlanta at Carolina.
        self.assertIn(["1", "Atlanta", "Carolina", "3"], rows(season_file(1996, "lines.csv")))
        self.assertEqual([cr.points_text(x) for x in (0, -35, 35, -240, 175)], ["0", "-3.5", "3.5", "-24", "17.5"])


class BrokenSeasonFacts(unittest.TestCase):
    @staticmethod
    def reader(changes):
        """The committed facts with changes {file: [(old, new)]}, each old text replaced everywhere."""
        def read_file(name):
            text = facts(name)
            for old, new in changes.get(name, []):
                assert old in text, (name, old)
                text = text.replace(old, new)
            return text
        return read_file

    def test_refused_with_the_line(self):
        g, t = "nfl-1996-games.csv", "teams-1996.csv"
        first = "1996,REG,1,1996-09-01,Oakland Raiders,Baltimore Ravens,0,14,60,178,2,19,95,219,1,-1,40"
        wild = "1996,POST,WC,1996-12-28,Jacksonville Jaguars,Buffalo Bills,0,30,184,225,2,27,92,216,3,-8.5,38"
        cases = [
            ("unknown team", 1996, {g: [("Oakland Raiders,Baltimore", "Oakland Raidars,Baltimore")]},
             "nfl-1996-games.csv:2: visitor 'Oakland Raidars' is not a team of 1996"),
            ("another season", 1996, {g: [(first, first.replace("1996,REG", "1995,REG"))]},
             "nfl-1996-games.csv:2: season '1995' is not 1996"),
            ("date of another week", 1996, {g: [(first, first.replace("09-01", "09-08"))]},
             "nfl-1996-games.csv:3: 1996-09-01 is not in week 1 (its Sunday is 1996-09-08, line 2)"),
            ("a Tuesday", 1996, {g: [(first, first.replace("09-01", "09-03"))]},
             "nfl-1996-games.csv:2: 1996-09-03 is a Tuesday"),
            ("dropped game", 1996, {g: [(first + "\n", "")]}, "nfl-1996-games.csv: team 3 (Baltimore) has 15 games, needs 16"),
            ("rivals at one home", 1996, {g: [(first, first.replace("Oakland Raiders,Baltimore Ravens",
                                                                    "Cincinnati Bengals,Baltimore Ravens"))]},
             "division rivals team 3 (Baltimore) and team 7 (Cincinnati) do not meet home and away"),
            ("a quarter point", 1996, {g: [(first, first.replace(",-1,40", ",-1.25,40"))]},
             "nfl-1996-games.csv:2: home_spread '-1.25' is not a number of whole or half points"),
            ("yards of one side missing", 1996, {g: [(first, first.replace(",14,60,178,", ",14,,178,"))]},
             "nfl-1996-games.csv:2: some yards and turnovers are given and some not"),
            ("not a number", 1996, {g: [(first, first.replace(",14,60,178,", ",14,6O,178,"))]},
             "nfl-1996-games.csv:2: visitor_rush_yards '6O' is not a whole number"),
            ("a short wild-card round", 1996, {g: [(wild + "\n", "")]},
             "nfl-1996-games.csv: playoff games [3, 4, 2, 1] in the rounds WC, DIV, CONF, SB, the league had [4, 4, 2, 1]"),
            ("the Super Bowl at a home ground", 1996, {g: [("1996,POST,SB,1997-01-26,New England Patriots,Green Bay Packers,1,",
                                                           "1996,POST,SB,1997-01-26,New England Patriots,Green Bay Packers,0,")]},
             "nfl-1996-games.csv:252: the Super Bowl is not at a neutral site"),
            ("a conference game across", 1996, {g: [("CONF,1997-01-12,Jacksonville Jaguars", "CONF,1997-01-12,Dallas Cowboys")]},
             "nfl-1996-games.csv:251: a CONF game across the conferences"),
            ("a team too many", 1996, {t: [("Buffalo Bills,AFC,AFC East,BUF,\n",
                                            "Buffalo Bills,AFC,AFC East,BUF,\nToronto Argonauts,AFC,AFC East,TOR,\n")]},
             "teams-1996.csv: 31 teams, the league had 30 in 1996"),
            ("a city name too long", 1996, {g: [("San Francisco 49ers", "South San Francisco 49ers")],
                                            t: [("San Francisco 49ers", "South San Francisco 49ers")]},
             "teams-1996.csv:30: the stored name 'South San Francisco' is not at most 13 plain characters"),
            ("a fact of the season before", 1996, {"nfl-1995-games.csv": [(",-8.5,40.5\n", ",-8.5x,40.5\n")]},
             "nfl-1995-games.csv:2: home_spread '-8.5x'"),
            ("a move not linked", 1997, {"teams-1997.csv": [("TEN,Houston Oilers", "TEN,")]},
             "teams-1997.csv:6: franchise TEN played 1996 as 'Houston Oilers'"),
            ("a header", 2024, {"nfl-2024-games.csv": [("season,game_type", "year,game_type")]},
             "nfl-2024-games.csv:1: header must be"),
        ]
        for what, year, changes, message in cases:
            with self.subTest(what):
                with self.assertRaises(cr.FactsError) as caught:
                    cr.convert_season(year, self.reader(changes))
                self.assertTrue(any(e.startswith(message) or message in e for e in caught.exception.args[0]),
                                caught.exception.args[0])

    def test_teams_of_two_divisions_meet_once(self):
        division = {1: 1, 2: 1, 3: 2, 4: 2}
        games = [(2, 1, 1, 3), (3, 5, 3, 1), (4, 2, 2, 4), (5, 6, 2, 4)]  # 1-3 at each home, 2-4 twice at 4
        self.assertEqual(rules.check_other_pairs(games, division, {frozenset((1, 3))}, "f.csv"),
                         ["f.csv:5: team 2 and team 4 of different divisions meet again (first at line 4)"])
        self.assertEqual(rules.check_other_pairs(games, division, {frozenset((2, 4))}, "f.csv"),
                         ["f.csv:3: team 1 and team 3 of different divisions meet again (first at line 2)",
                          "f.csv: team 2 and team 4 are listed to meet once at each home, not so here"])
        # 1991: the Patriots and the Broncos met home and away; unlisted, the second is refused.
        saved = cr.TWICE_MET[1991]
        cr.TWICE_MET[1991] = saved[1:]
        try:
            with self.assertRaises(cr.FactsError) as caught:
                cr.convert_season(1991, cr.facts_reader(cr.FACTS_DIR))
        finally:
            cr.TWICE_MET[1991] = saved
        self.assertEqual(caught.exception.args[0], ["nfl-1991-games.csv:176: team 7 (Denver) and team 17 (New England)"
                                                    " of different divisions meet again (first at line 109)"])

    def test_nothing_written_when_a_season_is_broken(self):
        with tempfile.TemporaryDirectory() as tmp:
            broken, out = os.path.join(tmp, "facts"), os.path.join(tmp, "seasons")
            shutil.copytree(cr.FACTS_DIR, broken)
            path = os.path.join(broken, "nfl-2024-games.csv")
            text = cr.read(path)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace("Baltimore Ravens,Kansas City Chiefs", "Baltimore Ravens,Kansas City Chefs", 1))
            saved = cr.SEASONS_DIR
            cr.SEASONS_DIR = out
            said = io.StringIO()
            try:
                with contextlib.redirect_stdout(said), contextlib.redirect_stderr(said):
                    self.assertEqual(cr.main(["--all", "--facts", broken]), 1)
                    self.assertFalse(os.path.exists(out))
                    self.assertEqual(cr.main(["--season", "2002", "--facts", broken]), 0)
                    self.assertEqual(os.listdir(out), ["2002"])
                    self.assertEqual(cr.main(["--season", "2002", "--check", "--facts", broken]), 0)
                    with open(os.path.join(out, "2002", "notes.txt"), "w") as f:
                        f.write("not a source\n")
                    self.assertEqual(cr.main(["--season", "2002", "--check", "--facts", broken]), 1)
            finally:
                cr.SEASONS_DIR = saved
        self.assertIn("nfl-2024-games.csv:2: home 'Kansas City Chefs' is not a team of 2024\n", said.getvalue())
        self.assertIn("notes.txt: is not a source of the season\n", said.getvalue())


BUILDER = os.environ.get("SPW_SEASON_BIN") or os.path.normpath(
    os.path.join(cr.HERE, "..", "..", "..", "build", "spw-season"))


@unittest.skipUnless(os.access(BUILDER, os.X_OK), "needs a built spw-season (SPW_SEASON_BIN)")
class ImportedByTheProgram(unittest.TestCase):
    def test_1995_results_and_lines_import_into_the_shipped_season(self):
        with tempfile.TemporaryDirectory() as tmp:
            season, out = os.path.join(tmp, "season"), os.path.join(tmp, "csv")

            def run(*args):
                done = subprocess.run([BUILDER] + list(args), capture_output=True, text=True,
                                      stdin=subprocess.DEVNULL)
                self.assertEqual(done.returncode, 0, done.stderr)
            here = os.path.join(cr.SEASONS_DIR, "1995")
            run("build", cr.DATA_DIR, season)
            run("import", os.path.join(here, "results.csv"), season)
            run("import", "--lines", os.path.join(here, "lines.csv"), season)
            run("export", season, out)
            exported = [r.split(",") for r in cr.read(os.path.join(out, "games.csv")).splitlines()[1:]]
        # Every game back as the facts have it: 1995's first, Carolina at Atlanta 20-23, Atlanta -8.5.
        self.assertIn(["1", "Carolina", "Atlanta", "-8.5", "20", "51", "261", "1", "23", "117", "274", "3", "yes"],
                      exported)
        want = {tuple(r[:3]): r[3:] for r in rows(season_file(1995, "results.csv"))}
        spread = {tuple(r[:3]): r[3] for r in rows(season_file(1995, "lines.csv"))}
        got = {tuple(r[:3]): r for r in exported if int(r[0]) <= 17}
        self.assertEqual(set(got), set(want))
        for key, r in got.items():
            self.assertEqual((r[3], r[4:12]), (spread[key], want[key]), key)


if __name__ == "__main__":
    unittest.main()
