/*
 * Keeps one process-wide list of machine drivers, filled from a fixed name table, and finds or
 * lists drivers from it. Registration has to run before a lookup can match; on an empty list
 * openPunchDriver answers UDVNAM.
 */
#include "engine/plot/punch_drivers.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/plot/plot_drivers.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

struct MachineName {
  const char* registered;
  const char* reported;
};

// The order here is both the listing order and the order in which device names are matched.
constexpr std::array<MachineName, 13> kMachines{{
    {"ABPCAx", "ABPCAf"}, {"ARIx", "ARIh"}, {"BOSx", "BOSc"}, {"CFFx", "CFFy"}, {"DDESx", "DDESb"},
    {"ELCx", "ELCg"},     {"LMTx", "LMTd"}, {"MAZx", "MAZe"}, {"MCOPx", "MCOPf"}, {"MSMx", "MSMk"},
    {"PLSx", "PLSn"},     {"POSx", "POSh"}, {"WADx", "WADj"},
}};

constexpr size_t kDeviceNameLength = 260;

// Built on first call, so it does not depend on the order of static initialisation.
std::vector<PunchDriverEntry>& registry() {
  static std::vector<PunchDriverEntry> list;
  return list;
}

}  // namespace

bool CPunchDriver::Open(platform::StatusWord& status) {
  status.set(status::UICSYS);
  return false;
}

void registerPunchDrivers() {
  // After clearPunchDrivers the list is empty again, so a new call refills it.
  if (!registry().empty()) return;
  for (const MachineName& m : kMachines)
    registry().push_back(PunchDriverEntry{m.registered, std::make_shared<CPunchDriver>(m.reported)});
}

void clearPunchDrivers() { registry().clear(); }

const std::vector<PunchDriverEntry>& punchDriverRegistry() { return registry(); }

std::string listPunchDriverNames() {
  std::string names;
  for (const PunchDriverEntry& entry : registry()) {
    if (!names.empty()) names += ' ';
    names += entry.driver->GetDriverName();
  }
  return names;
}

bool openPunchDriver(std::string_view deviceName, std::shared_ptr<CPunchDriver>& handle,
                     platform::StatusWord& status) {
  // Names are cut to 259 characters before matching.
  std::string name(deviceName.substr(0, std::min(deviceName.size(), kDeviceNameLength - 1)));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const PunchDriverEntry& entry : registry()) {
    if (!driverPatternMatches(entry.name, name)) continue;
    // The first match decides: if it refuses to open, later entries are not tried.
    if (!entry.driver->Open(status)) return false;
    handle = entry.driver;
    return true;
  }
  status.set(status::UDVNAM);
  return false;
}

}  // namespace engine
