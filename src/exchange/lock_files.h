#pragma once

#include "foundation/strings.h"

// The lock files that keep a second program from writing a drawing this one holds.

// The lock file of a drawing: "<drawing>.$$$", whose first line marks it as this program's file
// and whose second line names the host and the process that holds it. A drawing named through a
// symbolic link has its lock beside the file the link names, where every name of it finds the
// lock.
C_string lockFileOf(const C_string &drawing);
// Creates the lock file for this process; false when it could not be written, or when a
// symbolic link lies under its name.
bool writeLockFile(const C_string &lockFile);
// A lock that names a process of this host that no longer runs is stale: its holder ended
// without removing it. A lock without host and process, or of another host, is never stale.
bool isStaleLock(const C_string &lockFile);
// True when the lock names this process on this host.
bool isHeldByThisProcess(const C_string &lockFile);
