// Number text, rounding, small table helpers and the escaping of outside bytes in messages,
// shared by every screen and report and by the season tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace spw {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int32_t RoundHalfEven(double value);
// Integer division truncating toward zero, whatever the signs.
int32_t DivTrunc(int32_t a, int32_t b);

// A number's single-precision text form: a blank (not negative) or "-", then the value
// rounded to 7 significant digits, no leading zero before the point, no trailing zeros after
// it; magnitudes of 1E+16 and more (or below 1E-7) in exponent form ("1E+16", "-2.5E-08").
// 3 -> " 3", -3.5 -> "-3.5", 0.5 -> " .5", 0 -> " 0".
std::string NumberText(double value);

// A YYMMDD date cut from its number text (" 950903"): characters 4-5, "/", the last two
// characters and, with the year, "/" and characters 2-3: 950903 gives "09/03" or "09/03/95".
// A date of 2000 to 2009 (fewer than six digits) is read with the zeros of its year, so
// 20908 gives "09/08/02". Characters the text does not reach are left out, so 0 gives "/ 0".
std::string DateText(int32_t yymmdd, bool withYear = false);

// Right-aligned in width; a longer text keeps its last width characters with "%" in the
// first place, as an overflowing number mask shows it, so a cut figure is never taken for one.
std::string FitColumn(const std::string& text, int width);

// Lays a number text out by a picture mask (+, $$, **, **$, #, ",", "."); the result is
// exactly as long as the mask, "%" leftmost when it did not fit.
std::string FormatNumber(const std::string& numberText, const std::string& mask);

// Outside bytes (a file's field, a path) made safe to put in a message for a terminal: C0
// controls, DEL, C1 controls and bytes that are not UTF-8 are shown as escapes (\0, \t, \n,
// \r, \x1b, ...; a backslash as \\), the rest of UTF-8 as it is. With longest, at most that many
// characters are shown (an escape counts all of its characters and is never split), then
// "..." when the text goes on: a field of a file is cut at kShownFieldLength.
inline constexpr size_t kShownFieldLength = 40;
std::string ShownText(std::string_view bytes, size_t longest = std::string_view::npos);

int FirstCharCode(const std::string& text);  // -1 for ""
// Highest k from n down to 1 with texts[k] not empty (texts indexed from 0; element 0 unused
// when the table is 1-based: pass the whole table and n).
int LastNonEmpty(std::span<const std::string> texts, int n);
int16_t Smaller(int16_t a, int16_t b);
void FillSequence(std::span<int16_t> destination, int16_t start, int count);
// Reorders positions[0..count-1] (0-based positions into keys) so that the keys come in
// ascending (descending when non-zero) order, exactly as the partition algorithm orders ties.
void SortIndex(std::span<const int16_t> keys, std::span<int16_t> positions, int count, int descending);

}  // namespace spw
