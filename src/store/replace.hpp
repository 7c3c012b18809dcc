// A set of whole files of one directory replaced together, so that whenever the writer is
// stopped (killed, a failing disk, the power gone) the directory holds the whole earlier set
// or the whole new one: never a name missing, never half of each, and once the next recovery
// has run nothing of the replacement left behind.
//
// Each new file is written and flushed under a fresh hidden name, ".spw-new.NAME.PID.N", made
// with O_EXCL beside its target. Then the journal ".spw-journal" is written naming each
// temporary and its target, flushed, and the directory flushed: from that moment the new set
// is the one that counts. Each temporary is renamed over its target (a rename leaves no
// moment without the name), the directory is flushed, the journal removed.
//
// RecoverReplacement, run by whoever opens the directory next (under its lock where it
// writes), finishes the renames of a whole journal, and removes a torn journal and
// temporaries that no whole journal names: their replacement never began.
//
// The journal is text:
//   spw-journal 1\n
//   LENGTH:TEMPORARY LENGTH:TARGET\n    one line for each file, names within the directory
//   end FILES CHECKSUM\n                CHECKSUM: FNV-1a 64 of every byte before "end", as
//                                       16 lower-case hex digits
// and is torn unless it reads so to its last byte.
//
// Every writing call goes through the disk layer (store/diskio.hpp), so tests can fail each.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace spw {

// A new file of bytes at path, made only while no file has the name, and flushed to the disk;
// mode 0 leaves it as the umask does. False with errno set.
bool WriteNewFile(const std::string& path, const std::string& bytes, mode_t mode = 0);

inline constexpr const char* kJournalName = ".spw-journal";
inline constexpr const char* kTemporaryPrefix = ".spw-new.";

struct NewFile {
  std::string name;   // within the directory: no '/'
  std::string bytes;
  mode_t mode = 0;    // permission bits; 0: as any new file gets them (0666 less the umask)
};

enum class Replaced {
  kAll,        // every file in place and on the disk
  kNone,       // nothing changed: the earlier set is whole and nothing of the new one is left
  kCommitted,  // the new set counts, but the renames or their flush did not all happen: the
               // next RecoverReplacement puts the rest in place
};

struct ReplaceOutcome {
  Replaced result = Replaced::kAll;
  std::string path;    // where it failed (a file or the directory), when not kAll
  std::string reason;  // the system's reason
};

// Replaces dir's files by files, all of them or none. The caller keeps anyone else from
// writing the directory meanwhile (the season lock). A target that is a directory is refused
// before anything is written. An unfinished earlier replacement (its journal still there) is
// refused too: RecoverReplacement first.
ReplaceOutcome ReplaceFiles(const std::string& dir, const std::vector<NewFile>& files);

// What a stopped replacement left in a directory. Reads only.
struct Leftovers {
  struct Move {
    std::string temporary, target;
  };
  bool journal = false;                // the journal is there
  bool whole = false;                  // and reads whole: its replacement is finished forward
  int readError = 0;                   // why the journal could not be read, when it could not
  std::vector<Move> toFinish;          // whole: the renames still to do, in the journal's order
  std::vector<std::string> targets;    // whole: every file the journal replaces
  std::vector<std::string> names;      // the journal and every temporary there, sorted
  bool Any() const { return !names.empty(); }
};
Leftovers FindLeftovers(const std::string& dir);

// Finishes a whole journal's renames, or removes a torn journal and the temporaries; then
// nothing of the replacement is left. A journal that cannot be read (a disk error, not a torn
// or foreign file) is left with everything else, since it may call for renames still to do. Nothing is done when nothing is there. false, with
// where and why, when a call fails: what is left is the same kind of leftover, for the next
// try. The caller holds the directory's lock where there is one.
bool RecoverReplacement(const std::string& dir, std::string& path, std::string& reason);

}  // namespace spw
