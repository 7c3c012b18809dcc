#!/usr/bin/env bash
# The season report page in a real browser: headless Chromium loads the page of a played
# season (with a winning and a losing week of bets) from a file:// URL, logs no console
# message, and its screenshot shows the bars' two colours on a page that is not blank.
# Usage: report_browser_test.sh SPW_SEASON SEASON_DIR WORK_DIR
set -euo pipefail
tool="$1" season="$2" work="$3"
browser="$(command -v chromium-headless-shell || true)"
if [ -z "$browser" ]; then
  echo "chromium-headless-shell is not installed: test.sh installs it" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
cp -r "$season" "$work/season"
# Two graded side bets: $250 won in week 1, $500 lost at 10% in week 2 (records of eleven
# little-endian 16-bit fields: week, kind, result, team, score, other team, score, side,
# line, amount, vigorish).
python3 - "$work/season" <<'EOF'
import glob, os, struct, sys
sched = glob.glob(os.path.join(sys.argv[1], "SCHED*P.DAT"))[0]
bets = os.path.join(sys.argv[1], os.path.basename(sched).replace("SCHED", "BETS"))
with open(bets, "wb") as f:
    f.write(struct.pack("<11h", 1, -1, -1, 1, 0, 8, 0, -1, -35, 250, 100))
    f.write(struct.pack("<11h", 2, -1, 1, 1, 0, 8, 0, -1, -35, 500, 100))
EOF
"$tool" report "$work/season" "$work/page.html" --week 5
"$browser" --no-sandbox --headless --disable-gpu --no-first-run --disable-background-networking \
  --disable-extensions --window-size=800,2000 --enable-logging=stderr --v=0 \
  --screenshot="$work/shot.png" "file://$work/page.html" </dev/null 2>"$work/browser.log" || {
  cat "$work/browser.log" >&2
  echo "the browser failed" >&2
  exit 1
}
# The page has no script: any console line is an error (a refused style, a failed load).
if grep -E 'CONSOLE|Uncaught|Failed to load' "$work/browser.log" >&2; then
  echo "the browser's console logged the lines above" >&2
  exit 1
fi
python3 - "$work/shot.png" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
at, idat, head = 8, b"", None
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    if kind == b"IHDR":
        head = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    at += 12 + length
width, height, depth, colour = head[:4]
assert depth == 8 and colour in (2, 6), f"unexpected PNG format: depth {depth}, colour type {colour}"
size = 3 if colour == 2 else 4
raw = zlib.decompress(idat)
stride = width * size
rows, previous, at = [], bytearray(stride), 0
for y in range(height):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += 1 + stride
    for i in range(stride):
        a = line[i - size] if i >= size else 0
        b = previous[i]
        c = previous[i - size] if i >= size else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line))
    previous = line
colours = {}
for line in rows:
    for x in range(0, stride, size):
        rgb = line[x:x + 3]
        colours[rgb] = colours.get(rgb, 0) + 1
assert len(colours) > 2, f"the screenshot is blank: {len(colours)} colours"
# The bars' fills: a winning week #2a7d2e, a losing one #b3261e, each many pixels.
for name, rgb in (("winning", bytes((0x2a, 0x7d, 0x2e))), ("losing", bytes((0xb3, 0x26, 0x1e)))):
    assert colours.get(rgb, 0) > 500, f"no {name} bar in the screenshot ({colours.get(rgb, 0)} pixels)"
print(f"screenshot {width}x{height}: {len(colours)} colours")
EOF
