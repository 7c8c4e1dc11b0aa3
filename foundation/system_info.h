#pragma once
// What the library tells about the machine (GSystemInfo: report lines for
// diagnostic reports, memory and processor counts, files searched in the
// usual folders) and about its processes (GProcessInfo), and the platform
// layer's start and end that make and destroy their singletons together
// with the file-system delegate.
//
// Report lines are label, TAB, value, suffix and LF; every report ends with
// a line of a TAB alone.
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace foundation {

class GSystemInfo {
 public:
  virtual void GetProcessorInfo(GString& report) const = 0;
  virtual void GetOperatingSystemInfo(GString& report) const = 0;
  virtual void GetMemoryInfo(GString& report) const = 0;
  // The first existing file of the name with the extension "dll" in the
  // folder, the system folder or the system's own folder; empty when none.
  virtual void FindLibrary(GPathName& result, const GPathName& folder, const GString& name) const = 0;
  // The product version, and " / " and the file version when they differ;
  // empty for a file without a version record.
  virtual void GetFileVersion(GString& result, const GPathName& file) const = 0;
  // Available and total physical memory in MB.
  virtual void GetPhysicalMemory(int32_t& available, int32_t& total) const = 0;
  virtual uint32_t GetProcessorCount() const = 0;
  virtual ~GSystemInfo() = default;

  // The singleton; none outside GPlatformInit and GPlatformTerminate.
  static GSystemInfo* Get();
};

class PWin32SystemInfo : public GSystemInfo {
 public:
  void GetProcessorInfo(GString& report) const override;
  void GetOperatingSystemInfo(GString& report) const override;
  void GetMemoryInfo(GString& report) const override;
  void FindLibrary(GPathName& result, const GPathName& folder, const GString& name) const override;
  void GetFileVersion(GString& result, const GPathName& file) const override;
  void GetPhysicalMemory(int32_t& available, int32_t& total) const override;
  uint32_t GetProcessorCount() const override;
};

class GProcessInfo {
 public:
  virtual ~GProcessInfo() = default;
  // Empties ids, then adds every running process whose program's file name
  // equals name exactly (letter case counts).
  virtual void GetProcessIds(const GString& name, GArray<uint32_t>& ids, bool currentUserOnly) const = 0;
  virtual void GetProcessNames(GArray<GString>& names, bool currentUserOnly) const = 0;
  virtual uint32_t GetCurrentProcessId() const = 0;
  virtual bool ProcessExists(uint32_t id) const = 0;
  virtual GArray<uint32_t> GetChildProcessIds(uint32_t id) const = 0;

  // The singleton; none outside GPlatformInit and GPlatformTerminate.
  static GProcessInfo* Get();
};

class PWinProcessInfo : public GProcessInfo {
 public:
  void GetProcessIds(const GString& name, GArray<uint32_t>& ids, bool currentUserOnly) const override;
  void GetProcessNames(GArray<GString>& names, bool currentUserOnly) const override;
  uint32_t GetCurrentProcessId() const override;
  bool ProcessExists(uint32_t id) const override;
  GArray<uint32_t> GetChildProcessIds(uint32_t id) const override;
};

// The processor's name, UTF-16: the registry's "ProcessorNameString", else
// what the system reports.
GString ReadProcessorName();
bool IsWindowsServer();
bool IsRunningUnderWow64();

// Counted start and end of the platform layer: the first start installs the
// default file-system delegate, the code-page encoding factory (when the
// encodings have not made it yet) and the two information singletons and
// sets the line end to CR LF; the last end destroys the singletons and the
// delegate (the factory stays with the encodings). GPlatformInit answers
// true.
bool GPlatformInit();
void GPlatformTerminate();
int32_t PlatformInitCount();

}  // namespace foundation
