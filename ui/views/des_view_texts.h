#pragma once
// The engine command texts of the design view that apply the property
// defaults to a design's dimensions and texts, and the tool ids that create
// items on the current layer. The texts are built from records and plain
// inputs so that they can be checked without a view. Font names go into them
// only through the quoting helper (QuoteNameForCommand); layer section names
// are bare words of the LAYER option, written only when they are plain
// section names. A name that cannot be written refuses the whole text.
#include <string>
#include <vector>

#include "engine/context/drawing_defaults.h"

namespace views {

// The workspace's current dimension settings as the dimension defaults give
// them (lengths in millimetres).
struct DimensionParameters {
  std::string fontName;       // up to 51 characters
  std::string fontWorkspace;  // up to 20 characters; empty: the font by name alone
  float textSize = 0, textSize2 = 0;
  float rotation = 0;  // 999: parallel to the dimension
  int formatType = 0, decimals = 0;
  float lineWidth = 0, lineWidth2 = 0;
  int headType = 0;
  float headSize = 0;
  int metricDecimals = 0, positionType = 0, unitType = 0, trailingZeros = 0, rounding = 0;
  int radiusStyle = 0, diameterStyle = 0;
  float extensionLength = 0, extensionLength2 = 0;
  float extensionGap = 0, extensionGap2 = 0;
  bool scaleUponRebuild = false;
  bool forceHorizontalText = false, drawClose = false, useTextExtension = false;
  std::string sameTolerancePrefix, differentToleranceSeparator;  // up to 10 characters each
};

// The workspace's current text settings as the text defaults give them.
struct TextParameters {
  std::string fontName;       // up to 51 characters
  std::string fontWorkspace;  // up to 20 characters
  float rotate = 0;
  float size = 0;  // millimetres
  int align = 0;   // 0..8
  float kerning = 0, scale = 0;
  int colour[4] = {0, 0, 0, 0};  // CMYK
  bool defaultColour = false;
};

// The records as the workspace's dimension and text settings hold them.
DimensionParameters DimensionParametersOf(const engine::PdefDimension& settings);
TextParameters TextParametersOf(const engine::PdefText& settings);

// What the dimension change command needs from the view and the workspace.
struct DimensionCommandInputs {
  std::vector<std::string> layerNames;  // the layers the view's display filter shows
  float unitFactor = 1.0f;              // millimetres per display unit
  double modelSize = 0;                 // the design's model size ("#MSIZE"); 0 or less: none
  std::string formatTail;               // the " FORMAT ..." tail of the dimension format
};

// "CHANGE SEC : LAYER <names> DIM LEVEL 0 TO FONT ... SIZE DSIZE ..." as the
// design view builds it; false (text untouched) when a name cannot be quoted.
[[nodiscard]] bool BuildDimensionChangeCommand(const DimensionParameters& p, const DimensionCommandInputs& in,
                                               std::string& command);
// "CHANGE SEC : LAYER <names> TEXT LEVEL 0 TO FONT `file` `name` SIZE ..."; the
// size is unitScale * size / 0.254 / 100. False when a name cannot be quoted.
[[nodiscard]] bool BuildTextChangeCommand(const TextParameters& p, const std::vector<std::string>& layerNames,
                                          float unitScale, std::string& command);
// "CHANGE <items> LEVEL 0 TO RDSUFFIX <style>" for the radius or diameter
// dimensions given as item references; empty when there are none.
std::string BuildSuffixCommand(const std::string& itemReferences, int style);
// The dimension text size: with the scale-with-model switch
// "DSIZE ROUNDUP(<size2 / 1000>*#MSIZE, 0.01*#I)" (empty unless the model
// size is positive); otherwise "DSIZE <size / 0.254>*#I/100".
std::string DimensionSizeCommand(const DimensionParameters& p, bool modelSizePositive);
// "TSIZE <size / 0.254>*#I/100".
std::string TextSizeCommand(const TextParameters& p);

// Whether a tool creates items on the current layer (dimensioning, detail,
// order, break-out, waste, rubber, station-number and dynamic-graphics tools).
bool IsLayerCreationTool(int toolId);

}  // namespace views
