/*
 * Answers questions about the machine and its processes by reading small text files and links
 * under /proc, with sysconf for the processor count. No state is kept between calls, so each
 * answer is as fresh as its read. A file that cannot be read yields an empty string or false
 * rather than an exception. The process snapshot builds on processImageFile for better names than
 * the stat line holds.
 */
#include "pal/system_info.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pal/win_error.h"

namespace pal {

namespace {

// The user address space of a 64-bit process: 128 TiB.
constexpr ULONGLONG kUserAddressSpace = ULONGLONG{1} << 47;

// A file that cannot be opened leaves the line empty, which callers take as "not known" or, for a
// process, as "ended". The newline itself is not part of the result.
std::string firstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// "<name>: <number> kB" lines of a /proc status file, in bytes.
bool readKilobytes(const char* file, const char* name, ULONGLONG& value) {
  std::ifstream in(file);
  // The colon is part of the match, so that a name which merely begins another one does not fit
  // it.
  const std::string wanted = std::string(name) + ":";
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, wanted.size(), wanted) != 0) continue;
    // strtoull skips the blanks before the number and stops at " kB": "MemTotal:   2048 kB" gives
    // 2048 * 1024 = 2097152.
    value = std::strtoull(line.c_str() + wanted.size(), nullptr, 10) * 1024;
    return true;
  }
  return false;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DWORD processorCount() {
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf answers -1 when it cannot tell; one processor is then assumed, so the count is at
  // least 1.
  return n > 0 ? static_cast<DWORD>(n) : 1;
}

std::string processorName() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  // The file repeats the line for each logical processor; the first one with a colon is taken.
  while (std::getline(in, line)) {
    if (line.compare(0, 10, "model name") != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t start = colon + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    return line.substr(start);
  }
  return {};
}

std::string kernelRelease() { return firstLine("/proc/sys/kernel/osrelease"); }

std::string systemName() { return firstLine("/proc/sys/kernel/ostype"); }

BOOL GlobalMemoryStatusEx(MemoryStatus& status) {
  // Cleared first, so that a failure leaves zeros and not the caller's old numbers.
  status = MemoryStatus{};
  ULONGLONG total = 0, available = 0, swapTotal = 0, swapFree = 0;
  if (!readKilobytes("/proc/meminfo", "MemTotal", total)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // Kernels without MemAvailable still tell MemFree, which leaves out the reclaimable caches and
  // so reads lower.
  if (!readKilobytes("/proc/meminfo", "MemAvailable", available))
    readKilobytes("/proc/meminfo", "MemFree", available);
  readKilobytes("/proc/meminfo", "SwapTotal", swapTotal);
  readKilobytes("/proc/meminfo", "SwapFree", swapFree);
  status.totalPhysical = total;
  status.availablePhysical = available;
  // With 8 GiB of memory and 2 GiB of swap this is 10 GiB; without swap it equals the physical
  // memory.
  status.totalPageFile = total + swapTotal;
  status.availablePageFile = available + swapFree;
  ULONGLONG mapped = 0;
  readKilobytes("/proc/self/status", "VmSize", mapped);
  status.totalVirtual = kUserAddressSpace;
  status.availableVirtual = mapped < kUserAddressSpace ? kUserAddressSpace - mapped : 0;
  return TRUE;
}

BOOL processSnapshot(std::vector<ProcessEntry>& out) {
  out.clear();
  DIR* dir = ::opendir("/proc");
  if (dir == nullptr) {
    setLastErrorFromErrno(errno);
    return FALSE;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    // Process folders are named by their number; other entries such as "meminfo" are passed over.
    if (!std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    char* end = nullptr;
    const unsigned long id = std::strtoul(name, &end, 10);
    if (*end != '\0' || id > UINT_MAX) continue;
    // "<pid> (<name>) <state> <ppid> ...": the name may hold blanks and
    // parentheses, so the fields after it are found from its last ")".
    const std::string stat = firstLine(("/proc/" + std::string(name) + "/stat").c_str());
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;  // ended meanwhile
    ProcessEntry process;
    process.id = static_cast<DWORD>(id);
    // For "7 (a) b) S 1 ..." the first "(" and the last ")" give the name "a) b", and the rest
    // reads state "S" and parent 1.
    process.name = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    unsigned long parent = 0;
    rest >> state >> parent;
    process.parentId = static_cast<DWORD>(parent);
    // The kernel's name may be cut short, so the program's file name replaces it where the link
    // can be read.
    const std::string image = processImageFile(process.id);
    if (!image.empty()) process.name = baseName(image);
    out.push_back(std::move(process));
  }
  ::closedir(dir);
  return TRUE;
}

std::string processImageFile(DWORD id) {
  const std::string link = "/proc/" + std::to_string(id) + "/exe";
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
  // readlink adds no NUL and cuts silently: a result that fills the whole buffer may be incomplete
  // and counts as unreadable.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
  buffer.resize(static_cast<size_t>(n));
  // A program replaced while it runs is named with " (deleted)" behind it.
  const std::string deleted = " (deleted)";
  if (buffer.size() > deleted.size() && buffer.compare(buffer.size() - deleted.size(), deleted.size(), deleted) == 0)
    buffer.resize(buffer.size() - deleted.size());
  return buffer;
}

bool processOfCurrentUser(DWORD id) {
  struct stat st;
  // The owner of the process's /proc folder stands for its user; a process that has ended has no
  // folder and gives false.
  if (::stat(("/proc/" + std::to_string(id)).c_str(), &st) != 0) return false;
  return st.st_uid == ::geteuid();
}

}  // namespace pal
