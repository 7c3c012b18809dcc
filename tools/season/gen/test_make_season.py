#!/usr/bin/env python3
"""The checks of make_season.py catch the faults they exist for: each case takes the committed
sources, breaks one rule and expects a complaint.   python3 -m unittest test_make_season

The format of the sources is the builder's to check (spw-season, named by SPW_SEASON_BIN);
its own tests hold the cases of each rule. Here: that its complaints come through."""

import unittest

import make_season as ms
import season_rules as rules


def games_of(lines):
    header, body = lines[:1], [l for l in lines[1:] if not l.startswith("#")]
    return header, [l.split(",") for l in body]


def rejoin(header, rows):
    return header + [",".join(r) for r in rows]


class SourcesPass(unittest.TestCase):
    def test_committed_sources_pass(self):
        self.assertEqual(ms.check_all(), [])


class BuilderRules(unittest.TestCase):
    def test_the_builders_complaints_come_through_with_their_place(self):
        help_text = ms.read_text("help.txt")
        long_line = "x" * 70
        at = help_text.split("\n").index("@topic 20") + 4  # a shown line of that section
        lines = help_text.split("\n")
        lines[at - 1] = long_line
        cases = [
            ("help line of 70", {"help.txt": "\n".join(lines)}, "help.txt:%d: line is 70 characters, at most 69" % at),
            # The builder's list of the topics the program asks for, not a copy of it.
            ("topic 227 missing", {"help.txt": help_text.replace("@topic 227\n", "@topic 228\n")},
             "help.txt: no section for topic 227"),
            ("line of half a point", {"schedule.csv": ms.read_text("schedule.csv").replace(",NL,", ",3.5,", 1)},
             "schedule.csv:3: line '3.5' must be whole tenths"),
        ]
        for what, replaced, message in cases:
            with self.subTest(what):
                errors = ms.check_all(replaced)
                self.assertTrue(any(e.startswith(message) for e in errors), errors)

    def test_a_missing_builder_fails_the_check(self):
        saved = ms.BUILDER
        ms.BUILDER = "/nonexistent/spw-season"
        try:
            errors = ms.check_all()
        finally:
            ms.BUILDER = saved
        self.assertEqual(len(errors), 1)
        self.assertIn("/nonexistent/spw-season: not found", errors[0])


class SeasonRules(unittest.TestCase):
    def setUp(self):
        self.header, self.rows = games_of(rules.lines_of(ms.read_text("schedule.csv")))

    def errors(self, rows):
        return ms.check_schedule(rejoin(self.header, rows))

    def test_broken_schedules_are_rejected(self):
        def second_game_in_week(rows):  # a team's game moved onto a week it already plays
            t = rows[0][1]
            other = next(r for r in rows if t in (r[1], r[2]) and r[0] != rows[0][0])
            other[0] = rows[0][0]

        def dropped_game(rows):
            del rows[5]

        def bye_in_week_one(rows):
            t = rows[0][1]
            for r in rows:
                if t in (r[1], r[2]) and r[0] == "1":
                    r[0] = next(w for w in map(str, range(4, 12))
                                if not any(t in (x[1], x[2]) and x[0] == w for x in rows))

        def rivals_meet_at_one_home(rows):
            r = next(r for r in rows if ms.division_of(int(r[1])) == ms.division_of(int(r[2])))
            r[1], r[2] = r[2], r[1]

        def played_game(rows):
            rows[0][4] = "17"

        def with_a_line(rows):
            rows[0][3] = "-35"

        for fault in (second_game_in_week, dropped_game, bye_in_week_one,
                      rivals_meet_at_one_home, played_game, with_a_line):
            with self.subTest(fault.__name__):
                rows = [list(r) for r in self.rows]
                fault(rows)
                self.assertNotEqual(self.errors(rows), [])

    def test_last_season_figures(self):
        header, rows = games_of(rules.lines_of(ms.read_text("lastseason.csv")))
        for column, value in ((4, "1"), (7, "9"), (3, "NL"), (3, "33"), (2, "4")):
            with self.subTest(column=column, value=value):
                broken = [list(r) for r in rows]
                broken[0][column] = value
                self.assertNotEqual(ms.check_last_season(rejoin(header, broken)), [])


class OpeningRules(unittest.TestCase):
    def setUp(self):
        self.lines = rules.lines_of(ms.read_text("opening.txt"))

    def test_broken_picture_is_rejected(self):
        legend = self.lines.index("@colors") + 1 + sum(
            1 for l in self.lines if l.startswith("@color "))
        cases = {
            "box corner": lambda l: l.__setitem__(1, l[1][:23] + "+" + l[1][24:]),
            "shadow colour": lambda l: l.__setitem__(legend + 4, l[legend + 4][:30] + "k" + l[legend + 4][31:]),
            "no status line": lambda l: l.__setitem__(24, " " * 80),
        }
        for name, fault in cases.items():
            with self.subTest(name):
                lines = list(self.lines)
                fault(lines)
                self.assertNotEqual(ms.check_opening(lines), [])


if __name__ == "__main__":
    unittest.main()
