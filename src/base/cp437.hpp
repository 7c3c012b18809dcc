// Code page 437 and Unicode: the program keeps 437 bytes; only the terminal sees Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace spw {

// The character a 437 code shows as (code 0 as a blank, 1-31 and 127 as their glyphs).
char32_t Cp437ToUnicode(uint8_t code);
// The 437 code of a character, or -1 when the code page has none (0 is never returned).
int UnicodeToCp437(char32_t ch);
// A plain ASCII stand-in for terminals without UTF-8 (frames as + - |, blocks as #).
char Cp437ToAscii(uint8_t code);

// UTF-8 text to 437 bytes; false (and out unspecified) when a character has no 437 code.
bool Utf8ToCp437(const std::string& utf8, std::string& out);
std::string Cp437ToUtf8(const std::string& cp437);

}  // namespace spw
