/*
 * Keeps one table of file calls for the whole program: Disk() hands out the current one, which is
 * the system's own until SetDiskCalls puts another in its place.
 */
#include "data/diskio.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace spw {

namespace {

int SystemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SystemRename(const char* from, const char* to) { return std::rename(from, to); }

const DiskCalls kSystem = {SystemOpen, ::pwrite, ::fsync, ::ftruncate, SystemRename, ::unlink};
const DiskCalls* g_calls = &kSystem;

}  // namespace

const DiskCalls& Disk() { return *g_calls; }
// The table is not copied, so it must outlive its use here; null brings the system's calls back.
void SetDiskCalls(const DiskCalls* calls) { g_calls = calls != nullptr ? calls : &kSystem; }
const DiskCalls& SystemDiskCalls() { return kSystem; }

}  // namespace spw
