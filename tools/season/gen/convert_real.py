#!/usr/bin/env python3
"""Turns the real seasons in ../facts into the season sources of Spreadwise: the shipped 1995
season in ../data, and every season 1990-2002 and 2024 in ../seasons/YYYY.

    python3 convert_real.py                 rewrite the six CSV sources of 1995 in ../data
    python3 convert_real.py --season YYYY   rewrite the sources of season YYYY in ../seasons/YYYY
    python3 convert_real.py --all           rewrite the sources of every season in ../seasons
    python3 convert_real.py --check         only compare the committed sources with the facts:
                                            ../data and every season (or the one of --season)
    python3 convert_real.py --facts DIR     read the fact files from DIR instead

Every fact is checked before anything is written: known team names, every game in its week
(Wednesday to Monday around the week's Sunday), each team its games and byes, division
rivals home and away, whole numbers, the games of each playoff round. Only the Python
standard library is used.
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

# The abbreviations that an import accepts for each team, as the bettors' sheets of the day
# wrote them: the usual three letters of the city (two for a city of two words: GB, KC, NE,
# NO, SF, TB), NYG and NYJ for New York's two. The facts' franchise codes are today's and
# not the season's (TEN for the Houston Oilers), so the table goes by the team's name in the
# season, with years where one name was written two ways: the Los Angeles Raiders and Rams
# of 1990-1994 as LARD and LARM, or RAI and RAM; the Rams of 2024 as LAR. Jacksonville was
# JAC on the sheets of its first seasons and is JAX now: both are taken.
# (full name, first season, last season, abbreviations)
ABBREVIATIONS = [
    ("Arizona Cardinals", 1994, 2099, ["ARI"]),
    ("Atlanta Falcons", 1990, 2099, ["ATL"]),
    ("Baltimore Ravens", 1996, 2099, ["BAL"]),
    ("Buffalo Bills", 1990, 2099, ["BUF"]),
    ("Carolina Panthers", 1995, 2099, ["CAR"]),
    ("Chicago Bears", 1990, 2099, ["CHI"]),
    ("Cincinnati Bengals", 1990, 2099, ["CIN"]),
    ("Cleveland Browns", 1990, 2099, ["CLE"]),
    ("Dallas Cowboys", 1990, 2099, ["DAL"]),
    ("Denver Broncos", 1990, 2099, ["DEN"]),
    ("Detroit Lions", 1990, 2099, ["DET"]),
    ("Green Bay Packers", 1990, 2099, ["GB"]),
    ("Houston Oilers", 1990, 1996, ["HOU"]),
    ("Houston Texans", 2002, 2099, ["HOU"]),
    ("Indianapolis Colts", 1990, 2099, ["IND"]),
    ("Jacksonville Jaguars", 1995, 2099, ["JAX", "JAC"]),
    ("Kansas City Chiefs", 1990, 2099, ["KC"]),
    ("Las Vegas Raiders", 2020, 2099, ["LV"]),
    ("Los Angeles Chargers", 2017, 2099, ["LAC"]),
    ("Los Angeles Raiders", 1990, 1994, ["LARD", "RAI"]),
    ("Los Angeles Rams", 1990, 1994, ["LARM", "RAM"]),
    ("Los Angeles Rams", 2016, 2099, ["LAR"]),
    ("Miami Dolphins", 1990, 2099, ["MIA"]),
    ("Minnesota Vikings", 1990, 2099, ["MIN"]),
    ("New England Patriots", 1990, 2099, ["NE"]),
    ("New Orleans Saints", 1990, 2099, ["NO"]),
    ("New York Giants", 1990, 2099, ["NYG"]),
    ("New York Jets", 1990, 2099, ["NYJ"]),
    ("Oakland Raiders", 1995, 2019, ["OAK"]),
    ("Philadelphia Eagles", 1990, 2099, ["PHI"]),
    ("Phoenix Cardinals", 1990, 1993, ["PHO"]),
    ("Pittsburgh Steelers", 1990, 2099, ["PIT"]),
    ("San Diego Chargers", 1990, 2016, ["SD"]),
    ("San Francisco 49ers", 1990, 2099, ["SF"]),
    ("Seattle Seahawks", 1990, 2099, ["SEA"]),
    ("St. Louis Rams", 1995, 2015, ["STL"]),
    ("Tampa Bay Buccaneers", 1990, 2099, ["TB"]),
    ("Tennessee Oilers", 1997, 1998, ["TEN"]),
    ("Tennessee Titans", 1999, 2099, ["TEN"]),
    ("Washington Commanders", 2022, 2099, ["WAS"]),
    ("Washington Redskins", 1990, 2019, ["WAS"]),
]
NAMES_COLUMNS = ",full_name,abbreviations"


def abbreviations(full, year):
    """The abbreviations of the team of full name in the season of year, joined by blanks."""
    found = [a for name, first, last, a in ABBREVIATIONS if name == full and first <= year <= last]
    if len(found) != 1:
        raise FactsError(["abbreviations: %s in %d has %s" % (full, year, "none" if not found else "several rows")])
    return " ".join(found[0])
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
    """The Sunday of the week a game of this day belongs to: a Wednesday (Christmas), Thursday,
    Friday or Saturday game leads into that Sunday, a Monday game closes the weekend before;
    None for a Tuesday."""
    weekday = day.weekday()  # Monday 0 .. Sunday 6
    if weekday == 0:
        return day - datetime.timedelta(days=1)
    if weekday >= 2:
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
        "teams.csv": [rules.TEAMS_HEADER + NAMES_COLUMNS, "# The 30 teams of 1995 in the divisions of 1995,"
                      " numbered in the order of their names; home field 3 for every team.",
                      "# full_name and abbreviations: the other names an import accepts (tools/season/gen/convert_real.py)."] +
                     ["%d,%s,%d,%d,%s,%s" % (numbers[full], TEAMS_1995[full][0], TEAMS_1995[full][1], HOME_FIELD,
                                             full, abbreviations(full, 1995))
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


# ---------------------------------------------------------------------------------------------
# Every season 1990-2002 and 2024, from nfl-YYYY-games.csv and teams-YYYY.csv, into ../seasons/YYYY

SEASONS = tuple(range(1990, 2003)) + (2024,)
SEASONS_DIR = os.path.normpath(os.path.join(HERE, "..", "seasons"))
GAMES_FACTS_HEADER = ("season,game_type,week,date,visitor,home,neutral,visitor_points,visitor_rush_yards,"
                      "visitor_pass_yards,visitor_turnovers,home_points,home_rush_yards,home_pass_yards,"
                      "home_turnovers,home_spread,over_under")
TEAMS_FACTS_HEADER = "team,conference,division,franchise,first_season_of_franchise_here"
ROUNDS = ("WC", "DIV", "CONF", "SB")  # the facts' playoff rounds, in order
CONFERENCES = {"AFC": "American", "NFC": "National"}
# The league's order of the divisions in a conference: 1990-2001 East, Central, West (the
# 1995 program's order), from 2002 East, North, South, West.
DIVISION_PARTS = ("East", "Central", "North", "South", "West")

SEASON_HEADER = "key,value"
DIVISIONS_HEADER = "division,name,conference"
SEASON_TEAMS_HEADER = rules.TEAMS_HEADER + ",last_season"
SCHEDULE_HEADER_NEUTRAL = rules.GAME_HEADER + ",neutral"
PLAYOFFS_HEADER_NEUTRAL = rules.PLAYOFFS_HEADER + ",neutral"
RESULTS_HEADER_IMPORT = ("week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,"
                         "home_points,home_rush,home_pass,home_turnovers")
LINES_HEADER_IMPORT = "week,visitor,home,spread"

# Pairs of teams of different divisions that the schedules of 1990-1994 had meet home and
# away: the fifth-placed teams of two five-team divisions.
TWICE_MET = {
    1990: (("New York Jets", "San Diego Chargers"), ("Tampa Bay Buccaneers", "Dallas Cowboys")),
    1991: (("New England Patriots", "Denver Broncos"), ("Minnesota Vikings", "Phoenix Cardinals")),
    1992: (("Indianapolis Colts", "San Diego Chargers"), ("Tampa Bay Buccaneers", "Phoenix Cardinals")),
    1993: (("New England Patriots", "Seattle Seahawks"), ("Detroit Lions", "Phoenix Cardinals")),
    1994: (("Indianapolis Colts", "Seattle Seahawks"), ("Tampa Bay Buccaneers", "Washington Redskins")),
}
# The form's figures: yards -99..999 (three characters), points and turnovers 0..99.
YARDS_RANGE = (-99, 999)
COUNT_RANGE = (0, 99)
LARGEST_SPREAD_TENTHS = 995  # a stored 100 points reads as no line


def games_facts(year):
    return "nfl-%d-games.csv" % year


def teams_facts(year):
    return "teams-%d.csv" % year


class Team:
    def __init__(self, line, full, conference, division, franchise, was):
        self.line, self.full, self.conference, self.division = line, full, conference, division
        self.franchise, self.was = franchise, was


class Game:
    def __init__(self, line, week, day, visitor, home, neutral, figures, spread):
        self.line, self.week, self.day = line, week, day  # week: 1.. or the round 0..3
        self.visitor, self.home, self.neutral = visitor, home, neutral  # full names
        self.figures = figures  # the 8 figures as the program orders them, or None
        self.spread = spread    # tenths seen from the home team, or None for no line


def city_of(full):
    """The city of a team's full name: all but the nickname, its last word."""
    return full.rsplit(" ", 1)[0]


def stored_names(fulls):
    """Full name -> the name the program stores: the city, as 1995 names its teams; the teams
    of a city with two are told apart by the city's initials and the nickname ("NY Giants",
    "LA Rams")."""
    cities = {}
    for full in fulls:
        cities.setdefault(city_of(full), []).append(full)
    out = {}
    for city, teams in cities.items():
        for full in teams:
            if len(teams) == 1:
                out[full] = city
            else:
                out[full] = "".join(w[0] for w in city.split()) + " " + full.rsplit(" ", 1)[1]
    return out


def number_teams(stored):
    """Full name -> team number: the stored names in alphabetical order."""
    order = sorted(stored, key=lambda full: rules.name_order(stored[full]))
    return {full: k + 1 for k, full in enumerate(order)}


def read_teams(text, file, errors):
    """The teams of one season's teams file, each name and franchise once."""
    teams = []
    names, franchises = {}, {}
    for n, f in read_rows(text, file, TEAMS_FACTS_HEADER, errors):
        where = "%s:%d" % (file, n)
        full, conference, division, franchise, was = f
        ok = True
        if " " not in full.strip() or full != full.strip():
            errors.append("%s: team '%s' is not a city and a nickname" % (where, full))
            ok = False
        if conference not in CONFERENCES:
            errors.append("%s: conference '%s' is not AFC or NFC" % (where, conference))
            ok = False
        elif not (division.startswith(conference + " ") and division[4:] in DIVISION_PARTS):
            errors.append("%s: division '%s' is not one of the %s" % (where, division, conference))
            ok = False
        if not franchise:
            errors.append("%s: franchise is empty" % where)
            ok = False
        for seen, key, what in ((names, full, "team"), (franchises, franchise, "franchise")):
            if key in seen:
                errors.append("%s: %s '%s' is listed again (first at line %d)" % (where, what, key, seen[key]))
                ok = False
            seen.setdefault(key, n)
        if ok:
            teams.append(Team(n, full, conference, division, franchise, was))
    return teams


def previous_teams(teams, file, previous, previous_year, errors):
    """Full name -> the team's full name in the season before (None for a team with no season
    before): the name first_season_of_franchise_here gives, else its own name if that season
    has it. previous lists the teams of the season before, or is None when that season is not
    in the facts (then no team has one)."""
    if previous is None:
        return {t.full: None for t in teams}
    before = {t.full: t for t in previous}
    by_franchise = {t.franchise: t.full for t in previous}
    out = {}
    for t in teams:
        where = "%s:%d" % (file, t.line)
        name = t.was or t.full
        if name not in before:
            if t.was:
                errors.append("%s: first_season_of_franchise_here '%s' is not a team of %d"
                              % (where, t.was, previous_year))
            elif t.franchise in by_franchise:
                errors.append("%s: franchise %s played %d as '%s': first_season_of_franchise_here must say so"
                              % (where, t.franchise, previous_year, by_franchise[t.franchise]))
            out[t.full] = None
            continue
        if before[name].franchise != t.franchise:
            errors.append("%s: '%s' of %d is franchise %s, not %s"
                          % (where, name, previous_year, before[name].franchise, t.franchise))
        out[t.full] = name
    taken = {}
    for t in teams:
        name = out[t.full]
        if name is not None and name in taken:
            errors.append("%s:%d: '%s' of %d already goes on as '%s'"
                          % (file, t.line, name, previous_year, taken[name]))
        taken.setdefault(name, t.full)
    return out


def read_spread(text, where, errors):
    """Tenths of a point from a half-point spread ("-7.5"), None for an empty one (no line)."""
    if text == "":
        return None
    if not re.fullmatch(r"-?[0-9]{1,3}(\.[05])?", text):
        errors.append("%s: home_spread '%s' is not a number of whole or half points" % (where, text))
        return None
    tenths = int(round(float(text) * 10))
    if abs(tenths) > LARGEST_SPREAD_TENTHS:
        errors.append("%s: home_spread '%s' is more than 99.5 points" % (where, text))
        return None
    return tenths


def read_games(text, file, year, teams, weeks, errors):
    """The regular games and the playoff games of one season's games file, each in its week
    or round and on a day of it; teams is the set of the season's full names."""
    regular, playoffs = [], []
    columns = GAMES_FACTS_HEADER.split(",")
    first, last = datetime.date(year, 7, 1), datetime.date(year + 1, 6, 30)
    for n, f in read_rows(text, file, GAMES_FACTS_HEADER, errors):
        where = "%s:%d" % (file, n)
        before = len(errors)
        if f[0] != str(year):
            errors.append("%s: season '%s' is not %d" % (where, f[0], year))
        if f[1] == "REG":
            week = whole(f[2], 1, weeks, "week", where, errors)
        elif f[1] == "POST":
            week = ROUNDS.index(f[2]) if f[2] in ROUNDS else None
            if week is None:
                errors.append("%s: playoff round '%s' is not one of %s" % (where, f[2], ", ".join(ROUNDS)))
        else:
            errors.append("%s: game_type '%s' is not REG or POST" % (where, f[1]))
            week = None
        try:
            day = datetime.date.fromisoformat(f[3])
            if not first <= day <= last:
                errors.append("%s: %s is not in the season of %d (July to June)" % (where, f[3], year))
        except ValueError:
            errors.append("%s: date '%s' is not YYYY-MM-DD" % (where, f[3]))
            day = None
        for side, name in (("visitor", f[4]), ("home", f[5])):
            if name not in teams:
                errors.append("%s: %s '%s' is not a team of %d" % (where, side, name, year))
        if f[4] == f[5]:
            errors.append("%s: a team cannot play itself" % where)
        if f[6] not in ("0", "1"):
            errors.append("%s: neutral '%s' is not 0 or 1" % (where, f[6]))
        points = {k: whole(f[k], *COUNT_RANGE, columns[k], where, errors) for k in (7, 11)}
        given = [f[k] != "" for k in (8, 9, 10, 12, 13, 14)]
        figures = None
        if all(given):  # columns 8, 12 rushing and 9, 13 passing yards; 10, 14 turnovers
            figures = [points[k] if k in points else
                       whole(f[k], *(YARDS_RANGE if k % 4 in (0, 1) else COUNT_RANGE), columns[k], where, errors)
                       for k in range(7, 15)]
        elif any(given):
            errors.append("%s: some yards and turnovers are given and some not" % where)
        spread = read_spread(f[15], where, errors)
        if len(errors) > before:
            continue
        if day is not None and week_sunday(day) is None:
            errors.append("%s: %s is a %s, not a game day of a week" % (where, f[3], day.strftime("%A")))
            continue
        game = Game(n, week, day, f[4], f[5], int(f[6]), figures, spread)
        (regular if f[1] == "REG" else playoffs).append(game)
    return regular, playoffs


def week_sundays(games, file, what, errors):
    """The Sunday of each week (or round) of the games, all of whose games must share it."""
    sundays = {}
    for g in games:
        sunday = week_sunday(g.day)
        if sundays.setdefault(g.week, (sunday, g.line))[0] != sunday:
            errors.append("%s:%d: %s is not in %s (its Sunday is %s, line %d)"
                          % (file, g.line, g.day.isoformat(), what(g.week), sundays[g.week][0].isoformat(),
                             sundays[g.week][1]))
    return {w: s for w, (s, _) in sundays.items()}


class SeasonFacts:
    """One season read and checked: its teams numbered and named, its divisions, games and
    the Sundays of its weeks and rounds."""


def read_season_facts(year, read_file, errors, previous=None):
    """The facts of season year (read_file(name) gives a fact file's text); previous is the
    SeasonFacts of the season before, or None when it is not in the facts."""
    shape = rules.league_shape(year)
    tfile, gfile = teams_facts(year), games_facts(year)
    s = SeasonFacts()
    s.year, s.shape, s.teams_file, s.games_file = year, shape, tfile, gfile
    s.teams = read_teams(read_file(tfile), tfile, errors)
    s.before = previous_teams(s.teams, tfile, previous.teams if previous else None, year - 1, errors)
    if len(s.teams) != shape.teams:
        errors.append("%s: %d teams, the league had %d in %d" % (tfile, len(s.teams), shape.teams, year))
    # Divisions in the league's order, the AFC's first.
    order = sorted({(t.conference, t.division) for t in s.teams},
                   key=lambda cd: (cd[0], DIVISION_PARTS.index(cd[1][4:])))
    parts = {t.division[4:] for t in s.teams}
    era = {"East", "Central", "West"} if year <= 2001 else {"East", "North", "South", "West"}
    if len(order) != shape.divisions or parts != era:
        errors.append("%s: divisions %s, the league had %d in %d (%s in each conference)"
                      % (tfile, ", ".join(d for _, d in order), shape.divisions, year, ", ".join(
                          p for p in DIVISION_PARTS if p in era)))
    s.divisions = [(k + 1, (CONFERENCES[c] + " " + d[4:]) if year <= 2001 else d, c)
                   for k, (c, d) in enumerate(order)]
    division_number = {d: k + 1 for k, (_, d) in enumerate(order)}
    s.stored = stored_names([t.full for t in s.teams])
    for t in s.teams:
        name = s.stored[t.full]
        if len(name) > 13 or not name.isascii():
            errors.append("%s:%d: the stored name '%s' is not at most 13 plain characters" % (tfile, t.line, name))
    s.number = number_teams(s.stored)
    s.division = {s.number[t.full]: division_number[t.division] for t in s.teams}
    s.conference = {t.full: t.conference for t in s.teams}

    text = read_file(gfile)
    s.regular, s.playoffs = read_games(text, gfile, year, set(s.number), shape.weeks, errors)
    s.sundays = week_sundays(s.regular, gfile, lambda w: "week %d" % w, errors)
    s.round_sundays = week_sundays(s.playoffs, gfile, lambda r: "the %s round" % ROUNDS[r], errors)
    weeks = sorted(s.sundays)
    if weeks != list(range(1, shape.weeks + 1)):
        errors.append("%s: weeks %s, needs 1 to %d" % (gfile, weeks, shape.weeks))
    elif any(s.sundays[w] >= s.sundays[w + 1] for w in range(1, shape.weeks)):
        errors.append("%s: the Sundays of the weeks do not rise" % gfile)
    rounds = [sum(1 for g in s.playoffs if g.week == r) for r in range(len(ROUNDS))]
    if rounds != list(shape.rounds):
        errors.append("%s: playoff games %s in the rounds %s, the league had %s in %d"
                      % (gfile, rounds, ", ".join(ROUNDS), list(shape.rounds), year))
    elif weeks == list(range(1, shape.weeks + 1)):
        days = [s.sundays[shape.weeks]] + [s.round_sundays[r] for r in range(len(ROUNDS))]
        if any(a >= b for a, b in zip(days, days[1:])):
            errors.append("%s: the playoff rounds' Sundays do not rise after the last regular week" % gfile)
    for g in s.playoffs:
        where = "%s:%d" % (gfile, g.line)
        sides = (s.conference.get(g.visitor), s.conference.get(g.home))
        if ROUNDS[g.week] == "SB":
            if sorted(sides) != ["AFC", "NFC"]:
                errors.append("%s: the Super Bowl is not an AFC team against an NFC team" % where)
            if g.neutral != 1:
                errors.append("%s: the Super Bowl is not at a neutral site" % where)
        elif sides[0] != sides[1]:
            errors.append("%s: a %s game across the conferences" % (where, ROUNDS[g.week]))
    for r in range(2):
        afc = sum(1 for g in s.playoffs if g.week == r and s.conference.get(g.home) == "AFC")
        if rounds == list(shape.rounds) and afc * 2 != shape.rounds[r]:
            errors.append("%s: %d of the %d %s games are the AFC's, needs half"
                          % (gfile, afc, shape.rounds[r], ROUNDS[r]))

    name_of = {k: s.stored[f] for f, k in s.number.items()}

    def label(team):
        return "team %d (%s)" % (team, name_of[team])
    games = [(g.line, g.week, s.number[g.visitor], s.number[g.home]) for g in s.regular]
    errors += rules.check_season(games, sorted(s.division), s.division, gfile, label, shape.games_per_team)
    twice = {frozenset(s.number[t] for t in pair) for pair in TWICE_MET.get(year, ())}
    errors += rules.check_other_pairs(games, s.division, twice, gfile, label)
    s.figures = any(g.figures for g in s.regular)
    for g in s.regular:
        if s.figures and g.figures is None:
            errors.append("%s:%d: no yards and turnovers, while the season's other games have them" % (gfile, g.line))
        elif g.figures and not rules.counts_as_played(g.figures[0], g.figures[1], g.figures[4]):
            errors.append("%s:%d: a game without points or visitor rushing yards reads as not played"
                          % (gfile, g.line))
    return s


def points_text(tenths):
    sign = "-" if tenths < 0 else ""
    tenths = abs(tenths)
    return sign + str(tenths // 10) + ("" if tenths % 10 == 0 else ".%d" % (tenths % 10))


def names_list(names):
    names = list(names)
    return names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]


def season_sources(s, p):
    """The sources (file name -> text) of the SeasonFacts s, whose season before is the
    SeasonFacts p or None."""
    y, shape = s.year, s.shape
    note = ("# Real %d season: written by tools/season/gen/convert_real.py --season %d from"
            " tools/season/facts/%s and %s (sources in its README)." % (y, y, s.games_file, s.teams_file))
    last_note = ("# Real %d season: written by tools/season/gen/convert_real.py --season %d from"
                 " tools/season/facts/%s and %s (sources in its README)."
                 % (y - 1, y, games_facts(y - 1), teams_facts(y - 1))) if p else note
    by_number = sorted(s.number, key=lambda full: s.number[full])
    last_number = {full: (p.number[s.before[full]] if p and s.before[full] else 0) for full in s.number}
    playoff_weeks = list(range(shape.weeks + 1, shape.weeks + 1 + len(ROUNDS)))

    files = {}
    season_lines = [SEASON_HEADER, note,
                    "# The league's shape: %d games per team in %d regular weeks (%s), then %d playoff"
                    " rounds of %s games." % (shape.games_per_team, shape.weeks,
                                             "one bye" if shape.weeks - shape.games_per_team == 1
                                             else "%d byes" % (shape.weeks - shape.games_per_team),
                                             len(ROUNDS), ", ".join(str(r) for r in shape.rounds))]
    if not s.figures:
        season_lines.append("# No results.csv: the facts of %d have no yards or turnovers, which the"
                            " program's statistics need; the closing lines are in schedule.csv." % y)
    files["season.csv"] = season_lines + ["year,%d" % y, "games_per_team,%d" % shape.games_per_team,
                                          "regular_weeks,%d" % shape.weeks]

    files["divisions.csv"] = [DIVISIONS_HEADER, note,
                              "# The %d divisions of %d as the program shows them, the American"
                              " Football Conference's first." % (len(s.divisions), y)] + \
                             ["%d,%s,%s" % d for d in s.divisions]

    team_lines = [SEASON_TEAMS_HEADER + NAMES_COLUMNS, note,
                  "# The %d teams of %d in their divisions, numbered in the order of their names"
                  " (\"St.\" read as \"Saint\"); home field 3 for every team." % (len(s.number), y)]
    pairs = sorted(s.stored[f] for f in s.stored if s.stored[f] != city_of(f))
    if pairs:
        team_lines.append("# Two teams of one city: the city's initials and the nickname (%s)." % names_list(pairs))
    if p is None:
        team_lines.append("# last_season 0 for every team: the %d season is not in the facts." % (y - 1))
    else:
        new = [s.stored[f] for f in by_number if last_number[f] == 0]
        team_lines.append("# last_season: the team's number in the %d season's teams.csv" % (y - 1) +
                          (", 0 for a team with no %d season (%s)." % (y - 1, names_list(new)) if new
                           else " (every team played %d)." % (y - 1)))
        moved = ["%s (%s of %d)" % (s.stored[f], s.before[f], y - 1) for f in by_number
                 if s.before[f] and s.before[f] != f]
        if moved:
            team_lines.append("# Moved or renamed since: %s." % names_list(moved))
    division_of = {t.full: s.division[s.number[t.full]] for t in s.teams}
    team_lines.append("# full_name and abbreviations: the other names an import accepts"
                      " (tools/season/gen/convert_real.py).")
    files["teams.csv"] = team_lines + ["%d,%s,%d,%d,%d,%s,%s" % (s.number[f], s.stored[f], division_of[f], HOME_FIELD,
                                                                 last_number[f], f, abbreviations(f, y))
                                       for f in by_number]

    files["weeks.csv"] = [rules.WEEKS_HEADER, note,
                          "# Weeks 1-%d: the Sunday of each week; %d-%d: the Sundays of the playoff rounds"
                          " (wild card, divisional, conference championships, Super Bowl)."
                          % (shape.weeks, playoff_weeks[0], playoff_weeks[-1])] + \
                         ["%d,%s" % (w, rules.yymmdd(s.sundays[w])) for w in range(1, shape.weeks + 1)] + \
                         ["%d,%s" % (w, rules.yymmdd(s.round_sundays[r])) for r, w in enumerate(playoff_weeks)]

    def weekly(games, line_of, more=lambda g: []):
        out = []
        week = 0
        for g in sorted(games, key=lambda g: (g.week, g.line)):
            if g.week != week:
                week = g.week
                out.append("# week %d" % week)
            out.append(",".join(str(x) for x in line_of(g) + more(g)))
        return out

    def tenths(g):
        return rules.NO_LINE if g.spread is None else g.spread

    with_lines = not s.figures
    schedule_lines = [SCHEDULE_HEADER_NEUTRAL, note]
    if with_lines:
        schedule_lines.append("# No statistics yet: the games are still to be played. line: the closing line in"
                              " tenths of a point seen from the home team (-35: the home team gives 3.5).")
    else:
        schedule_lines.append("# No lines and no statistics yet: the games are still to be played"
                              " (results.csv and lines.csv hold them for spw-season import).")
    schedule_lines.append("# neutral 1: a game at a neutral site.")
    files["schedule.csv"] = schedule_lines + weekly(
        s.regular, lambda g: [g.week, s.number[g.visitor], s.number[g.home], tenths(g) if with_lines else rules.NO_LINE]
        + [0] * 8 + [g.neutral])

    playoff_lines = [PLAYOFFS_HEADER_NEUTRAL,
                     "# The teams and lines are entered in the program as the playoffs come; neutral 1:"
                     " the Super Bowl, whose site is chosen in advance."]
    other = ["%s at %s in week %d" % (s.stored[g.visitor], s.stored[g.home], playoff_weeks[g.week])
             for g in s.playoffs if g.neutral and ROUNDS[g.week] != "SB"]
    if other:
        playoff_lines.append("# Also at a neutral site in the facts: %s; which row a game takes is known"
                             " only when the pairings are entered." % names_list(other))
    files["playoffs.csv"] = playoff_lines + ["%d,%d,%s,0,0,%s,%d" % (playoff_weeks[r], k, caption, rules.NO_LINE,
                                                                     1 if ROUNDS[r] == "SB" else 0)
                                             for r, k, caption in rules.playoff_captions(y, shape.rounds)]

    if p is None:
        files["lastseason_weeks.csv"] = [rules.WEEKS_HEADER, note,
                                         "# No weeks: the %d season is not in the facts." % (y - 1)]
        files["lastseason.csv"] = [rules.GAME_HEADER, note,
                                   "# No games: the %d season is not in the facts." % (y - 1)]
    else:
        files["lastseason_weeks.csv"] = [rules.WEEKS_HEADER, last_note, "# The Sunday of each week."] + \
                                        ["%d,%s" % (w, rules.yymmdd(p.sundays[w])) for w in range(1, p.shape.weeks + 1)]
        now = {s.before[f]: s.number[f] for f in s.number if s.before[f]}
        kept = [g for g in p.regular if g.visitor in now and g.home in now]
        gone = sorted({t for g in p.regular for t in (g.visitor, g.home) if t not in now})
        last_lines = [rules.GAME_HEADER, last_note,
                      "# The %d season's games under the %d teams' numbers, with their statistics and their"
                      " closing lines in tenths seen from the home team." % (y - 1, y)]
        if gone:
            last_lines.append("# Left out: the %d games of the %d %s, which no %d team goes on from;"
                              " their opponents have fewer games here."
                              % (len(p.regular) - len(kept), y - 1, names_list(gone), y))
        files["lastseason.csv"] = last_lines + weekly(
            kept, lambda g: [g.week, now[g.visitor], now[g.home], tenths(g)] + g.figures)

    if s.figures:
        files["results.csv"] = [RESULTS_HEADER_IMPORT, note,
                                "# The season's results for spw-season import, teams by their names in teams.csv:"
                                " import each week's games as the week comes, or all at once."] + weekly(
            s.regular, lambda g: [g.week, s.stored[g.visitor], s.stored[g.home]] + g.figures)
        files["lines.csv"] = [LINES_HEADER_IMPORT, note,
                              "# The closing lines for spw-season import --lines, teams by their names in teams.csv:"
                              " spread in points seen from the home team (-3.5: the home team gives 3.5;"
                              " 0: pick 'em)."] + weekly(
            s.regular, lambda g: [g.week, s.stored[g.visitor], s.stored[g.home],
                                  rules.NO_LINE if g.spread is None else points_text(g.spread)])
    return {name: "\n".join(lines) + "\n" for name, lines in files.items()}


def convert_season(year, read_file):
    """The sources of season year from the fact files read_file(name) gives (the season before
    included when it is in the facts); raises FactsError with every problem found."""
    if year not in SEASONS:
        raise FactsError(["season %d: its facts are not here (seasons %d-%d and %d)"
                          % (year, SEASONS[0], SEASONS[-2], SEASONS[-1])])
    errors = []
    # The season before is read for its games; its own franchise links are its own season's check.
    previous = read_season_facts(year - 1, read_file, errors) if year - 1 in SEASONS else None
    this = read_season_facts(year, read_file, errors, previous)
    if errors:
        raise FactsError(errors)
    return season_sources(this, previous)


def facts_reader(facts_dir):
    return lambda name: read(os.path.join(facts_dir, name))


def strangers(sources, season_dir):
    """Names of the files of season_dir that are not sources of its season."""
    try:
        return [name for name in sorted(os.listdir(season_dir)) if name not in sources]
    except OSError:
        return []


def season_differences(sources, season_dir):
    """Names of the files of season_dir that differ from the sources, are missing, or are not
    sources of the season at all."""
    return differences(sources, season_dir) + strangers(sources, season_dir)


def write_sources(sources, directory):
    os.makedirs(directory, exist_ok=True)
    for name, text in sources.items():
        path = os.path.join(directory, name)
        with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(path + ".tmp", path)


USAGE = "usage: convert_real.py [--season YYYY | --all] [--check] [--facts DIR]"


def main(argv):
    facts_dir = FACTS_DIR
    seasons = None
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    while args:
        arg = args.pop(0)
        if arg == "--facts" and args:
            facts_dir = args.pop(0)
        elif arg == "--season" and args and re.fullmatch(r"[0-9]{4}", args[0]) and seasons is None:
            seasons = [int(args.pop(0))]
        elif arg == "--all" and seasons is None:
            seasons = list(SEASONS)
        else:
            print(USAGE, file=sys.stderr)
            return 2
    # The shipped 1995 sources: written alone with no season named, checked with every check.
    ship = seasons is None
    if check and seasons is None:
        seasons = list(SEASONS)
    converted = {}
    problems = []
    try:
        if ship:
            try:
                converted[DATA_DIR] = convert_dir(facts_dir)
            except FactsError as e:
                problems += e.args[0]
        for year in seasons or []:
            try:
                converted[os.path.join(SEASONS_DIR, str(year))] = convert_season(year, facts_reader(facts_dir))
            except FactsError as e:
                problems += e.args[0]
    except OSError as e:
        print("cannot read the facts: %s" % e, file=sys.stderr)
        return 1
    if problems:
        for message in problems:
            print(message, file=sys.stderr)
        print("%d problem(s); nothing written" % len(problems), file=sys.stderr)
        return 1
    if check:
        stale = []
        for directory, sources in converted.items():
            stale += ["%s: differs from what the facts give" % os.path.join(directory, name)
                      for name in differences(sources, directory)]
            if directory != DATA_DIR:
                stale += ["%s: is not a source of the season" % os.path.join(directory, name)
                          for name in strangers(sources, directory)]
        for message in stale:
            print(message, file=sys.stderr)
        if stale:
            return 1
        for directory in converted:
            print("the sources in %s are the facts of %s" % (directory, facts_dir))
        return 0
    # Every text is ready before the first file is touched.
    for directory, sources in converted.items():
        write_sources(sources, directory)
        if directory != DATA_DIR:
            for name in ("results.csv", "lines.csv"):  # a season that no longer has them
                if name not in sources and os.path.exists(os.path.join(directory, name)):
                    os.remove(os.path.join(directory, name))
        print("wrote %s in %s" % (", ".join(sources), directory))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
