/*
 * Loads at most one picture's worth of bytes from a regular file and hands back what it got, so
 * callers must check the length before using it as a whole picture.
 */
#include "store/screenimage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/transfer.hpp"
#include "store/diskio.hpp"

namespace spw {

std::vector<uint8_t> ReadScreenImage(const std::string& fileName, ReadFailure* failure) {
  if (fileName.empty() || fileName.size() > 4095) return {};
  struct stat st {};
  const int fd = OpenRegularFile(fileName.c_str(), O_RDONLY, 0644, &st);
  if (fd < 0) return {};
  std::vector<uint8_t> bytes(kScreenImageBytes);
  const Transfer got = TransferAll(bytes.size(), [&](size_t done) {
    return Disk().pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
  });
  // Saved before close, which may change errno.
  const int error = errno;
  close(fd);
  bytes.resize(got.done);
  // The size at opening, capped at one picture, is what the read must reach: a 100-byte file read
  // to 100 is no failure. An earlier failure already in the caller's record is kept.
  const auto held = static_cast<size_t>(std::clamp<off_t>(st.st_size, 0, static_cast<off_t>(kScreenImageBytes)));
  if (failure != nullptr && !*failure && (got.failed || got.done < held)) {
    *failure = ReadFailure{fileName, got.failed ? std::strerror(error) : "a read came back short"};
  }
  return bytes;
}

}  // namespace spw
