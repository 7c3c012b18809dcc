#include "store/replace.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/transfer.hpp"
#include "store/diskio.hpp"

namespace spw {

namespace {

constexpr const char* kJournalHeader = "spw-journal 1\n";

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : (dir.back() == '/' ? dir + name : dir + "/" + name);
}

std::string Reason(int error) { return std::strerror(error); }

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsTemporary(const std::string& name) { return name.starts_with(kTemporaryPrefix); }

uint64_t Fnv1a64(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string Hex16(uint64_t value) {
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016" PRIx64, value);
  return text.data();
}

std::string JournalText(const std::vector<Leftovers::Move>& moves) {
  std::string text = kJournalHeader;
  for (const Leftovers::Move& m : moves)
    text += std::to_string(m.temporary.size()) + ":" + m.temporary + " " + std::to_string(m.target.size()) + ":" +
            m.target + "\n";
  return text + "end " + std::to_string(moves.size()) + " " + Hex16(Fnv1a64(text)) + "\n";
}

// "LENGTH:NAME" at at, followed by after; false when the text does not read so.
bool ReadField(const std::string& text, size_t& at, char after, std::string& name) {
  size_t length = 0;
  size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 5) {
    length = length * 10 + static_cast<size_t>(text[at++] - '0');
    ++digits;
  }
  if (digits == 0 || at >= text.size() || text[at++] != ':' || length > text.size() - at) return false;
  name = text.substr(at, length);
  at += length;
  return at < text.size() && text[at++] == after;
}

// The renames a journal names; false when it is torn (or names what no journal of ours would).
bool ParseJournal(const std::string& text, std::vector<Leftovers::Move>& moves) {
  moves.clear();
  if (!text.starts_with(kJournalHeader)) return false;
  size_t at = std::strlen(kJournalHeader);
  while (at < text.size() && text.compare(at, 4, "end ") != 0) {
    Leftovers::Move m;
    if (!ReadField(text, at, ' ', m.temporary) || !ReadField(text, at, '\n', m.target)) return false;
    if (!PlainName(m.temporary) || !IsTemporary(m.temporary) || !PlainName(m.target) || IsTemporary(m.target) ||
        m.target == kJournalName)
      return false;
    moves.push_back(std::move(m));
  }
  const std::string body = text.substr(0, at);
  return !moves.empty() && text.substr(at) == "end " + std::to_string(moves.size()) + " " + Hex16(Fnv1a64(body)) + "\n";
}

// A small file read whole: 0, or the error that kept it from being read (EFBIG for one larger
// than a journal can be, EINVAL for one that is not a plain file, ELOOP for a link).
int ReadSmallFile(const std::string& path, std::string& text) {
  Descriptor in(Disk().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0));
  if (in.fd < 0) return errno;
  struct stat info {};
  if (Disk().fstat(in.fd, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  if (info.st_size > (1 << 20)) return EFBIG;
  text.assign(static_cast<size_t>(info.st_size), '\0');
  const Transfer got = TransferAll(text.size(), [&](size_t done) {
    return Disk().pread(in.fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
  });
  if (got.failed) return errno;
  if (got.done < text.size()) return EIO;  // shorter than the size it has
  return 0;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return Disk().lstat(path.c_str(), &info) == 0;
}

bool PutAll(int fd, const std::string& bytes) {
  const Transfer put = TransferAll(bytes.size(), [&](size_t done) {
    return Disk().pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
  });
  if (put.done == bytes.size()) return true;
  if (!put.failed) errno = ENOSPC;  // a disk that takes nothing more is full
  return false;
}

// A new file of content at path, flushed to the disk; false with errno set.
bool WriteNew(const std::string& path, const std::string& bytes, mode_t mode) {
  Descriptor out(Disk().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (out.fd < 0) return false;
  if (mode != 0 && ::fchmod(out.fd, mode) != 0) return false;
  return PutAll(out.fd, bytes) && Disk().fsync(out.fd) == 0 && out.Close();
}

// The directory's own record of its names on the disk.
bool SyncDirectory(const std::string& dir) {
  Descriptor d(Disk().open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  return d.fd >= 0 && Disk().fsync(d.fd) == 0;
}

// Removes the journal first, so that no temporary it names is taken forward once others are
// gone; then the temporaries. Used where the new set does not count (a journal that is torn,
// or one whose renames have not begun) and after a journal's renames are done.
bool RemoveAll(const std::string& dir, const std::vector<std::string>& temporaries, bool journal, std::string& path,
               int& error) {
  auto remove = [&](const std::string& name) {
    if (Disk().unlink(Join(dir, name).c_str()) == 0 || errno == ENOENT) return true;
    path = Join(dir, name);
    error = errno;
    return false;
  };
  if (journal && !remove(kJournalName)) return false;
  for (const std::string& t : temporaries)
    if (!remove(t)) return false;
  if (!SyncDirectory(dir)) {
    path = dir;
    error = errno;
    return false;
  }
  return true;
}

ReplaceOutcome Failed(Replaced result, const std::string& path, int error) {
  return ReplaceOutcome{result, path, Reason(error)};
}

}  // namespace

bool WriteNewFile(const std::string& path, const std::string& bytes, mode_t mode) {
  return WriteNew(path, bytes, mode);
}

ReplaceOutcome ReplaceFiles(const std::string& dir, const std::vector<NewFile>& files) {
  if (files.empty()) return {};
  for (const NewFile& f : files) {
    if (!PlainName(f.name) || IsTemporary(f.name) || f.name == kJournalName)
      return Failed(Replaced::kNone, Join(dir, f.name), EINVAL);
    // A rename cannot put a file over a directory: found now, before anything is replaced.
    struct stat info {};
    if (Disk().lstat(Join(dir, f.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      return Failed(Replaced::kNone, Join(dir, f.name), EISDIR);
  }
  if (Exists(Join(dir, kJournalName))) return Failed(Replaced::kNone, Join(dir, kJournalName), EEXIST);

  std::vector<Leftovers::Move> moves;
  std::vector<std::string> made;
  bool journalMade = false;
  // Takes away what was made, so that the earlier set is all there is; the first failure is
  // the one told.
  auto undo = [&](const std::string& path, int error) {
    std::string ignoredPath;
    int ignoredError = 0;
    if (!RemoveAll(dir, made, journalMade, ignoredPath, ignoredError) && FindLeftovers(dir).whole)
      return Failed(Replaced::kCommitted, path, error);
    return Failed(Replaced::kNone, path, error);
  };

  const std::string pid = std::to_string(::getpid());
  int counter = 0;
  for (const NewFile& f : files) {
    std::string temporary;
    bool written = false;
    for (int tries = 0; tries < 100 && !written; ++tries) {
      temporary = kTemporaryPrefix + f.name + "." + pid + "." + std::to_string(++counter);
      written = WriteNew(Join(dir, temporary), f.bytes, f.mode);
      if (!written && errno == EEXIST) continue;
      if (!written) {
        const int error = errno;
        if (Exists(Join(dir, temporary))) made.push_back(temporary);
        return undo(Join(dir, f.name), error);
      }
    }
    if (!written) return undo(Join(dir, f.name), EEXIST);
    made.push_back(temporary);
    moves.push_back({temporary, f.name});
  }

  const std::string journal = Join(dir, kJournalName);
  if (!WriteNew(journal, JournalText(moves), 0)) {
    const int error = errno;
    journalMade = errno != EEXIST && Exists(journal);
    return undo(journal, error);
  }
  journalMade = true;
  if (!SyncDirectory(dir)) return undo(dir, errno);

  // From here the new set counts: what is not finished now, the next recovery finishes.
  for (size_t k = 0; k < moves.size(); ++k) {
    const std::string target = Join(dir, moves[k].target);
    if (Disk().rename(Join(dir, moves[k].temporary).c_str(), target.c_str()) != 0) {
      const int error = errno;
      // Before the first rename the earlier set is still all there: back to it.
      if (k == 0) return undo(target, error);
      return Failed(Replaced::kCommitted, target, error);
    }
  }
  if (!SyncDirectory(dir)) return Failed(Replaced::kCommitted, dir, errno);
  if (Disk().unlink(journal.c_str()) != 0) return Failed(Replaced::kCommitted, journal, errno);
  // The journal's removal on the disk too; should it come back after a crash, it names
  // only temporaries that are gone, and the next recovery just removes it.
  (void)SyncDirectory(dir);
  return {};
}

Leftovers FindLeftovers(const std::string& dir) {
  Leftovers found;
  DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
  if (listing == nullptr) return found;
  std::vector<std::string> temporaries;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == kJournalName) found.journal = true;
    if (IsTemporary(name)) temporaries.push_back(name);
  }
  ::closedir(listing);
  std::sort(temporaries.begin(), temporaries.end());
  found.names = temporaries;
  if (found.journal) {
    found.names.insert(found.names.begin(), kJournalName);
    std::string text;
    std::vector<Leftovers::Move> moves;
    found.readError = ReadSmallFile(Join(dir, kJournalName), text);
    found.whole = found.readError == 0 && ParseJournal(text, moves);
    for (const Leftovers::Move& m : moves) {
      if (!found.whole) break;
      found.targets.push_back(m.target);
      if (std::binary_search(temporaries.begin(), temporaries.end(), m.temporary)) found.toFinish.push_back(m);
    }
  }
  return found;
}

bool RecoverReplacement(const std::string& dir, std::string& path, std::string& reason) {
  const Leftovers left = FindLeftovers(dir);
  if (!left.Any()) return true;
  // A journal that could not be read may be a whole one: undoing it would leave half a set.
  const int e = left.readError;
  if (e != 0 && e != EFBIG && e != EINVAL && e != ELOOP && e != ENOENT) {
    path = Join(dir, kJournalName);
    reason = Reason(left.readError);
    return false;
  }
  int error = 0;
  if (left.whole) {
    for (const Leftovers::Move& m : left.toFinish) {
      const std::string target = Join(dir, m.target);
      if (Disk().rename(Join(dir, m.temporary).c_str(), target.c_str()) != 0) {
        path = target;
        reason = Reason(errno);
        return false;
      }
    }
    // The renames on the disk before the journal that calls for them goes.
    if (!left.toFinish.empty() && !SyncDirectory(dir)) {
      path = dir;
      reason = Reason(errno);
      return false;
    }
  }
  std::vector<std::string> temporaries;
  for (const std::string& name : left.names) {
    const bool moved = std::any_of(left.toFinish.begin(), left.toFinish.end(),
                                   [&](const Leftovers::Move& m) { return m.temporary == name; });
    if (name != kJournalName && !moved) temporaries.push_back(name);
  }
  if (!RemoveAll(dir, temporaries, left.journal, path, error)) {
    reason = Reason(error);
    return false;
  }
  return true;
}

}  // namespace spw
