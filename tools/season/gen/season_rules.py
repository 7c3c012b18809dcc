"""What the real season's converter and the test season's generator both write and both
promise: the headers of the sources, the playoff rounds, the team order, and the rules every
regular season of the league keeps. The format of the sources themselves is the builder's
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


def check_season(games, teams, division, file, label=team_label):
    """Errors "file:line: message" of a regular season's games (line, week, visitor, home):
    every team of teams plays 16 games in 16 different weeks (one bye), and division rivals
    (division maps a team to its division) meet once at each home."""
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
        if len(played[t]) != GAMES_PER_TEAM:
            errors.append("%s: %s has %d games, needs %d" % (file, label(t), len(played[t]), GAMES_PER_TEAM))
    for a in teams:
        for b in teams:
            if a < b and division[a] == division[b] and sorted(meetings.get(frozenset((a, b)), [])) != [a, b]:
                errors.append("%s: division rivals %s and %s do not meet home and away"
                              % (file, label(a), label(b)))
    return errors
