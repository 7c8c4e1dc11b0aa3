#pragma once
// The registry of plot drivers and the opening, device control and closing
// of a plot on one of them by device name.
//
// An entry holds a registered name and the shared driver object. The name
// is the driver's upper-case stem and one lower-case letter, always "x"
// ("PRTMANx"); the letter only ends the part a device name is matched
// against. A device name matches (matchDriverName) when, upper-cased, it is
// the stem whole or shortened to its first three letters or more, followed
// by at most one unit digit 1..9 and nothing else: "PRTMAN", "prtman",
// "PRT" and "PRTMA5" open the printer (units 1, 1, 1, 5); "PR", "PRTMAN0",
// "PRTMAN10" and "PRTMANX" do not. A stem of three letters must be given
// whole.
//
// The registry is filled once at engine start (the printer first) and only
// read afterwards; its shared pointers keep the drivers alive until process
// end, handles hold a plain pointer. A driver holds no state of its own, so
// any number of plots may be open on one driver at once. Engine thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/plot/plot_driver.h"

namespace engine {

// One registry entry.
struct DriverEntry {
  std::string name;  // such as "PRTMANx"
  PlotDriverRef driver;
};

// The unit a device name selects on a registered name (1 when the name
// carries no unit digit), or 0 when it does not match. deviceName is
// compared as it is given (callers upper-case it first).
int16_t matchDriverName(std::string_view registeredName, std::string_view deviceName);

// Appends an entry to the plot-driver registry.
void registerPlotDriver(std::string name, PlotDriverRef driver);
// Appends the printer driver (one CPlotPtrMan) under "PRTMANx"; a registry
// that holds it already is left as it is.
void registerPrinterDriver();
const std::vector<DriverEntry>& plotDriverRegistry();
// Empties the registry (tests only: the running program never does).
void clearPlotDrivers();

// Opens a plot on the first registered driver the device name matches: the
// name (a field of 260 characters, NUL-terminated within it) is upper-cased,
// the registry walked in order and the driver's BeginPlot run with the unit
// of the match. On success the handle is new and the area and flag are
// BeginPlot's; otherwise the handle is left as it was: "UDVNAM" when no
// name matches (no driver runs), else the driver's own status.
[[nodiscard]] bool openPlotDriver(std::string_view deviceName, PlotDriverHandlePtr& handle, BoundingBox& area,
                                  uint8_t& areaKnown, platform::StatusWord& status);
// EndPlot on the handle's state, then frees the handle and clears the
// holder, whatever the driver leaves in the status. A null holder is left
// alone.
void closePlotDriver(PlotDriverHandlePtr& handle, platform::StatusWord& status);
// Clears the status, then hands one device-control text to the driver.
void plotDriverControl(const std::string& text, PlotDriverHandle& handle, platform::StatusWord& status);

// The names the registered drivers report, in registration order, one
// blank between them ("PRTMANu"); empty for an empty registry.
std::string listPlotDriverNames();
// The fixed names of the interfaces the status report lists.
std::string epsfInterfaceName();        // "EPSFb"
std::string epsfOutputInterfaceName();  // "EPSFOUTd"
std::string dxfOutputInterfaceName();   // "DXFOUTb"

// The name lists' shared steps: names as the drivers write them, trailing
// white space removed, one blank between them.
std::string joinDriverNames(const std::vector<std::string>& names);

}  // namespace engine
