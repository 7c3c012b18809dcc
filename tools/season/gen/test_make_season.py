#!/usr/bin/env python3
"""The checks of make_season.py catch the faults they exist for: each case takes the committed
sources, breaks one rule and expects a complaint.   python3 -m unittest test_make_season"""

import unittest

import make_season as ms


def games_of(lines):
    header, body = lines[:1], [l for l in lines[1:] if not l.startswith("#")]
    return header, [l.split(",") for l in body]


def rejoin(header, rows):
    return header + [",".join(r) for r in rows]


class SourcesPass(unittest.TestCase):
    def test_committed_sources_pass(self):
        self.assertEqual(ms.check_all(), [])


class SeasonRules(unittest.TestCase):
    def setUp(self):
        self.header, self.rows = games_of(ms.read_text("schedule.csv"))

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

        def bad_line_text(rows):
            rows[0][3] = "3.5"

        for fault in (second_game_in_week, dropped_game, bye_in_week_one,
                      rivals_meet_at_one_home, played_game, bad_line_text):
            with self.subTest(fault.__name__):
                rows = [list(r) for r in self.rows]
                fault(rows)
                self.assertNotEqual(self.errors(rows), [])

    def test_last_season_figures(self):
        header, rows = games_of(ms.read_text("lastseason.csv"))
        for column, value in ((4, "1"), (7, "9"), (3, "NL"), (3, "33"), (2, "4")):
            with self.subTest(column=column, value=value):
                broken = [list(r) for r in rows]
                broken[0][column] = value
                self.assertNotEqual(ms.check_last_season(rejoin(header, broken)), [])


class HelpRules(unittest.TestCase):
    def setUp(self):
        self.lines = ms.read_text("help.txt")

    def test_broken_help_is_rejected(self):
        first = self.lines.index("@topic 20") + 3  # a visible line of a section
        cases = {
            "line of 70": lambda l: l.__setitem__(first, "x" * 70),
            "starts with bar": lambda l: l.__setitem__(first, "|lp"),
            "not ascii": lambda l: l.__setitem__(first, "caf\u00e9"),
            "topic missing": lambda l: l.__setitem__(l.index("@topic 227"), "@topic 228"),
            "topic twice": lambda l: l.__setitem__(l.index("@topic 227"), "@topic 225"),
            "no title": lambda l: l.__setitem__(l.index("@topic 20") + 2, "text"),
            "86 lines": lambda l: l.__setitem__(slice(first, first), ["x"] * 80),
        }
        for name, fault in cases.items():
            with self.subTest(name):
                lines = list(self.lines)
                fault(lines)
                self.assertNotEqual(ms.check_help(lines), [])

    def test_shared_section_and_trailing_blanks(self):
        lines = ["# comment", "@topic 1", "@topic 2", "Title", "", "text", "", ""]
        # Two topics share the section and the blank lines at its end are not counted:
        # the only complaints are the required topics this tiny file lacks.
        errors = ms.check_help(lines)
        self.assertTrue(errors)
        self.assertTrue(all(e.startswith("help.txt: no section for topic") for e in errors), errors)


class OpeningRules(unittest.TestCase):
    def setUp(self):
        self.lines = ms.read_text("opening.txt")

    def test_broken_picture_is_rejected(self):
        legend = self.lines.index("@colors") + 1 + sum(
            1 for l in self.lines if l.startswith("@color "))
        cases = {
            "short row": lambda l: l.__setitem__(7, l[7][:79]),
            "no cp437": lambda l: l.__setitem__(7, "\u20ac" + l[7][1:]),
            "box corner": lambda l: l.__setitem__(1, l[1][:23] + "+" + l[1][24:]),
            "shadow colour": lambda l: l.__setitem__(legend + 4, l[legend + 4][:30] + "k" + l[legend + 4][31:]),
            "undefined legend": lambda l: l.__setitem__(legend, "?" + l[legend][1:]),
            "no status line": lambda l: l.__setitem__(24, " " * 80),
        }
        for name, fault in cases.items():
            with self.subTest(name):
                lines = list(self.lines)
                fault(lines)
                self.assertNotEqual(ms.check_opening(lines), [])


if __name__ == "__main__":
    unittest.main()
