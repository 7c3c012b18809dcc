"""What the real seasons' converter and the test season's generator both write and both
promise: the headers of the sources, the playoff rounds and their captions, the team order,
the league's shape in each year, and the rules every regular season of the league keeps. The format of the sources themselves is the builder's
(spw-season build checks it); nothing here restates it.

Only the Python standard library is used.
"""

import datetime

TEAMS_HEADER = "team,name,division,home_field"
WEEKS_HEADER = "week,date"
PLAYOFFS_HEADER = "week,game,caption,visitor,home,line"
GAME_HEADER = ("week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,"
               "home_points,home_rush,home_pass,home_turnovers")

# The line field of a game without a betting line.
NO_LINE = "NL"

WEEKS = 17            # weeks of the regular season
GAMES_PER_TEAM = 16   # so every team has one bye
NEW_TEAM_NUMBERS = (4, 14)  # Carolina and Jacksonville: first played in 1995, no season before

# The playoff rounds: their Sundays (weeks 18 to 21) and their games' captions.
PLAYOFF_DATES = ["951231", "960107", "960114", "960128"]
PLAYOFFS = [
    (18, 1, "AFC Wild Card Game 1"), (18, 2, "AFC Wild Card Game 2"),
    (18, 3, "NFC Wild Card Game 1"), (18, 4, "NFC Wild Card Game 2"),
    (19, 1, "AFC Divisional Game 1"), (19, 2, "AFC Divisional Game 2"),
    (19, 3, "NFC Divisional Game 1"), (19, 4, "NFC Divisional Game 2"),
    (20, 1, "AFC Championship"), (20, 2, "NFC Championship"),
    (21, 1, "Super Bowl XXX"),
]


def name_order(name):
    """Alphabetical as a reader files the teams: case ignored, "St." read as "Saint". Teams are
    numbered in this order, so the program's lists read alphabetically."""
    return ("Saint " + name[4:] if name.startswith("St. ") else name).lower()


def yymmdd(day):
    return "%02d%02d%02d" % (day.year % 100, day.month, day.day)


def sundays(first, count):
    """YYMMDD texts of count weekly dates from the datetime.date first."""
    return [yymmdd(first + datetime.timedelta(days=7 * k)) for k in range(count)]


def lines_of(text):
    """The lines of a text, each without its LF or CR LF."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [l[:-1] if l.endswith("\r") else l for l in lines]


def counts_as_played(visitor_points, visitor_rush, home_points):
    """The program's test for a game whose statistics have been entered."""
    return visitor_points + home_points + visitor_rush != 0


def team_label(team):
    return "team %d" % team


def check_season(games, teams, division, file, label=team_label, games_per_team=GAMES_PER_TEAM):
    """Errors "file:line: message" of a regular season's games (line, week, visitor, home):
    every team of teams plays games_per_team games in as many different weeks (the other weeks
    are its byes), and division rivals (division maps a team to its division) meet once at
    each home."""
    errors = []
    played = {t: {} for t in teams}
    meetings = {}
    for n, week, v, h in games:
        for t in (v, h):
            if t not in played:
                errors.append("%s:%d: %s has no season here" % (file, n, label(t)))
            elif week in played[t]:
                errors.append("%s:%d: %s plays twice in week %d (also line %d)"
                              % (file, n, label(t), week, played[t][week]))
            else:
                played[t][week] = n
        meetings.setdefault(frozenset((v, h)), []).append(h)
    for t in teams:
        if len(played[t]) != games_per_team:
            errors.append("%s: %s has %d games, needs %d" % (file, label(t), len(played[t]), games_per_team))
    for a in teams:
        for b in teams:
            if a < b and division[a] == division[b] and sorted(meetings.get(frozenset((a, b)), [])) != [a, b]:
                errors.append("%s: division rivals %s and %s do not meet home and away"
                              % (file, label(a), label(b)))
    return errors


def check_other_pairs(games, division, twice, file, label=team_label):
    """Errors of a regular season's games (line, week, visitor, home) where two teams of
    different divisions meet more than once; the pairs in twice (frozensets) are the
    schedule's exceptions and meet exactly once at each home."""
    errors = []
    meetings = {}
    for n, week, v, h in games:
        meetings.setdefault(frozenset((v, h)), []).append((n, h))
    for pair, held in sorted(meetings.items(), key=lambda kv: kv[1][0][0]):
        a, b = sorted(pair)
        if division.get(a) == division.get(b):
            continue
        if pair in twice:
            if sorted(h for _, h in held) != [a, b]:
                errors.append("%s: %s and %s are listed to meet once at each home, not so here"
                              % (file, label(a), label(b)))
        elif len(held) > 1:
            errors.append("%s:%d: %s and %s of different divisions meet again (first at line %d)"
                          % (file, held[1][0], label(a), label(b), held[0][0]))
    return errors


class Shape:
    """The league in one year: teams, divisions, regular weeks, games per team and the games
    of each playoff round (wild card, divisional, conference, Super Bowl)."""

    def __init__(self, teams, divisions, weeks, games_per_team, rounds):
        self.teams, self.divisions, self.weeks = teams, divisions, weeks
        self.games_per_team, self.rounds = games_per_team, rounds


def league_shape(year):
    """The shape of the league's season of year, 1990 on: 28 teams to 1994, 30 to 1998, 31
    to 2001, then 32; six divisions to 2001, then eight; 18 weeks in 1993 and from 2021, when
    the season grew to 17 games; six wild-card games from 2020."""
    teams = 28 if year <= 1994 else 30 if year <= 1998 else 31 if year <= 2001 else 32
    divisions = 6 if year <= 2001 else 8
    weeks = 18 if year == 1993 or year >= 2021 else 17
    games = 17 if year >= 2021 else 16
    rounds = (6, 4, 2, 1) if year >= 2020 else (4, 4, 2, 1)
    return Shape(teams, divisions, weeks, games, rounds)


def roman(n):
    out = ""
    for value, letters in ((1000, "M"), (900, "CM"), (500, "D"), (400, "CD"), (100, "C"), (90, "XC"),
                           (50, "L"), (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")):
        while n >= value:
            out += letters
            n -= value
    return out


def playoff_captions(year, rounds):
    """(round 0..3, game in round, caption) of every playoff game of the season of year: each
    conference's half of a round numbered from 1, the AFC's first, then the Super Bowl of that
    season (the first, I, closed the 1966 season)."""
    out = []
    for r, name in enumerate(("Wild Card Game", "Divisional Game")):
        half = rounds[r] // 2
        out += [(r, k + 1, "%s %s %d" % ("AFC" if k < half else "NFC", name, k % half + 1))
                for k in range(rounds[r])]
    out += [(2, 1, "AFC Championship"), (2, 2, "NFC Championship")]
    out.append((3, 1, "Super Bowl " + roman(year - 1965)))
    return out
