/*
 * Carries out the plot commands PLOt, MPLOt, REPlot and REZoom: it picks a device from the
 * command's options, opens it, settles area and scale, draws the section and then closes the
 * device or keeps the result in the view. For a plot, selectPlotDevice, openPlotTarget and
 * setPlotAreaAndScale run in that order, since each reads what the one before left in the
 * PlotRecord and in the shared plot globals. Errors travel in the engine's status word, and a
 * non-blank status stops the steps that follow. A finished view plot is saved in the view's plot
 * state, from which REPlot and REZoom draw again and against which a repeated plot is compared.
 */
#include "engine/workspace_commands/plot_commands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/base/file_text_guard.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/scene_operations.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/display_toggles.h"
#include "engine/design_plot/marked_items.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/design_plot/plot_tiles.h"
#include "engine/design_plot/view_images.h"
#include "engine/design_plot/view_plot.h"
#include "engine/dispatch/evaluation.h"
#include "engine/drivers/driver_calls.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/tune_files.h"
#include "engine/filters/filter_options.h"
#include "engine/filters/item_attributes.h"
#include "engine/plot/offscreen_image.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/picture_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/plot_output/view_marks.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_defaults.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {

namespace po = plot_option;

namespace {

// Also the answer of fitPlotScale for an axis without extent: being the largest scale allowed, it
// loses to the other axis when the smaller one is taken.
constexpr float kScaleLimit = 10000.0f;
constexpr float kSmallestScale = 1e-4f;
// Extents not above this count as none, so the fit does not divide by a width or height near zero.
constexpr float kNoExtent = kPointTolerance;
constexpr float kMetafileArea = 10000.0f;
// Plot units per pixel, for a view that has no window box: 1000 pixels count as 290 units.
constexpr float kPixelMm = 0.29f;
constexpr float kRasterLineSide = 1200.0f;
// Multiplied by the longer image side to give the raster line scale: a side of 1200 gives about
// 1.59, one of 2400 about 3.17.
constexpr float kRasterLineFactor = 0.35277778f / 266.7f;
constexpr size_t kCommentLimit = 131;
constexpr uint32_t kWhite = 0xFFFFFF;

bool given(int option) { return optionPresent(engineGlobals(), option); }

// No workspace, or a factor of zero or less, gives 1, so lengths can be multiplied by the result
// without a test.
float unitFactorOf(const EngineContext* workspace) {
  return workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
}

bool designLoaded(const EngineContext* workspace) { return workspace && workspace->root; }

// The scale of a placement: the square root of the size of its determinant.
float placementScale(const Transform2D& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); }

// Keeps the first error: a later step's status replaces a blank one only.
class FirstError {
 public:
  // The status is copied when the guard is made, so the guard has to be declared before the
  // cleanup calls whose status it may override.
  FirstError() : saved_(engineStatus().statusCode) {}
  ~FirstError() {
    if (!saved_.isBlank()) engineStatus().statusCode = saved_;
  }

 private:
  platform::StatusWord saved_;
};

// Closes only a device this record opened. A continued view plot borrows the view's context with
// open still false and is left alone, and a second call does nothing, which lets runPlot call this
// at its end whatever happened before.
void closeTarget(PlotRecord& record) {
  if (!record.open) return;
  FirstError keep;
  // Read before closing, because closePlotDevice gets the pointer's address and may clear it.
  const int32_t mode = record.plot ? record.plot->mode : kDeviceModeScreen;
  closePlotDevice(&record.plot);
  // A screen context that closing left alive belongs to nobody else.
  if (record.plot && mode == kDeviceModeScreen) deletePlotDevice(&record.plot);
  record.plot = nullptr;
  record.open = false;
}

// Whether the name is "EPSF" followed by a digit 1..9.
bool isEpsfDeviceName(const std::string& name) {
  // Letter case does not matter and text after the digit is ignored: "epsf3x" passes, "EPSF0" and
  // a plain "EPSF" do not.
  if (name.size() < 5) return false;
  std::string head = name.substr(0, 4);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "EPSF" && name[4] >= '1' && name[4] <= '9';
}

// A bare text of the command as its value: one pair of enclosing quotes
// taken off.
std::string bareText(int k) {
  // Both ends must carry the same quote character: 'ABC' becomes ABC, while a lone quote or a
  // mixed pair stays as it is.
  std::string text(textAt(engineGlobals(), k));
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  return text;
}

// A number with that many decimals and no padding.
std::string decimals(double value, int places) {
  // The largest float has 39 digits before the point, so with the 3 or 4 decimals asked for here
  // the text fits the buffer; snprintf would cut a longer one.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
  return buffer;
}

// The box lists both x bounds first and then both y bounds, not corner by corner.
BoundingBox areaOf(const PlotRecord& r) { return BoundingBox{r.x0, r.x1, r.y0, r.y1}; }

// The view's display area in plot units: its window box, else its pixels.
BoundingBox viewDisplayArea(const EngineView* view) {
  if (!view) return BoundingBox{0.0f, 0.0f, 0.0f, 0.0f};
  // A window box wins over the pixel size. Without one, a view of 1000 by 800 pixels gives an area
  // of 290 by 232 units.
  if (!boxIsVoid(view->windowBox)) return view->windowBox;
  return BoundingBox{0.0f, static_cast<float>(view->displayWidth) * kPixelMm, 0.0f,
                     static_cast<float>(view->displayHeight) * kPixelMm};
}

// Asks the user for the scale until a number or an empty reply is given.
float askForScale(float offered) {
  // The reply is evaluated as an expression, and one that yields an error message is asked for
  // again. The value's range is not tested here; setPlotAreaAndScale refuses a scale outside its
  // limits afterwards.
  EngineGlobals& g = engineGlobals();
  TextOutput& out = g.output;
  for (;;) {
    writeText(out, "  Change scale [");
    writeStdString(out, decimals(offered, 4));
    writeText(out, "] ? ");
    std::array<char, kShortTextLimit> reply{};
    int16_t length = 0;
    readLine(out, static_cast<int16_t>(reply.size()), reply, length);
    // A negative length is taken as an empty reply, which accepts the offered scale.
    const std::string_view text(reply.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
    if (text.find_first_not_of(' ') == std::string_view::npos) return offered;
    // The evaluator's state is put back after each try, and the status cleared, so that a mistyped
    // reply neither disturbs the running command nor fails the plot; only the message decides
    // whether to ask again.
    EvalSnapshot snapshot;
    saveEvalState(snapshot);
    std::string message;
    const float value = evalNumberExpression(text, message);
    restoreEvalState(snapshot);
    g.statusCode.clear();
    if (message.empty()) return value;
  }
}

}  // namespace

// One instance shared by all plots, living until the program ends. selectPlotDevice resets the
// size and the output file and openPlotTarget the description, so a reader must come after them to
// see the current command's values.
PlotDeviceSettings& plotDeviceSettings() {
  static PlotDeviceSettings settings;
  return settings;
}

// Shared switches of MPLOt: multiPlotCommand runs only with both windowOn and optionOn set, and
// notes in plotted that it ran.
MultiPlotSwitches& multiPlotSwitches() {
  static MultiPlotSwitches switches;
  return switches;
}

// ---- device selection ----

void selectPlotDevice(PlotRecord& record) {
  // Only chooses; nothing is opened yet. The options are tested in a fixed order, metafile,
  // bitmap, JPEG, PNG, TIFF, and the first one given wins. Without any of them a bare text names a
  // driver device, and no text at all means the view. A bare text sets deviceKind to 2 even beside
  // one of the options.
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  PlotDeviceSettings& d = plotDeviceSettings();
  std::string tune;
  if (given(po::kTune)) getTextParamAsString(g, po::kTune, tune);
  // Set even without TUNE, so that a name from an earlier plot does not carry over.
  setTuneFileName(tune);
  d.deviceSizeGiven = given(po::kDevSize);
  d.deviceSize = {};
  if (d.deviceSizeGiven) {
    const ParameterSlot& slot = parameterSlot(g, po::kDevSize);
    // At most four numbers are taken; those not given stay 0 from the reset above.
    for (int k = 0; k < 4 && k < slot.numberCount; ++k) d.deviceSize[static_cast<size_t>(k)] = numberAt(g, slot.firstNumber + k);
  }
  d.outputFile.clear();
  record.deviceKind = 0;
  record.deviceName.clear();
  const ParameterSlot& bare = parameterSlot(g, po::kBare);
  if (given(po::kBare) && bare.textCount > 0) {
    record.deviceName = bareText(bare.firstText);
    record.deviceKind = 2;
  }
  // Returns before plotDevice is chosen, so that global still holds its former value; the callers
  // here test the status before they go on to open anything.
  if (given(po::kEpsf) || isEpsfDeviceName(record.deviceName)) {
    g.statusCode.set(status::NODRIV);
    return;
  }
  pg.rasterLineScale = 0.0f;
  // Remembers where the option's numbers start, for later steps to read by position: the first two
  // are the image size (openPlotTarget), the third is the margin and the presence of a fourth asks
  // for shrinking (fitPlotScale), and the fifth is the JPEG quality.
  auto imageOption = [&](int option, int32_t device) {
    const ParameterSlot& slot = parameterSlot(g, option);
    record.imageEntry = slot.firstNumber;
    record.imageCount = slot.numberCount;
    pg.plotDevice = device;
  };
  if (given(po::kMetafile)) {
    pg.plotDevice = kPlotDeviceMetafile;
  } else if (given(po::kBitmap)) {
    pg.plotDevice = kPlotDeviceBitmap;
  } else if (given(po::kJpeg)) {
    imageOption(po::kJpeg, kPlotDeviceJpeg);
    // The quality is cut to a whole number, 87.9 to 87; with fewer than five numbers the engine's
    // default is used.
    pg.plotDeviceOption = record.imageCount >= 5
                              ? static_cast<int16_t>(std::trunc(numberAt(g, record.imageEntry + 4)))
                              : engineDefaults().jpegQuality;
  } else if (given(po::kPng)) {
    imageOption(po::kPng, kPlotDevicePng);
  } else if (given(po::kTiff)) {
    imageOption(po::kTiff, kPlotDeviceTiff);
  } else {
    pg.plotDevice = record.deviceKind == 0 ? kPlotDeviceScreen : kPlotDeviceDriver;
  }
  // Comparing with kPlotDeviceJpeg stands for "an image device" throughout, so a device constant
  // placed above it would be handled as an image everywhere.
  if (pg.plotDevice >= kPlotDeviceJpeg) record.fixedArea = true;
}

// ---- opening the target ----

bool openPlotTarget(PlotRecord& record) {
  // On success record.plot is the context to draw on. record.open becomes true only when the
  // device was opened here, and that flag decides whether closeTarget may close it.
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  EngineView* view = currentView();
  PlotDeviceSettings& d = plotDeviceSettings();
  // Text from an opened file may plot into its view, never onto a device or
  // into a file.
  if (pg.plotDevice != kPlotDeviceScreen && !checkDeviceOutputAllowed(g)) return false;
  // A new view plot first drops the saved state of the old one; a continued one needs a loaded
  // design and the view's existing context, which it borrows.
  if (pg.plotDevice == kPlotDeviceScreen) {
    if (!record.continued) {
      resetViewPlotState(false);
    } else {
      if (!designLoaded(currentWorkspace()) || !view || !view->plot) {
        g.statusCode.set(status::UIPNOC);
        return false;
      }
      record.plot = view->plot;
    }
  }
  d.deviceDescription.clear();
  if (pg.plotDevice != kPlotDeviceScreen) {
    // OUTPUT takes precedence: a DEVICE text given beside it is not read.
    if (given(po::kOutput)) getTextParamAsString(g, po::kOutput, d.outputFile);
    else if (given(po::kDevice)) getTextParamAsString(g, po::kDevice, d.deviceDescription);
  }
  if (!record.continued) {
    // Filled only for a view plot; other devices are opened with an empty surface.
    ScreenPlotRef surface;
    if (pg.plotDevice == kPlotDeviceScreen && view) getViewPlot(&surface, view);
    int32_t flag = 0;
    const char* name = record.deviceKind == 2 ? record.deviceName.c_str() : nullptr;
    // The surface is passed by copy here, because the second attempt below still needs it. That
    // attempt is made only when a named device failed with UDVNAM; every other failure ends the
    // opening.
    if (!openPlotDevice(record.deviceKind, name, view, &record.plot, &flag, surface)) {
      // A name no plot driver takes may be a machine's: its driver answers.
      if (!(record.deviceKind == 2 && g.statusCode == status::UDVNAM)) return false;
      if (!openPlotDevice(kDeviceModeNc, name, view, &record.plot, &flag, std::move(surface))) return false;
    }
    record.open = true;
  }
  if (pg.plotDevice < kPlotDeviceJpeg) {
    if (record.open) {
      // The mode the device really opened with replaces the kind chosen from the options;
      // plotTheDesign decides from it whether to send the grain and to ask the driver for tiles.
      record.deviceKind = record.plot->mode;
      if (given(po::kSoftStyle)) record.plot->softwareLineStyles = 1;
    }
    const ParameterSlot& bare = parameterSlot(g, po::kBare);
    if (given(po::kBare)) {
      // Text 0 is the device name, so the control texts start at 1. They go to the driver in the
      // order given, and the first failure ends the loop. A text must be shorter than
      // kDeviceControlLimit, and a device without a driver refuses it with UDVCTL.
      for (int k = 1; k < bare.textCount && g.statusCode.isBlank(); ++k) {
        const std::string text = bareText(bare.firstText + k);
        if (text.size() >= kDeviceControlLimit) g.statusCode.set(status::UITBUF);
        else if (record.plot && record.plot->mode == kDeviceModeDriver && record.plot->driver)
          plotDriverControl(text, *record.plot->driver, g.statusCode);
        else g.statusCode.set(status::UDVCTL);
        // The error report shows the text that failed.
        if (!g.statusCode.isBlank()) setCommandLine(text.substr(0, kCommandLineSize));
      }
    }
    // A refused control text gives the device back at once; closeTarget keeps the status that
    // caused it.
    if (!g.statusCode.isBlank()) {
      closeTarget(record);
      return false;
    }
  } else {
    // An image option without its two sizes makes an image of no pixels,
    // which the raster surface refuses.
    const bool sized = record.imageCount >= 2;
    const float width = sized ? numberAt(g, record.imageEntry) : 0.0f;
    const float height = sized ? numberAt(g, record.imageEntry + 1) : 0.0f;
    record.x0 = 0.0f;
    record.x1 = width;
    record.y0 = 0.0f;
    record.y1 = height;
    if (record.plot) {
      // The context starts with the full image as both view and clip area; the view box is set
      // again later if the fit shrinks the image.
      record.plot->viewBox = areaOf(record);
      record.plot->clipBox = record.plot->viewBox;
    }
  }
  return true;
}

// ---- area and scale ----

void fitPlotScale(PlotRecord& r, const SectionCursor& cursor, const ItemFilter* filter) {
  // Scales the placement so that the drawing's extents fill the area less its margins. For a view
  // area of 202 by 102, margins of 1 and extents from 0 to 400 by 0 to 100, sx is 200 / 400 = 0.5
  // and sy is 100 / 100 = 1; the smaller, 0.5, is taken, and the offsets become 101 - 0.5 * 200 =
  // 1 and 51 - 0.5 * 50 = 26.
  PlotGlobals& pg = plotGlobals();
  const bool sectionEmpty = !cursor.section || boxIsVoid(cursor.section->box);
  // An empty section is fitted only with WINDOW. Otherwise r.fitted stays false, and the caller
  // takes the scale from the placement as it stands.
  if (sectionEmpty && !given(po::kWindow)) return;
  BoundingBox ext;
  // Measured with the placement applied, so a scale or turn given in the command is already in the
  // extents and the fitted scale multiplies it.
  plotExtentsBox(cursor, filter, true, r.placement, &ext);
  const bool image = pg.plotDevice >= kPlotDeviceJpeg;
  const bool emptyExtents = boxIsVoid(ext);
  // f is the margin at the left and right, e the one at the bottom and top.
  float f = 1.0f, e = 1.0f;
  float scale = 1.0f;
  if (image) {
    const float side = std::max(r.x1, r.y1);
    // Image areas start at 0, so x1 and y1 are the sides. Below the limit the scale stays at the 0
    // set by selectPlotDevice.
    if (side >= kRasterLineSide) pg.rasterLineScale = side * kRasterLineFactor;
  }
  // Without a fixed area, with a scale number in the command or with empty extents the factor
  // stays 1, and only the offsets are worked out below.
  if (r.scaleEntry == 0 && r.fixedArea && !emptyExtents) {
    if (given(po::kSn)) {
      f = 12.0f;
      e = 4.0f;
    } else if (given(po::kLn)) {
      f = 6.0f;
      e = 4.0f;
    }
    bool shrink = false;
    if (image && r.imageCount >= 3) {
      // The third number of the image option replaces both margins. For shrinking only the
      // presence of a fourth number counts, not its value.
      f = e = numberAt(engineGlobals(), r.imageEntry + 2);
      shrink = r.imageCount >= 4;
    }
    // Images give up one more pixel, which pairs with the half-pixel shift below. With 100 pixels,
    // a margin of 1 and extents 0 to 97, sx is (100 - 2 - 1) / 97 = 1 and ox is 50 - 48.5 - 0.5 =
    // 1, so the drawing runs from 1 to 98 and one pixel stays free on either side.
    const float less = image ? 1.0f : 0.0f;
    const float sx =
        ext.xmax - ext.xmin > kNoExtent ? (r.x1 - r.x0 - 2 * f - less) / (ext.xmax - ext.xmin) : kScaleLimit;
    const float sy =
        ext.ymax - ext.ymin > kNoExtent ? (r.y1 - r.y0 - 2 * e - less) / (ext.ymax - ext.ymin) : kScaleLimit;
    // An axis without extent contributes the limit, so the other one decides; a single point gets
    // the limit itself.
    scale = std::min({sx, sy, kScaleLimit});
    if (scale < kScaleLimit && shrink) {
      // The tighter axis keeps its size and the other side is cut to the drawing plus two margins.
      // A 400 by 400 image with margin 10 and extents of 100 by 50 gets scale 379 / 100 = 3.79,
      // and y1 becomes 20 + 50 * 3.79 = 209.5.
      if (sx <= sy) r.y1 = 2 * e + (ext.ymax - ext.ymin) * scale;
      else r.x1 = 2 * f + (ext.xmax - ext.xmin) * scale;
      if (r.plot) r.plot->viewBox = areaOf(r);
    }
    // Drivers and metafiles are only ever reduced by the fit, not enlarged.
    if ((pg.plotDevice == kPlotDeviceDriver || pg.plotDevice == kPlotDeviceMetafile) && scale > 1.0f) scale = 1.0f;
    // Asked after the cap above, so the user may still answer with more than 1.
    if (r.askScale) scale = askForScale(scale);
  }
  const float cx = emptyExtents ? 0.0f : (ext.xmin + ext.xmax) / 2;
  const float cy = emptyExtents ? 0.0f : (ext.ymin + ext.ymax) / 2;
  Transform2D& t = r.placement;
  if (pg.plotDevice == kPlotDeviceScreen || pg.plotDevice >= kPlotDeviceBitmap) {
    // Views and raster devices get the middle of the extents in the middle of the area.
    t.ox = (r.x0 + r.x1) / 2 - scale * cx;
    t.oy = (r.y0 + r.y1) / 2 - scale * cy;
    if (image) {
      t.ox -= 0.5f;
      t.oy += 0.5f;
    }
  } else {
    // The other devices get the lower left corner of the extents at the margins. With xmin 30, an
    // offset of 0, scale 0.5 and f = 1, ox is -14, and the point at 30 lands on 15 - 14 = 1.
    const float xmin = emptyExtents ? 0.0f : ext.xmin, ymin = emptyExtents ? 0.0f : ext.ymin;
    t.ox = (t.ox - xmin) * scale + f;
    t.oy = (t.oy - ymin) * scale + e;
    // A fixed area need not start at 0, so its corner is added; with PAPER it is the moved corner.
    if (r.fixedArea) {
      t.ox += r.x0;
      t.oy += r.y0;
    }
  }
  // Only the linear part is multiplied; the offsets above already contain the scale.
  t.a *= scale;
  t.b *= scale;
  t.c *= scale;
  t.d *= scale;
  r.scale = scale;
  r.marginX = f;
  r.marginY = e;
  // Tells setPlotAreaAndScale that the offsets already include the area's corner, so it must not
  // add it again.
  r.fitted = true;
}

// Works in a fixed order: the device's area, then PAPER, then the fit, then the image surface,
// which needs the final size, and last the test of the scale. Except for a view plot the target
// has to be open, since a driver's area comes from its context. A refusal is reported only through
// the status.
void setPlotAreaAndScale(PlotRecord& r, const SectionCursor& cursor, const ItemFilter* filter) {
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  EngineView* view = currentView();
  if (pg.plotDevice == kPlotDeviceScreen) {
    const BoundingBox area = viewDisplayArea(view);
    r.x0 = area.xmin;
    r.x1 = area.xmax;
    r.y0 = area.ymin;
    r.y1 = area.ymax;
    r.fixedArea = true;
  } else if (pg.plotDevice >= kPlotDeviceJpeg) {
    r.fixedArea = true;  // the image's size, set when the target opened
  } else if (pg.plotDevice == kPlotDeviceMetafile) {
    r.x0 = r.y0 = 0.0f;
    r.x1 = r.y1 = kMetafileArea;
    r.fixedArea = true;
  } else {
    // A device that reports no area gets a zero box, which is not fixed, so fitPlotScale leaves
    // the design unscaled there.
    const BoundingBox box = r.plot && !boxIsVoid(r.plot->viewBox) ? r.plot->viewBox : BoundingBox{0, 0, 0, 0};
    r.x0 = box.xmin;
    r.x1 = box.xmax;
    r.y0 = box.ymin;
    r.y1 = box.ymax;
    // A bitmap's area is fixed; a driver's when it reports a paper.
    r.fixedArea = pg.plotDevice == kPlotDeviceBitmap || !boxHasNoArea(box);
  }
  if (given(po::kPaper)) {
    const ParameterSlot& slot = parameterSlot(g, po::kPaper);
    const float unit = unitFactorOf(currentWorkspace());
    // PAPER is given in the user's units; with a unit factor of 25.4 a value of 1 moves the corner
    // by 25.4.
    const float px = numberAt(g, slot.firstNumber) * unit, py = numberAt(g, slot.firstNumber + 1) * unit;
    // The new corner may lie slightly outside the lower edges but not at the upper ones: for an
    // area from 0 to 200, values from -0.3 to 199.9 are accepted.
    if (px < r.x0 - 0.3f || px > r.x1 - 0.1f || py < r.y0 - 0.3f || py > r.y1 - 0.1f) {
      g.statusCode.set(status::UPLPAP);
      return;
    }
    // Has to come before the shift, so that PAPER counts from 0 when the area begins at a negative
    // corner.
    if (!r.fixedArea) {
      r.x0 = std::max(0.0f, r.x0);
      r.y0 = std::max(0.0f, r.y0);
    }
    r.x0 += px;
    r.y0 += py;
    if (slot.numberCount >= 4) {
      // The third and fourth numbers are a width and a height counted from the moved corner, not
      // coordinates on the sheet.
      r.x1 = r.x0 + numberAt(g, slot.firstNumber + 2) * unit;
      r.y1 = r.y0 + numberAt(g, slot.firstNumber + 3) * unit;
    }
  } else if (!r.fixedArea) {
    r.x0 = std::max(0.0f, r.x0);
    r.y0 = std::max(0.0f, r.y0);
  }
  // With one of these options the command places the design itself, and an update keeps the view's
  // transform; in both cases a fit would move it.
  const bool placed = given(po::kAbout) || given(po::kBy) || given(po::kFrom) || given(po::kPosition);
  if (!placed && !r.update) fitPlotScale(r, cursor, filter);
  if (pg.plotDevice >= kPlotDeviceJpeg && r.plot) {
    // Made only after the fit, because shrinking may have changed x1 and y1. Adding 0.2 before the
    // cut to whole pixels keeps a side of 799.9 at 800.
    OffscreenImageTarget target;
    const int32_t mode = pg.plotDevice == kPlotDeviceJpeg ? kFinishJpegFile
                         : pg.plotDevice == kPlotDevicePng ? kFinishPngFile
                                                           : kFinishNothing;
    OffscreenPlotRef surface =
        createOffscreenSurface(static_cast<int32_t>(r.x1 + 0.2f), static_cast<int32_t>(r.y1 + 0.2f), mode,
                               target, kWhite, engineStatus().statusCode);
    if (!surface) return;
    r.plot->surface = surface;
    // Held by the record too, since writePlotImage and writeScenePlotImage take the surface from
    // there.
    r.imageSurface = surface;
    r.plot->viewBox = areaOf(r);
  }
  if (!r.update) {
    // A fitted scale of 0 or less (an area smaller than its margins) is no
    // scale either.
    const bool noFit = r.fitted && r.scale <= 0.0f;
    // Replaces the fitted value, which is why noFit is worked out first: the determinant loses the
    // sign, so a fitted -0.2 on an unscaled placement would come back as 0.2 and pass.
    r.scale = placementScale(r.placement);
    if (noFit || r.scale < kSmallestScale || r.scale > kScaleLimit) {
      g.statusCode.set(status::UIPSCA);
      return;
    }
    // A fitted placement already contains the area's corner; one given by the command or left
    // unfitted still needs it.
    if (pg.plotDevice == kPlotDeviceScreen && !r.fitted) {
      r.placement.ox += r.x0;
      r.placement.oy += r.y0;
    }
  }
}

// ---- the reuse test ----

namespace {

// Compares field by field, and exactly. A display setting added later that changes the drawing
// must be added here too, or a repeated plot with the new value is taken for the old one and
// skipped.
bool sameDisplay(const DisplaySettings& a, const DisplaySettings& b) {
  return a.showBridges == b.showBridges && a.showLabels == b.showLabels && a.labelWithPath == b.labelWithPath &&
         a.showOriginMark == b.showOriginMark && a.showViewOrigin == b.showViewOrigin &&
         a.showDirection == b.showDirection && a.showArcCentres == b.showArcCentres &&
         a.showEndPoints == b.showEndPoints && a.showCentrePoints == b.showCentrePoints &&
         a.showMidPoints == b.showMidPoints && a.showCounterChannels == b.showCounterChannels &&
         a.sectionNameMode == b.sectionNameMode && a.sectionNameSize == b.sectionNameSize &&
         a.sectionNameSlant == b.sectionNameSlant;
}

// Categories whose ranges are whole numbers, and those of real numbers.
bool wholeRangeCategory(int32_t c) { return (c >= 8 && c <= 11) || c == 21 || c == 35 || c == 36 || c == 38; }
// No category is in both sets. One in neither, such as 22 or 34, carries no compared range, and
// sameRanges then looks at its number only.
bool realRangeCategory(int32_t c) {
  return (c >= 14 && c <= 20) || c == 23 || c == 24 || c == 33 || c == 37 || (c >= 39 && c <= 45);
}

// Walks both lists in step, so the order counts. A longer list leaves one pointer set at the end,
// which makes the two different.
bool sameRanges(const RangeNode* a, const RangeNode* b) {
  for (; a && b; a = a->nextRange, b = b->nextRange) {
    if (a->category != b->category) return false;
    if (wholeRangeCategory(a->category) && (a->low != b->low || a->high != b->high)) return false;
    if (realRangeCategory(a->category) && (a->lowReal != b->lowReal || a->highReal != b->highReal)) return false;
  }
  return !a && !b;
}

// The switches and the level are compared first, then the category lists in order. The same
// categories in another order count as different, which only costs a redraw.
bool sameFilter(const ItemFilter& a, const ItemFilter& b) {
  if (a.straightLines != b.straightLines || a.arcs != b.arcs || a.beziers != b.beziers ||
      a.construction != b.construction || a.texts != b.texts || a.dimensions != b.dimensions ||
      a.arrows != b.arrows || a.fills != b.fills || a.strokes != b.strokes || a.images != b.images ||
      a.masks != b.masks || a.graphics != b.graphics || a.fileWindows != b.fileWindows || a.level != b.level)
    return false;
  const RangeNode* x = a.categories;
  const RangeNode* y = b.categories;
  for (; x && y; x = x->nextCategory, y = y->nextCategory)
    if (!sameRanges(x, y)) return false;
  return !x && !y;
}

}  // namespace

// Compares with what the last saved view plot left behind: plotTheDesign copies the settings it
// used to display2 after saving. The section is compared by address. The zoom is not looked at;
// plotTheDesign tests it with a trial placement.
bool samePlotAsBefore(const EngineView* view, const SectionCursor& section, const ItemFilter& selection,
                      const DisplaySettings& settings) {
  if (!view || !view->plotState.plotted) return false;
  return view->plotState.plotSection.section == section.section && sameDisplay(view->display2, settings) &&
         sameFilter(view->plotState.plotFilter, selection);
}

// ---- PLOt ----

namespace {

// The input sources of the program levels, put back when the plot ends.
class LevelInputScope {
 public:
  // Saves levels 0 up to and including the running one; the clamp keeps an execution level outside
  // the table from reading past it.
  LevelInputScope() {
    auto& calls = engineGlobals().interpreter.calls;
    const int top = std::clamp<int>(calls.executionLevel, 0, static_cast<int>(calls.levelRecords.size()) - 1);
    for (int level = 0; level <= top; ++level) saved_.push_back(calls.levelRecords[static_cast<size_t>(level)].inputSource);
  }
  ~LevelInputScope() {
    auto& calls = engineGlobals().interpreter.calls;
    // Bounded by both sizes, so a table that has become shorter is not overrun; levels above the
    // saved ones are left as they are.
    for (size_t level = 0; level < saved_.size() && level < calls.levelRecords.size(); ++level)
      calls.levelRecords[level].inputSource = saved_[level];
  }
  // A copy would put the sources back a second time, possibly after they had rightly changed.
  LevelInputScope(const LevelInputScope&) = delete;
  LevelInputScope& operator=(const LevelInputScope&) = delete;

 private:
  std::vector<uint8_t> saved_;
};

// The view's display size, window box and text pen while a picture the size
// of an image is drawn.
class ViewSizeScope {
 public:
  // A null view makes the scope do nothing; plotTheDesign passes null for every device that is not
  // an image.
  explicit ViewSizeScope(EngineView* view) : view_(view) {
    if (!view_) return;
    width_ = view_->displayWidth;
    height_ = view_->displayHeight;
    window_ = view_->windowBox;
  }
  ~ViewSizeScope() {
    if (!view_) return;
    view_->displayWidth = width_;
    view_->displayHeight = height_;
    view_->windowBox = window_;
  }
  ViewSizeScope(const ViewSizeScope&) = delete;
  ViewSizeScope& operator=(const ViewSizeScope&) = delete;

 private:
  EngineView* view_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  BoundingBox window_{};
};

// The values go to the named variables in the order xmin, ymin, xmax, ymax, width, height. The
// last two are stored only when at least six names are given: five names get four values. An area
// of 0 to 297 by 0 to 210 stores 0, 0, 297, 210, 297, 210. The first failing assignment ends the
// loop.
void storeVariables(EngineContext* workspace, const BoundingBox& area) {
  EngineGlobals& g = engineGlobals();
  auto& names = g.interpreter.names;
  if (!workspace) return;
  clearPendingVariables(workspace->variables.store, engineStatus().statusCode);
  const float values[6] = {area.xmin, area.ymin, area.xmax, area.ymax, area.xmax - area.xmin,
                           area.ymax - area.ymin};
  const int count = names.nameSlotCount >= 6 ? 6 : std::min<int>(names.nameSlotCount, 4);
  for (int k = 0; k < count && g.statusCode.isBlank(); ++k)
    setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode,
                          names.nameSlots[static_cast<size_t>(k)], 1, values[k]);
}

// Opens the device only to learn its area and draws nothing. A device without a view box stores
// zeros; one that cannot be opened leaves the variables unchanged.
void plotVariable(EngineContext* workspace) {
  EngineGlobals& g = engineGlobals();
  PlotRecord record;
  selectPlotDevice(record);
  if (g.statusCode.isBlank() && openPlotTarget(record)) {
    BoundingBox area{0.0f, 0.0f, 0.0f, 0.0f};
    if (record.plot && !boxIsVoid(record.plot->viewBox)) area = record.plot->viewBox;
    storeVariables(workspace, area);
    closeTarget(record);
  }
  // runPlot returns straight after this call, before its own reset, so the device is put back
  // here.
  plotGlobals().plotDevice = kPlotDeviceDriver;
}

// The tile record of a driver device, from the driver's parameters;
// answers the tile count.
int32_t driverTiles(PlotContext* plot, TileSettings& tiles) {
  // Without a driver or a repeat count the tile record is left untouched and 0 means no tiling.
  if (!plot || !plot->driver) return 0;
  int32_t count = 0;
  std::array<double, 4> distances{};
  getDriverRepeatLayout(*plot->driver, count, distances);
  if (count <= 0) return 0;
  // The sheet's width and height, then the gaps (which fall back to them).
  std::array<double, 4> margins{};
  getDriverRepeatMargins(*plot->driver, margins);
  const float w = static_cast<float>(margins[0]);
  const float h = static_cast<float>(margins[1]);
  tiles.sheetWidth = w;
  tiles.sheetHeight = h;
  tiles.gapX = static_cast<float>(margins[2]);
  tiles.gapY = static_cast<float>(margins[3]);
  tiles.marginX = static_cast<float>(distances[1]);
  tiles.marginY = static_cast<float>(distances[3]);
  // The driver reports the distance between sheets, while the pitch runs from one sheet's start to
  // the next: a width of 100 and a distance of 10 give 110.
  tiles.pitchX = static_cast<float>(distances[0]) + w;
  tiles.pitchY = static_cast<float>(distances[2]) + h;
  return count;
}

// The tile record of TILE on a view plot; answers the arrangement code
// (0 without TILE).
int32_t optionTiles(const EngineContext* workspace, float scale, TileSettings& tiles) {
  // Reads TILE by position: width, height, arrangement, x distance, x margin, y distance, y
  // margin, x gap, y gap; the ones left out keep the defaults set below. Lengths are multiplied by
  // the plot scale and the unit factor. TILE 100,50 at scale 0.5 and unit factor 1 gives sheets of
  // 50 by 25, gaps of 5 and pitches of 55 and 30.
  EngineGlobals& g = engineGlobals();
  if (!given(po::kTile)) return 0;
  const ParameterSlot& slot = parameterSlot(g, po::kTile);
  auto number = [&](int k) { return numberAt(g, slot.firstNumber + k); };
  const float u = scale * unitFactorOf(workspace);
  const float w = u * number(0), h = u * number(1);
  // The default distance shrinks and grows with the plot but does not depend on the user's unit.
  const float ten = 10.0f * scale;
  tiles.sheetWidth = w;
  tiles.sheetHeight = h;
  tiles.gapX = tiles.gapY = tiles.marginX = tiles.marginY = ten;
  tiles.pitchX = ten + w;
  tiles.pitchY = ten + h;
  // Rounded to the nearest whole number, 2.6 to 3.
  const int32_t code = slot.numberCount >= 3 ? static_cast<int32_t>(std::lround(number(2))) : 1;
  // As for a driver the number is the distance between sheets: 20 at scale 0.5 with a sheet width
  // of 50 gives 10 + 50 = 60.
  if (slot.numberCount >= 4) tiles.pitchX = u * number(3) + w;
  if (slot.numberCount >= 5) tiles.marginX = u * number(4);
  if (slot.numberCount >= 6) tiles.pitchY = u * number(5) + h;
  if (slot.numberCount >= 7) tiles.marginY = u * number(6);
  if (slot.numberCount >= 8) tiles.gapX = u * number(7);
  if (slot.numberCount >= 9) tiles.gapY = u * number(8);
  // At least 1, because the caller takes 0 as "no tiles".
  return std::max(1, code);
}

// The grain direction for a driver: "GRAIN" 1 and 2 exchange when the
// placement turns the design a quarter.
void sendGrain(EngineContext* workspace, PlotContext* plot, const Transform2D& placement) {
  if (!workspace || !plot || plot->mode != kDeviceModeDriver || !plot->driver) return;
  float value = 0.0f;
  const int found = getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "GRAIN", value);
  // A missing GRAIN variable is no error for the plot, so the lookup's status is dropped.
  engineStatus().statusCode.clear();
  if (!found) return;
  int32_t grain = static_cast<int32_t>(value);
  // A quarter turn has a = 0 and b of size 1, so 3 - 1 = 2 and 3 - 2 = 1. At exactly 45 degrees
  // nothing changes, and other grain values pass through as they are.
  if ((grain == 1 || grain == 2) && std::fabs(placement.b) > std::fabs(placement.a)) grain = 3 - grain;
  setDriverIntParameter(plot->driver.get(), kGrainParameter, grain);
}

// REPlot uses the form without padding, PLOt the one with the number in a field 10 wide.
void writePlottingScale(float scale, bool blank) {
  TextOutput& out = engineGlobals().output;
  if (blank) {
    writeText(out, "  Plotting scale is ");
    writeStdString(out, decimals(scale, 3));
  } else {
    writeText(out, "  Plotting scale is");
    writeNumber(out, scale, 10, 3);
  }
  writeNewLine(out);
}

// The image of a JPEG or PNG plot written to the output file.
void writePlotImage(PlotRecord& record) {
  // Moved out of the record, so a second call finds nothing and returns; the context's own
  // reference is dropped at the end.
  OffscreenPlotRef surface = std::static_pointer_cast<OffscreenPlot>(std::move(record.imageSurface));
  if (!surface) return;
  surface->copyDrawingToBits();
  const int32_t device = plotGlobals().plotDevice;
  OffscreenImageTarget target;
  target.bitmap = true;
  target.width = surface->width();
  target.height = surface->height();
  target.mode = device == kPlotDeviceJpeg ? kFinishJpegFile : device == kPlotDevicePng ? kFinishPngFile : kFinishNothing;
  // The quality is lent to the output code through shared settings, which are saved whole and put
  // back below.
  const PlotOutputKind savedKind = plotOutputKind();
  plotOutputKind().jpegQuality = plotGlobals().plotDeviceOption;
  const bool file = target.mode != kFinishNothing;
  // A JPEG or PNG needs an output path, and its absence is reported before anything is rendered.
  // TIFF has no finishing mode here, so neither this test nor the one for a written file applies
  // to it.
  if (file && imageOutputPath().empty()) engineStatus().statusCode.set(status::UIDMIS);
  else (void)renderToRasterImage(surface, target);
  // Turns a file that was not written into an error when nothing else was reported; an earlier
  // status is kept as the more exact cause.
  if (file && target.mode != kFinishNothing && !imageOutputPath().empty() && !target.fileWritten &&
      engineStatus().statusCode.isBlank())
    engineStatus().statusCode.set(status::UIFWRT);
  plotOutputKind() = savedKind;
  if (record.plot) record.plot->surface.reset();
}

// The state of one plot. runPlot fills it and releases the item list, filter and settings at its
// end, so plotTheDesign may return early without cleaning them up.
struct PlotRun {
  EngineContext* workspace = nullptr;
  EngineView* view = nullptr;
  PlotRecord record;
  SectionCursor target;
  WorkspacePtr fileWorkspace;
  ItemFilter filter;
  ItemListEntry* items = nullptr;
  DisplaySettings settings;
  bool multiPlot = false;
};

// A JPEG or PNG plot of a 3D workspace (its whole design or its folded
// section) is the 3D scene's picture as the view's camera sees it, drawn by
// the renderer; a plot of another section stays a 2D plot.
constexpr float kUnplacedSceneFitMargin = 0.3f;

// Needs a 3D scene, a root and a section "FOLDED". Without that section even a plot of the whole
// design stays 2D, as does every TIFF.
bool plotsFoldedScene(const PlotRun& run) {
  const int32_t device = plotGlobals().plotDevice;
  if ((device != kPlotDeviceJpeg && device != kPlotDevicePng) || !run.workspace || !run.workspace->scene3d ||
      !run.workspace->root || !run.view)
    return false;
  const ItemTreeNode* folded = lookupSection(run.workspace, run.workspace->root, "FOLDED");
  return folded && (run.target.section == folded || run.target.section == run.workspace->root);
}

// The scene's picture at the image's size written to the output file in
// the plot's format, the 2D image surface left unused.
void writeScenePlotImage(PlotRecord& record, EngineContext* workspace, EngineView* view) {
  // The 2D surface serves only to tell the pixel size, and is let go before the scene is rendered.
  OffscreenPlotRef surface = std::static_pointer_cast<OffscreenPlot>(std::move(record.imageSurface));
  if (record.plot) record.plot->surface.reset();
  if (!surface) return;
  SaveViewImageRequest request;
  request.width = surface->width();
  request.height = surface->height();
  surface.reset();
  // Only JPEG and PNG get here, because plotsFoldedScene turns the other devices away.
  request.format = plotGlobals().plotDevice == kPlotDevicePng ? kViewImagePng : 1;
  // A quality of 0 or less counts as not given and becomes 80.
  request.quality = plotGlobals().plotDeviceOption > 0 ? plotGlobals().plotDeviceOption : 80;
  request.path = imageOutputPath();
  if (request.path.empty()) {
    engineStatus().statusCode.set(status::UIDMIS);
    return;
  }
  // A camera never placed is fitted to the scene first, as a 2D plot fits
  // its design.
  if (view->view3d.camera.distance <= 0.0f) {
    zoomViewToFit(workspace, view, request.width, request.height, kUnplacedSceneFitMargin);
    if (!engineStatus().statusCode.isBlank()) return;  // a scene that cannot be fitted is not drawn
  }
  // A result of 0 is a failure; the general write error is set only when the renderer gave no
  // status of its own.
  if (saveViewImage(workspace, view, request, nullptr, nullptr) == 0 && engineStatus().statusCode.isBlank())
    engineStatus().statusCode.set(status::UIFWRT);
}

// Runs one prepared plot from the reuse test to the saved or closed result. It may return on an
// error with the device still open, because runPlot closes whatever the record still owns.
void plotTheDesign(PlotRun& run) {
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  PlotRecord& r = run.record;
  EngineView* view = run.view;
  const bool viewPlot = pg.plotDevice == kPlotDeviceScreen;
  // A view plot given REPrint (or run as MPLOt) that would draw what the
  // view shows already at the view's zoom draws nothing.
  if (viewPlot && !r.continued && (given(po::kReprint) || run.multiPlot) &&
      samePlotAsBefore(view, run.target, run.filter, run.settings)) {
    // The fit is tried on a copy without a context, so the real record is not altered when the
    // plot goes ahead.
    PlotRecord trial = r;
    trial.plot = nullptr;
    setPlotAreaAndScale(trial, run.target, &run.filter);
    if (!g.statusCode.isBlank()) return;
    // The transforms must agree bit for bit; the smallest difference in zoom or position leads to
    // a redraw.
    if (std::memcmp(&trial.placement, &view->transform, sizeof(Transform2D)) == 0) return;
  }
  if (!r.continued) {
    if (!openPlotTarget(r)) return;
  } else if (!viewPlot) {
    if (!openPlotTarget(r)) return;
  } else {
    // A continued view plot draws on the context the view already has, so r.open stays false and
    // the context is not closed afterwards.
    r.plot = view->plot;
    if (!designLoaded(run.workspace) || !r.plot) {
      g.statusCode.set(status::UIPNOC);
      return;
    }
  }
  // Lives to the end of the function, because the drawing below maps its points with the view's
  // size while that holds the image's.
  ViewSizeScope sizes(pg.plotDevice >= kPlotDeviceJpeg ? view : nullptr);
  setPlotAreaAndScale(r, run.target, &run.filter);
  if (!g.statusCode.isBlank()) return;
  if (pg.plotDevice >= kPlotDeviceJpeg) {
    // Image points map with the image's height.
    view->displayWidth = static_cast<int32_t>(r.x1 + 0.2f);
    view->displayHeight = static_cast<int32_t>(r.y1 + 0.2f);
    view->windowBox = areaOf(r);
  }
  // Comes after the area and scale step, since the exchange of the grain depends on the final
  // placement.
  if (r.deviceKind == 2) sendGrain(run.workspace, r.plot, r.placement);
  if (viewPlot) {
    // Two copies with separate uses: REZoom draws again with transform, REPlot with plotTransform.
    view->transform = r.placement;
    view->plotState.plotTransform = r.placement;
  }
  if (g.interpreter.calls.executionLevel == 0 && r.scaleEntry == 0 && !r.askScale && !given(po::kBitmap))
    writePlottingScale(r.scale, false);
  // The scene's picture replaces the whole 2D drawing, so tiles, filter and item list play no part
  // in it.
  if (plotsFoldedScene(run)) {
    writeScenePlotImage(r, run.workspace, view);
    if (r.open) closeTarget(r);
    return;
  }
  TileSettings tiles;
  int32_t arrangement = 0;
  // The driver's count only switches the tiling on; the arrangement code is then 1 whatever the
  // count is.
  if (r.deviceKind == 2) arrangement = driverTiles(r.plot, tiles) > 0 ? 1 : 0;
  else if (viewPlot) arrangement = optionTiles(run.workspace, r.scale, tiles);
  ItemListEntry* savedItems = duplicateItemList(run.items);
  // One drawing pass. It hands plotViewContents a fresh copy of the item list, since the list goes
  // in by address and the pass may run again for another tile.
  auto plotStep = [&](PlotContext* plot, ItemFilter* filter, Transform2D& placement) {
    ViewPlotRequest request;
    request.cursor = &run.target;
    request.filter = filter;
    request.commandMode = true;
    ItemListEntry* items = duplicateItemList(run.items);
    request.itemList = &items;
    request.placement = placement;
    request.settings = &run.settings;
    (void)plotViewContents(view, plot, request);
    releaseItemList(&items);
  };
  PictureRequest picture;
  picture.bitmap = given(po::kBitmap);
  picture.tile = given(po::kTile);
  if (given(po::kOutput)) picture.output = plotDeviceSettings().outputFile;
  if (given(po::kWindow) && run.filter.windows) {
    const auto& w = run.filter.windows->window;
    picture.window = BoundingBox{w[0], w[1], w[2], w[3]};
  }
  if (arrangement > 0) {
    // Two layers of callbacks: plotTiles supplies the context, filter and placement of a step,
    // plotToPicture wraps the output around it, and plotStep does the drawing.
    plotTiles(view, r.plot, false, run.target, &run.filter, r.placement, arrangement, tiles,
              [&](PlotContext* plot, ItemFilter* filter, Transform2D& placement) {
                plotToPicture(plot, run.target, picture, placement,
                              [&](PlotContext* p, Transform2D& t) { plotStep(p, filter, t); });
              });
  } else if (!given(po::kSelection)) {
    // With SELECTION runPlot comes this far only when no design is loaded, and then nothing is
    // drawn here.
    plotToPicture(r.plot, run.target, picture, r.placement,
                  [&](PlotContext* p, Transform2D& t) { plotStep(p, &run.filter, t); });
  }
  // Must come before the closing, which ends the context that writePlotImage still uses.
  if (pg.plotDevice >= kPlotDeviceJpeg) writePlotImage(r);
  if (r.open && (pg.plotDevice == kPlotDeviceDriver || pg.plotDevice == kPlotDeviceBitmap ||
                 pg.plotDevice >= kPlotDeviceMetafile)) {
    closeTarget(r);
  } else if (viewPlot) {
    // An update drew on the view's own plot, so only the marks are drawn again and the saved state
    // stays.
    if (r.update) {
      (void)drawViewMarks(nullptr);
    } else if (!g.statusCode.isBlank() && !(g.statusCode == status::ZZSTOP)) {
      // A failed view plot is thrown away. A stop by ZZSTOP does not count as failure, so what was
      // drawn until then is saved by the next branch.
      if (r.open) closeTarget(r);
      resetViewPlotState(false);
    } else if (r.open) {
      saveViewPlotState(&r.plot, r.placement, &run.filter, nullptr, run.target, savedItems);
      // The context now belongs to the saved state; clearing the flag keeps runPlot's closeTarget
      // from closing it.
      r.open = false;
      // These are the settings samePlotAsBefore compares the next plot with.
      copyDisplaySettings(&view->display2, run.settings);
      (void)drawViewMarks(nullptr);
    }
  }
  releaseItemList(&savedItems);
}

// OFF, SELECTION and VARIABLE are complete after their own step and return early. Every other form
// gathers device, placement, filter, target and items, calls plotTheDesign if no step failed, and
// then runs the cleanup at the end in either case.
void runPlot(const CommandCall& call, bool multiPlot) {
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  PlotRun run;
  run.workspace = call.workspace ? call.workspace : currentWorkspace();
  run.view = call.view ? call.view : currentView();
  run.multiPlot = multiPlot;
  EngineView* view = run.view;
  if (!view) {
    g.statusCode.set(status::UIPNOC);
    return;
  }
  ScreenPlotRef surface;
  getViewPlot(&surface, view);
  // Only the drawing surface is cleared; the saved plot state stays, so REPlot can bring the
  // picture back.
  if (given(po::kOff)) {
    clearViewSurface(*surface);
    return;
  }
  if (given(po::kSelection) && designLoaded(run.workspace)) {
    // The view's filter is reset first, so a selection that cannot be built leaves the view with a
    // reset filter and not with the former one.
    resetItemFilter(&view->filter);
    if (buildItemFilterWithLevel(g, run.workspace, 0)) copyItemFilter(&commandItemFilter(), &view->filter);
    resetCommandFilterState();
    return;
  }
  if (given(po::kVariable)) {
    plotVariable(run.workspace);
    return;
  }
  PlotRecord& r = run.record;
  // UPDATE implies CONTINUE.
  r.continued = given(po::kContinue) || given(po::kUpdate);
  r.update = given(po::kUpdate);
  if (given(po::kScale)) {
    const ParameterSlot& slot = parameterSlot(g, po::kScale);
    if (slot.numberCount > 0) {
      r.scaleEntry = slot.firstNumber;
    } else {
      // SCALE without a number is a request to be asked. Its presence is removed so that later
      // steps do not look for a value, and since scaleEntry stays 0 the fit still runs and
      // provides the scale to offer.
      g.parsed.present.reset(po::kScale);
      r.askScale = true;
    }
  }
  std::string comment;
  if (given(po::kComment)) {
    getTextParamAsString(g, po::kComment, comment);
    if (comment.size() > kCommentLimit) comment.resize(kCommentLimit);
  }
  LevelInputScope levels;
  initItemFilter(&run.filter);
  constructDisplaySettings(&run.settings);
  // A working copy: the toggles applied below change this plot only, not the view's display1.
  copyDisplaySettings(&run.settings, view->display1);
  selectPlotDevice(r);
  if (surface) surface->InvalidatePenCache();
  pg.penColourLocked = 0;
  const float unit = unitFactorOf(run.workspace);
  if (g.statusCode.isBlank() && getPlacementPoint(g, unit, r.placement)) {
    // A POSITION in the view counts from the window's origin, so that origin is added.
    if (given(po::kPosition) && pg.plotDevice == kPlotDeviceScreen) {
      r.placement.ox += view->plotState.windowOrigin.x;
      r.placement.oy += view->plotState.windowOrigin.y;
    }
    // An update must line up with what is on view, so the placement just read is replaced by the
    // view's transform.
    if (r.update) r.placement = view->transform;
  }
  if (g.statusCode.isBlank() && buildItemFilterWithLevel(g, run.workspace, 0)) {
    copyItemFilter(&commandItemFilter(), &run.filter);
    if (getTargetSection(g, run.fileWorkspace, run.target) && given(po::kItemRef))
      run.items = getItemListParam(g, po::kItemRef, 0, run.target);
  }
  applyDisplayToggles(&run.settings, true);
  // The output path is shared state, so it is lent to this plot and put back. Without OUTPUT it is
  // emptied, so an image plot reports a missing name and does not write to a path set earlier.
  const std::string savedOutput = imageOutputPath();
  if (g.statusCode.isBlank()) {
    if (given(po::kOutput)) {
      std::string output;
      getTextParamAsString(g, po::kOutput, output);
      setImageOutputPath(output);
    } else {
      setImageOutputPath(std::string());
    }
    plotTheDesign(run);
  }
  // Does nothing when plotTheDesign has closed the device or handed it to the view; it matters
  // after an early return.
  closeTarget(r);
  setImageOutputPath(savedOutput);
  releaseItemList(&run.items);
  resetItemFilter(&run.filter);
  releaseDisplaySettings(&run.settings);
  resetCommandFilterState();
  releaseTargetSection(run.target);
  // A plot the user stopped is not an error for the command.
  if (g.statusCode == status::ZZSTOP) g.statusCode.clear();
  // The device choice lasts for one command; code running afterwards finds the driver device and
  // no raster settings left over.
  pg.plotDevice = kPlotDeviceDriver;
  pg.rasterLineScale = 0.0f;
  pg.plotDeviceOption = 0;
  (void)comment;
}

}  // namespace

void plotCommand(const CommandCall& call) { runPlot(call, false); }

// Does nothing unless both switches are on. A failure is not passed on: the status is cleared, and
// plotted is set whether the plot was drawn, skipped or failed.
void multiPlotCommand(const CommandCall& call) {
  MultiPlotSwitches& m = multiPlotSwitches();
  if (!m.windowOn || !m.optionOn) return;
  runPlot(call, true);
  m.plotted = true;
  engineStatus().statusCode.clear();
}

// ---- REPlot and REZoom ----

void repaintChangedArea(ScreenPlotRef surface) {
  // Does nothing without a pending redraw. The pending box may first be widened by the selected
  // items, and is then repainted unless OFF was given.
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  if (!pg.redrawPending) return;
  EngineView* view = currentView();
  EngineContext* workspace = currentWorkspace();
  if (!view) return;
  // A restricted selection adds the boxes of its items to the area.
  if (buildItemFilterWithLevel(g, workspace, 0)) {
    const ItemFilter& selection = commandItemFilter();
    // With nothing to restrict the selection, the area stays the one already pending.
    const bool restricted = given(po::kBare) || selection.categories || selection.windows;
    if (restricted && workspace) {
      // The view's own section comes first; the workspace's current section stands in when the
      // view has none.
      const SectionCursor& cursor = view->sectionCursor.section ? view->sectionCursor : workspace->currentSection;
      forEachItemBelow(cursor.section, [&](Item* item) {
        if (!itemPassesFilter(workspace, &selection, item)) return;
        BoundingBox box;
        itemBox(item, &box);
        // The item's box is carried through the cursor's transform before it is joined to the
        // area. The first box replaces a void area, the later ones extend it.
        if (cursor.hasTransform) transformBox(cursor.transform, box, &box);
        if (boxIsVoid(pg.redrawBox)) pg.redrawBox = box;
        else unionBox(box, &pg.redrawBox);
      });
    }
  }
  // Before the status test, so the command filter is reset on failure too.
  resetCommandFilterState();
  if (!g.statusCode.isBlank()) {
    // A selection that cannot be built drops the pending redraw.
    pg.redrawPending = 0;
    return;
  }
  // OFF only notes that the position is not shown and skips the repaint, leaving the area pending.
  view->plotState.showPosition = given(po::kOff) ? 0 : 1;
  if (view->plotState.showPosition && designLoaded(workspace)) repaintPendingArea(std::move(surface));
}

// Draws the saved view plot again. All it needs is copied out of the plot state, the state is
// reset, a new screen context is drawn and, if that went well, saved as the new state.
void replotCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  EngineView* view = call.view ? call.view : currentView();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!view) {
    g.statusCode.set(status::UIPNOC);
    return;
  }
  ScreenPlotRef surface;
  getViewPlot(&surface, view);
  // ON and OFF deal only with the changed area, so the surface is not cleared for them. The full
  // form clears it even when there turns out to be no plot to repeat.
  const bool partial = given(po::kOff) || given(po::kOn);
  if (!partial && surface) clearViewSurface(*surface);
  if (!view->plotState.plotted || !view->plot) {
    g.statusCode.set(status::UIPNOC);
    return;
  }
  if (partial) {
    repaintChangedArea(std::move(surface));
    return;
  }
  const bool rezoom = call.command == commandCodeOf("REZoom");
  // REZoom keeps the view's present zoom, while REPlot goes back to the placement stored with the
  // last plot.
  const Transform2D placement = rezoom ? view->transform : view->plotState.plotTransform;
  if (!rezoom && g.interpreter.calls.executionLevel == 0) writePlottingScale(placementScale(placement), true);
  SectionCursor section;
  // This and the copies of filter and item list must be taken before resetViewPlotState, which
  // drops the state they come from.
  copySectionCursor(view->plotState.plotSection, &section);
  if (!section.section && workspace) section = workspace->currentSection;
  ItemFilter filter;
  initItemFilter(&filter);
  copyItemFilter(&view->plotState.plotFilter, &filter);
  ItemListEntry* kept = duplicateItemList(view->plotState.plotItemLists.get());
  // One list is given to the drawing by address, the other is kept unchanged for the new saved
  // state.
  ItemListEntry* items = duplicateItemList(kept);
  DisplaySettings settings;
  constructDisplaySettings(&settings);
  copyDisplaySettings(&settings, view->display1);
  applyDisplayToggles(&settings, false);
  resetViewPlotState(false);
  pg.plotDevice = kPlotDeviceScreen;
  PlotContext* plot = nullptr;
  int32_t flag = 0;
  if (openPlotDevice(kDeviceModeScreen, nullptr, view, &plot, &flag, surface)) {
    // The view points at the new context while it is drawn and gets its former one back before the
    // state is saved.
    PlotContext* previous = view->plot;
    view->plot = plot;
    ViewPlotRequest request;
    request.cursor = &section;
    request.filter = &filter;
    request.commandMode = true;
    request.itemList = &items;
    request.placement = placement;
    request.settings = &settings;
    (void)plotViewContents(view, plot, request);
    view->plot = previous;
    {
      // Keeps an error from the drawing from being replaced by the status of the closing.
      FirstError keep;
      closePlotDevice(&plot);
    }
    // After a failure nothing is saved, so the view has no plot to repeat until the next
    // successful one.
    if (g.statusCode.isBlank()) {
      saveViewPlotState(&plot, placement, &filter, nullptr, section, kept);
      if (rezoom) view->transform = placement;
      (void)drawViewMarks(nullptr);
    }
    // Deletes the context if it is still held here, as after a failed drawing.
    if (plot) deletePlotDevice(&plot);
  }
  releaseItemList(&items);
  releaseItemList(&kept);
  resetItemFilter(&filter);
  releaseDisplaySettings(&settings);
  pg.plotDevice = kPlotDeviceDriver;
}

// REPlot and REZoom share one handler, which tells them apart by the command code of the call.
void addPlotCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("PLOt")), &plotCommand);
  table.set(handlerSlot(commandCodeOf("MPLOt")), &multiPlotCommand);
  table.set(handlerSlot(commandCodeOf("REPlot")), &replotCommand);
  table.set(handlerSlot(commandCodeOf("REZoom")), &replotCommand);
}

}  // namespace engine
