#pragma once
// What the system tells about the machine and its processes, in the shapes
// the Windows calls give them: processor count and name, memory status,
// the kernel's release, and the list of running processes. Read from /proc
// and sysconf.
#include <string>
#include <vector>

#include "pal/win_types.h"

namespace pal {

// Logical processors online (GetSystemInfo's count).
DWORD processorCount();
// The processor's model name ("model name" of /proc/cpuinfo); empty when
// the system does not tell.
std::string processorName();
// The kernel's release ("6.1.0-18-amd64") and its system name ("Linux");
// empty when unreadable.
std::string kernelRelease();
std::string systemName();

// GlobalMemoryStatusEx in bytes. The page file is physical memory with
// swap; virtual memory is the user address space of the process and what
// of it is not mapped.
struct MemoryStatus {
  ULONGLONG totalPhysical = 0;
  ULONGLONG availablePhysical = 0;
  ULONGLONG totalPageFile = 0;
  ULONGLONG availablePageFile = 0;
  ULONGLONG totalVirtual = 0;
  ULONGLONG availableVirtual = 0;
};
// False (with the last error set) when /proc/meminfo cannot be read.
BOOL GlobalMemoryStatusEx(MemoryStatus& status);

// One running process of a snapshot: its id, its parent's id and its name
// (the file name of its program when that can be read, else the name the
// kernel keeps, at most 15 bytes).
struct ProcessEntry {
  DWORD id = 0;
  DWORD parentId = 0;
  std::string name;
};
// The processes running now; false (with the last error set) when the
// process list cannot be read.
BOOL processSnapshot(std::vector<ProcessEntry>& out);
// The full path of a process's program; empty when it cannot be opened
// (another user's process, a kernel thread, one that ended).
std::string processImageFile(DWORD id);
// Whether the process runs as the effective user of this one.
bool processOfCurrentUser(DWORD id);

}  // namespace pal
