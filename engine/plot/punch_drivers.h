#pragma once
// The machine drivers (NC punch and laser): one registry entry per machine,
// made once at engine start, under a registered name of an upper-case stem
// and a lower-case "x" ("ABPCAx" takes any device name that begins with
// "ABPCA"). Each driver reports its own name ending in its revision letter
// ("ABPCAf"). This edition writes no machine files: a driver is known by
// name and listed, and opening it answers "UICSYS" and writes nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status_word.h"

namespace engine {

class CPunchDriver {
 public:
  explicit CPunchDriver(std::string driverName) : driverName_(std::move(driverName)) {}
  virtual ~CPunchDriver() = default;
  // The name with its revision letter.
  const std::string& GetDriverName() const { return driverName_; }
  // Opens the machine file of a plot: no machine output in this edition,
  // so the answer is false with "UICSYS".
  [[nodiscard]] virtual bool Open(platform::StatusWord& status);

 private:
  std::string driverName_;
};

struct PunchDriverEntry {
  std::string name;  // the registered name, such as "ABPCAx"
  std::shared_ptr<CPunchDriver> driver;
};

// Appends the thirteen machine drivers, "ABPCAx" first and "WADx" last
// (once; later calls do nothing).
void registerPunchDrivers();
// Empties the registry (tests and shutdown).
void clearPunchDrivers();
const std::vector<PunchDriverEntry>& punchDriverRegistry();
// The drivers' own names in registration order, one blank between them;
// empty when none is registered.
std::string listPunchDriverNames();
// The driver of the first registered name that the device name (compared in
// upper case) matches, opened: false with "UDVNAM" when no name matches,
// else the driver's own answer. The handle is set only on success.
[[nodiscard]] bool openPunchDriver(std::string_view deviceName, std::shared_ptr<CPunchDriver>& handle,
                                   platform::StatusWord& status);

}  // namespace engine
