// The opening picture, SPW-OPN.DAT: a 7-byte header, then the screen's 2,000 cells row by
// row, each a character and its attribute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/records.hpp"

namespace spw {

inline constexpr size_t kScreenImageHeader = 7;
inline constexpr size_t kScreenImageBytes = kScreenImageHeader + 25 * 80 * 2;

// What the file holds, up to a whole picture; empty for a name that is empty, longer than 64
// characters or not a regular file (a pipe in its place is not waited on). A read that fails
// gives what came before it and, with failure given, says why.
std::vector<uint8_t> ReadScreenImage(const std::string& fileName, ReadFailure* failure = nullptr);

}  // namespace spw
