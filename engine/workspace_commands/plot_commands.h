#pragma once
// The plot commands: PLOt draws a design onto a plot target (the current
// view on the screen, a device opened by name through its plot driver, a
// metafile or bitmap picture, a JPEG, PNG or TIFF image), MPLOt plots into
// the current engine window when its switches ask for it, REPlot and
// REZoom repeat the view's last plot (with ON or OFF only the changed
// area is repainted).
//
// PLOt works out the plot area of the target and the plot scale: with no
// placement option the design's extents are fitted into the area (margins
// 12 and 4 with SN, 6 and 4 with LN, else 1 and 1; at most scale 1 on a
// named device or a metafile), a scale below 1e-4 or above 10000 is
// refused ("UIPSCA"). At program level 0, without SCAle and BITMAP, it
// writes "  Plotting scale is" and the scale.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/plot/screen_plot.h"

namespace engine {

struct DisplaySettings;
struct EngineView;
struct ItemFilter;
struct PlotContext;
struct SectionCursor;

// Option numbers the plot commands read.
namespace plot_option {
inline constexpr int kAbout = 0;
inline constexpr int kBitmap = 9;
inline constexpr int kBy = 22;
inline constexpr int kComment = 43;
inline constexpr int kContinue = 46;
inline constexpr int kDevice = 69;
inline constexpr int kDevSize = 70;
inline constexpr int kEpsf = 96;
inline constexpr int kFile = 107;
inline constexpr int kFrom = 119;
inline constexpr int kHorizontal = 131;
inline constexpr int kItemRef = 140;
inline constexpr int kJpeg = 142;
inline constexpr int kLn = 157;
inline constexpr int kMetafile = 166;
inline constexpr int kOff = 178;
inline constexpr int kOn = 182;
inline constexpr int kOutput = 189;
inline constexpr int kPaper = 191;
inline constexpr int kPng = 199;
inline constexpr int kPosition = 205;
inline constexpr int kReprint = 216;
inline constexpr int kScale = 224;
inline constexpr int kSection = 225;
inline constexpr int kSelection = 226;
inline constexpr int kSn = 234;
inline constexpr int kSoftStyle = 237;
inline constexpr int kTiff = 262;
inline constexpr int kTile = 263;
inline constexpr int kTune = 275;
inline constexpr int kUpdate = 280;
inline constexpr int kVariable = 285;
inline constexpr int kWindow = 291;
inline constexpr int kBare = 295;  // the device name and the device control texts
}  // namespace plot_option

// Device control texts of this many characters or more are refused.
inline constexpr size_t kDeviceControlLimit = 133;
// The driver's integer parameter that takes the grain direction.
inline constexpr int32_t kGrainParameter = 1505;

// The device settings a device selection leaves for the drivers (the TUNE
// option's file goes to the tune files, setTuneFileName).
struct PlotDeviceSettings {
  bool deviceSizeGiven = false;        // DEVSIZE
  std::array<float, 4> deviceSize{};
  std::string outputFile;              // OUTput, emptied by each selection
  std::string deviceDescription;       // DEVICE, emptied when a target opens
};
PlotDeviceSettings& plotDeviceSettings();

// What PLOt keeps while it works.
struct PlotRecord {
  int32_t scaleEntry = 0;  // number entry of SCAle's value; 0: no scale given
  Transform2D placement = identityTransform();
  float scale = 1.0f;
  bool askScale = false;
  bool update = false;
  bool continued = false;
  PlotContext* plot = nullptr;
  bool open = false;
  int32_t deviceKind = 0;  // 0 none, 2 a named device
  std::string deviceName;
  float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;  // the plot area
  int32_t imageEntry = 0;  // first number of the image option
  int32_t imageCount = 0;
  bool fixedArea = false;
  bool fitted = false;
  float marginX = 1.0f;
  float marginY = 1.0f;
  ScreenPlotRef imageSurface;  // the picture of an image target
};

// Chooses the plot target (plotGlobals().plotDevice) and the device name
// from the options; "NODRIV" for EPSF output.
void selectPlotDevice(PlotRecord& record);
// Opens the selected target and sends the device control texts; false with
// the status set (the device is closed again).
bool openPlotTarget(PlotRecord& record);
// The plot area of the opened target and the plot scale ("UPLPAP",
// "UIPSCA").
void setPlotAreaAndScale(PlotRecord& record, const SectionCursor& cursor, const ItemFilter* filter);
// Fits the extents of what is plotted into the plot area.
void fitPlotScale(PlotRecord& record, const SectionCursor& cursor, const ItemFilter* filter);

// Whether a view plot would draw what the view shows already: the same
// section, the same display switches and values as the view's last plot,
// and a plot selection equal to the view's (kind flags, level and the
// ranges of its categories in order).
bool samePlotAsBefore(const EngineView* view, const SectionCursor& section, const ItemFilter& selection,
                      const DisplaySettings& settings);

// The switches MPLOt plots under: the current engine window's switch and
// the MPLOT switch of the OPTion command; plotted is set by a plot.
struct MultiPlotSwitches {
  bool windowOn = false;
  bool optionOn = false;
  bool plotted = false;
};
MultiPlotSwitches& multiPlotSwitches();

void plotCommand(const CommandCall& call);
void multiPlotCommand(const CommandCall& call);
void replotCommand(const CommandCall& call);
// REPlot and REZoom with ON or OFF: the area recorded as changed is
// repainted (the selected items' boxes are added to it first).
void repaintChangedArea(ScreenPlotRef surface);

// Adds PLOt (284), MPLOt (219), REPlot (306) and REZoom (315).
void addPlotCommandHandlers(CommandHandlers& table);

}  // namespace engine
