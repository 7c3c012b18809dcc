#!/usr/bin/env python3
"""Writes the made-up season that the tests of Spreadwise run on, and checks its sources.

    python3 make_season.py           regenerate the CSV files and opening.txt, then check all
    python3 make_season.py --check   only check the sources (help.txt included)

The CSV files go to tests/fixtures/season; opening.txt, like help.txt, lives in
tools/season/data and is shared with the real season that ships.

The output depends only on SEED below, so a run reproduces the committed files byte for byte.
Only the Python standard library is used.
"""

import os
import random
import re
import sys

SEED = 19950903
HERE = os.path.dirname(os.path.abspath(__file__))
DATA_DIR = os.path.normpath(os.path.join(HERE, "..", "data"))  # help.txt, opening.txt
FIXTURE_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "..", "tests", "fixtures", "season"))
SHARED_FILES = ("help.txt", "opening.txt")


def source_path(name):
    return os.path.join(DATA_DIR if name in SHARED_FILES else FIXTURE_DIR, name)

# ---------------------------------------------------------------------------------------------
# The league

# Team number = position in this list (alphabetical by stored name); division code 1..6.
TEAMS = [
    ("Arizona", 4), ("Atlanta", 6), ("Buffalo", 1), ("Carolina", 6), ("Chicago", 5),
    ("Cincinnati", 2), ("Cleveland", 2), ("Dallas", 4), ("Denver", 3), ("Detroit", 5),
    ("Green Bay", 5), ("Houston", 2), ("Indianapolis", 1), ("Jacksonville", 2),
    ("Kansas City", 3), ("Miami", 1), ("Minnesota", 5), ("New England", 1),
    ("New Orleans", 6), ("NY Giants", 4), ("NY Jets", 1), ("Oakland", 3),
    ("Philadelphia", 4), ("Pittsburgh", 2), ("St. Louis", 6), ("San Diego", 3),
    ("San Francisco", 6), ("Seattle", 3), ("Tampa Bay", 5), ("Washington", 4),
]
NEW_TEAMS = (4, 14)
DIVISION_NAMES = ["American East", "American Central", "American West",
                  "National East", "National Central", "National West"]

# Home-field points: 3 unless listed. Altitude and the loud domes get more, the new teams
# and the half-empty stadiums less.
HOME_FIELD = {"Denver": 5, "Seattle": 4, "Minnesota": 4, "New Orleans": 4, "Kansas City": 4,
              "Green Bay": 4, "Arizona": 2, "Tampa Bay": 2, "Carolina": 2,
              "Jacksonville": 2, "Cincinnati": 2, "St. Louis": 2}

# Strength of last season's teams in points-per-game units (about one point of margin each
# tenth); it drives last season's results and closing lines.
STRENGTH_1994 = {
    "San Francisco": 1.8, "Dallas": 1.5, "Pittsburgh": 1.2, "Miami": 0.9, "San Diego": 0.8,
    "Cleveland": 0.8, "Kansas City": 0.6, "Minnesota": 0.6, "Green Bay": 0.5,
    "New England": 0.4, "Detroit": 0.3, "Chicago": 0.3, "NY Giants": 0.2,
    "Philadelphia": 0.2, "Oakland": 0.1, "Atlanta": 0.0, "Denver": 0.0, "Buffalo": 0.0,
    "New Orleans": -0.1, "Arizona": -0.1, "NY Jets": -0.3, "Indianapolis": -0.3,
    "Seattle": -0.3, "St. Louis": -0.5, "Tampa Bay": -0.6, "Washington": -1.0,
    "Cincinnati": -1.0, "Houston": -1.3,
}

PLAYOFF_DATES = [951231, 960107, 960114, 960128]
PLAYOFFS = [
    (18, 1, "AFC Wild Card Game 1"), (18, 2, "AFC Wild Card Game 2"),
    (18, 3, "NFC Wild Card Game 1"), (18, 4, "NFC Wild Card Game 2"),
    (19, 1, "AFC Divisional Game 1"), (19, 2, "AFC Divisional Game 2"),
    (19, 3, "NFC Divisional Game 1"), (19, 4, "NFC Divisional Game 2"),
    (20, 1, "AFC Championship"), (20, 2, "NFC Championship"),
    (21, 1, "Super Bowl XXX"),
]
BYE_WEEKS = range(4, 12)
REQUIRED_TOPICS = [10, 20, 30, 33, 37, 40, 50, 60, 80, 90, 100, 105, 106, 107, 108, 109, 110,
                   120, 130, 150, 160, 170, 190, 200, 210, 220, 223, 225, 227, 230, 240, 245,
                   250, 255, 260]

GAME_COLUMNS = ["week", "visitor", "home", "line", "visitor_points", "visitor_rush",
                "visitor_pass", "visitor_turnovers", "home_points", "home_rush", "home_pass",
                "home_turnovers"]
NO_LINE = 1000


def team_number(name):
    return [t[0] for t in TEAMS].index(name) + 1


def division_of(team):
    return TEAMS[team - 1][1]


def conference_of(team):
    return (division_of(team) - 1) // 3


def sunday_dates(first, count):
    """YYMMDD numbers of count weekly dates from first (a 19xx date)."""
    import datetime
    y, m, d = 1900 + first // 10000, first // 100 % 100, first % 100
    day = datetime.date(y, m, d)
    out = []
    for _ in range(count):
        out.append((day.year % 100) * 10000 + day.month * 100 + day.day)
        day += datetime.timedelta(days=7)
    return out


# ---------------------------------------------------------------------------------------------
# Schedule

def division_rounds(members):
    """Single round robin of a 4- or 5-team division as rounds of (a, b) pairs."""
    n = len(members)
    rounds = []
    if n == 5:
        for r in range(5):  # circle method with a phantom: team r sits out round r
            rounds.append([(members[(r + k) % 5], members[(r - k) % 5]) for k in (1, 2)])
    elif n == 4:
        for r in range(3):
            rounds.append([(members[3], members[r]), (members[(r + 1) % 3], members[(r + 2) % 3])])
    else:
        raise ValueError("divisions have 4 or 5 teams")
    return rounds


def place_division_games(rng, teams):
    """Division games by week: {week: [(a, b), ...]} with a double round robin per division,
    the second meeting at least three weeks after the first."""
    by_week = {w: [] for w in range(1, 18)}
    for div in range(1, 7):
        members = [t for t in teams if division_of(t) == div]
        first = division_rounds(members)
        rng.shuffle(first)
        half = len(first)
        while True:
            weeks = sorted(rng.sample(range(1, 18), 2 * half))
            early, late = weeks[:half], weeks[half:]
            order = list(range(half))
            rng.shuffle(order)
            if all(late[order[i]] - early[i] >= 3 for i in range(half)):
                break
        for i, rnd in enumerate(first):
            by_week[early[i]].extend(rnd)
            by_week[late[order[i]]].extend((b, a) for a, b in rnd)  # rematch, sides exchanged
    return by_week


def bipartite_assign(rng, teams, allowed, capacity):
    """Teams to bye weeks, each week taking exactly capacity[w] teams (Kuhn's algorithm)."""
    slots = [w for w in sorted(capacity) for _ in range(capacity[w])]
    owner = [None] * len(slots)
    order = list(teams)
    rng.shuffle(order)

    def augment(t, seen):
        cand = [i for i, w in enumerate(slots) if w in allowed[t]]
        rng.shuffle(cand)
        for i in cand:
            if i in seen:
                continue
            seen.add(i)
            if owner[i] is None or augment(owner[i], seen):
                owner[i] = t
                return True
        return False

    for t in order:
        if not augment(t, set()):
            return None
    return {owner[i]: slots[i] for i in range(len(slots))}


def perfect_matching(rng, free, ok):
    """A perfect matching of the free teams over allowed pairs, or None. Picks the team with
    the fewest partners first; partners in its own conference are tried first more often."""
    free = set(free)
    result = []

    def solve():
        if not free:
            return True
        t = min(free, key=lambda x: (sum(1 for y in free if y != x and ok(x, y)), x))
        partners = [y for y in free if y != t and ok(t, y)]
        partners.sort(key=lambda y: rng.random() + (0.0 if conference_of(y) == conference_of(t) else 0.55))
        for y in partners:
            free.discard(t)
            free.discard(y)
            result.append((t, y))
            if solve():
                return True
            result.pop()
            free.add(t)
            free.add(y)
        return False

    return result if solve() else None


def euler_orient(rng, pairs):
    """Orients undirected pairs along random Euler circuits: every team gets as many home games
    as away games (all degrees are even). Returns (visitor, home) pairs."""
    adj = {}
    for i, (a, b) in enumerate(pairs):
        adj.setdefault(a, []).append((b, i))
        adj.setdefault(b, []).append((a, i))
    for v in adj:
        rng.shuffle(adj[v])
    used = [False] * len(pairs)
    out = []
    for start in sorted(adj):
        stack = [(start, None, None)]
        while stack:
            v = stack[-1][0]
            while adj[v] and used[adj[v][-1][1]]:
                adj[v].pop()
            if adj[v]:
                u, i = adj[v].pop()
                used[i] = True
                stack.append((u, v, i))
            else:
                _, frm, i = stack.pop()
                if i is not None:
                    out.append((frm, v))  # walked frm -> v: frm visits v
    return out


def longest_run(seq):
    best = run = 0
    prev = None
    for x in seq:
        run = run + 1 if x == prev else 1
        prev = x
        best = max(best, run)
    return best


def make_schedule(rng, teams):
    """Games (week, visitor, home) for the given teams: 16 games and one bye each (weeks 4-11),
    division rivals home and away, the rest against other divisions, 8 home and 8 away."""
    # Byes in weeks 4-11, an even number a week so that the other teams pair up.
    bye_counts = [4, 4, 4, 4, 4, 4, 4, 2] if len(teams) == 30 else [4, 4, 4, 4, 4, 4, 2, 2]
    assert sum(bye_counts) == len(teams)
    while True:
        div_games = place_division_games(rng, teams)
        busy = {w: {t for g in div_games[w] for t in g} for w in div_games}
        counts = list(bye_counts)
        rng.shuffle(counts)
        capacity = {w: c for w, c in zip(BYE_WEEKS, counts) if c}
        allowed = {t: {w for w in BYE_WEEKS if t not in busy[w]} for t in teams}
        bye = bipartite_assign(rng, teams, allowed, capacity)
        if bye is None:
            continue
        met = set()

        def ok(a, b):
            return division_of(a) != division_of(b) and frozenset((a, b)) not in met

        other = []
        failed = False
        for w in range(1, 18):
            free = [t for t in teams if t not in busy[w] and bye[t] != w]
            m = perfect_matching(rng, free, ok)
            if m is None:
                failed = True
                break
            for a, b in m:
                met.add(frozenset((a, b)))
                other.append((w, a, b))
        if failed:
            continue
        return orient_games(rng, teams, other, div_games)


def run_badness(games, team):
    """How far a team's home and road runs go past two games (a run of 3 costs 1, 4 costs 4)."""
    seq = [("H" if h == team else "A") for w, v, h in sorted(games) if team in (v, h)]
    cost, run, prev = 0, 0, None
    for x in seq:
        run = run + 1 if x == prev else 1
        prev = x
        cost += max(0, run - 2) ** 2 - max(0, run - 3) ** 2
    return cost


def orient_games(rng, teams, other, div_games):
    """Home and away for every game: an Euler orientation of the non-division games (4 home,
    4 away each), then a local search that flips directed cycles of non-division games and
    exchanges the two meetings of division rivals, both of which keep every team at 8 and 8,
    until no team has a home or road run of more than three."""
    week_of = {frozenset((a, b)): w for w, a, b in other}
    home_of = {}
    for v, h in euler_orient(rng, [(a, b) for _, a, b in other]):
        home_of[frozenset((v, h))] = h
    div_pairs = {}
    for w in div_games:
        for a, b in div_games[w]:
            div_pairs.setdefault(frozenset((a, b)), []).append((w, a, b))

    def games():
        out = []
        for key, h in home_of.items():
            (v,) = key - {h}
            out.append((week_of[key], v, h))
        for meetings in div_pairs.values():
            out.extend(meetings)
        return out

    def total():
        g = games()
        return sum(run_badness(g, t) for t in teams)

    cost = total()
    for _ in range(20000):
        if cost == 0:
            break
        saved = dict(home_of), {k: list(v) for k, v in div_pairs.items()}
        if rng.random() < 0.3:
            key = rng.choice(list(div_pairs))
            div_pairs[key] = [(w, b, a) for w, a, b in div_pairs[key]]
        else:
            start = rng.choice(teams)
            path, t = [], start
            for _ in range(4):  # a short walk from visitor to host
                hosts = [h for k, h in home_of.items() if t in k and h != t]
                if not hosts:
                    break
                t = rng.choice(hosts)
                path.append(t)
                if t == start:
                    break
            if not path or path[-1] != start:
                continue
            prev = start
            for t in path:
                home_of[frozenset((prev, t))] = prev
                prev = t
        new = total()
        if new <= cost:
            cost = new
        else:
            home_of, div_pairs = saved
    return sorted(games())


# ---------------------------------------------------------------------------------------------
# Last season's statistics

def poisson(rng, lam):
    limit, k, p = pow(2.718281828459045, -lam), 0, 1.0
    while True:
        p *= rng.random()
        if p <= limit:
            return k
        k += 1


def clip(x, lo, hi):
    return max(lo, min(hi, x))


def side_stats(rng, edge):
    """One team's game: edge is its strength advantage in points/10 (home field included).
    A side of more than 56 points is drawn again: the tail of the model is not football."""
    while True:
        side = side_draw(rng, edge)
        if side[0] <= 56:
            return side


def side_draw(rng, edge):
    rush = int(round(clip(rng.gauss(110 + 18 * edge, 32), 25, 280)))
    pas = int(round(clip(rng.gauss(210 + 25 * edge, 58), 45, 450)))
    turnovers = clip(poisson(rng, max(0.6, 1.7 - 0.3 * edge)), 0, 6)
    yards = (rush + pas) / 320.0
    tds = poisson(rng, 2.25 * yards ** 1.4 * pow(2.718281828459045, -0.14 * (turnovers - 1.7)))
    fgs = poisson(rng, 1.45 * yards ** 0.7)
    points = 3 * fgs + (2 if rng.random() < 0.04 else 0)
    for _ in range(tds):
        r = rng.random()
        points += 6 if r < 0.05 else (8 if r < 0.09 else 7)  # missed kick / two-point try
    return points, rush, pas, turnovers


def closing_line(rng, home, visitor):
    """Closing line in tenths from the home team: negative when the home team is favoured."""
    s = STRENGTH_1994
    margin = 6.0 * (s[TEAMS[home - 1][0]] - s[TEAMS[visitor - 1][0]]) + 0.9 * home_field(home)
    line = -margin + rng.gauss(0, 1.3)
    line = round(line * 2) / 2
    for key in (3, 7, 10):  # the market leans on the common margins
        if abs(abs(line) - key) <= 0.5 and rng.random() < 0.45:
            line = key if line > 0 else -key
    if line == 0 and rng.random() < 0.6:
        line = -1 if margin > 0 else 1
    line = clip(line, -17, 17)
    return int(round(line * 10))


def home_field(team):
    return HOME_FIELD.get(TEAMS[team - 1][0], 3)


def last_season_games(rng, games):
    rows = []
    s = STRENGTH_1994
    for w, v, h in games:
        sv, sh = s[TEAMS[v - 1][0]], s[TEAMS[h - 1][0]]
        hf = 0.25 + 0.05 * home_field(h)
        vp = side_stats(rng, sv - sh - hf)
        hp = side_stats(rng, sh - sv + hf)
        rows.append([w, v, h, closing_line(rng, h, v), *vp, *hp])
    return rows


# ---------------------------------------------------------------------------------------------
# Opening screen picture

def opening_picture():
    """25 picture lines and 25 legend lines of 80 characters, and the legend colours."""
    colors = {"g": 0x2A, "w": 0x2F, "y": 0x2E, "f": 0x1E, "t": 0x1F, "s": 0x08, "k": 0x0E,
              "c": 0x0B, "d": 0x07, "b": 0x30, "r": 0x4F, "e": 0x1B}
    pic = [[" "] * 80 for _ in range(25)]
    leg = [["g"] * 80 for _ in range(25)]

    def put(row, col, text, attr):
        for i, ch in enumerate(text):
            pic[row - 1][col - 1 + i] = ch
            leg[row - 1][col - 1 + i] = attr

    def paint(row, c1, c2, attr):
        for c in range(c1, c2 + 1):
            leg[row - 1][c - 1] = attr

    # Rows 1-4: the field seen from the end zone, turf stripes with yard lines.
    for row in range(1, 5):
        for c in range(1, 81):
            pic[row - 1][c - 1] = "░" if (c - 1) // 4 % 2 else " "
        for c in range(4, 81, 8):
            put(row, c, "│", "w")
    # Goal posts either side of the title.
    for left in (7, 66):
        put(2, left, "║     ║", "y")
        put(3, left, "╚══╦══╝", "y")
        put(4, left, "   ║   ", "y")
    # Title box: rows 2-4, columns 24-55, with its shadow.
    put(2, 24, "╔" + "═" * 30 + "╗", "f")
    put(3, 24, "║", "f")
    put(3, 25, "S P R E A D W I S E".center(30), "t")
    put(3, 55, "║", "f")
    put(4, 24, "╚" + "═" * 30 + "╝", "f")
    paint(3, 56, 57, "s")
    paint(4, 56, 57, "s")
    # Row 5: a black band with the subtitle either side of the box shadow.
    for c in range(1, 81):
        pic[4][c - 1] = " "
    paint(5, 1, 80, "k")
    put(5, 3, "Football Handicapping", "k")
    put(5, 60, "The 1995 Season", "c")
    paint(5, 26, 57, "s")
    for c in range(26, 58):
        pic[4][c - 1] = "▀"  # under the shadow: the box's edge as a dark rim
    # Rows 6-23: the desktop, blank in the program's desktop colours (a pattern there would
    # be sent again every time a window over it closes).
    for row in range(6, 24):
        for c in range(1, 81):
            pic[row - 1][c - 1] = " "
        paint(row, 1, 80, "d")
    # Row 24: the sideline with the yard numbers, end zones at both ends.
    for c in range(1, 81):
        pic[23][c - 1] = "═"
    paint(24, 1, 80, "w")
    put(24, 1, " SPREAD ", "r")
    put(24, 73, "  WISE  ", "e")
    marks = ["G", "10", "20", "30", "40", "50", "40", "30", "20", "10", "G"]
    for i, m in enumerate(marks):
        col = 11 + i * 6  # the yard lines, columns 11 to 71
        put(24, col - 1, "╡" + m + "╞", "w")
    # Row 25: the status line, shown in the program's bar colours.
    status = " Spreadwise   1995 Season   Against The Line" + " " * 17 + "F1=Help  F10=Quit "
    put(25, 1, status.ljust(80)[:80], "b")
    return ["".join(r) for r in pic], colors, ["".join(r) for r in leg]


# ---------------------------------------------------------------------------------------------
# Writing

def write_lines(name, lines):
    with open(source_path(name), "w", encoding="utf-8", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")


def game_line(row):
    return ",".join("NL" if (i == 3 and x == NO_LINE) else str(x) for i, x in enumerate(row))


def generate():
    os.makedirs(FIXTURE_DIR, exist_ok=True)
    rng = random.Random(SEED)
    note = "# Test season: made up by tools/season/gen/make_season.py (seed %d), not a real season." % SEED
    write_lines("teams.csv", ["team,name,division,home_field", note] +
                ["%d,%s,%d,%d" % (i + 1, n, d, home_field(i + 1)) for i, (n, d) in enumerate(TEAMS)])
    dates = sunday_dates(950903, 17) + PLAYOFF_DATES
    write_lines("weeks.csv", ["week,date", note] + ["%d,%06d" % (w + 1, d) for w, d in enumerate(dates)])
    all_teams = list(range(1, 31))
    games = make_schedule(rng, all_teams)
    write_lines("schedule.csv", [",".join(GAME_COLUMNS), note] +
                [game_line([w, v, h, NO_LINE] + [0] * 8) for w, v, h in games])
    write_lines("playoffs.csv", ["week,game,caption,visitor,home,line", note] +
                ["%d,%d,%s,0,0,NL" % p for p in PLAYOFFS])
    write_lines("lastseason_weeks.csv", ["week,date", note] +
                ["%d,%06d" % (w + 1, d) for w, d in enumerate(sunday_dates(940904, 17))])
    old_teams = [t for t in all_teams if t not in NEW_TEAMS]
    old_games = make_schedule(rng, old_teams)
    write_lines("lastseason.csv", [",".join(GAME_COLUMNS), note] +
                [game_line(r) for r in last_season_games(rng, old_games)])
    pic, colors, leg = opening_picture()
    write_lines("opening.txt", pic + ["@colors"] +
                ["@color %s %d" % (k, v) for k, v in colors.items()] + leg)


# ---------------------------------------------------------------------------------------------
# Checking: every rule of the builder's source formats, and the test season's own promises

def cp437_ok(ch):
    if 32 <= ord(ch) <= 126:
        return True
    try:
        return ch.encode("cp437")[0] >= 128
    except UnicodeEncodeError:
        return False


def read_text(name):
    with open(source_path(name), encoding="utf-8", newline="") as f:
        text = f.read()
    return [l[:-1] if l.endswith("\r") else l for l in text.split("\n")[:-1]] if text.endswith("\n") \
        else [l[:-1] if l.endswith("\r") else l for l in text.split("\n")]


def parse_csv(lines, header, errors, where):
    if not lines or lines[0] != header:
        errors.append("%s: the first line must be the header %r" % (where, header))
        return []
    rows = []
    for n, line in enumerate(lines[1:], 2):
        if line.startswith("#"):
            continue
        fields = line.split(",")
        if len(fields) != header.count(",") + 1:
            errors.append("%s line %d: %d fields" % (where, n, len(fields)))
            continue
        rows.append((n, fields))
    return rows


def as_int(text, lo, hi, errors, where):
    if not re.fullmatch(r"-?\d+", text) or not lo <= int(text) <= hi:
        errors.append("%s: %r is not a whole number from %d to %d" % (where, text, lo, hi))
        return None
    return int(text)


def name_order(name):
    """Alphabetical as a reader files them: case ignored, "St." read as "Saint"."""
    return re.sub(r"^St\. ", "Saint ", name).lower()


def check_teams(lines):
    errors = []
    rows = parse_csv(lines, "team,name,division,home_field", errors, "teams.csv")
    if len(rows) != 30:
        errors.append("teams.csv: %d teams, not 30" % len(rows))
    names, divs = [], []
    for i, (n, f) in enumerate(rows):
        where = "teams.csv line %d" % n
        if as_int(f[0], 1, 30, errors, where) != i + 1:
            errors.append("%s: team %s out of order" % (where, f[0]))
        if not 1 <= len(f[1]) <= 13 or not all(cp437_ok(c) for c in f[1]):
            errors.append("%s: name %r must be 1-13 code page 437 characters" % (where, f[1]))
        names.append(f[1])
        divs.append(as_int(f[2], 1, 6, errors, where))
        as_int(f[3], 0, 9, errors, where)
    if sorted(names, key=name_order) != names:
        errors.append("teams.csv: teams are not numbered in the order of their names")
    for d in range(1, 7):
        if d not in divs:
            errors.append("teams.csv: division %d has no team" % d)
    return errors


def check_weeks(lines, name, count):
    errors = []
    rows = parse_csv(lines, "week,date", errors, name)
    if len(rows) != count:
        errors.append("%s: %d weeks, not %d" % (name, len(rows), count))
    dates = []
    for i, (n, f) in enumerate(rows):
        where = "%s line %d" % (name, n)
        if as_int(f[0], 1, count, errors, where) != i + 1:
            errors.append("%s: week %s out of order" % (where, f[0]))
        d = f[1]
        if not re.fullmatch(r"\d{6}", d) or not 1 <= int(d[2:4]) <= 12 or not 1 <= int(d[4:]) <= 31:
            errors.append("%s: %r is not a YYMMDD date" % (where, d))
        else:
            dates.append(int(d))
    if dates != sorted(dates):
        errors.append("%s: dates do not rise" % name)
    return errors


def parse_games(lines, name, errors):
    games = []
    for n, f in parse_csv(lines, ",".join(GAME_COLUMNS), errors, name):
        where = "%s line %d" % (name, n)
        week = as_int(f[0], 1, 17, errors, where)
        v = as_int(f[1], 1, 30, errors, where)
        h = as_int(f[2], 1, 30, errors, where)
        line = NO_LINE if f[3] == "NL" else as_int(f[3], -32768, 32767, errors, where)
        stats = [as_int(x, -32768, 32767, errors, where) for x in f[4:]]
        if None in (week, v, h, line) or None in stats:
            continue
        if v == h:
            errors.append("%s: a team plays itself" % where)
        games.append((n, week, v, h, line, stats))
    return games


def check_season(games, teams, name):
    """The rules of a season: 16 games and one bye (weeks 4-11) per team, one game a week,
    division rivals home and away, other teams at most once, 8 home and 8 away."""
    errors = []
    per_team = {t: [] for t in teams}
    pairs = {}
    for n, w, v, h, line, stats in games:
        for t in (v, h):
            if t not in per_team:
                errors.append("%s line %d: team %d has no season here" % (name, n, t))
        if v in per_team and h in per_team:
            per_team[v].append((w, "A"))
            per_team[h].append((w, "H"))
            pairs.setdefault(frozenset((v, h)), []).append(h)
    for t, sched in per_team.items():
        weeks = sorted(w for w, _ in sched)
        if len(weeks) != 16:
            errors.append("%s: team %d plays %d games" % (name, t, len(weeks)))
        if len(set(weeks)) != len(weeks):
            errors.append("%s: team %d plays twice in a week" % (name, t))
        byes = set(range(1, 18)) - set(weeks)
        if len(byes) != 1 or not byes <= set(BYE_WEEKS):
            errors.append("%s: team %d has byes %s, not one in weeks 4-11" % (name, t, sorted(byes)))
        homes = sum(1 for _, s in sched if s == "H")
        if homes != 8:
            errors.append("%s: team %d has %d home games" % (name, t, homes))
    for a in teams:
        for b in teams:
            if a >= b:
                continue
            homes = pairs.get(frozenset((a, b)), [])
            if division_of(a) == division_of(b):
                if sorted(homes) != [a, b]:
                    errors.append("%s: division rivals %d and %d do not meet home and away" % (name, a, b))
            elif len(homes) > 1:
                errors.append("%s: teams %d and %d meet %d times" % (name, a, b, len(homes)))
    return errors


def check_schedule(lines):
    errors = []
    games = parse_games(lines, "schedule.csv", errors)
    errors += check_season(games, list(range(1, 31)), "schedule.csv")
    for n, w, v, h, line, stats in games:
        if line != NO_LINE or any(stats):
            errors.append("schedule.csv line %d: an unplayed game has a line or statistics" % n)
    return errors


def check_last_season(lines):
    errors = []
    games = parse_games(lines, "lastseason.csv", errors)
    errors += check_season(games, [t for t in range(1, 31) if t not in NEW_TEAMS], "lastseason.csv")
    sides = []
    for n, w, v, h, line, stats in games:
        where = "lastseason.csv line %d" % n
        if line == NO_LINE or line % 5 or not -200 <= line <= 200:
            errors.append("%s: closing line %d is not a half point within 20" % (where, line))
        for pts, rush, pas, to in (stats[0:4], stats[4:8]):
            sides.append((pts, rush, pas, to))
            if pts in (1,) or not 0 <= pts <= 70 or not 0 <= rush <= 350 or not 0 <= pas <= 500 \
                    or not 0 <= to <= 6:
                errors.append("%s: implausible figures %s" % (where, (pts, rush, pas, to)))
            if rush == 0 and pts == 0:
                errors.append("%s: a side without points or rushing yards reads as not played" % where)
    if sides:
        mean = [sum(s[i] for s in sides) / len(sides) for i in range(4)]
        for i, (lo, hi, what) in enumerate(((17, 23, "points"), (95, 125, "rushing yards"),
                                            (185, 235, "passing yards"), (1.3, 2.1, "turnovers"))):
            if not lo <= mean[i] <= hi:
                errors.append("lastseason.csv: mean %s %.1f outside %s-%s" % (what, mean[i], lo, hi))
        homefav = sum(1 for g in games if g[4] < 0) / len(games)
        if not 0.5 <= homefav <= 0.8:
            errors.append("lastseason.csv: home teams favoured in %.0f%% of games" % (100 * homefav))
    return errors


def check_playoffs(lines):
    errors = []
    rows = parse_csv(lines, "week,game,caption,visitor,home,line", errors, "playoffs.csv")
    expect = [(18, 1), (18, 2), (18, 3), (18, 4), (19, 1), (19, 2), (19, 3), (19, 4), (20, 1),
              (20, 2), (21, 1)]
    if len(rows) != 11:
        errors.append("playoffs.csv: %d games, not 11" % len(rows))
    for (n, f), (w, g) in zip(rows, expect):
        where = "playoffs.csv line %d" % n
        if (f[0], f[1]) != (str(w), str(g)):
            errors.append("%s: expected week %d game %d" % (where, w, g))
        if not 1 <= len(f[2]) <= 24 or not all(cp437_ok(c) for c in f[2]):
            errors.append("%s: caption %r must be 1-24 characters" % (where, f[2]))
        as_int(f[3], 0, 30, errors, where)
        as_int(f[4], 0, 30, errors, where)
        if f[5] != "NL":
            as_int(f[5], -32768, 32767, errors, where)
    return errors


def check_help(lines):
    """Sections: ASCII 32-126, at most 69 characters a line, at most 85 lines with the two hidden
    ones, no line starting with "|", every required topic once."""
    errors = []
    sections = []  # (topics, lines, first line number)
    topics_run = None
    for n, line in enumerate(lines, 1):
        m = re.fullmatch(r"@topic (\d+)", line)
        if m:
            if topics_run is None or sections[-1][1]:
                sections.append(([], [], n))
            sections[-1][0].append(int(m.group(1)))
            topics_run = True
            continue
        if line.startswith("@"):
            errors.append("help.txt line %d: unknown directive %r" % (n, line))
        if not sections:
            if line and not line.startswith("#"):
                errors.append("help.txt line %d: text outside a section" % n)
            continue
        sections[-1][1].append(line)
        if line.startswith("#"):
            errors.append("help.txt line %d: a '#' line inside a section would be shown" % n)
        if len(line) > 69:
            errors.append("help.txt line %d: %d characters" % (n, len(line)))
        if any(not 32 <= ord(c) <= 126 for c in line):
            errors.append("help.txt line %d: not plain ASCII" % n)
        if line.startswith("|"):
            errors.append("help.txt line %d: starts with '|'" % n)
    seen = []
    for topics, body, n in sections:
        while body and not body[-1].strip():
            body.pop()
        if len(body) > 85:
            errors.append("help.txt line %d: section of %d lines" % (n, len(body)))
        if len(body) < 3 or not body[0].strip() or body[1].strip():
            errors.append("help.txt line %d: a section starts with a title and a blank line" % n)
        seen += topics
    for t in REQUIRED_TOPICS:
        if t not in seen:
            errors.append("help.txt: no section for topic %d" % t)
    for t in set(seen):
        if seen.count(t) > 1:
            errors.append("help.txt: topic %d has more than one section" % t)
    return errors


def check_opening(lines):
    errors = []
    if len(lines) < 51 or lines[25] != "@colors":
        return ["opening.txt: 25 picture lines, then '@colors'"]
    pic = lines[:25]
    colors = {}
    rest = lines[26:]
    while rest and rest[0].startswith("@color "):
        m = re.fullmatch(r"@color ([A-Za-z0-9]) (\d{1,3})", rest[0])
        if not m or int(m.group(2)) > 255:
            errors.append("opening.txt: bad legend line %r" % rest[0])
        else:
            colors[m.group(1)] = int(m.group(2))
        rest = rest[1:]
    leg = rest
    if len(leg) != 25:
        errors.append("opening.txt: %d legend lines, not 25" % len(leg))
    for r, line in enumerate(pic, 1):
        if len(line) != 80 or not all(cp437_ok(c) for c in line):
            errors.append("opening.txt: picture row %d must be 80 code page 437 characters" % r)
    for r, line in enumerate(leg, 1):
        if len(line) != 80 or any(c not in colors for c in line):
            errors.append("opening.txt: legend row %d must be 80 defined legend characters" % r)
    if errors:
        return errors
    attr = lambda r, c: colors[leg[r - 1][c - 1]]
    box = [pic[r - 1][23:55] for r in (2, 3, 4)]
    if not (box[0] == "╔" + "═" * 30 + "╗" and box[2] == "╚" + "═" * 30 + "╝"
            and box[1][0] == "║" and box[1][-1] == "║"
            and "SPREADWISE" in box[1].replace(" ", "").upper()):
        errors.append("opening.txt: rows 2-4, columns 24-55 must be a double box with the name")
    shadow = [(r, c) for r in (3, 4) for c in (56, 57)] + [(5, c) for c in range(26, 58)]
    if any(attr(r, c) != 8 for r, c in shadow):
        errors.append("opening.txt: the title box's shadow must be attribute 8")
    if not pic[4].strip() or not pic[23].strip():
        errors.append("opening.txt: rows 5 and 24 must show something")
    if "F1=Help" not in pic[24] or "F10=Quit" not in pic[24]:
        errors.append("opening.txt: row 25 should be the status line")
    return errors


def check_all():
    errors = []
    for name, check in (("teams.csv", check_teams),
                        ("weeks.csv", lambda l: check_weeks(l, "weeks.csv", 21)),
                        ("schedule.csv", check_schedule), ("playoffs.csv", check_playoffs),
                        ("lastseason_weeks.csv", lambda l: check_weeks(l, "lastseason_weeks.csv", 17)),
                        ("lastseason.csv", check_last_season), ("help.txt", check_help),
                        ("opening.txt", check_opening)):
        try:
            lines = read_text(name)
        except OSError as e:
            errors.append("%s: %s" % (name, e))
            continue
        errors += check(lines)
    weeks = read_text("weeks.csv")
    want = sunday_dates(950903, 17) + PLAYOFF_DATES
    got = [int(l.split(",")[1]) for l in weeks[1:] if not l.startswith("#")]
    if got != want:
        errors.append("weeks.csv: the dates are not the 1995 Sundays and playoff dates")
    return errors


def summary():
    lines = read_text("lastseason.csv")
    games = parse_games(lines, "lastseason.csv", [])
    sides = [g[5][0:4] for g in games] + [g[5][4:8] for g in games]
    mean = [sum(s[i] for s in sides) / len(sides) for i in range(4)]
    print("last season: %d games; means: points %.1f, rush %.1f, pass %.1f, turnovers %.2f"
          % (len(games), *mean))


def main():
    if "--check" not in sys.argv[1:]:
        generate()
    errors = check_all()
    for e in errors:
        print(e)
    if errors:
        print("%d problem(s)" % len(errors))
        return 1
    summary()
    print("all sources in %s and %s pass" % (FIXTURE_DIR, DATA_DIR))
    return 0


if __name__ == "__main__":
    sys.exit(main())
