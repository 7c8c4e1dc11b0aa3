/*
 * Picks the driver for a device name and runs one plot through it. openDriverPlot walks the shared
 * list in order of registration and begins a plot on the first match; the filled record then goes
 * to endDriverPlot. The record shares ownership of the driver, so clearPlotDrivers does not
 * destroy a driver whose plot is still open.
 */
#include "engine/plot/plot_drivers.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "engine/plot/printer_driver.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr size_t kDeviceNameLength = 260;

struct RegisteredDriver {
  std::string pattern;
  PlotDriverRef driver;
};

std::vector<RegisteredDriver>& drivers() {
  static std::vector<RegisteredDriver> list;
  return list;
}

std::string upperName(std::string_view name) {
  std::string out(name.substr(0, std::min(name.size(), kDeviceNameLength - 1)));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void registerPlotDriver(std::string pattern, PlotDriverRef driver) {
  drivers().push_back(RegisteredDriver{std::move(pattern), std::move(driver)});
}

void registerPrinterDriver() {
  for (const RegisteredDriver& d : drivers())
    if (d.pattern == "PRTMANx") return;
  registerPlotDriver("PRTMANx", std::make_shared<CPlotPtrMan>());
}

void clearPlotDrivers() { drivers().clear(); }

// With "PRTMANx" the last letter is dropped and the name must begin with "PRTMAN": "PRTMAN1"
// matches, "PRT" does not. A pattern without a final lower-case letter must equal the whole name.
// The name has to be upper-cased already, as the comparison is exact.
bool driverPatternMatches(std::string_view pattern, std::string_view name) {
  const bool open = !pattern.empty() && std::islower(static_cast<unsigned char>(pattern.back()));
  const std::string_view fixed = open ? pattern.substr(0, pattern.size() - 1) : pattern;
  if (open) return name.substr(0, fixed.size()) == fixed;
  return name == fixed;
}

bool openDriverPlot(std::string_view deviceName, DriverRecord& record, BoundingBox& viewBox, int32_t& windowWalk,
                    platform::StatusWord& status) {
  record = DriverRecord{};
  const std::string name = upperName(deviceName);
  for (const RegisteredDriver& d : drivers()) {
    if (!driverPatternMatches(d.pattern, name)) continue;
    // A blank status is the sign of success, so an old code must be cleared first. A matching
    // driver that fails ends the search; later matches are not tried.
    status.clear();
    d.driver->BeginPlot(name, viewBox, windowWalk, status);
    if (!status.isBlank()) return false;
    record.driver = d.driver;
    record.open = true;
    return true;
  }
  status.set(status::UDVNAM);
  return false;
}

void endDriverPlot(DriverRecord& record, platform::StatusWord& status) {
  if (record.driver && record.open) record.driver->EndPlot(status);
  record = DriverRecord{};
}

}  // namespace engine
