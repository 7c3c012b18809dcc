#include "shell/seasonbackup.hpp"

#include <ctime>

#include "ui/windows.hpp"

namespace spw {

std::vector<std::string> BackedUpFiles(const Context& ctx) {
  return {ctx.season.files.schedule, ctx.season.files.bets, ctx.season.files.picks};
}

RunBackup::RunBackup(Context& ctx) : ctx_(ctx) {
  if (ctx.seasonBackedUp) return;
  // Files that cannot be read now are the command's to tell about; no backup is made of them.
  std::string path, reason;
  watching_ = ReadSnapshot(".", BackedUpFiles(ctx), before_, path, reason);
}

void RunBackup::AfterCommand() { AfterCommand(BackupStamp(std::time(nullptr))); }

void RunBackup::AfterCommand(const std::string& stamp) {
  if (!watching_) return;
  watching_ = false;
  SeasonSnapshot now;
  std::string path, reason;
  // Unreadable now: the command changed something, or failed on it; the earlier files are
  // worth keeping either way.
  if (ReadSnapshot(".", BackedUpFiles(ctx_), now, path, reason)) {
    bool changed = false;
    for (size_t k = 0; k < now.size(); ++k) changed = changed || now[k].bytes != before_[k].bytes;
    if (!changed) return;
  }
  const BackupOutcome made = WriteBackup(".", before_, stamp);
  if (made.made) {
    ctx_.seasonBackedUp = true;
    return;
  }
  ShowMessageWindow("Saved, but no backup could be made: " + made.reason, ctx_);
}

}  // namespace spw
