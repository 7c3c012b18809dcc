// Plain file services for the help files and the opening screen: handles, blocks, lines.
// Handles 0-4 are the standard devices and are never closed; files get handles from 5 up.
// A name that is empty or longer than 64 characters fails like a missing file; a bad handle
// is ignored (size -1, nothing read).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace spw {

int16_t FileExists(const std::string& name);           // -1 when a regular file of that name exists
// -1 when "LIKE-WOW.MAN" could be created (and removed again) in the current directory; an
// existing file of that name is left alone and a unique name is tried instead. The drive
// text is ignored: every drive is the current directory.
int16_t DiskWritable(const std::string& driveText);
int16_t CurrentDrive();                                // 'C' (67), standing for the current directory

// Files opened by handle, each open until closed or until the table goes.
class FileTable {
 public:
  FileTable();
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Existing regular files only, read and write, or read-only when writing is refused;
  // handle -1 when it cannot be opened.
  void Open(const std::string& name, int16_t& handle);
  int32_t Size(int16_t handle);  // -1 on failure; position unchanged
  void Seek(int16_t handle, int32_t offset);
  // Reads up to count bytes from the current position; returns how many were read.
  int32_t ReadBlock(int16_t handle, void* destination, int32_t count);
  // Next line, at most buffer.size() bytes: ends before CR, which with the byte after it is
  // consumed; a last byte 26 is dropped; "" at the end of the file.
  std::string ReadLine(int16_t handle, const std::string& buffer);
  void Close(int16_t handle);

 private:
  // The descriptor behind a handle, or -1 for a handle that is not an open file.
  int DescriptorOf(int16_t handle) const;
  std::array<int, 20> slots_{};
};

}  // namespace spw
