#!/usr/bin/env python3
"""Turns the real seasons in ../facts (the 1995 schedule and the 1994 results) into the
season sources that ship with Spreadwise, in ../data.

    python3 convert_real.py              rewrite the six CSV sources in ../data
    python3 convert_real.py --check      only compare the committed sources with the facts
    python3 convert_real.py --facts DIR  read the two fact files from DIR instead

Every fact is checked before anything is written: known team names, every game in its week
(Thursday to Monday around the week's Sunday), each team 16 games and one bye, division
rivals home and away, whole numbers. Only the Python standard library is used.
"""

import datetime
import os
import re
import sys

import season_rules as rules

HERE = os.path.dirname(os.path.abspath(__file__))
FACTS_DIR = os.path.normpath(os.path.join(HERE, "..", "facts"))
DATA_DIR = os.path.normpath(os.path.join(HERE, "..", "data"))
SCHEDULE_FACTS = "nfl-1995-schedule.csv"
RESULTS_FACTS = "nfl-1994-results.csv"
SCHEDULE_HEADER = "week,date,visitor,home"
RESULTS_HEADER = ("week,date,visitor,home,visitor_points,visitor_rush_yards,visitor_pass_yards,"
                  "visitor_turnovers,home_points,home_rush_yards,home_pass_yards,home_turnovers")

# The 30 teams of 1995 as the facts name them: the stored name (the city, at most 13
# characters) and the division as it stood in 1995: 1 American East, 2 American Central,
# 3 American West, 4 National East, 5 National Central, 6 National West.
TEAMS_1995 = {
    "Arizona Cardinals": ("Arizona", 4), "Atlanta Falcons": ("Atlanta", 6),
    "Buffalo Bills": ("Buffalo", 1), "Carolina Panthers": ("Carolina", 6),
    "Chicago Bears": ("Chicago", 5), "Cincinnati Bengals": ("Cincinnati", 2),
    "Cleveland Browns": ("Cleveland", 2), "Dallas Cowboys": ("Dallas", 4),
    "Denver Broncos": ("Denver", 3), "Detroit Lions": ("Detroit", 5),
    "Green Bay Packers": ("Green Bay", 5), "Houston Oilers": ("Houston", 2),
    "Indianapolis Colts": ("Indianapolis", 1), "Jacksonville Jaguars": ("Jacksonville", 2),
    "Kansas City Chiefs": ("Kansas City", 3), "Miami Dolphins": ("Miami", 1),
    "Minnesota Vikings": ("Minnesota", 5), "New England Patriots": ("New England", 1),
    "New Orleans Saints": ("New Orleans", 6), "New York Giants": ("NY Giants", 4),
    "New York Jets": ("NY Jets", 1), "Oakland Raiders": ("Oakland", 3),
    "Philadelphia Eagles": ("Philadelphia", 4), "Pittsburgh Steelers": ("Pittsburgh", 2),
    "St. Louis Rams": ("St. Louis", 6), "San Diego Chargers": ("San Diego", 3),
    "San Francisco 49ers": ("San Francisco", 6), "Seattle Seahawks": ("Seattle", 3),
    "Tampa Bay Buccaneers": ("Tampa Bay", 5), "Washington Redskins": ("Washington", 4),
}
# The two franchises that moved after 1994: their 1994 games are their 1995 teams' last season.
MOVED = {"Los Angeles Rams": "St. Louis Rams", "Los Angeles Raiders": "Oakland Raiders"}
NEW_TEAMS = ("Carolina Panthers", "Jacksonville Jaguars")  # first played in 1995

HOME_FIELD = 3
# The playoff rounds (rules.PLAYOFF_DATES, rules.PLAYOFFS) are not in the facts: their Sundays
# and captions stay as the program has always shipped them, and their teams are entered as the
# season goes.
SOURCE_NOTE = ("# Real %s: written by tools/season/gen/convert_real.py from tools/season/facts/%s"
               " (sources in its README).")


class FactsError(Exception):
    """The facts cannot be converted; args[0] is the list of "file:line: message" texts."""


def team_numbers():
    """Full 1995 name -> team number: the stored names in alphabetical order."""
    order = sorted(TEAMS_1995, key=lambda full: rules.name_order(TEAMS_1995[full][0]))
    numbers = {full: i + 1 for i, full in enumerate(order)}
    for full, number in zip(NEW_TEAMS, rules.NEW_TEAM_NUMBERS):
        if numbers[full] != number:
            raise FactsError(["team numbers: %s would be team %d, the program expects %d"
                              % (full, numbers[full], number)])
    return numbers


def week_sunday(day):
    """The Sunday of the week a game of this day belongs to: a Thursday, Friday or Saturday
    game leads into that Sunday, a Monday game closes the weekend before; None otherwise."""
    weekday = day.weekday()  # Monday 0 .. Sunday 6
    if weekday == 0:
        return day - datetime.timedelta(days=1)
    if weekday >= 3:
        return day + datetime.timedelta(days=6 - weekday)
    return None


def read_rows(text, file, header, errors):
    """(line number, fields) of the rows after the header."""
    lines = rules.lines_of(text)
    if not lines or lines[0].lstrip("\ufeff") != header:
        errors.append("%s:1: header must be '%s'" % (file, header))
        return []
    columns = header.count(",") + 1
    rows = []
    for n, line in enumerate(lines[1:], 2):
        fields = line.split(",")
        if len(fields) != columns:
            errors.append("%s:%d: %d fields, needs %d" % (file, n, len(fields), columns))
            continue
        rows.append((n, fields))
    return rows


def whole(text, lo, hi, what, where, errors):
    value = int(text) if re.fullmatch(r"-?[0-9]+", text) else None
    if value is None or not lo <= value <= hi:
        errors.append("%s: %s '%s' is not a whole number from %d to %d" % (where, what, text, lo, hi))
        return None
    return value


def read_season(text, file, header, names, numbers, errors):
    """Games (week, visitor, home, figures) and the Sunday of each week from one fact file;
    names maps the season's team names to 1995 names."""
    games = []
    sundays = {}
    for n, f in read_rows(text, file, header, errors):
        where = "%s:%d" % (file, n)
        week = whole(f[0], 1, 17, "week", where, errors)
        teams = []
        for side, name in (("visitor", f[2]), ("home", f[3])):
            if name not in names:
                errors.append("%s: %s '%s' is not a team of this season" % (where, side, name))
            else:
                teams.append(numbers[names[name]])
        try:
            day = datetime.date.fromisoformat(f[1])
        except ValueError:
            errors.append("%s: date '%s' is not YYYY-MM-DD" % (where, f[1]))
            day = None
        figures = []
        for k, column in enumerate(header.split(",")[4:]):
            lo, hi = (0, 99) if column.endswith(("points", "turnovers")) else (-999, 999)
            figures.append(whole(f[4 + k], lo, hi, column, where, errors))
        if week is None or len(teams) != 2 or day is None or None in figures:
            continue
        sunday = week_sunday(day)
        if sunday is None:
            errors.append("%s: %s is a %s, not a game day of a week" % (where, f[1], day.strftime("%A")))
            continue
        if sundays.setdefault(week, (sunday, n))[0] != sunday:
            errors.append("%s: %s is not in week %d (its Sunday is %s, line %d)"
                          % (where, f[1], week, sundays[week][0].isoformat(), sundays[week][1]))
            continue
        if teams[0] == teams[1]:
            errors.append("%s: a team cannot play itself" % where)
            continue
        games.append((n, week, teams[0], teams[1], figures))
    return games, {w: s for w, (s, _) in sundays.items()}


def check_season(games, sundays, teams, file, division, label, errors):
    """Weeks 1..17 on rising Sundays, and the league's rules of a season (which also check the
    division table against the facts)."""
    weeks = sorted(sundays)
    if weeks != list(range(1, rules.WEEKS + 1)):
        errors.append("%s: weeks %s, needs 1 to %d" % (file, weeks, rules.WEEKS))
    elif any(sundays[w] >= sundays[w + 1] for w in range(1, rules.WEEKS)):
        errors.append("%s: the Sundays of the weeks do not rise" % file)
    errors += rules.check_season([g[:4] for g in games], teams, division, file, label)


def convert(schedule_text, results_text):
    """The six CSV sources (file name -> text) from the texts of the two fact files; raises
    FactsError with every problem found."""
    errors = []
    numbers = team_numbers()
    division = {numbers[full]: d for full, (_, d) in TEAMS_1995.items()}
    stored = {numbers[full]: name for full, (name, _) in TEAMS_1995.items()}

    def label(team):
        return "team %d (%s)" % (team, stored[team])
    names_1995 = {full: full for full in TEAMS_1995}
    names_1994 = {full: full for full in TEAMS_1995 if full not in NEW_TEAMS}
    for old, new in MOVED.items():  # in 1994 they played under their old names only
        del names_1994[new]
        names_1994[old] = new

    games, sundays = read_season(schedule_text, SCHEDULE_FACTS, SCHEDULE_HEADER, names_1995,
                                 numbers, errors)
    check_season(games, sundays, sorted(division), SCHEDULE_FACTS, division, label, errors)
    last, last_sundays = read_season(results_text, RESULTS_FACTS, RESULTS_HEADER, names_1994,
                                     numbers, errors)
    old_teams = sorted(t for t in division if t not in rules.NEW_TEAM_NUMBERS)
    check_season(last, last_sundays, old_teams, RESULTS_FACTS, division, label, errors)
    for n, week, v, h, f in last:
        if not rules.counts_as_played(f[0], f[1], f[4]):
            errors.append("%s:%d: a game without points or visitor rushing yards reads as not played"
                          % (RESULTS_FACTS, n))
    if errors:
        raise FactsError(errors)

    def rows(season_games, played):
        out = []
        week = 0
        for _, w, v, h, f in sorted(season_games, key=lambda g: (g[1], g[0])):
            if w != week:
                week = w
                out.append("# week %d" % w)
            out.append(",".join(str(x) for x in [w, v, h, rules.NO_LINE] + (f if played else [0] * 8)))
        return out

    this_note = SOURCE_NOTE % ("1995 schedule", SCHEDULE_FACTS)
    last_note = SOURCE_NOTE % ("1994 results", RESULTS_FACTS)
    by_number = sorted(TEAMS_1995, key=lambda full: numbers[full])
    files = {
        "teams.csv": [rules.TEAMS_HEADER, "# The 30 teams of 1995 in the divisions of 1995,"
                      " numbered in the order of their names; home field 3 for every team."] +
                     ["%d,%s,%d,%d" % (numbers[full], TEAMS_1995[full][0], TEAMS_1995[full][1], HOME_FIELD)
                      for full in by_number],
        "weeks.csv": [rules.WEEKS_HEADER, this_note, "# Weeks 1-17: the Sunday of each week; 18-21: the playoff Sundays."] +
                     ["%d,%s" % (w, rules.yymmdd(sundays[w])) for w in range(1, rules.WEEKS + 1)] +
                     ["%d,%s" % (rules.WEEKS + 1 + k, d) for k, d in enumerate(rules.PLAYOFF_DATES)],
        "schedule.csv": [rules.GAME_HEADER, this_note, "# No lines and no statistics yet: the games are still to be played."] +
                        rows(games, False),
        "playoffs.csv": [rules.PLAYOFFS_HEADER,
                         "# The teams and lines are entered in the program as the playoffs come."] +
                        ["%d,%d,%s,0,0,%s" % (p + (rules.NO_LINE,)) for p in rules.PLAYOFFS],
        "lastseason_weeks.csv": [rules.WEEKS_HEADER, last_note, "# The Sunday of each week."] +
                                ["%d,%s" % (w, rules.yymmdd(last_sundays[w])) for w in range(1, rules.WEEKS + 1)],
        "lastseason.csv": [rules.GAME_HEADER, last_note,
                           "# The facts have no closing lines: NL. The Los Angeles Rams and Raiders of 1994"
                           " are under their 1995 teams, St. Louis and Oakland."] + rows(last, True),
    }
    return {name: "\n".join(lines) + "\n" for name, lines in files.items()}


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def convert_dir(facts_dir):
    return convert(read(os.path.join(facts_dir, SCHEDULE_FACTS)), read(os.path.join(facts_dir, RESULTS_FACTS)))


def differences(sources, data_dir):
    """Names of the sources in data_dir that are missing or differ from the given texts."""
    out = []
    for name, text in sources.items():
        try:
            same = read(os.path.join(data_dir, name)) == text
        except OSError:
            same = False
        if not same:
            out.append(name)
    return out


def main(argv):
    facts_dir = FACTS_DIR
    if "--facts" in argv:
        at = argv.index("--facts")
        if at + 1 >= len(argv):
            print("--facts needs a directory", file=sys.stderr)
            return 2
        facts_dir = argv[at + 1]
    try:
        sources = convert_dir(facts_dir)
    except OSError as e:
        print("cannot read the facts: %s" % e, file=sys.stderr)
        return 1
    except FactsError as e:
        for message in e.args[0]:
            print(message, file=sys.stderr)
        print("%d problem(s); nothing written" % len(e.args[0]), file=sys.stderr)
        return 1
    if "--check" in argv:
        stale = differences(sources, DATA_DIR)
        for name in stale:
            print("%s: differs from what the facts give" % os.path.join(DATA_DIR, name), file=sys.stderr)
        if stale:
            return 1
        print("the sources in %s are the facts of %s" % (DATA_DIR, facts_dir))
        return 0
    # Every text is ready before the first file is touched.
    for name, text in sources.items():
        path = os.path.join(DATA_DIR, name)
        with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(path + ".tmp", path)
    print("wrote %s in %s" % (", ".join(sources), DATA_DIR))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
