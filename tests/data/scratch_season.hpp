// A scratch directory for a test: fresh and its own, holding a copy of a season's files (or
// nothing), the current directory while it lives, and gone with everything in it afterwards.
// It needs no test framework, so that the random-input runner can use it in the benchmarks too.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace spw::testing {

// Names the directory that a scratch directory is made in, where set; a child process that
// ends without running its destructors leaves its own there, for its parent to remove.
inline constexpr const char* kScratchRootVariable = "SPW_TEST_SCRATCH_ROOT";

// The season to copy for a scratch directory that starts empty.
inline const std::filesystem::path kNoSeason;

namespace scratch_detail {

inline std::filesystem::path MakeUniqueDirectory(const std::filesystem::path& in) {
  std::string pattern = (in / "spw-scratch-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "no scratch directory in " + in.string());
  return pattern;
}

inline std::filesystem::path ScratchBase() {
  const char* root = std::getenv(kScratchRootVariable);
  return root != nullptr && *root != '\0' ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
}

// Takes off what a test may have put on that would stop the removal: the immutable and
// append-only flags (the way a test makes a file refuse writes when it runs as root) and a
// directory's missing write or search permission.
inline void Loosen(const std::filesystem::path& p) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  if (ec || fs::is_symlink(st)) return;
  const int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0) {
      flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
      (void)ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
  }
  if (!fs::is_directory(st)) return;
  fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) Loosen(it->path());
}

inline void Remove(const std::filesystem::path& dir) {
  Loosen(dir);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace scratch_detail

// A fresh directory holding a copy of the files of `season` (kNoSeason: none) as the current
// directory while it lives; the directory that was current before is current again afterwards
// and the scratch directory is removed, whatever the test left in it. Throws when the
// directory cannot be made or the season not copied, leaving nothing behind.
class ScratchSeason {
 public:
#ifdef SPW_SEASON_DIR
  ScratchSeason() : ScratchSeason(SPW_SEASON_DIR) {}  // the tests' made-up season
#endif
  explicit ScratchSeason(const std::filesystem::path& season) {
    namespace fs = std::filesystem;
    dir_ = scratch_detail::MakeUniqueDirectory(scratch_detail::ScratchBase());
    try {
      if (!season.empty()) fs::copy(season, dir_, fs::copy_options::recursive);
      old_ = fs::current_path();
      fs::current_path(dir_);
    } catch (...) {
      scratch_detail::Remove(dir_);
      throw;
    }
  }
  ~ScratchSeason() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    scratch_detail::Remove(dir_);
  }
  ScratchSeason(const ScratchSeason&) = delete;
  ScratchSeason& operator=(const ScratchSeason&) = delete;

  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_, old_;
};

// While it lives, the scratch directories of this process and of the processes it starts
// are made inside one directory of its own, removed with it: a test's body run in a child
// process ends with an exit that runs no destructors, and what the child made goes with this.
// In a process that already has one (the child itself) it does nothing.
class ScratchRoot {
 public:
  ScratchRoot() {
    const char* root = std::getenv(kScratchRootVariable);
    if (root != nullptr && *root != '\0') return;
    dir_ = scratch_detail::MakeUniqueDirectory(std::filesystem::temp_directory_path());
    setenv(kScratchRootVariable, dir_.c_str(), 1);
  }
  ~ScratchRoot() {
    if (dir_.empty()) return;
    unsetenv(kScratchRootVariable);
    scratch_detail::Remove(dir_);
  }
  ScratchRoot(const ScratchRoot&) = delete;
  ScratchRoot& operator=(const ScratchRoot&) = delete;

 private:
  std::filesystem::path dir_;
};

}  // namespace spw::testing
