#pragma once
// Readers of objects kept as named sections with fixed sub-sections: the
// settings a rebuilding command (DETAIL, PANELUPD, PLACEUPD) starts from.
// Lengths come back in document units (the stored value divided by the
// workspace's unit factor), angles in degrees. An item named by number
// (item 200 is 2.00) is a sub-section of the object's section; the number in
// its name is the first whole number written in it. A colour is the four
// CMYK percentages of the colour class (class 1000 + the colour number),
// each -1 without a colour.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;
struct SectionCursor;

using CmykColour = std::array<int, 4>;
inline constexpr CmykColour kNoCmykColour{-1, -1, -1, -1};

// The first sub-section among "L", "L1" .. "L5" (in that order) and its
// index 0..5; null and index 0 when there is none.
ItemTreeNode* findLayerGroupSection(EngineContext* workspace, ItemTreeNode* section, int& index);

// A magnified detail: "C" the frame around the detailed area, "D" the
// enlarged view, "T" its text.
struct DetailSettings {
  int16_t flags[8] = {};
  int16_t enabled = 0;
  float scale = 0.0f;
  int16_t shape = 0;        // 1 round, 2 oval, 3 square, 4 rectangle
  int16_t frame = 0;        // 0: the frame is a fill outline (line type 14)
  int16_t viewOutline = 0;  // 0: the enlarged view has no outline (line type 99)
  int16_t textSwitch = 0;
  bool hasTextSection = false;
  BoundingBox area;
  Point2D centre;
  std::string text;
  float textSize = 0.0f;  // in document units
  float textAngle = 0.0f;
  int16_t font = 0;
};
void initDetailSettings(DetailSettings& settings);
// 1 when "C" and "D" exist (the settings read from them), else 0; the
// status is blank afterwards either way.
int readDetail(EngineContext* workspace, ItemTreeNode* detail, DetailSettings& settings);

// The label of a panel's print area: item 200 holds its one or two texts,
// section "A" its arrow, the layer group "L".."L5" its layer.
struct PanelLabelSettings {
  int part = 0;            // the canvas part of the object's path (0: none)
  int layerIndex = 0;      // of the layer group, 0..5
  bool oddLayerGroup = false;   // the index is odd
  bool upperLayerGroup = false; // the index is above 3, or below 2 with a label number above 6
  int labelNumber = 0;     // the number in item 200's name
  std::string firstText, secondText;
  int16_t firstFont = 0, secondFont = 0;
  float firstSize = 0.0f, secondSize = 0.0f;
  float angle = 0.0f;
  Point2D position;        // of the one text, or the middle of the two
  bool twoLines = false;
  CmykColour colour = kNoCmykColour;
  std::string firstFontName, secondFontName;
  bool arrow = false;
  int16_t headType = 0;
  float headSize = 0.0f, shaftWidth = 0.0f;
};
// Fills the settings from the print area the cursor names (PANELUPD, the
// fold model's panel labels).
void readPanelLabel(const SectionCursor& cursor, PanelLabelSettings& settings);

// A placed picture: item 200 the picture, 400 and 500 its first and second
// text, 600 its third.
struct PicturePlacementSettings {
  int part = 0;
  int pictureNumber = 0;   // the numbers in the names of items 200, 400, 500, 600
  int firstNumber = 0, secondNumber = 0, thirdNumber = 0;
  std::string firstText, secondText, thirdText;
  int16_t firstFont = 0, secondFont = 0;
  float firstSize = 0.0f, secondSize = 0.0f;
  float angle = 0.0f;
  int wholeAngle = 0;      // the angle rounded to a whole number
  Point2D firstPosition, position;
  bool hasSecondText = false;
  CmykColour firstColour = kNoCmykColour, secondColour = kNoCmykColour;
  std::string firstFontName, secondFontName;
};
// Fills the settings from the placement the cursor names (PLACEUPD).
void readPicturePlacement(const SectionCursor& cursor, PicturePlacementSettings& settings);

}  // namespace engine
