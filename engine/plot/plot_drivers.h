#pragma once
// The process-wide list of plot drivers and the opening and ending of a
// driver plot. A driver is registered under a name pattern: upper-case
// letters and digits that a device name must begin with, followed by one
// lower-case letter standing for any rest ("PRTMANx" takes "PRTMAN",
// "PRTMAN1", "prtman-laser"...). The first registered driver whose pattern
// matches the upper-cased device name plots it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/plot/plot_driver.h"

namespace engine {

// A driver plot in progress: the driver and whether its plot is open.
struct DriverRecord {
  PlotDriverRef driver;
  bool open = false;
};

// Adds a driver under a pattern (at the end of the list).
void registerPlotDriver(std::string pattern, PlotDriverRef driver);
// Adds the printer driver under "PRTMANx" (once; later calls do nothing).
void registerPrinterDriver();
// Empties the list (tests and shutdown).
void clearPlotDrivers();

// Whether a device name (upper-cased, at most 260 characters) matches a
// driver's pattern.
bool driverPatternMatches(std::string_view pattern, std::string_view name);

// Opens the plot of the first driver matching deviceName: its BeginPlot gives
// the view box and the window flag. "UDVNAM" when no driver matches; the
// driver's own status when its plot cannot begin (the record stays empty).
[[nodiscard]] bool openDriverPlot(std::string_view deviceName, DriverRecord& record, BoundingBox& viewBox,
                                  int32_t& windowWalk, platform::StatusWord& status);
// Ends the record's plot and clears the record.
void endDriverPlot(DriverRecord& record, platform::StatusWord& status);

}  // namespace engine
