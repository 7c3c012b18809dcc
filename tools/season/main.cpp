// spw-season: builds the season, help and opening screen files from their sources and
// dumps them back; imports a week's statistics or lines, exports a season to CSV files,
// checks a season directory and backtests the analysis over a season.
#include <signal.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands.hpp"
#include "store/diskio.hpp"
#include "store/helpfile.hpp"
#include "store/seasoncopy.hpp"

namespace {

namespace fs = std::filesystem;

// Parses the command line of spw-season and hands each command to its function in spw::season.
// Commands() is the table: for each name its help text, the number of positional arguments, the
// options it takes and the function to run. main sorts the arguments against that entry, checks
// their number and returns what the function returns as the exit status; Usage answers a wrong
// command line with the help on standard error and status 2. Before it reads any argument, main
// swaps the disk calls for counting ones when SPW_SEASON_KILL_AT asks for it.
const char* kOverview = R"(Usage:
  spw-season build SRC_DIR OUT_DIR [--force]
  spw-season dump DAT_DIR OUT_DIR [--force] [--strict]
  spw-season import [--lines] CSV_FILE [SEASON_DIR]
  spw-season export SEASON_DIR OUT_DIR [--force]
  spw-season backup SEASON_DIR
  spw-season restore SEASON_DIR [latest | BACKUP]
  spw-season check SEASON_DIR
  spw-season board SEASON_DIR --week N
  spw-season backtest SEASON_DIR... [--under ROOT] [--games N] [--last-year on|off]
                      [--from-week W] [--totals TOTALS_CSV | --totals-each NAME]
                      [--vig PERCENT] [--csv FILE] [--season-csv FILE] [--chart] [--force]
  spw-season report SEASON_DIR OUT.html [--week N] [--force]
  spw-season COMMAND --help     all about one command
  spw-season --version

build     the season, help and opening-screen files from their readable sources
dump      those files back to sources, a season in progress too
import    a week's statistics (or, with --lines, its spreads) from a CSV file into a season
export    a season's games, bets, picks and ledger as CSV files for a spreadsheet
backup    a copy of the season's schedule, bets and picks under backup/ of its directory
restore   the backups listed, or one of them put back
check     every problem a season directory has, one line each; it changes nothing
board     the week's board: every game with its spread, projections and play
backtest  the analysis's plays over one season or several, graded against the final scores
report    a season's bankroll, records, ledger, backtest and board as one HTML page

A season directory holds one season: its schedule SCHEDyyP.DAT names it (SCHED24P.DAT is
the season of 2024), and its other files carry its year too (TEAMS24P.DAT, BETS24P.DAT,
PICKS24P.DAT, SPW2023.DAT for the season before). Every season but 1995 has its league's
shape in SHAPEyyP.TXT (teams, games, weeks, playoff rounds, divisions, new teams, neutral
sites); import, export, check and backtest read the files by it. A directory with no
season, or with more than one, is named with what it holds and nothing is done.

Options may stand anywhere after the command. Messages show the bytes of a file or a path
that a terminal would act on as escapes (\x1b, \0, \t, a backslash as \\), and a field of a
file cut after 40 characters, then "...". build, dump, import and backtest list the first 100
problems they find, then how many more there are; check lists every one.

Outputs replace only regular files: a pipe, a device, a directory or a symbolic link where
an output goes, or a file that the command reads (by whatever path or link it is named),
is named on standard error and refused, --force or not, and nothing is written.
)";

// This text breaks off just before the list of help topics. BuildHelp() adds the numbers, indented
// to the 24 columns the source descriptions use here, and then kBuildHelpEnd, so it has to end
// with a newline and is not to be printed by itself. Like the other help texts it is a raw string:
// line breaks, blanks and backslashes are printed as typed, and a closing parenthesis followed
// directly by a double quote would end it.
const char* kBuildHelp = R"(Usage: spw-season build SRC_DIR OUT_DIR [--force]

Reads the season sources in SRC_DIR, checks all of them, and only when every check passes
writes the season's files into OUT_DIR: SCHEDyyP.DAT, SPW<year-1>.DAT, TEAMSyyP.DAT (yy the
season's year; SCHED95P.DAT, SPW1994.DAT and TEAMS95P.DAT for 1995), SPW.IDX, SPW.TXT and
SPW-OPN.DAT, and SHAPEyyP.TXT for a season whose sources have season.csv. OUT_DIR holds one
season: when it holds another season's schedule, nothing is written, even with --force.
Each problem is reported as "file:line: message" on standard error; then the exit
status is 1 and nothing is written.

It does not replace a file without being told: when OUT_DIR already holds any of the six
files (a season directory's SCHED95P.DAT holds the games entered there), each one is named
on standard error, the exit status is 1 and nothing is written. --force replaces them, but
only regular files that are not sources being read. The six are replaced together: each is
written under a temporary name, a journal (.spw-journal) names them, and each is renamed
over the file it replaces. A failure before the journal is down leaves the files that were
there as they were; a command killed at any moment leaves the whole earlier set or the
whole new one, which the next spw-season command in OUT_DIR, or Spreadwise started there,
completes or takes back before it reads a file. While Spreadwise runs in OUT_DIR nothing is
written and the exit status is 1.

A source larger than 1 MB (1048576 bytes), or with a line longer than 1024 bytes, is
refused without being read: no sound source comes near either.

Sources (UTF-8 text, a byte-order mark allowed, LF or CRLF; a header line with exactly these
columns; lines starting with "#" are comments; fields separated by commas, no quoting, no
commas inside texts). Sources with season.csv are a season of any shape
(tools/season/seasons/YYYY); without it they are the 1995 season's, as further below.
  season.csv            key,value: year,YYYY (1990-2089), games_per_team,N (1-17),
                        regular_weeks,W (1-18), each once.
  divisions.csv         division,name,conference: divisions 1.. in order (at most 8), name
                        1..20 ASCII characters, conference AFC or NFC.
  teams.csv             as below, with last_season: the team's number in the season
                        before's teams.csv, 0 for a new team; two teams never go on from
                        one. One row per team (2-32). full_name,abbreviations may follow,
                        as below.
  weeks.csv             weeks 1..W, then one for each playoff round.
  schedule.csv          as below, with neutral (1 a neutral site, else 0); every team plays
                        N games in N different weeks of 1..W.
  playoffs.csv          as below, with neutral; the rounds are the weeks after W its rows
                        name, each of as many games as its highest game number (at most 4
                        rounds of 6).
  lastseason_weeks.csv  the season before's weeks, as many as its rows (none: no season
                        before).
  lastseason.csv        the season before's games under this season's numbers; no game of
                        a new team; a team whose opponent did not go on has fewer games.
  help.txt, opening.txt as below; the build gathers tools/season/data's beside each real
                        season in build/seasons-src/YYYY. "1995 Season" in the picture
                        shows the season's year.
The 1995 season's sources:
  teams.csv             team,name,division,home_field: 30 rows, teams 1..30 in order; name
                        1..13 characters of code page 437; division 1 American East,
                        2 American Central, 3 American West, 4 National East, 5 National
                        Central, 6 National West (every division used); home_field 0..9.
                        Two more columns may follow, full_name,abbreviations: the team's
                        city and nickname ("Dallas Cowboys", ASCII, at most 40) and 1 to 4
                        abbreviations of 1..6 letters or digits separated by blanks, none
                        of another team ("LARM RAM"); the build then writes NAMESyyP.TXT,
                        the names the import accepts.
  weeks.csv             week,date: 21 rows, weeks 1..21 in order, date YYMMDD, each date
                        after the one of the week before.
  schedule.csv          week,visitor,home,line,visitor_points,visitor_rush,visitor_pass,
                        visitor_turnovers,home_points,home_rush,home_pass,home_turnovers:
                        one row per game of weeks 1..17, any order; line in tenths seen
                        from the home team (-35 = home favoured by 3.5) or NL; statistics
                        whole numbers, points and turnovers 0 or more (all 0 before the
                        game is played). Every team plays 16 games in 16 different weeks
                        (one bye) and never itself.
  playoffs.csv          week,game,caption,visitor,home,line: 11 rows, week 18 games 1-4,
                        19 games 1-4, 20 games 1-2, 21 game 1; caption 1..24 characters;
                        visitor and home both 0 (not known yet) or both teams; line as above.
                        When a game has its final score, eight more columns follow:
                        visitor_points,visitor_rush,visitor_pass,visitor_turnovers,
                        home_points,home_rush,home_pass,home_turnovers, as in schedule.csv,
                        all empty for a game without one (dump writes them so).
  lastseason_weeks.csv  week,date: 17 rows, as weeks.csv.
  lastseason.csv        as schedule.csv, last season: the new teams (4 and 14 in 1995) do
                        not appear, every other team has 16 games.
  help.txt              "@topic N" starts a section (several "@topic" lines in a row share
                        it); its first two lines, a title and a blank line, are hidden, and
                        the text shown follows them. ASCII 32..126 only, at most 69
                        characters a line and 85 lines a section, no line starting with "|";
                        trailing blank lines of a section are dropped; "#" lines before the
                        first section are comments. Every topic the program asks for has a
                        section:
)";

// After the topic list, which comes from the program's own.
const char* kBuildHelpEnd = R"(  opening.txt           25 picture lines of 80 characters (code page 437 characters), a line
                        "@colors", lines "@color X NNN" (legend letter or digit X, attribute
                        0-255), then 25 lines of 80 legend characters, one per cell. Rows
                        2-4, columns 24-55 hold the title box (blanked after start-up); rows
                        6-23 and 25 take the program's colours.
)";

const char* kDumpHelp = R"(Usage: spw-season dump DAT_DIR OUT_DIR [--force] [--strict]

Reads the files of the season whose SCHEDyyP.DAT is in DAT_DIR, its shape from SHAPEyyP.TXT
(the 1995 files need none), SPW.IDX, SPW.TXT and SPW-OPN.DAT, and writes their sources (see
spw-season build --help) into OUT_DIR, so that dump then build gives the same files byte for
byte. A directory with the schedules of two seasons, or a season's files without their shape
file, are refused. last_season is written as the team's own number (0 for a new team): the
files record only which teams are new.

A season in progress dumps too. Data entry stores a game's statistics in the copy of the
team they were entered for, so the two copies of a game differ until both teams are
entered: the copy that holds statistics is the game. When both copies hold statistics and
differ, the game is named on standard error ("dump: week 5 Dallas at NY Giants: the two
copies differ"), the home team's copy is written and the exit status stays 0; --strict
refuses instead (exit status 1, nothing written). Build then writes that copy into both
slots.

What the sources cannot hold (reserved bytes that are not zero, a help section the help
format cannot hold, differing copies of a game of last season, ...) is reported on
standard error with where it is; then the exit status is 1 and nothing is written.

Existing sources in OUT_DIR are named and kept unless --force replaces them; the set is
written whole or not at all, as build writes its files. While Spreadwise runs in OUT_DIR
nothing is written. No file of DAT_DIR is replaced, whatever name reaches it. A file of
DAT_DIR larger than a sound one (SCHED95P.DAT, SPW1994.DAT, TEAMS95P.DAT and SPW-OPN.DAT
have their sizes, SPW.IDX at most 393216 bytes, SPW.TXT at most 1048576) is refused without
being read.
)";

// All three forms in the usage lines go through one entry and one call of spw::season::Import.
// Only --lines is passed on as a flag; a bets or picks file is given like a statistics file, and
// KindOfHeader can tell them apart by the column names, so the names quoted here as its marks
// (bet, or team with games_used) must agree with that function.
const char* kImportHelp = R"(Usage: spw-season import CSV_FILE [SEASON_DIR]
       spw-season import --lines CSV_FILE [SEASON_DIR]
       spw-season import BETS_OR_PICKS_CSV [SEASON_DIR]

Takes the statistics of a week's games from CSV_FILE into the season in SEASON_DIR (by
default the current directory), as Data Entry would store them for both teams of each game,
and grades every bet and pick on those games as Data Entry grades them: a game without
points and without the visitor's rushing yards counts as not played and grades nothing.

CSV_FILE has a header line naming its columns, in any order:
  week,visitor,home,visitor_points,visitor_rush,visitor_pass,visitor_turnovers,
  home_points,home_rush,home_pass,home_turnovers
then one line per game. These are the columns of the builder's schedule.csv; its line
column (and the spread and played columns of an exported games.csv) may be there and is
not imported. The week is a week of the season (1 to 21 in 1995): a playoff week's game is
the paired one of those teams (the pairings are entered in Analysis, Picks), whose record
takes the final score with its week and whose bets and picks are graded as Data Entry
grades them. A team is its number (1..30 in 1995) or a name of it, in any case, blanks
around it and runs of blanks inside ignored: its stored name (Dallas, NY Giants), city and
nickname (Dallas Cowboys), nickname (Cowboys), city when one team has it, or an
abbreviation of the season (DAL), as the season's NAMESyyP.TXT lists them (HOU is the
Oilers until 1996, the Texans from 2002). A 1995 directory without that file takes the
names of the 1995 sources built in; another season without it has its stored names only. A
name that fits two teams is refused with the teams it fits ("'Los Angeles' fits LA Raiders
and LA Rams"), an unknown one is answered with the nearest names. Points and turnovers are whole numbers 0 to 999 and yards -99 to 999, what the entry
form takes. Fields may be quoted as RFC 4180 has it; CRLF line ends and a
UTF-8 byte-order mark are accepted; blank lines and lines starting with "#" are skipped.

Every line is checked before anything is written: known teams, a game that the schedule
has in that week with that visitor and home team, numbers in range and no game twice. Each
problem is reported as "file:line: what is wrong" on standard error (the first 100, then
how many more there are), the exit status is 1 and no file changes. The file is read a
line at a time, so it may be of any size; a line (or a quoted record) longer than 1024
bytes, far more than any sound one, is refused with its line number. Otherwise
the season's schedule, bets and picks files (SCHED95P.DAT, BETS95P.DAT and PICKS95P.DAT
in 1995) are replaced together (all of them or none,
even when the import is killed: see build --help) and a line tells what was done, such as
  14 games of week 5 imported, 6 bets and 9 picks graded
A game imported again replaces its statistics and grades its bets again.

With --lines, CSV_FILE has the columns week,visitor,home,spread: the point spread seen from
the home team as Analysis, Picks asks for it (-3.5: the home team gives 3.5 points), in
whole or half points from -99.5 to 99.5, "Pick" (or 0) for pick 'em or "NL" for no line.
It is written into both copies of the game, or in a playoff week (18 to 21 in 1995) into
the playoff game whose teams have been entered; nothing is graded. The other columns of an exported
games.csv may be there and are not read, so that an exported games.csv gives back both
the statistics (import) and the lines (import --lines).

An exported bets.csv or picks.csv (its header has a bet column, or team and games_used)
is read back into a season that has no bets, or no picks, yet: every record as it was
stored, deleted bets and withdrawn picks among them, from the columns week, amount (bets),
games_used (picks), team_score, other_score and the record columns that export writes
(see export --help); the other columns are there for people and are not read. The bets or
picks file is then written whole, byte for byte what was exported. A season that holds
bets (or picks) already is refused: "BETS95P.DAT: already holds 12 bets".

CSV_FILE "-" is standard input, told apart by its header as a file is.

When the Delete Import File switch of the Settings menu is on (stored in the season's
CONFIG.DAT), CSV_FILE is deleted after a successful import, and only then (never standard
input).

While Spreadwise runs in SEASON_DIR the import is refused (exit status 1, nothing written):
quit the program first, so that the two never write the season at once.
)";

const char* kExportHelp = R"(Usage: spw-season export SEASON_DIR OUT_DIR [--force]

Writes the season in SEASON_DIR as four CSV files (RFC 4180, a header line, CRLF line ends,
numbers in plain decimal, spreads in points such as -3.5) into OUT_DIR:
  games.csv   week,visitor,home,spread,visitor_points,visitor_rush,visitor_pass,
              visitor_turnovers,home_points,home_rush,home_pass,home_turnovers,played:
              every game of the regular weeks, by week. spread is seen from the home team, 0
              for pick 'em and NL for no line; played is yes when the game's statistics
              are entered. import reads the file back, with and without --lines. When
              the two copies of a game differ, the copy with statistics is the game; when
              both have statistics, the home team's is taken and the game is named on
              standard error.
  bets.csv    bet,week,kind,team,other_team,side,line,amount,vig_percent,state,team_score,
              other_score,status,kind_code,result_code,team_number,other_team_number,
              side_code,line_tenths,vig_tenths: every bet in the order placed (bet is its
              number in the bets file), deleted ones too;
              kind side, under or over; side home or visitor for a side bet; line the
              spread seen from the team bet on, or the totals line; state open, won, lost,
              push or deleted; status bet, deleted, or "kind N" for a kind the program
              does not know.
  picks.csv   week,team,other_team,side,spread,last_year,games_used,team_score,other_score,
              result,status,kind_code,team_number,other_team_number,line_tenths,reserved,
              last_year_code: every pick record in order; status pick for a play of
              Analysis, Picks, withdrawn for one taken back (no side and no result), or
              "kind N"; result won, lost or push as the Picks report decides it, open
              before the game's statistics are entered.
              The columns from status on hold each record's stored fields as numbers, so
              that import reads bets.csv and picks.csv back byte for byte.
  ledger.csv  week,kind,won,lost,vig,net,scope: the figures of the Year To Date ledger
              (Reports, YTD Bets) for the side, under and over bets and their total: one
              set of rows for each week with graded bets, then the rows of week "season"
              for the whole season. scope is week for a week's side, under and over rows,
              "week total" for its total row, season and "season total" for the season's:
              a column summed over the rows of scope week counts each bet once. The
              vigorish is paid on lost bets; a push counts nowhere.
OUT_DIR "-" is refused (exit status 2): the export is four files, not one stream.
Teams are given by their names. Files that OUT_DIR already holds are named and kept unless
--force replaces them; the set is written whole or not at all, as build writes its files.
While Spreadwise runs in OUT_DIR nothing is written. No file of SEASON_DIR is replaced,
whatever name reaches it.
)";

const char* kBackupHelp = R"(Usage: spw-season backup SEASON_DIR

Copies the season's three data files, the schedule, the bets and the picks (SCHED95P.DAT,
BETS95P.DAT and PICKS95P.DAT in 1995), into a new directory under SEASON_DIR/backup named
by the date and time, such as backup/20261225-221530 (a second one in the same second is
20261225-221530-2). The copy is written under a hidden name and renamed into place only
when all three are on the disk, so a backup cut short never counts. The newest ten backups
are kept; older ones are removed after a good backup only. A file the season does not have
yet (no bets) is kept as an empty one.

Spreadwise makes the same backup by itself before the first change of a run to the
schedule, the bets or the picks (a run that changes nothing makes none).

While Spreadwise runs in SEASON_DIR the backup is refused (exit status 1): a copy taken
while it writes could hold half a change.
)";

const char* kRestoreHelp = R"(Usage: spw-season restore SEASON_DIR
       spw-season restore SEASON_DIR latest | BACKUP

Without a backup named, lists the backups under SEASON_DIR/backup, newest first, and
changes nothing. With latest (the newest) or a backup's name as listed, puts that backup's
schedule, bets and picks back: first the files as they are become a backup of their own, so
a restore can itself be taken back; then the three are replaced together, all or none, as
build --force replaces its files (a restore killed halfway is finished or taken back by the
next spw-season command there, or by Spreadwise started there). A backup missing one of the
three, or whose schedule is not of the season's size or whose bets or picks are not whole
records, is refused, naming the file; nothing is restored.

While Spreadwise runs in SEASON_DIR the restore is refused (exit status 1): quit it first.
)";

// The statuses 0 and 1 described here are what Check returns, handed on by main unchanged. A wrong
// command line gives 2, so a script can tell a damaged season from a mistyped command.
const char* kCheckHelp = R"(Usage: spw-season check SEASON_DIR

Looks for every problem the season directory can have and prints one line for each, as
  FILE: error: what is wrong      or      FILE: warning: what is odd
then a count. Errors are damage the program would trip over: no season in the directory or
more than one, a shape file (SHAPEyyP.TXT) that is missing (every season but 1995 has one)
or unsound, with its line, a file missing or not of the size the shape gives, division
codes beyond the shape's divisions, a neutral-site game of the shape that the schedule does
not have, a team's slots out of week order, a game missing from its opponent's slots,
bets and picks that name games the schedule does not have or hold values out of their
ranges, settings in CONFIG.DAT outside theirs. Warnings are what
a season in use can hold but that is worth a look, such as the two copies of a game that
differ (after Data Entry for one of its teams only). A replacement of files that a command
killed halfway left behind (.spw-journal, .spw-new.* files) is named with what the next
command does with it: an error while the new files are not all in place, a warning when
they are, or when the earlier files stand and only the leftovers are to go. The exit status
is 1 when there is an error and 0 otherwise. It never changes a file.

No file is read further than the program reads it, so a file of any size is checked in
small memory: a bets or picks file of more than 65535 records, or a help index of more
than 393216 bytes, is an error (the program does not start with it) and its records are
not read; of a larger schedule or settings file only what the program reads is checked.
)";

// The ranges that RunBacktest enforces are 4 to 11 for --games, 1 to kMostRegularWeeks for
// --from-week and 0 to 99 for --vig; a change there that alters what is said here needs both
// edited. The bar characters in the last paragraph are not ASCII, so the source has to stay UTF-8
// for them to print as meant.
const char* kBacktestHelp = R"(Usage: spw-season backtest SEASON_DIR... [--under ROOT] [--games N] [--last-year on|off]
                           [--from-week W] [--totals TOTALS_CSV | --totals-each NAME]
                           [--vig PERCENT] [--csv FILE] [--season-csv FILE] [--chart] [--force]

Rates every regular-season game of SEASON_DIR that has a stored line and entered
statistics, from week W on (default 2), as Analysis, Picks would have rated it in that
game's week: only the games of earlier weeks are taken, with the season's home-field
points (none at a neutral site), N previous games (default: the season's Previous Games Used setting) and the Last
Year's Stats switch as start-up sets it for that week (on before week 6). --last-year on or
off forces the switch from week 4 on; in weeks 1 to 3 the program keeps it on. A game of
a team new to the league without enough data (before week 6, or while no new team has
rushing yards), or of a team with no game to draw on, is not rated, as the analysis rates
none. Last season's games top a team up latest first; a team whose franchise's opponents
left the league has fewer of them.

The side play is decided with the game's stored line and graded against the final score
as a bet on it would be (a push when the margin is exactly 0). With TOTALS_CSV (columns
week,visitor,home,total: the totals line in whole or half points) the totals play of each
game listed is decided and graded too.

The table shows, by week and for the season, the games rated, the plays, won-lost-push,
the win percentage (pushes left out) and the net result of one unit a play at the
vigorish (PERCENT, whole per cent; default: the season's vigorish rate), charged on lost
plays as the ledger charges it. --csv FILE writes one row per game: its projections, its
plays and their results; an existing FILE is kept unless --force, which replaces only a
regular file that is neither a file of a season directory nor a totals file.

Several season directories, or --under ROOT (every directory directly under ROOT that
holds a season, such as the played real seasons under build/seasons-played, whose results
and closing lines the build imports), are backtested each as
above, with its own settings unless the options set them, and the table shows a row per
season, in the order given (under ROOT: by year), and their total: the games rated, the
side plays, won-lost-push, per cent and net, the totals plays the same, and the games not
rated. The total is the sum of the rows: the nets are exact to the cent. --totals is for
one season; with several, --totals-each NAME reads the file NAME (the columns of
TOTALS_CSV) in each season directory that has one, and a season without it has no totals
plays. --season-csv FILE writes the rows and the total as CSV (season,games_rated,
side_plays,side_won,side_lost,side_push,side_pct,side_net, the same for totals, then
not_rated); --csv writes one row per game, led by its season. One season gives its table
by week as above, and --season-csv its one row and the total.

--chart draws, after the table, the net of the plays (sides and totals, one unit a play) as
bars about a zero line "│", one row each with the net and the running total: a row a week
for one season (each week of the table), a row a season for several. A winning bar grows
right in eighths of a character cell (▏▎▍▌▋▊▉ then █); a losing bar grows left in half cells,
whole █ with a right half ▐ at its far end at an odd half. The widest row spans the room;
when there are both winning and losing rows each side has half of it. Lines are at most 79
columns, UTF-8.
)";

// The build's help with the topics the program asks for, wrapped as the text around them.
const std::string& BuildHelp() {
  // Put together at the first call and kept until the program ends. Commands() stores a pointer
  // into this string as the help of build, so it must not become a local that goes away, nor be
  // changed afterwards.
  static const std::string text = [] {
    const std::string indent(24, ' ');
    std::string out = kBuildHelp;
    std::string line = indent;
    // Words are gathered into line, and a line is written out only when the next word would take
    // it past 92 columns. With three-digit numbers the first ends at column 27 and each later one
    // takes 4 more, so 17 fit (91) and the 18th starts a new line. The first test keeps a line
    // from being written with nothing but the indent.
    for (size_t k = 0; k < spw::kRequiredHelpTopics.size(); ++k) {
      // The last number carries the full stop as part of the word, so the stop counts towards the
      // width and cannot be wrapped off by itself.
      std::string word = std::to_string(spw::kRequiredHelpTopics[k]) + (k + 1 < spw::kRequiredHelpTopics.size() ? "" : ".");
      if (line.size() > indent.size() && line.size() + 1 + word.size() > 92) {
        out += line + "\n";
        line = indent;
      }
      line += (line.size() > indent.size() ? " " : "") + word;
    }
    return out + line + "\n" + kBuildHelpEnd;
  }();
  return text;
}

// One row of the table in Commands(). help serves both --help and the usage errors. The two
// positional counts are inclusive and are checked before run is called, so run may read the fewest
// allowed without looking at the size. flags and valued have to list every option of the command
// but --help, with its dashes, because main refuses the others.
struct Command {
  const char* help;
  size_t minPositional, maxPositional;
  // Matched against the whole argument, so --force=yes is not --force but an unknown option.
  std::set<std::string> flags;
  std::set<std::string> valued;  // options that take a value
  std::function<int(const std::vector<std::string>&, const std::set<std::string>&,
                    const std::map<std::string, std::string>&)>
      run;
};

// A whole number in lo..hi for an option; a message on standard error otherwise.
bool OptionNumber(const std::map<std::string, std::string>& values, const std::string& option, int lo, int hi,
                  int& value) {
  auto it = values.find(option);
  // An option that was not given is no error: value keeps what the caller put there, which is how
  // the callers set their defaults or a mark such as -1 for absent.
  if (it == values.end()) return true;
  int32_t v = 0;
  std::string message;
  // The number is read into v, so on failure the caller's value is left as it was. The caller then
  // returns 2 with this one line, without the whole help.
  if (!spw::season::ReadWhole(it->second, lo, hi, option, v, message)) {
    std::cerr << "spw-season: " << message << "\n";
    return false;
  }
  value = v;
  return true;
}

// Declared ahead of its definition because RunBacktest, RunBoard and the export entry call it.
int Usage(const char* text, const std::string& problem);

// Carries the backtest options over into BacktestOptions. The fields whose option was not given
// keep the struct's own defaults, so Backtest sees only what the user asked to change. Single
// values are judged first, then the combinations the table in Commands() cannot express, and no
// season is opened here before both have passed.
int RunBacktest(const std::vector<std::string>& a, const std::set<std::string>& f,
                const std::map<std::string, std::string>& v) {
  spw::season::BacktestOptions o;
  o.force = f.contains("--force");
  o.chart = f.contains("--chart");
  // -1 lies outside the 0 to 99 that --vig accepts, so it marks an absent option, and --vig 0
  // still counts as given.
  int vig = -1;
  if (!OptionNumber(v, "--games", 4, 11, o.previousGames) || !OptionNumber(v, "--from-week", 1, spw::kMostRegularWeeks, o.fromWeek) ||
      !OptionNumber(v, "--vig", 0, 99, vig))
    return 2;
  // Whole per cent become tenths: --vig 10 gives 100, --vig 0 gives 0.
  if (vig >= 0) o.vigTenths = vig * 10;
  // Only the exact words on and off are taken, in lower case. Without the option lastYear is left
  // as BacktestOptions sets it.
  if (auto it = v.find("--last-year"); it != v.end()) {
    if (it->second == "on") {
      o.lastYear = spw::season::LastYear::kOn;
    } else if (it->second == "off") {
      o.lastYear = spw::season::LastYear::kOff;
    } else {
      std::cerr << "spw-season: --last-year takes on or off, not " << spw::season::Quoted(it->second) << "\n";
      return 2;
    }
  }
  if (auto it = v.find("--totals"); it != v.end()) o.totals = it->second;
  if (auto it = v.find("--totals-each"); it != v.end()) o.totalsEach = it->second;
  if (auto it = v.find("--csv"); it != v.end()) o.csv = it->second;
  if (auto it = v.find("--season-csv"); it != v.end()) o.seasonCsv = it->second;
  if (auto it = v.find("--under"); it != v.end()) o.under = it->second;
  // The table lets backtest through with no positional argument, because --under can take its
  // place; that one of the two is there is checked here.
  if (a.empty() && o.under.empty()) return Usage(kBacktestHelp, "backtest needs a season directory or --under ROOT");
  if (!o.totals.empty() && !o.totalsEach.empty())
    return Usage(kBacktestHelp, "--totals and --totals-each cannot both be given");
  // --under counts as one more source of seasons beside the directories named. One directory with
  // --under makes 2 and is refused; one directory alone, or --under alone, makes 1 and goes on.
  // How many seasons lie under ROOT is not counted here.
  if (!o.totals.empty() && (a.size() + (o.under.empty() ? 0 : 1) > 1))
    return Usage(kBacktestHelp, "--totals is for one season: with several, give --totals-each NAME");
  const std::vector<fs::path> dirs(a.begin(), a.end());
  return spw::season::Backtest(dirs, o);
}

const char* kBoardHelp = R"(Usage: spw-season board SEASON_DIR --week N

Prints the week's board as Spreadwise shows it under Analysis > Board...: every game of week
N with its stored spread (from the home team; NL: none), both teams' projected points by
points per yard (P/Y) and by sum and average (S/A), the projected total (U/O) and the side
play at the stored spread (None when the two methods disagree, NL without a line), or why
the game cannot be rated. The analysis takes the previous games of the season's CONFIG.DAT
and Last Year's Stats as the program starts with it (on before week 6). It changes nothing.
)";

// Prints one week's board. a[0] can be read without a check, since the board entry asks for
// exactly one positional argument; the flags are ignored because the entry lists none.
int RunBoard(const std::vector<std::string>& a, const std::set<std::string>&, const std::map<std::string, std::string>& v) {
  int week = 0;
  // OptionNumber takes an absent option as success and would leave week at 0, so the missing
  // --week has to be caught before it.
  if (!v.contains("--week")) return Usage(kBoardHelp, "board needs --week N");
  // The bound is the same for every season. The directory has not been opened yet, so a week past
  // the end of a shorter season still goes on to Board.
  if (!OptionNumber(v, "--week", 1, spw::kMostWeeks, week)) return 2;
  return spw::season::Board(a[0], week);
}

// --week is in brackets here, unlike for board: the report entry starts from week 0 and passes
// that on when the option is absent. What the page then shows, the week Spreadwise starts on, is
// described under the board.
const char* kReportHelp = R"(Usage: spw-season report SEASON_DIR OUT.html [--week N] [--force]

Writes one self-contained HTML page of the season in SEASON_DIR (no script, no outside file,
font or address; its pictures are inline SVG) with:
  the bankroll by week   each week's net of the graded bets as a bar (a winning week green, a
                         losing one red) and a table of the week's side, under, over and total
                         net and the running total, as the ledger adds them up;
  the records against the spread   every team by conference and division, its record
                         straight up and against the spread as its schedule shows them, and
                         a bar of its games over .500 against the spread (wins less losses);
  the ledger             the Year To Date Betting Results of every graded bet of the season;
  the backtest by week   the table spw-season backtest SEASON_DIR prints (the season's
                         previous games and vigorish, from week 2);
  the board              of week N, or without --week of the week Spreadwise starts on
                         (today's week in the season, else the week after the last one played).
Figures are shown as the program shows them. The page prints on paper (a print style sheet)
and reads on a narrow phone screen. An existing OUT.html is kept unless --force, which
replaces only a regular file that is no file of the season; the page is written whole or
not at all, as build writes its files.
)";

// The table of commands, built at the first call and kept. main holds a reference to one entry
// while the command runs, so the map must outlive the call and stay unchanged. A new command needs
// its entry here and its line in kOverview, which is not made from the table.
const std::map<std::string, Command>& Commands() {
  using Args = std::vector<std::string>;
  using Flags = std::set<std::string>;
  using Values = std::map<std::string, std::string>;
  // Each entry is filled by position: help, fewest and most positional arguments, flags, options
  // with a value, function. The two braces of options look alike, and an option put in the wrong
  // one changes how it is parsed: --week among the flags would leave its number behind as a
  // positional argument.
  static const std::map<std::string, Command> commands = {
      {"build", {BuildHelp().c_str(), 2, 2, {"--force"}, {}, [](const Args& a, const Flags& f, const Values&) {
                   return spw::season::Build(a[0], a[1], f.contains("--force"));
                 }}},
      {"dump", {kDumpHelp, 2, 2, {"--force", "--strict"}, {}, [](const Args& a, const Flags& f, const Values&) {
                  // Two bools side by side: force first, then strict. Swapped, they would still
                  // compile, and --strict would act as --force.
                  return spw::season::Dump(a[0], a[1], f.contains("--force"), f.contains("--strict"));
                }}},
      {"import", {kImportHelp, 1, 2, {"--lines"}, {}, [](const Args& a, const Flags& f, const Values&) {
                    // The season directory may be left out; the current directory then stands in,
                    // so a[1] is read only when it exists.
                    return spw::season::Import(a[0], a.size() > 1 ? a[1] : ".", f.contains("--lines"));
                  }}},
      {"export", {kExportHelp, 2, 2, {"--force"}, {}, [](const Args& a, const Flags& f, const Values&) {
                    // main lets "-" through as a positional argument for the sake of import, where
                    // it means standard input. Export has to turn it away itself, or it would be
                    // taken as the name of a directory.
                    if (a[1] == "-") return Usage(kExportHelp, "'-' is not a directory to export into");
                    return spw::season::Export(a[0], a[1], f.contains("--force"));
                  }}},
      {"backup", {kBackupHelp, 1, 1, {}, {}, [](const Args& a, const Flags&, const Values&) {
                    return spw::season::Backup(a[0]);
                  }}},
      {"restore", {kRestoreHelp, 1, 2, {}, {}, [](const Args& a, const Flags&, const Values&) {
                     // One argument is the listing form of the help and two name what to put back,
                     // so the size is looked at before a[1] is read. The call is the same for
                     // both, and Restore has to tell them by its second argument.
                     return spw::season::Restore(a[0], a.size() > 1 ? a[1] : "");
                   }}},
      {"check", {kCheckHelp, 1, 1, {}, {}, [](const Args& a, const Flags&, const Values&) {
                   return spw::season::Check(a[0], spw::InstalledShareDirectory(SPW_SHARE_FROM_BIN, SPW_SHARE_DIR));
                 }}},
      {"board", {kBoardHelp, 1, 1, {}, {"--week"}, RunBoard}},
      {"report", {kReportHelp, 2, 2, {"--force"}, {"--week"}, [](const Args& a, const Flags& f, const Values& v) {
                    // 0 is outside the range of --week, so ReportCommand can tell that no week was
                    // asked for.
                    int week = 0;
                    if (!OptionNumber(v, "--week", 1, spw::kMostWeeks, week)) return 2;
                    return spw::season::ReportCommand(a[0], a[1], week, f.contains("--force"));
                  }}},
      {"backtest", {kBacktestHelp, 0, 10000, {"--force", "--chart"},
                    {"--games", "--last-year", "--from-week", "--totals", "--totals-each", "--vig", "--csv",
                     "--season-csv", "--under"},
                    RunBacktest}},
  };
  return commands;
}

// For the kill tests: SPW_SEASON_KILL_AT=N stops the process with SIGKILL just before its N-th
// call that changes the disk (an open, a write, a flush, a rename or a removal), as a kill at
// that moment would.
int& CallsBeforeKill() {
  // A static inside a function, handed out by reference: KillAtCallAsked sets it and CountCall
  // counts it down. It is 0 until set, and a count that starts at 0 goes straight to -1 and does
  // not reach the kill.
  static int calls = 0;
  return calls;
}
// Runs before each counted disk call. With N = 3 the first two calls bring the count to 2 and 1
// and are carried out; the third brings it to 0 and is not. SIGKILL cannot be caught, so no
// destructor, handler or buffer flush tidies up, which is the state a test of an interrupted
// command needs.
void CountCall() {
  if (--CallsBeforeKill() == 0) raise(SIGKILL);
}
// Stands in for the system's disk calls. The first six count and then pass on the arguments and
// the result unchanged; the last five are the system's own and do not count, as they change no
// file. The open is counted whatever its flags, so opening a file to read also uses up one of the
// N. The entries are matched by position, so they must follow the order of the members of
// DiskCalls.
const spw::DiskCalls kKilledCalls = {
    [](const char* path, int flags, mode_t mode) { return CountCall(), spw::SystemDiskCalls().open(path, flags, mode); },
    [](int fd, const void* bytes, size_t count, off_t offset) {
      // The count stands left of the comma and so is done first: at the N-th call the process dies
      // with none of these bytes written. A write cut off in the middle is not imitated.
      return CountCall(), spw::SystemDiskCalls().pwrite(fd, bytes, count, offset);
    },
    [](int fd) { return CountCall(), spw::SystemDiskCalls().fsync(fd); },
    [](int fd, off_t length) { return CountCall(), spw::SystemDiskCalls().ftruncate(fd, length); },
    [](const char* from, const char* to) { return CountCall(), spw::SystemDiskCalls().rename(from, to); },
    [](const char* path) { return CountCall(), spw::SystemDiskCalls().unlink(path); },
    spw::SystemDiskCalls().pread,
    spw::SystemDiskCalls().fstat,
    spw::SystemDiskCalls().stat,
    spw::SystemDiskCalls().flock,
    spw::SystemDiskCalls().lstat,
};
// Turns the counting on, once, at the start of main. Called later it would miss the disk calls
// made before it, and N would no longer mean the N-th of the run.
void KillAtCallAsked() {
  const char* at = std::getenv("SPW_SEASON_KILL_AT");
  // atoi gives 0 for text that is no number, so an unset, non-numeric, zero or negative setting
  // leaves the normal disk calls in place.
  if (at == nullptr || std::atoi(at) < 1) return;
  CallsBeforeKill() = std::atoi(at);
  spw::SetDiskCalls(&kKilledCalls);
}

// Answers a wrong command line: the problem, when there is one, then the help, both on standard
// error so that standard output stays free for results. It returns 2 for the caller to return in
// turn and does not exit itself, so a call without return would let the command go on.
int Usage(const char* text, const std::string& problem) {
  if (!problem.empty()) std::cerr << "spw-season: " << problem << "\n";
  std::cerr << text;
  return 2;
}

}  // namespace

// Takes the first argument as the command, or as --help or --version, and sorts the rest into
// positional arguments, flags and values by what the command's entry allows. The whole line is
// judged before run is called, so a wrong option at the end still stops the command before it has
// touched a file. The exit status is 0 for help and version, 2 from Usage, and otherwise what run
// returns.
int main(int argc, char** argv) {
  KillAtCallAsked();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(kOverview, "");
  // Has to come before the lookup, where --help would be an unknown command. Help that was asked
  // for goes to standard output with status 0, while a command line without arguments gets the
  // overview on standard error with 2.
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kOverview << "\n" << BuildHelp();
    return 0;
  }
  // Known only in first place; after a command --version is an unknown option.
  if (args[0] == "--version") {
    std::cout << "spw-season " << SPW_VERSION << " (Spreadwise)\n";
    return 0;
  }
  auto found = Commands().find(args[0]);
  if (found == Commands().end()) return Usage(kOverview, "unknown command " + spw::season::Quoted(args[0]));
  const Command& command = found->second;
  std::vector<std::string> positional;
  std::set<std::string> flags;
  // A repeated option overwrites the earlier one, so in --games 5 --games 7 the 7 counts. A
  // repeated flag makes no difference.
  std::map<std::string, std::string> values;
  // Starts at 1, past the command. k also moves inside the loop when an option takes the next
  // argument: in board D --week 5, D is k = 1, --week is k = 2 and takes 5 by moving k to 3, and
  // the loop ends.
  for (size_t k = 1; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Help wins over the arguments after it and over a wrong number of them, as it returns before
    // they are looked at. A wrong option before it is reported first.
    if (a == "--help" || a == "-h") {
      std::cout << command.help;
      return 0;
    }
    // An argument that starts with a dash and is longer than that is read as an option, and -- is
    // not an end mark. A file whose name starts with a dash can be given as ./-name.
    if (a.size() > 1 && a[0] == '-') {  // "-" alone is standard input, an argument
      // "--option value" or "--option=value" for the options that take one.
      const size_t equals = a.find('=');
      // When there is no equals sign, equals is npos and substr gives the whole argument. In
      // --vig=10 the sign is at 5, so the name is --vig. Only the first sign divides:
      // --csv=a=b.csv gives the value a=b.csv.
      const std::string name = a.substr(0, equals);
      if (command.valued.contains(name)) {
        if (equals != std::string::npos) {
          values[name] = a.substr(equals + 1);
        } else if (k + 1 < args.size()) {
          // The next argument is taken whatever it looks like. So --week -3 reaches OptionNumber
          // as the value -3 and is not answered as an unknown option; in the same way --csv --help
          // takes --help as a file name.
          values[name] = args[++k];
        } else {
          return Usage(command.help, "option " + spw::season::Quoted(name) + " needs a value");
        }
      } else if (command.flags.contains(a)) {
        flags.insert(a);
      } else {
        return Usage(command.help, "unknown option " + spw::season::Quoted(a));
      }
    } else {
      // Options may stand between these, so their order counts and not their place in the line:
      // import --lines f.csv DIR and import f.csv DIR --lines give the same a[0] and a[1].
      positional.push_back(a);
    }
  }
  // Done only after the loop, when options and their values have been taken out. The functions in
  // Commands() rely on it for each a[0] and a[1] they read without a check.
  if (positional.size() < command.minPositional || positional.size() > command.maxPositional)
    return Usage(command.help, "wrong number of arguments for " + args[0]);
  return command.run(positional, flags, values);
}
