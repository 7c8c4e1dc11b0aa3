#include "platform/os_file.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "pal/file_api.h"
#include "pal/printing.h"
#include "pal/win_error.h"
#include "platform/strings.h"
#include "platform/win_files.h"

namespace platform {

namespace {

pal::HANDLE toHandle(OsHandle h) { return reinterpret_cast<pal::HANDLE>(h); }
OsHandle fromHandle(pal::HANDLE h) { return reinterpret_cast<OsHandle>(h); }

// Handles opened for appending: every write goes to the end of the file.
std::vector<OsHandle> g_appendHandles;

bool isAppendHandle(OsHandle h) {
  return std::find(g_appendHandles.begin(), g_appendHandles.end(), h) != g_appendHandles.end();
}

// Open raw print jobs shared by the units that name the same printer,
// newest first.
struct SharedJob {
  std::string name;
  int refs = 0;
  OsHandle handle = kNoOsHandle;
};
std::vector<SharedJob> g_jobs;

std::vector<SharedJob>::iterator jobOfHandle(OsHandle h) {
  return std::find_if(g_jobs.begin(), g_jobs.end(), [h](const SharedJob& j) { return j.handle == h; });
}

// Installed printers as last listed, with the time of listing in 100 ns units.
std::vector<pal::PrinterInfo> g_printers;
std::uint64_t g_printersTime = 0;
bool g_printersValid = false;

std::uint64_t systemTime100ns() {
  // Windows file time: 100 ns units since 1601-01-01.
  auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  return static_cast<std::uint64_t>(since1970 / 100) + 116444736000000000ull;
}

void refreshPrinters() {
  std::uint64_t now = systemTime100ns();
  bool stale = !g_printersValid || (now >> 32) != (g_printersTime >> 32) ||
               static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(g_printersTime) > 600000000u;
  if (!stale) return;
  if (!pal::EnumPrinters(g_printers)) g_printers.clear();
  g_printersTime = now;
  g_printersValid = true;
}

}  // namespace

OsHandle openOsFile(const std::string& path, int flags, int /*permission*/) {
  using namespace pal;
  DWORD access = 0, disposition = 0;
  bool append = false;
  switch (flags) {
    case kOsOpenRead: access = GENERIC_READ; disposition = OPEN_EXISTING; break;
    case kOsOpenAppend: access = GENERIC_WRITE; disposition = OPEN_EXISTING; append = true; break;
    case kOsOpenAppendUpdate: access = GENERIC_READ | GENERIC_WRITE; disposition = OPEN_EXISTING; append = true; break;
    case kOsCreateWrite: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    case kOsCreateUpdate: access = GENERIC_READ | GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return kNoOsHandle;
  }
  DWORD share = flags == kOsOpenRead ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE h = CreateFile(toBackslashes(path), access, share, disposition, FILE_ATTRIBUTE_NORMAL);
  if (h == INVALID_HANDLE_VALUE) return kNoOsHandle;
  if (append) markAppendHandle(fromHandle(h));
  return fromHandle(h);
}

int readOsFile(OsHandle h, void* buffer, int count) {
  if (count <= 0) return 0;
  pal::DWORD got = 0;
  if (!pal::ReadFile(toHandle(h), buffer, static_cast<pal::DWORD>(count), &got)) return 0;
  return static_cast<int>(got);
}

int readOsFileAt(OsHandle h, std::int64_t offset, void* buffer, int count) {
  if (offset < 0 || count < 0) {
    pal::SetLastError(pal::ERROR_INVALID_PARAMETER);
    return -1;
  }
  pal::DWORD got = 0;
  if (!pal::ReadFileAt(toHandle(h), static_cast<pal::ULONGLONG>(offset), buffer, static_cast<pal::DWORD>(count), &got))
    return -1;
  return static_cast<int>(got);
}

int writeOsFile(OsHandle h, const void* data, int count) {
  if (count < 0) {
    pal::SetLastError(pal::ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (isAppendHandle(h) && !pal::SetFilePointerEx(toHandle(h), 0, nullptr, pal::FILE_END)) return -1;
  pal::DWORD put = 0;
  if (!pal::WriteFile(toHandle(h), data, static_cast<pal::DWORD>(count), &put)) return -1;
  return static_cast<int>(put);
}

std::int64_t seekOsFile(OsHandle h, std::int32_t offset, int origin) {
  pal::LONGLONG pos = 0;
  if (origin < 0 || origin > 2) {
    pal::SetLastError(pal::ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!pal::SetFilePointerEx(toHandle(h), offset, &pos, static_cast<pal::DWORD>(origin))) return -1;
  return pos;
}

std::int64_t osFileSize(OsHandle h) {
  pal::LONGLONG size = 0;
  if (!pal::GetFileSizeEx(toHandle(h), &size)) return -1;
  return size;
}

bool isDiskOsFile(OsHandle h) { return pal::GetFileType(toHandle(h)) == pal::FILE_TYPE_DISK; }

int closeOsFile(OsHandle h) {
  auto job = jobOfHandle(h);
  if (job != g_jobs.end()) {
    if (--job->refs > 0) return 0;
    g_jobs.erase(job);
    return pal::ClosePrinter(toHandle(h)) ? 0 : -1;
  }
  auto it = std::find(g_appendHandles.begin(), g_appendHandles.end(), h);
  if (it != g_appendHandles.end()) {
    pal::SetFilePointerEx(toHandle(h), 0, nullptr, pal::FILE_END);
    g_appendHandles.erase(it);
  }
  return pal::CloseHandle(toHandle(h)) ? 0 : -1;
}

int deleteFileUtf8(const std::string& path) { return pal::DeleteFile(toBackslashes(path)) ? 1 : 0; }

int deleteRegularFileUtf8(const std::string& path) {
  return pal::DeleteRegularFile(toBackslashes(path)) ? 1 : 0;
}

void markAppendHandle(OsHandle h) {
  if (h != kNoOsHandle && !isAppendHandle(h)) g_appendHandles.push_back(h);
}

OsHandle openPrinterUnit(const std::string& name, const std::string& server) {
  for (auto& job : g_jobs) {
    if (job.name == name) {
      ++job.refs;
      return job.handle;
    }
  }
  std::string path = server.empty() ? name : "\\\\" + server + "\\" + name;
  pal::HANDLE printer = nullptr;
  if (!pal::OpenPrinter(path, &printer)) return kNoOsHandle;
  pal::DOC_INFO_1 doc{kRawJobDocumentName, "", "RAW"};
  if (pal::StartDocPrinter(printer, doc) == 0 || !pal::StartPagePrinter(printer)) {
    pal::DWORD err = pal::GetLastError();
    // Nothing was written: drop the job rather than send an empty one.
    pal::CloseHandle(printer);
    pal::SetLastError(err);
    return kNoOsHandle;
  }
  OsHandle h = fromHandle(printer);
  g_jobs.insert(g_jobs.begin(), SharedJob{name, 1, h});
  return h;
}

int writePrinterUnit(OsHandle h, const void* data, int count) {
  if (count < 0) {
    pal::SetLastError(pal::ERROR_INVALID_PARAMETER);
    return -1;
  }
  pal::DWORD put = 0;
  if (!pal::WritePrinter(toHandle(h), data, static_cast<pal::DWORD>(count), &put)) return -1;
  return static_cast<int>(put);
}

int closePrinterUnit(OsHandle h) {
  auto job = jobOfHandle(h);
  if (job != g_jobs.end()) {
    if (--job->refs > 0) return 0;
    g_jobs.erase(job);
  }
  bool ok = pal::EndPagePrinter(toHandle(h));
  ok = pal::EndDocPrinter(toHandle(h)) && ok;
  pal::ClosePrinter(toHandle(h));
  return ok ? 0 : -1;
}

bool findPrinter(std::string& name, std::string& server) {
  // A name that no printer of the print system can have (a file's path, to
  // the spooler) matches none: the printers are not listed for it.
  if (!pal::MayNamePrinter(name)) return false;
  refreshPrinters();
  std::string computer;
  for (const auto& p : g_printers) {
    std::string text;
    if (!p.serverName.empty()) {
      text = p.serverName + "\\" + p.shareName;
    } else if (!p.shareName.empty()) {
      if (computer.empty()) computer = pal::GetComputerName();
      text = "\\\\" + computer + "\\" + p.shareName;
    } else {
      text = p.printerName;
    }
    if (compareUtf8NoCase(text.c_str(), name.c_str()) != 0) continue;
    if (!name.empty() && name[0] == '\\') {
      size_t first = name.find_first_not_of('\\');
      size_t last = name.find_last_of('\\');
      server = first != std::string::npos && last > first ? name.substr(first, last - first) : std::string();
      name = name.substr(last + 1);
    }
    return true;
  }
  return false;
}

void releasePrinterCache() {
  g_printers.clear();
  g_printers.shrink_to_fit();
  g_printersValid = false;
}

}  // namespace platform
