#include "foundation/system_info.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/code_page_encodings.h"
#include "foundation/exceptions.h"
#include "foundation/file_system.h"
#include "foundation/file_types.h"
#include "foundation/path_name.h"
#include "foundation/registry_key.h"
#include "foundation/strings.h"
#include "pal/file_api.h"
#include "pal/registry.h"
#include "pal/system_info.h"
#include "pal/win_error.h"

namespace foundation {

namespace {

constexpr uint32_t kProcessorNameBytes = 256;
constexpr uint32_t kVersionValueBytes = 30;
constexpr int kMegabyteShift = 20;

struct PlatformState {
  int32_t count = 0;
  std::unique_ptr<GSystemInfo> systemInfo;
  std::unique_ptr<GProcessInfo> processInfo;
};

PlatformState& platform() {
  static PlatformState state;
  return state;
}

GString utf8(const std::string& text) { return GString(text.c_str(), GEncoding::UTF8()); }

void appendLine(GString& report, const char* label, const GString& value, const char* suffix = "") {
  report.AppendRecord(GString(label), value, GString(suffix));
}

void appendClosingLine(GString& report) { report.AppendRecord(GString(""), GString("")); }

// A text value as the version lines take it: it must fit their buffer.
bool fitsVersionValue(const std::string& text) { return text.size() + 1 <= kVersionValueBytes; }

// The processes the system lists now; a list that cannot be made throws.
std::vector<pal::ProcessEntry> snapshot() {
  std::vector<pal::ProcessEntry> processes;
  if (!pal::processSnapshot(processes)) ThrowIfWin32Error(pal::GetLastError());
  return processes;
}

// The processes whose names are asked for, with their names: all that can
// be opened, or those of the current user as the system names them.
void listProcesses(GArray<GString>* names, GArray<uint32_t>* ids, const GString* wanted, bool currentUserOnly) {
  for (const pal::ProcessEntry& process : snapshot()) {
    GString name;
    if (currentUserOnly) {
      if (!pal::processOfCurrentUser(process.id)) continue;
      name = utf8(process.name);
    } else {
      const std::string image = pal::processImageFile(process.id);
      if (image.empty()) continue;
      GPathName path;
      path.SetNativePath(utf8(image));
      name = path.GetFileName();
    }
    if (names) names->Append(name);
    if (ids && wanted && name == *wanted) ids->Append(process.id);
  }
}

// The numbers of a kernel release "7.3.0-fc" before the first character
// that is neither digit nor point.
std::vector<int32_t> releaseNumbers(const std::string& release) {
  std::vector<int32_t> numbers;
  size_t i = 0;
  while (i < release.size() && release[i] >= '0' && release[i] <= '9') {
    numbers.push_back(static_cast<int32_t>(std::strtol(release.c_str() + i, nullptr, 10)));
    while (i < release.size() && release[i] >= '0' && release[i] <= '9') ++i;
    if (i < release.size() && release[i] == '.') ++i;
  }
  return numbers;
}

}  // namespace

GSystemInfo* GSystemInfo::Get() { return platform().systemInfo.get(); }

GProcessInfo* GProcessInfo::Get() { return platform().processInfo.get(); }

GString ReadProcessorName() {
  const PWin32RegistryKey key(pal::HKEY_LOCAL_MACHINE, GString("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"),
                              pal::KEY_READ);
  GString name;
  if (!key.QueryString(GString("ProcessorNameString"), name, kProcessorNameBytes) || name.IsEmpty())
    name = utf8(pal::processorName());
  name.MakeUnicode();
  return name;
}

// This system has no server editions of its own.
bool IsWindowsServer() { return false; }

// A 64-bit program never runs under the 32-bit layer.
bool IsRunningUnderWow64() { return sizeof(void*) == 4; }

void PWin32SystemInfo::GetProcessorInfo(GString& report) const {
  appendLine(report, "Processor Name:", ReadProcessorName());
  appendLine(report, "Num Processors:", GString(static_cast<uint32_t>(pal::processorCount())));
  if (IsRunningUnderWow64()) report.Append(GString("Running under Wow64\n"));
  appendClosingLine(report);
}

void PWin32SystemInfo::GetOperatingSystemInfo(GString& report) const {
  bool versionKnown = false;
  const PWin32RegistryKey key(pal::HKEY_LOCAL_MACHINE, GString("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
                              pal::KEY_READ);
  if (key.IsOpen()) {
    uint32_t number = 0;
    if (key.QueryDword(GString("CurrentMajorVersionNumber"), number)) {
      appendLine(report, "Windows Major Version:", GString(static_cast<int32_t>(number)));
      versionKnown = true;
    }
    if (key.QueryDword(GString("CurrentMinorVersionNumber"), number))
      appendLine(report, "Windows Minor Version:", GString(static_cast<int32_t>(number)));
    const char* const names[] = {"CurrentBuildNumber", "DisplayVersion", "EditionID", "ProductName"};
    const char* const labels[] = {"Build number:", "Windows Display Version:", "Windows Edition ID:",
                                  "Windows Product Name:"};
    for (int i = 0; i < 4; ++i) {
      GString value;
      if (key.QueryString(GString(names[i]), value, kVersionValueBytes)) appendLine(report, labels[i], value);
    }
  } else {
    // No version key: the kernel's release gives the numbers and the build,
    // its system name the product.
    const std::string release = pal::kernelRelease();
    const std::vector<int32_t> numbers = releaseNumbers(release);
    if (!numbers.empty()) {
      appendLine(report, "Windows Major Version:", GString(numbers[0]));
      versionKnown = true;
    }
    if (numbers.size() > 1) appendLine(report, "Windows Minor Version:", GString(numbers[1]));
    if (!release.empty() && fitsVersionValue(release)) appendLine(report, "Build number:", utf8(release));
    const std::string product = pal::systemName();
    if (!product.empty() && fitsVersionValue(product)) appendLine(report, "Windows Product Name:", utf8(product));
  }
  if (!versionKnown) appendLine(report, "Unable to determine Windows version", GString(""));
  if (IsWindowsServer()) appendLine(report, "Windows Server version", GString(""));
  appendClosingLine(report);
}

void PWin32SystemInfo::GetMemoryInfo(GString& report) const {
  pal::MemoryStatus status;
  pal::GlobalMemoryStatusEx(status);
  const struct {
    const char* label;
    pal::ULONGLONG bytes;
  } lines[] = {
      {"Memory Total physical:", status.totalPhysical},   {"Memory Available physical:", status.availablePhysical},
      {"Memory Total pagefile:", status.totalPageFile},   {"Memory Available pagefile:", status.availablePageFile},
      {"Memory Total virtual:", status.totalVirtual},     {"Memory Available virtual:", status.availableVirtual},
  };
  for (const auto& line : lines)
    appendLine(report, line.label, GString(static_cast<uint64_t>(line.bytes >> kMegabyteShift)), " MB");
  appendClosingLine(report);
}

void PWin32SystemInfo::FindLibrary(GPathName& result, const GPathName& folder, const GString& name) const {
  const GPathName relative(name);
  const GPathName folders[] = {folder, GPathName::GetSpecialFolder(kSpecialSystemFolder),
                               GPathName::GetSpecialFolder(kSpecialWindowsFolder)};
  for (const GPathName& place : folders) {
    result = place;
    result.Append(relative);
    result.SetExtension(GString("dll"));
    if (result.FileExists()) return;
  }
  result.Clear();
}

// Programs here carry no version record.
void PWin32SystemInfo::GetFileVersion(GString& result, const GPathName& file) const {
  (void)file;
  result = GString();
}

void PWin32SystemInfo::GetPhysicalMemory(int32_t& available, int32_t& total) const {
  pal::MemoryStatus status;
  pal::GlobalMemoryStatusEx(status);
  available = static_cast<int32_t>(status.availablePhysical >> kMegabyteShift);
  total = static_cast<int32_t>(status.totalPhysical >> kMegabyteShift);
}

uint32_t PWin32SystemInfo::GetProcessorCount() const { return pal::processorCount(); }

void PWinProcessInfo::GetProcessIds(const GString& name, GArray<uint32_t>& ids, bool currentUserOnly) const {
  ids.Clear();
  listProcesses(nullptr, &ids, &name, currentUserOnly);
}

void PWinProcessInfo::GetProcessNames(GArray<GString>& names, bool currentUserOnly) const {
  names.Clear();
  listProcesses(&names, nullptr, nullptr, currentUserOnly);
}

uint32_t PWinProcessInfo::GetCurrentProcessId() const { return pal::GetCurrentProcessId(); }

bool PWinProcessInfo::ProcessExists(uint32_t id) const {
  for (const pal::ProcessEntry& process : snapshot())
    if (process.id == id) return true;
  return false;
}

GArray<uint32_t> PWinProcessInfo::GetChildProcessIds(uint32_t id) const {
  GArray<uint32_t> children;
  for (const pal::ProcessEntry& process : snapshot())
    if (process.parentId == id) children.Append(process.id);
  return children;
}

bool GPlatformInit() {
  PlatformState& state = platform();
  if (state.count++ == 0) {
    InstallDefaultFileSystemDelegate();
    GPlatformEncodingFactory::Install();
    SetFileTypeService(new PWinFileTypeImp());
    state.processInfo = std::make_unique<PWinProcessInfo>();
    state.systemInfo = std::make_unique<PWin32SystemInfo>();
    SetLineEnding(true, true);
  }
  return true;
}

void GPlatformTerminate() {
  PlatformState& state = platform();
  const int32_t before = state.count--;
  if (before == 1) {
    state.systemInfo.reset();
    state.processInfo.reset();
    SetFileTypeService(nullptr);
    SetFileSystemDelegate(nullptr);
  }
  if (state.count < 0) state.count = 0;
}

int32_t PlatformInitCount() { return platform().count; }

}  // namespace foundation
