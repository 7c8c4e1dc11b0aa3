#pragma once
// The printer plot driver (CPlotPtrMan): draws one plot on one printer page.
// Vectors come in millimetres with pen values; the driver turns them into
// pens, paths and line chains on the printer's device context, raster rows
// into StretchDIBits rows and texts into TrueType text (or the built-in
// stroke font when no face is set).
//
// The printed document comes from the user interface when it handed one over
// (setPrintJob); otherwise the driver asks the installed print dialog for
// one, owns it, starts it as "Trevalnix Plot" and ends it with the plot.
//
// Order: BeginPlot, any number of vectors, brackets, colours, texts and rows,
// then EndPlot. The state of a plot (PrinterPlotState) is allocated by
// BeginPlot and freed by EndPlot; the driver object itself holds none, so
// plots opened at the same time on one driver keep separate states. Every
// operation given no state record does nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/plot/plot_driver.h"
#include "pal/gdi/print_document.h"

namespace engine {

// The document the user interface's print dialog made for the next plots,
// and the output file to start an owned document with. The document is
// borrowed: its owner keeps it alive while plots run and clears the job
// (null) before freeing it.
void setPrintJob(pal::PrintDocument* document, std::string outputFile);

// Shows the print dialog the request describes; null when the user
// cancels.
using PrintDialogHook = std::function<std::unique_ptr<pal::PrintDocument>(const pal::PrintDialogRequest&)>;
// The dialog a printer plot asks for when it shows one itself: copies and
// collation from the printer's settings, a device context back, no page
// numbers and no selection, page 1 to 1, one copy.
pal::PrintDialogRequest printerPlotDialogRequest();
// Installs the dialog; answers the previous one. Without one, a plot that
// has no handed-over document is cancelled ("UDVCAN").
PrintDialogHook setPrintDialogHook(PrintDialogHook hook);

// Everything of one printer plot.
struct PrinterPlotState : PlotDriverState {
  std::array<float, 4> paperBox{};  // 0, horizontal mm, 0, vertical mm
  int16_t dpiX = 0;
  int16_t dpiY = 0;
  int16_t pixelsX = 0;
  int16_t pixelsY = 0;
  uint8_t rasterCapable = 0;
  float cmykRed = 0.0f;  // RGB 0..255 of the CMYK colour
  float cmykGreen = 0.0f;
  float cmykBlue = 0.0f;
  float cmykC = 0.0f;  // fractions 0..1
  float cmykM = 0.0f;
  float cmykY = 0.0f;
  float cmykK = 0.0f;
  uint8_t cmykSet = 0;
  pal::COLORREF penColour = 0;
  int32_t pathMode = 1;  // 1 plain lines, 0 fill path open, 2 stroke path open
  std::array<pal::COLORREF, 26> colourTable{};  // colour numbers 1..26
  uint8_t paletteDevice = 0;
  int32_t paletteSize = 0;
  int32_t deviceColours = 0;
  int32_t colourCount = 0;
  float lineWidth = 1.0f;  // mm
  int32_t endStyle = 1;    // 0 flat, 1 round, 2 square
  int32_t joinStyle = 0;   // 0 mitre, 1 round, 2 bevel
  int32_t mitreLimit = 0;  // of the last mitre-joined stroke pen
  int32_t fillSegments = 0;
  int32_t strokeSegments = 0;
  int32_t lastX = 0;
  int32_t lastY = 0;
  pal::Dc* deviceContext = nullptr;
  pal::PrintDocument* document = nullptr;
  pal::HGDIOBJ initialPen;
  pal::HGDIOBJ initialBrush;
  pal::HPALETTE initialPalette;
  std::string faceName;  // empty: the stroke font
  int16_t textStyle = 0;
  float textWidthFactor = 1.0f;
  float textSpacing = 0.0f;
  std::array<std::array<float, 3>, 3> dashTable{};  // (dash, gap, dash) of pens 1..3
  uint8_t ownsDocument = 0;
  std::unique_ptr<pal::PrintDocument> ownedDocument;
};

// The printer RGB (channels 0..255) of a CMYK colour given as fractions.
std::array<float, 3> printerCmykToRgb(float c, float m, float y, float k);

class CPlotPtrMan : public CPlotDriver {
 public:
  void EndPlot(PlotDriverStateHolder& state, platform::StatusWord& status) override;
  // Every text answers "UDVCTL".
  void DeviceControl(PlotDriverState* state, const std::string& text, platform::StatusWord& status) override;
  // The unit is not used. The area is the printable paper in millimetres
  // (0 to width, 0 to height) and always known.
  void BeginPlot(int16_t unit, PlotDriverStateHolder& state, BoundingBox& area, uint8_t& areaKnown,
                 platform::StatusWord& status) override;
  void DrawRasterRow(PlotDriverState* state, int32_t row, int32_t column, const uint8_t* rgb, int32_t count,
                     int32_t repeatX, int32_t repeatY) override;
  std::string GetDriverName() const override;
  int32_t GetIntParameter(PlotDriverState* state, int32_t code) override;
  double GetFloatParameter(PlotDriverState* state, int32_t code) override;
  int16_t QueryFlag(PlotDriverState* state, int32_t first, int32_t second) override;
  void PlotVector(PlotDriverState* state, const SegmentGeom& segment, int32_t pen,
                  platform::StatusWord& status) override;
  void SetIntParameter(PlotDriverState* state, int32_t code, int32_t value) override;
  void SetFloatParameter(PlotDriverState* state, int32_t code, double value) override;
  void SetTextParameter(PlotDriverState* state, int32_t code, const std::string& text) override;
  void DrawText(PlotDriverState* state, const std::string& text, float x, float y, float height, float angle,
                float slant, int32_t pen, platform::StatusWord& status) override;
};

// The printer state of a state record (null for another driver's record).
PrinterPlotState* printerStateOf(PlotDriverState* state);

}  // namespace engine
