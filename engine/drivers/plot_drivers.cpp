#include "engine/drivers/plot_drivers.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "engine/drivers/tune_files.h"
#include "engine/plot/printer_driver.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr size_t kDeviceNameLength = 260;

std::vector<DriverEntry>& registry() {
  static std::vector<DriverEntry> entries;
  return entries;
}

}  // namespace

int16_t matchDriverName(std::string_view registeredName, std::string_view deviceName) {
  int16_t unit = 0;
  return driverNameMatches(deviceName, registeredName, unit) ? unit : 0;
}

void registerPlotDriver(std::string name, PlotDriverRef driver) {
  registry().push_back(DriverEntry{std::move(name), std::move(driver)});
}

void registerPrinterDriver() {
  for (const DriverEntry& entry : registry())
    if (entry.name == "PRTMANx") return;
  registerPlotDriver("PRTMANx", std::make_shared<CPlotPtrMan>());
}

const std::vector<DriverEntry>& plotDriverRegistry() { return registry(); }

void clearPlotDrivers() { registry().clear(); }

bool openPlotDriver(std::string_view deviceName, PlotDriverHandlePtr& handle, BoundingBox& area,
                    uint8_t& areaKnown, platform::StatusWord& status) {
  std::string name(deviceName.substr(0, std::min(deviceName.find('\0'), kDeviceNameLength - 1)));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const DriverEntry& entry : registry()) {
    const int16_t unit = matchDriverName(entry.name, name);
    if (unit == 0) continue;
    // The driver stays referenced while the call runs, success or not.
    const PlotDriverRef driver = entry.driver;
    PlotDriverStateHolder state;
    status.clear();
    driver->BeginPlot(unit, state, area, areaKnown, status);
    if (!status.isBlank()) return false;
    handle = std::make_unique<PlotDriverHandle>();
    handle->driver = driver.get();
    handle->state = std::move(state);
    return true;
  }
  status.set(status::UDVNAM);
  return false;
}

void closePlotDriver(PlotDriverHandlePtr& handle, platform::StatusWord& status) {
  if (!handle) return;
  if (handle->driver) handle->driver->EndPlot(handle->state, status);
  handle.reset();
}

void plotDriverControl(const std::string& text, PlotDriverHandle& handle, platform::StatusWord& status) {
  status.clear();
  handle.driver->DeviceControl(handle.state.get(), text, status);
}

std::string joinDriverNames(const std::vector<std::string>& names) {
  std::string list;
  for (std::string name : names) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    if (!list.empty()) list += ' ';
    list += name;
  }
  return list;
}

std::string listPlotDriverNames() {
  std::vector<std::string> names;
  for (const DriverEntry& entry : registry()) names.push_back(entry.driver->GetDriverName());
  return joinDriverNames(names);
}

std::string epsfInterfaceName() { return "EPSFb"; }
std::string epsfOutputInterfaceName() { return "EPSFOUTd"; }
std::string dxfOutputInterfaceName() { return "DXFOUTb"; }

}  // namespace engine
