#!/usr/bin/env python3
"""Writes the made-up season that the tests of Spreadwise run on, and checks its sources.

    python3 make_season.py           regenerate the CSV files and opening.txt, then check all
    python3 make_season.py --check   only check the sources (help.txt included)

The CSV files go to tests/fixtures/season; opening.txt, like help.txt, lives in
tools/season/data and is shared with the real season that ships.

The check builds the sources with spw-season (SPW_SEASON_BIN, else build/spw-season of this
checkout), which holds every rule of their format, the help text's included; then it checks
what this season promises besides.

The output depends only on SEED below, so a run reproduces the committed files byte for byte.
Only the Python standard library is used.
"""

import datetime
import os
import random
import subprocess
import sys
import tempfile

import season_rules as rules

SEED = 19950903
HERE = os.path.dirname(os.path.abspath(__file__))
DATA_DIR = os.path.normpath(os.path.join(HERE, "..", "data"))  # help.txt, opening.txt
FIXTURE_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "..", "tests", "fixtures", "season"))
SHARED_FILES = ("help.txt", "opening.txt")
SOURCE_FILES = ("teams.csv", "weeks.csv", "schedule.csv", "playoffs.csv", "lastseason_weeks.csv",
                "lastseason.csv") + SHARED_FILES
BUILDER = os.environ.get("SPW_SEASON_BIN") or os.path.normpath(
    os.path.join(HERE, "..", "..", "..", "build", "spw-season"))


def source_path(name):
    return os.path.join(DATA_DIR if name in SHARED_FILES else FIXTURE_DIR, name)

# ---------------------------------------------------------------------------------------------
# The league

# Team number = position in this list (alphabetical by stored name); division code 1..6:
# 1 American East, 2 American Central, 3 American West, 4 National East, 5 National Central,
# 6 National West.
TEAMS = [
    ("Arizona", 4), ("Atlanta", 6), ("Buffalo", 1), ("Carolina", 6), ("Chicago", 5),
    ("Cincinnati", 2), ("Cleveland", 2), ("Dallas", 4), ("Denver", 3), ("Detroit", 5),
    ("Green Bay", 5), ("Houston", 2), ("Indianapolis", 1), ("Jacksonville", 2),
    ("Kansas City", 3), ("Miami", 1), ("Minnesota", 5), ("New England", 1),
    ("New Orleans", 6), ("NY Giants", 4), ("NY Jets", 1), ("Oakland", 3),
    ("Philadelphia", 4), ("Pittsburgh", 2), ("St. Louis", 6), ("San Diego", 3),
    ("San Francisco", 6), ("Seattle", 3), ("Tampa Bay", 5), ("Washington", 4),
]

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

BYE_WEEKS = range(4, 12)


def division_of(team):
    return TEAMS[team - 1][1]


def conference_of(team):
    return (division_of(team) - 1) // 3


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
    return ",".join(str(x) for x in row)


def generate():
    os.makedirs(FIXTURE_DIR, exist_ok=True)
    rng = random.Random(SEED)
    note = "# Test season: made up by tools/season/gen/make_season.py (seed %d), not a real season." % SEED
    write_lines("teams.csv", [rules.TEAMS_HEADER, note] +
                ["%d,%s,%d,%d" % (i + 1, n, d, home_field(i + 1)) for i, (n, d) in enumerate(TEAMS)])
    dates = rules.sundays(datetime.date(1995, 9, 3), rules.WEEKS) + rules.PLAYOFF_DATES
    write_lines("weeks.csv", [rules.WEEKS_HEADER, note] + ["%d,%s" % (w + 1, d) for w, d in enumerate(dates)])
    all_teams = list(range(1, 31))
    games = make_schedule(rng, all_teams)
    write_lines("schedule.csv", [rules.GAME_HEADER, note] +
                [game_line([w, v, h, rules.NO_LINE] + [0] * 8) for w, v, h in games])
    write_lines("playoffs.csv", [rules.PLAYOFFS_HEADER, note] +
                ["%d,%d,%s,0,0,%s" % (p + (rules.NO_LINE,)) for p in rules.PLAYOFFS])
    write_lines("lastseason_weeks.csv", [rules.WEEKS_HEADER, note] +
                ["%d,%s" % (w + 1, d) for w, d in enumerate(rules.sundays(datetime.date(1994, 9, 4), rules.WEEKS))])
    old_teams = [t for t in all_teams if t not in rules.NEW_TEAM_NUMBERS]
    old_games = make_schedule(rng, old_teams)
    write_lines("lastseason.csv", [rules.GAME_HEADER, note] +
                [game_line(r) for r in last_season_games(rng, old_games)])
    pic, colors, leg = opening_picture()
    write_lines("opening.txt", pic + ["@colors"] +
                ["@color %s %d" % (k, v) for k, v in colors.items()] + leg)


# ---------------------------------------------------------------------------------------------
# Checking: the builder for the format of every source, then the test season's own promises.
# The promises read sources that the builder has accepted.

def read_text(name):
    with open(source_path(name), encoding="utf-8", newline="") as f:
        return f.read()


def builder_errors(texts):
    """What spw-season build says of the sources (file name -> text), one line a problem."""
    if not os.access(BUILDER, os.X_OK):
        return ["%s: not found; build it (cmake --build build) or name it in SPW_SEASON_BIN" % BUILDER]
    with tempfile.TemporaryDirectory(prefix="spw-season-check-") as tmp:
        src, out = os.path.join(tmp, "src"), os.path.join(tmp, "out")
        os.mkdir(src)
        os.mkdir(out)
        for name, text in texts.items():
            with open(os.path.join(src, name), "w", encoding="utf-8", newline="") as f:
                f.write(text)
        run = subprocess.run([BUILDER, "build", src, out], capture_output=True, text=True,
                             stdin=subprocess.DEVNULL)
    errors = [l for l in run.stderr.splitlines() if l.strip()]
    if run.returncode != 0 and not errors:
        errors.append("spw-season build ended with status %d" % run.returncode)
    return errors if run.returncode != 0 else []


def rows_of(lines):
    """(line number, fields) of the data rows: the header, comments and blank lines left out."""
    rows = [(n, l.split(",")) for n, l in enumerate(lines, 1) if l.strip() and not l.startswith("#")]
    return rows[1:]


def parse_games(lines):
    """(line, week, visitor, home, line in tenths or NO_LINE, the eight statistics) per game."""
    games = []
    for n, f in rows_of(lines):
        line = rules.NO_LINE if f[3].strip() == rules.NO_LINE else int(f[3])
        games.append((n, int(f[0]), int(f[1]), int(f[2]), line, [int(x) for x in f[4:]]))
    return games


def check_teams(lines):
    names = [f[1] for _, f in rows_of(lines)]
    if sorted(names, key=rules.name_order) != names:
        return ["teams.csv: teams are not numbered in the order of their names"]
    return []


def check_dates(weeks, last_weeks):
    errors = []
    if [f[1] for _, f in rows_of(weeks)] != rules.sundays(datetime.date(1995, 9, 3), rules.WEEKS) + rules.PLAYOFF_DATES:
        errors.append("weeks.csv: the dates are not the 1995 Sundays and playoff dates")
    if [f[1] for _, f in rows_of(last_weeks)] != rules.sundays(datetime.date(1994, 9, 4), rules.WEEKS):
        errors.append("lastseason_weeks.csv: the dates are not the 1994 Sundays")
    return errors


def check_test_season(games, teams, file):
    """The league's rules of a season, and what this one promises besides: every bye in weeks
    4-11, 8 home games a team, teams of different divisions meeting at most once."""
    division = {t: division_of(t) for t in range(1, 31)}
    errors = rules.check_season([g[:4] for g in games], teams, division, file)
    weeks = {t: set() for t in teams}
    homes = {t: 0 for t in teams}
    pairs = {}
    for n, w, v, h, line, stats in games:
        for t in (v, h):
            weeks.get(t, set()).add(w)
        if h in homes:
            homes[h] += 1
        pairs.setdefault(frozenset((v, h)), []).append(n)
    for t in teams:
        byes = set(range(1, rules.WEEKS + 1)) - weeks[t]
        if len(byes) == 1 and not byes <= set(BYE_WEEKS):
            errors.append("%s: team %d has its bye in week %d, not in weeks 4-11" % (file, t, byes.pop()))
        if homes[t] != 8:
            errors.append("%s: team %d has %d home games, needs 8" % (file, t, homes[t]))
    for pair, lines in pairs.items():
        a, b = sorted(pair)
        if division_of(a) != division_of(b) and len(lines) > 1:
            errors.append("%s:%d: teams %d and %d meet again (line %d)" % (file, lines[1], a, b, lines[0]))
    return errors


def check_schedule(lines):
    games = parse_games(lines)
    errors = check_test_season(games, list(range(1, 31)), "schedule.csv")
    for n, w, v, h, line, stats in games:
        if line != rules.NO_LINE or any(stats):
            errors.append("schedule.csv:%d: an unplayed game has a line or statistics" % n)
    return errors


def check_last_season(lines):
    games = parse_games(lines)
    errors = check_test_season(games, [t for t in range(1, 31) if t not in rules.NEW_TEAM_NUMBERS], "lastseason.csv")
    sides = []
    for n, w, v, h, line, stats in games:
        where = "lastseason.csv:%d" % n
        if line == rules.NO_LINE or line % 5 or not -200 <= line <= 200:
            errors.append("%s: closing line %s is not a half point within 20" % (where, line))
        for pts, rush, pas, to in (stats[0:4], stats[4:8]):
            sides.append((pts, rush, pas, to))
            if pts == 1 or not 0 <= pts <= 70 or not 0 <= rush <= 350 or not 0 <= pas <= 500 or not 0 <= to <= 6:
                errors.append("%s: implausible figures %s" % (where, (pts, rush, pas, to)))
        if not rules.counts_as_played(stats[0], stats[1], stats[4]):
            errors.append("%s: a game without points or visitor rushing yards reads as not played" % where)
    if sides:
        mean = [sum(s[i] for s in sides) / len(sides) for i in range(4)]
        for i, (lo, hi, what) in enumerate(((17, 23, "points"), (95, 125, "rushing yards"),
                                            (185, 235, "passing yards"), (1.3, 2.1, "turnovers"))):
            if not lo <= mean[i] <= hi:
                errors.append("lastseason.csv: mean %s %.1f outside %s-%s" % (what, mean[i], lo, hi))
        homefav = sum(1 for g in games if g[4] != rules.NO_LINE and g[4] < 0) / len(games)
        if not 0.5 <= homefav <= 0.8:
            errors.append("lastseason.csv: home teams favoured in %.0f%% of games" % (100 * homefav))
    return errors


def check_playoffs(lines):
    want = [[str(w), str(g), caption, "0", "0", rules.NO_LINE] for w, g, caption in rules.PLAYOFFS]
    if [f for _, f in rows_of(lines)] != want:
        return ["playoffs.csv: not the 11 captioned games, teams not known yet and no line"]
    return []


def check_opening(lines):
    pic = lines[:25]
    k = 26
    colors = {}
    while lines[k].startswith("@color "):
        colors[lines[k][7]] = int(lines[k][9:])
        k += 1
    leg = lines[k:k + 25]
    errors = []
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


def check_all(replaced=None):
    """Every problem of the sources, the committed ones or these with some replaced (file
    name -> text): the builder's first; the promises only of sources it accepts."""
    texts = {}
    for name in SOURCE_FILES:
        try:
            texts[name] = read_text(name)
        except OSError as e:
            return ["%s: %s" % (name, e)]
    texts.update(replaced or {})
    errors = builder_errors(texts)
    if errors:
        return errors
    lines = {name: rules.lines_of(text.lstrip("\ufeff")) for name, text in texts.items()}
    return (check_teams(lines["teams.csv"]) + check_dates(lines["weeks.csv"], lines["lastseason_weeks.csv"]) +
            check_schedule(lines["schedule.csv"]) + check_playoffs(lines["playoffs.csv"]) +
            check_last_season(lines["lastseason.csv"]) + check_opening(lines["opening.txt"]))


def summary():
    games = parse_games(rules.lines_of(read_text("lastseason.csv")))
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
