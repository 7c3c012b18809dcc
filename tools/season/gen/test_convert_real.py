#!/usr/bin/env python3
"""The converter of the real seasons: the committed sources are what the facts give, known
facts land where the program reads them, and broken facts are refused with their line.
    python3 -m unittest test_convert_real"""

import os
import unittest

import convert_real as cr


def facts(name):
    return cr.read(os.path.join(cr.FACTS_DIR, name))


def rows(text):
    return [l.split(",") for l in text.splitlines() if l and not l.startswith(("#", "week,", "team,"))]


class CommittedSources(unittest.TestCase):
    def test_sources_are_the_facts(self):
        self.assertEqual(cr.differences(cr.convert_dir(cr.FACTS_DIR), cr.DATA_DIR), [])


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


if __name__ == "__main__":
    unittest.main()
