/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the key and mouse events that come out,
 * passing every time in as a number so that no test sleeps. Bytes go in by Feed, held input
 * settles by Expire or Flush, and Take drains the events, which Show turns into text for
 * comparison. A table of byte strings is replayed whole, byte by byte and cut in two. Separate
 * tests cover what depends on timing, mouse state, Num Lock or requests, and the last one feeds
 * pseudo-random bytes and checks only the shape of the events.
 */
#include "platform/keydecode.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spw {
namespace {

using Events = std::vector<InputEvent>;

InputEvent K(std::string k) { return InputEvent::Key(std::move(k)); }
InputEvent X(int scanCode) { return InputEvent::Key(Ext(scanCode)); }
InputEvent AltK(std::string k) { return InputEvent::Key(std::move(k), true); }
InputEvent AltX(int scanCode) { return InputEvent::Key(Ext(scanCode), true); }
InputEvent M(int row, int col, uint8_t buttons) { return InputEvent::Mouse(row, col, buttons); }
// A digit typed within a second after a lone Escape.
InputEvent AfterEsc(std::string k) {
  InputEvent e = InputEvent::Key(std::move(k));
  e.afterEsc = true;
  return e;
}

// Drains the decoder, so a second call gives only what was decoded since the first. Tests that
// call it several times on one decoder rely on this.
Events Take(KeyDecoder& d) {
  std::deque<InputEvent> q;
  d.TakeEvents(q);
  return {q.begin(), q.end()};
}

// All bytes in one read, then long enough a pause for anything held to settle.
Events DecodeWhole(const std::string& bytes, bool numLock = false) {
  KeyDecoder d;
  d.SetNumLock(numLock);
  d.Feed(bytes, 0);
  d.Expire(1000);
  return Take(d);
}

// One byte per read, 1 ms apart: well inside the escape delay.
Events DecodeByteByByte(const std::string& bytes) {
  KeyDecoder d;
  int64_t t = 0;
  // The clock moves on after each byte, so three bytes arrive at 0, 1 and 2 ms and t ends at 3.
  // The Expire below then comes 1001 ms after the last byte.
  for (char c : bytes) d.Feed(std::string(1, c), t++);
  d.Expire(t + 1000);
  return Take(d);
}

Events DecodeInTwo(const std::string& bytes, size_t cut) {
  KeyDecoder d;
  d.Feed(bytes.substr(0, cut), 0);
  // 5 ms is inside the default delay of 25 ms, so an Escape at the end of the first part is still
  // held and can join the second part.
  d.Feed(bytes.substr(cut), 5);
  d.Expire(1000);
  return Take(d);
}

// Writes events as text so that a failed comparison can be read, control codes included. K("a")
// gives "97. ", AfterEsc("1") gives "esc,49. " and M(5, 10, 1) gives "mouse(5,10,1) ".
std::string Show(const Events& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::Mouse) {
      s += "mouse(" + std::to_string(e.row) + "," + std::to_string(e.col) + "," +
           std::to_string(e.buttons) + ") ";
      continue;
    }
    if (e.alt) s += "alt+";
    if (e.afterEsc) s += "esc,";
    // Without the cast, a code above 127 would print as a negative number where char is signed:
    // 0x82 as -126 instead of 130.
    for (char c : e.key) s += std::to_string(static_cast<uint8_t>(c)) + ".";
    s += " ";
  }
  return s;
}

struct Case {
  const char* name;
  // A std::string rather than a C string, since one case holds a NUL byte and needs its length
  // given.
  std::string bytes;
  Events expected;
};

// Each entry must decode alike however its bytes are split within the delay. Literals such as
// "\x1b" "a" are written in two pieces because a hex escape takes in every hex digit after it, so
// "\x1ba" would be read as one overlong escape.
const std::vector<Case>& KeyCases() {
  static const std::vector<Case> cases = {
      // Plain keys and the control keys the program knows.
      {"letter", "a", {K("a")}},
      {"enter CR and LF", "\r\n", {K("\r"), K("\r")}},
      {"backspace both forms", "\x7f\x08", {K("\b"), K("\b")}},
      {"tab", "\t", {K("\t")}},
      {"ctrl letter stays a control code", "\x01", {K("\x01")}},
      {"NUL dropped", std::string("\0x", 2), {K("x")}},
      // Escape prefixes.
      {"alt+letter lower", "\x1b" "a", {AltX(30)}},
      {"alt+letter upper", "\x1bQ", {AltX(16)}},
      {"alt+m and alt+z", "\x1bm\x1bz", {AltX(50), AltX(44)}},
      // Escape and a digit together: Alt+1 and Alt+0 stand for F1 and F10, the rest are Alt keys.
      {"alt+1 and alt+0 are F1 and F10", "\x1b" "1\x1b" "0", {X(scan::F1), X(scan::F10)}},
      {"alt+2 and alt+9 are alt keys", "\x1b" "2\x1b" "9", {AltX(121), AltX(128)}},
      {"alt+punctuation", "\x1b,", {AltK(",")}},
      {"esc esc is two esc", "\x1b\x1b", {K("\x1b"), K("\x1b")}},
      {"esc then alt+letter", "\x1b\x1b" "x", {K("\x1b"), AltX(45)}},
      {"esc then a sequence", "\x1b\x1b[A\x1b\x1bOP", {K("\x1b"), X(scan::Up), K("\x1b"), X(scan::F1)}},
      {"esc before a control key", "\x1b\r", {K("\x1b"), K("\r")}},
      {"esc alone after the pause", "\x1b", {K("\x1b")}},
      // CSI n ~.
      {"F1-F5 tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {X(59), X(60), X(61), X(62), X(63)}},
      {"F6-F10 tilde", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {X(64), X(65), X(66), X(67), X(68)}},
      {"F11 F12", "\x1b[23~\x1b[24~", {X(133), X(134)}},
      {"home end both numbers", "\x1b[1~\x1b[7~\x1b[4~\x1b[8~", {X(71), X(71), X(79), X(79)}},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(82), X(83), X(73), X(81)}},
      {"tilde with modifier", "\x1b[3;5~", {X(scan::Del)}},
      // Cursor keys, both introducers, with and without modifiers.
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {X(72), X(80), X(77), X(75)}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {X(72), X(80), X(77), X(75)}},
      {"home end letters", "\x1b[H\x1b[F\x1bOH\x1bOF", {X(71), X(79), X(71), X(79)}},
      {"CSI arrow with modifier", "\x1b[1;5A", {X(scan::Up)}},
      {"shift tab", "\x1b[Z", {X(scan::ShiftTab)}},
      {"SS3 F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {X(59), X(60), X(61), X(62)}},
      {"modified F1 CSI form", "\x1b[1;2P", {X(59)}},
      {"linux console F1-F5", "\x1b[[A\x1b[[E", {X(59), X(63)}},
      // Malformed or unknown: dropped whole, what follows still arrives.
      {"unknown tilde number", "\x1b[99~x", {K("x")}},
      {"paste bracket", "\x1b[200~", {}},
      {"private reply", "\x1b[?1;2cx", {K("x")}},
      {"cursor position report", "\x1b[24;80R", {}},
      {"unknown final", "\x1b[1;2;3X", {}},
      {"sequence cut by another", "\x1b[1\x1b[A", {X(scan::Up)}},
      {"unfinished CSI at the pause", "\x1b[12", {}},
      {"unfinished SS3 at the pause", "\x1bO5", {}},
      {"unknown SS3", "\x1bOzx", {K("x")}},
      {"linux console out of range", "\x1b[[Zx", {K("x")}},
      {"mouse report with two numbers", "\x1b[<0;1Mx", {K("x")}},
      // UTF-8 to code page 437.
      {"accented letter", "\xc3\xa9", {K("\x82")}},
      {"box drawing", "\xe2\x94\x80\xe2\x95\x94", {K("\xc4"), K("\xc9")}},
      {"no-break space", "\xc2\xa0", {K("\xff")}},
      {"no 437 code dropped", "\xe2\x82\xac\xf0\x9f\x98\x80y", {K("y")}},
      {"stray continuation dropped", "\x80" "a", {K("a")}},
      {"cut-short character dropped", "\xc3" "a", {K("a")}},
      {"overlong form dropped", "\xc0\xaf\xe0\x80\xaf" "b", {K("b")}},
      {"alt+accented letter", "\x1b\xc3\xa9", {AltK("\x82")}},
  };
  return cases;
}

TEST(KeyDecoderTest, DecodesEachFormWhetherWholeOrSplitAnywhere) {
  for (const Case& c : KeyCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(DecodeWhole(c.bytes)), Show(c.expected));
    EXPECT_EQ(Show(DecodeByteByByte(c.bytes)), Show(c.expected));
    // Both parts are non-empty at each cut. The three bytes of "\x1b[A" are cut after 1 and after
    // 2, which makes four decodings with the two above; a one-byte case has no cut.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(Show(DecodeInTwo(c.bytes, cut)), Show(c.expected)) << "cut at " << cut;
    }
  }
}

TEST(KeyDecoderTest, LoneEscapeWaitsForTheDelayThenBecomesEsc) {
  KeyDecoder d;
  d.Feed("\x1b", 100);
  EXPECT_TRUE(Take(d).empty());
  // The Escape came at 100 and settles at 125, so 15 ms are left at 110.
  EXPECT_EQ(d.MsUntilExpiry(110), 15);
  d.Expire(124);
  EXPECT_TRUE(Take(d).empty());
  // The limit is inclusive: still held at 124, settled at exactly 125.
  d.Expire(125);
  EXPECT_EQ(Show(Take(d)), Show({K("\x1b")}));
  // With nothing held there is no deadline, which is reported as -1.
  EXPECT_EQ(d.MsUntilExpiry(200), -1);

  // A letter within the delay makes Alt; one after it is a plain letter after Esc.
  d.Feed("\x1b", 300);
  d.Feed("a", 310);
  EXPECT_EQ(Show(Take(d)), Show({AltX(30)}));
  d.Feed("\x1b", 400);
  // No Expire comes between the two reads, so Feed itself has to see that 30 ms have passed and
  // settle the Escape before it takes the letter.
  d.Feed("a", 430);
  EXPECT_EQ(Show(Take(d)), Show({K("\x1b"), K("a")}));

  // Flush settles at once; the delay comes from the caller.
  d.SetEscDelay(200);
  d.Feed("\x1b", 500);
  // 150 ms after the Escape: past the default delay but within the 200 set above, so it must still
  // be held.
  d.Expire(650);
  EXPECT_TRUE(Take(d).empty());
  d.Flush();
  EXPECT_EQ(Show(Take(d)), Show({K("\x1b")}));
}

// ESCDELAY when it holds milliseconds; else longer over ssh, whose links may split a key.
TEST(KeyDecoderTest, EscapeDelayFromEscDelayAndSsh) {
  struct DelayCase {
    const char* escDelay;
    const char* ssh;
    int ms;
  };
  const char* ssh = "192.0.2.7 52114 192.0.2.1 22";
  // Null means unset. An empty ssh value counts as local and an empty delay as unset. "0" is
  // accepted, while "fast", "-5" and "20000" fall back to the 100 or 25 ms that the ssh value
  // selects.
  for (const DelayCase& c : {DelayCase{nullptr, nullptr, 25}, DelayCase{nullptr, ssh, 100}, DelayCase{"", ssh, 100},
                        DelayCase{nullptr, "", 25}, DelayCase{"10", ssh, 10}, DelayCase{"0", nullptr, 0},
                        DelayCase{"300", nullptr, 300}, DelayCase{"fast", ssh, 100}, DelayCase{"-5", nullptr, 25},
                        DelayCase{"20000", nullptr, 25}}) {
    EXPECT_EQ(EscDelayFor(c.escDelay, c.ssh), c.ms)
        << (c.escDelay ? c.escDelay : "(unset)") << " / " << (c.ssh ? c.ssh : "(unset)");
  }
  // F1's bytes 60 ms apart, as a slow link brings them: F1 with the delay over ssh, Esc and
  // two letters with the local one.
  for (int delay : {EscDelayFor(nullptr, ssh), EscDelayFor(nullptr, nullptr)}) {
    KeyDecoder d;
    d.SetEscDelay(delay);
    d.Feed("\x1b", 1000);
    d.Expire(1060);
    d.Feed("OP", 1060);
    d.Expire(2000);
    // The expected result is picked by comparing with kRemoteEscDelayMs, so that constant has to
    // be the value EscDelayFor returns over ssh. With 100 ms the Escape is still held at 1060 and
    // joins "OP"; with 25 ms it has already settled.
    EXPECT_EQ(Show(Take(d)), delay == kRemoteEscDelayMs ? Show({X(scan::F1)}) : Show({K("\x1b"), K("O"), K("P")}))
        << delay;
  }
}

// The second is counted from the arrival of the Escape, not from when it settles: with the Escape
// at 0, a digit at 1000 is marked and one at 1001 is not, though the poll just before the digit
// settles the Escape in both cases.
TEST(KeyDecoderTest, ADigitWithinASecondAfterALoneEscapeStaysADigitAndIsMarked) {
  struct Step {
    std::string bytes;
    int64_t at;
  };
  struct SlowCase {
    const char* name;
    std::vector<Step> steps;
    Events expected;
  };
  // Each Escape is settled (and acts as Esc) before what follows it comes.
  const std::vector<SlowCase> cases = {
      {"300 ms gap: 1", {{"\x1b", 0}, {"1", 300}}, {K("\x1b"), AfterEsc("1")}},
      {"300 ms gap: 0", {{"\x1b", 0}, {"0", 300}}, {K("\x1b"), AfterEsc("0")}},
      {"300 ms gap: 3, any digit", {{"\x1b", 0}, {"3", 300}}, {K("\x1b"), AfterEsc("3")}},
      {"a second exactly", {{"\x1b", 0}, {"9", 1000}}, {K("\x1b"), AfterEsc("9")}},
      {"too late: unmarked", {{"\x1b", 0}, {"1", 1001}}, {K("\x1b"), K("1")}},
      {"only the digit right after it", {{"\x1b", 0}, {"12", 300}}, {K("\x1b"), AfterEsc("1"), K("2")}},
      {"a letter is never marked", {{"\x1b", 0}, {"a1", 300}}, {K("\x1b"), K("a"), K("1")}},
      {"another key between", {{"\x1b", 0}, {"x", 100}, {"1", 200}}, {K("\x1b"), K("x"), K("1")}},
      {"a click between", {{"\x1b", 0}, {"\x1b[<0;3;4M", 100}, {"1", 200}}, {K("\x1b"), M(4, 3, 1), K("1")}},
      {"Esc Esc then a digit", {{"\x1b\x1b", 0}, {"1", 300}}, {K("\x1b"), K("\x1b"), AfterEsc("1")}},
      {"Alt+letter is no lone Escape", {{"\x1bm", 0}, {"1", 300}}, {AltX(50), K("1")}},
      {"Alt+1 after a lone Escape is F1", {{"\x1b", 0}, {"\x1b" "1", 300}}, {K("\x1b"), X(scan::F1)}},
  };
  for (const SlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh decoder for each case, because the memory of a lone Escape and the held mouse
    // buttons last from one Feed to the next.
    KeyDecoder d;
    for (const Step& step : c.steps) {
      d.Expire(step.at);  // the poll that settles a held Escape before the next byte
      d.Feed(step.bytes, step.at);
    }
    d.Expire(c.steps.back().at + 1000);
    EXPECT_EQ(Show(Take(d)), Show(c.expected));
  }
}

// The introducer counts as a key only if nothing that continues a sequence follows it: the pause
// or a control key ends it. Once a parameter has come, as in "\x1b[12" in the table, the
// unfinished sequence is dropped instead. "O" gives the scan code 24 of its letter key, while "["
// stays a character.
TEST(KeyDecoderTest, EscapeThenIntroducerAloneIsAltOfThatKey) {
  EXPECT_EQ(Show(DecodeWhole("\x1b[")), Show({AltK("[")}));
  EXPECT_EQ(Show(DecodeWhole("\x1bO")), Show({AltX(24)}));
  EXPECT_EQ(Show(DecodeWhole("\x1bO\r")), Show({AltX(24), K("\r")}));
}

// The report gives the column before the row, while M takes the row first. Button codes 0, 1 and 2
// become mask bits 1, 4 and 2, 32 is added for motion, and a final "m" instead of "M" means
// release.
TEST(KeyDecoderTest, MouseKeepsItsOwnHeldMaskThroughPressDragAndRelease) {
  KeyDecoder d;
  d.Feed("\x1b[<0;10;5M", 0);         // left down at column 10, row 5
  d.Feed("\x1b[<32;12;6M", 1);        // drag
  d.Feed("\x1b[<2;12;6M", 2);         // right down too
  // Only the left bit is cleared: the mask goes from 3 to 2, so the right button stays held for
  // the drag that follows.
  d.Feed("\x1b[<0;12;6m", 3);         // left up
  d.Feed("\x1b[<34;13;7M", 4);        // drag with right
  d.Feed("\x1b[<2;13;7m", 5);         // right up
  d.Feed("\x1b[<1;3;4M\x1b[<1;3;4m", 6);  // middle click
  // 35 is 32 for motion plus 3 for no button. The position is passed on as it came, not clipped.
  d.Feed("\x1b[<35;90;30M", 7);       // motion, nothing held, outside the area
  EXPECT_EQ(Show(Take(d)), Show({M(5, 10, 1), M(6, 12, 1), M(6, 12, 3), M(6, 12, 2), M(7, 13, 2),
                                 M(7, 13, 0), M(4, 3, 4), M(4, 3, 0), M(30, 90, 0)}));
}

TEST(KeyDecoderTest, MouseWheelIsUpAndDownAndOriginIsSubtracted) {
  KeyDecoder d;
  // Codes 64 and 65 become cursor keys rather than mouse events; 66 gives nothing.
  d.Feed("\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<66;1;1M", 0);
  EXPECT_EQ(Show(Take(d)), Show({X(scan::Up), X(scan::Down)}));
  d.SetOrigin(2, 5);
  // Column 10 less 5 is 5 and row 5 less 2 is 3.
  d.Feed("\x1b[<0;10;5M", 1);
  EXPECT_EQ(Show(Take(d)), Show({M(3, 5, 1)}));
}

TEST(KeyDecoderTest, KeypadGivesDigitsWithNumLockAndCursorKeysWithout) {
  struct Pad {
    char final;
    std::string on;
    // A list rather than one event, because keypad 5 gives nothing without Num Lock. Enter and the
    // four operators give the same key either way.
    Events off;
  };
  const std::vector<Pad> pads = {
      {'p', "0", {X(scan::Ins)}},  {'q', "1", {X(scan::End)}},  {'r', "2", {X(scan::Down)}},
      {'s', "3", {X(scan::PgDn)}}, {'t', "4", {X(scan::Left)}}, {'u', "5", {}},
      {'v', "6", {X(scan::Right)}}, {'w', "7", {X(scan::Home)}}, {'x', "8", {X(scan::Up)}},
      {'y', "9", {X(scan::PgUp)}}, {'n', ".", {X(scan::Del)}},  {'M', "\r", {K("\r")}},
      {'k', "+", {K("+")}},        {'m', "-", {K("-")}},        {'j', "*", {K("*")}},
      {'o', "/", {K("/")}},
  };
  for (const Pad& p : pads) {
    SCOPED_TRACE(std::string("SS3 ") + p.final);
    std::string bytes = std::string("\x1bO") + p.final;
    EXPECT_EQ(Show(DecodeWhole(bytes, true)), Show({K(p.on)}));
    EXPECT_EQ(Show(DecodeWhole(bytes, false)), Show(p.off));
  }
}

TEST(KeyDecoderTest, CtrlZAndCtrlLAreRequestsNotKeys) {
  KeyDecoder d;
  // The letters around the two control codes show that a request leaves no gap or stray key in the
  // event stream. Requests wait in a list of their own, in order, and taking them empties it.
  d.Feed("a\x1a" "b\x0c", 0);
  EXPECT_EQ(Show(Take(d)), Show({K("a"), K("b")}));
  EXPECT_EQ(d.TakeRequests(), (std::vector<TerminalRequest>{TerminalRequest::Suspend, TerminalRequest::Repaint}));
  EXPECT_TRUE(d.TakeRequests().empty());
}

}  // namespace
}  // namespace spw

namespace spw {
namespace {

// Whatever a terminal (or line noise) sends, the decoder hands on only well-formed events.
TEST(KeyDecoderTest, RandomBytesGiveOnlyWellFormedEvents) {
  // A fixed seed gives the same bytes on each run, so the round number in a failure message is
  // enough to reproduce it.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is used, giving 0 to 255, because the low bits of a generator that wraps at a
    // power of two repeat after few steps.
    return seed >> 24;
  };
  const std::string alphabet = "\x1b[O<;0123456789ABCDPQRSZMm~abz\x7f\r\n\t\x01\x1a\x0c\xc3\xa9\xe2\x96\x91";
  // One decoder serves all rounds, so a sequence or a held button left over from one round runs
  // into the next.
  KeyDecoder d;
  int64_t now = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    size_t length = next() % 12;
    for (size_t i = 0; i < length; ++i) {
      // About half the bytes come from the alphabet, so that real sequences form often, and the
      // rest can be any value, NUL included.
      bytes += (next() & 1) != 0 ? alphabet[next() % alphabet.size()] : static_cast<char>(next());
    }
    d.Feed(bytes, now);
    // Steps of 0 to 39 ms fall on both sides of the 25 ms delay, so held input sometimes settles
    // and sometimes meets the next read.
    now += static_cast<int64_t>(next() % 40);
    d.Expire(now);
    for (const InputEvent& e : Take(d)) {
      if (e.kind == InputEvent::Kind::Key) {
        // A key is either one byte that is not zero or two bytes of which the first is zero; the
        // next check rules out a lone zero byte.
        ASSERT_TRUE(e.key.size() == 1 || (e.key.size() == 2 && e.key[0] == '\0')) << round;
        ASSERT_TRUE(e.key.size() == 2 || e.key[0] != '\0') << round;
      } else {
        // Only the bits 1, 2 and 4 for the three buttons may be set.
        ASSERT_EQ(e.buttons & ~7, 0) << round;
      }
    }
    d.TakeRequests();
  }
}

}  // namespace
}  // namespace spw
