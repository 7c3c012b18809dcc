// Plain file services for the help files and the opening screen: handles, blocks, lines.
#pragma once

#include <cstdint>
#include <string>

namespace spw {

int16_t FileExists(const std::string& name);           // -1 when a regular file of that name exists
int16_t DiskWritable(const std::string& driveText);    // -1 when the current directory takes a new file
int16_t CurrentDrive();                                // letter code standing for the current directory
void FileOpen(const std::string& name, int16_t& handle);  // read and write; -1 when it cannot be opened
int32_t FileSize(int16_t handle);                      // -1 on failure; position unchanged
void FileSeek(int16_t handle, int32_t offset);
// Reads up to count bytes from the current position; returns how many were read.
int32_t FileReadBlock(int16_t handle, void* destination, int32_t count);
// Next line, at most buffer.size() bytes: ends before CR, which with the byte after it is consumed.
std::string FileReadLine(int16_t handle, const std::string& buffer);
void FileClose(int16_t handle);

}  // namespace spw
