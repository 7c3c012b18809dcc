/*
 * Copies a season's data files into another directory without replacing what is there, and picks
 * between installed and own copies of the help and opening picture. CopySeasonData filters and
 * orders the names, then CopyOne brings each in under a temporary name, so a target name appears
 * only with its full contents. The path helpers below find the installed share directory, and
 * ChooseInstalledFiles compares modification times there with those in the season's directory.
 * Errors come back as text built from errno.
 */
#include "store/seasoncopy.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/transfer.hpp"
#include "store/diskio.hpp"
#include "store/records.hpp"
#include "store/seasonfiles.hpp"

namespace spw {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsSchedule(const std::string& name) { return name.starts_with("SCHED") && EndsWith(name, "P.DAT"); }

// Reads errno, so it has to be called before anything else can change it.
std::string Failed(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Copies one file under a temporary name and links it in; "" when done or when the name was
// taken meanwhile (copied then says whether this call made it).
std::string CopyOne(const std::string& from, const std::string& to, bool& copied) {
  copied = false;
  const Descriptor in(OpenRegularFile(from.c_str(), O_RDONLY));
  if (in.fd < 0) return Failed("cannot read", from);
  const size_t slash = to.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : to.substr(0, slash + 1);
  // The temporary sits in the target's own directory because a hard link cannot cross file
  // systems. For "b/X.DAT" and process 12 it is "b/.spw-copy.X.DAT.12".
  const std::string temp = dir + ".spw-copy." + to.substr(dir.size()) + "." + std::to_string(getpid());
  // One left by a stopped process with the same number would make the O_EXCL open fail.
  Disk().unlink(temp.c_str());
  Descriptor out(Disk().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (out.fd < 0) return Failed("cannot make", temp);
  std::array<char, 65536> buffer{};
  off_t at = 0;
  std::string problem;
  for (;;) {
    const ssize_t got = Disk().pread(in.fd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = Failed("cannot read", from);
      break;
    }
    if (got == 0) break;
    const Transfer put = TransferAll(static_cast<size_t>(got), [&](size_t done) {
      return Disk().pwrite(out.fd, buffer.data() + done, static_cast<size_t>(got) - done, at + static_cast<off_t>(done));
    });
    if (put.failed || put.done < static_cast<size_t>(got)) {
      problem = Failed("cannot write", temp);
      break;
    }
    // Reached only when the whole block is written, so the read and write offsets stay equal.
    at += got;
  }
  // Flushed and closed before the link, since a write error may show up only in these calls and
  // the target must not get its name before them.
  if (problem.empty() && Disk().fsync(out.fd) != 0) problem = Failed("cannot write", temp);
  if (problem.empty() && !out.Close()) problem = Failed("cannot write", temp);
  if (problem.empty()) {
    // link, not rename: a file made under the name meanwhile stays as it is.
    if (::link(temp.c_str(), to.c_str()) == 0) {
      copied = true;
    } else if (errno != EEXIST) {
      problem = Failed("cannot make", to);
    }
  }
  // Runs on success too: the linked file then keeps only its target name.
  Disk().unlink(temp.c_str());
  return problem;
}

}  // namespace

bool IsSeasonDataFile(const std::string& name) {
  if (name == kHelpIndexFile || name == kHelpTextFile || name == kOpeningScreenFile) return false;
  if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) return false;
  return EndsWith(name, ".DAT") || EndsWith(name, ".TXT");
}

// Makes each missing parent in turn, then the path itself: "/a/b" gives "/a", then "/a/b". The
// search starts at index 1 so that a leading slash is not taken as a part of its own.
bool MakeDirectories(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "no directory named";
    return false;
  }
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      why = Failed("cannot make the directory", part);
      return false;
    }
    if (end == std::string::npos) break;
  }
  // EEXIST was let pass above, and a plain file gives it as well, so the end result is checked
  // here. A link to a directory is accepted.
  struct stat st {};
  if (Disk().stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = path + " is not a directory";
    return false;
  }
  return true;
}

// Stops at the first problem, with copied still listing the files made before it. A later call
// skips those already there and goes on with the rest.
SeasonCopy CopySeasonData(const std::string& from, const std::string& to) {
  SeasonCopy result;
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(from.c_str()); dir != nullptr) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      struct stat st {};
      if (IsSeasonDataFile(name) && Disk().stat((from + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        names.push_back(name);
    }
    ::closedir(dir);
  } else {
    result.problem = Failed("cannot read the directory", from);
    return result;
  }
  // The schedule names the season: copied last, it is there only once the rest is.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // False sorts before true, so "SCHED1P.DAT" comes after "TEAM.DAT" in spite of its name;
    // within each group the order is by name.
    return std::pair(IsSchedule(a), a) < std::pair(IsSchedule(b), b);
  });
  for (const std::string& name : names) {
    const std::string target = to + "/" + name;
    if (PathIsThere(target)) continue;
    bool copied = false;
    result.problem = CopyOne(from + "/" + name, target, copied);
    if (!result.problem.empty()) return result;
    // A file that someone else made under the name meanwhile is neither a problem nor listed.
    if (copied) result.copied.push_back(name);
  }
  return result;
}

// Nanoseconds since the epoch, so that files changed within the same second still compare; -1 when
// there is no regular file.
long long FileModifiedNs(const std::string& path) {
  struct stat st {};
  if (Disk().stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool PathIsThere(const std::string& path) {
  struct stat st {};
  // lstat, so a dangling link counts as there, just as link would refuse its name.
  return Disk().lstat(path.c_str(), &st) == 0;
}

std::string ExecutableDirectory() {
  std::array<char, 4096> path{};
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  // readlink adds no terminating zero; the length it returns bounds the string.
  const std::string file(path.data(), static_cast<size_t>(n));
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

bool IsDirectoryPath(const std::string& path) {
  struct stat st {};
  return !path.empty() && Disk().stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string InstalledShareDirectory(const std::string& fromProgram, const std::string& configured) {
  const std::string bin = ExecutableDirectory();
  if (bin.empty() || fromProgram.empty()) return configured;
  // Resolved by text alone: "/usr/bin" with "../share/x" gives "/usr/share/x".
  const std::string beside = std::filesystem::path(bin + "/" + fromProgram).lexically_normal().string();
  if (IsDirectoryPath(beside)) return beside;
  return configured;
}

std::string InstalledSeasonDirectory(const std::string& shareDir, int year) {
  return year == 0 ? shareDir : shareDir + "/seasons/" + std::to_string(year);
}

void ChooseInstalledFiles(SeasonFiles& files, const std::string& shareDir, const std::string& dir) {
  if (shareDir.empty()) return;
  // 1995's picture and help are the shipped season's; another year's are its own.
  std::vector<std::string> places = {InstalledSeasonDirectory(shareDir, files.year), shareDir};
  // The first place holding a file decides, so the order matters: 1995 looks in the share
  // directory first, other years in their own directory first.
  if (files.year == 1995) std::swap(places[0], places[1]);
  auto choose = [&](const std::string& name) -> std::string {
    for (const std::string& place : places) {
      const long long installed = FileModifiedNs(place + "/" + name);
      if (installed < 0) continue;
      const std::string own = dir + "/" + name;
      // The installed file wins only when the season has none or an older one; at equal times the
      // season's own stays. An empty result leaves the bare file name.
      if (!PathIsThere(own) || installed > FileModifiedNs(own)) return place + "/";
      return "";
    }
    return "";
  };
  // Only the index is compared; the text follows it, so that both come from the same place.
  const std::string help = choose(kHelpIndexFile);
  files.helpIndex = help + kHelpIndexFile;
  files.helpText = help + kHelpTextFile;
  files.opening = choose(kOpeningScreenFile) + kOpeningScreenFile;
}

}  // namespace spw
