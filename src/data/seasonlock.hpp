// One program per season directory: an advisory lock on the directory itself, held from
// start-up to the end of the run and let go by the system however the run ends. Nothing is
// created for it, so a second program that finds the lock taken has touched no file.
//
// The season tool's build and import take the same lock on the directory they write into.
#pragma once

#include <string>

namespace spw {

inline constexpr const char* kAlreadyRunningText = "Spreadwise is already running in this directory.";

enum class SeasonLock { Taken, HeldElsewhere, Unsupported };

// Locks directory (the current one by default) for the rest of the run. HeldElsewhere when
// another program holds it; Unsupported when the directory cannot be opened or the file
// system has no locks, in which case the run goes on unguarded, as it did before.
SeasonLock LockSeasonDirectory(const std::string& directory = ".");
// Lets the lock go (the end of the run does this by itself).
void UnlockSeasonDirectory();

}  // namespace spw
