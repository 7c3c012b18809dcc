// The one loop around reads and writes that may move only part of their bytes at a time.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace spw {

struct Transfer {
  size_t done = 0;      // bytes moved
  bool failed = false;  // a step failed, errno as it left it
};

// Runs step(done) until count bytes are moved: a step moves bytes from done on and returns
// what read, write, pread or pwrite returned. A step interrupted by a signal is run again;
// a step of 0 (the end of a file, or a disk that takes nothing more) or a failed one ends it.
template <typename Step>
Transfer TransferAll(size_t count, Step step) {
  Transfer t;
  while (t.done < count) {
    const ssize_t n = step(t.done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) t.failed = true;
    if (n <= 0) break;
    t.done += static_cast<size_t>(n);
  }
  return t;
}

}  // namespace spw
