#pragma once
// PLACEHOLD: a placeholder rectangle (line type 264) placed inside a panel
// of the design, sized and anchored by the user, stored as a section "DA"
// and the item number of class 909 with its label texts, its colours and a
// running number. The rectangle is the listed rectangle itself, or is found
// in the panel round a point (PICKUP) or in an existing outline (LONG): the
// outline is turned to the rectangle's angle, its small corners squared
// off, and the rectangle fitted where its centre may lie, the sizes left
// open searched for.
//
// Regions and outlines are closed lists of lines (and arcs), counterclockwise;
// lists returned belong to the caller.
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/kernel/placeholder_fit.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

inline constexpr int16_t kPlaceholderClass = 909;
inline constexpr int16_t kPlaceholderLineType = 264;

// The loops in which the centre of an axis-aligned w x h rectangle can lie
// with the rectangle inside the outline; null when there is no room. Arcs
// are followed by chords within 0.01; loops enclosing less than 0.005 times
// their length are dropped.
Item* rectangleCentreRegion(float w, float h, const Item* outline);

// The largest width and height a rectangle reaches in the outline: with
// W x H the outline's box, W/2 (else W/4) plus the smaller of the extents of
// the centre region of W/2 x H/2 (else W/4 x H/4) at 0 and pi; the height
// likewise at +-pi/2; W and H when neither region exists.
void maxRectangleSize(const Item* outline, float* width, float* height);

// The open sizes of the record (fit mode 2 the scale of the default size,
// 3 the width, 4 the height) found by a bisection of 15 steps between their
// least value and the limit the anchor row and column give: a size is too
// large when the rectangle has no centre region or the anchor point lies
// farther from it than 0.65 x the rectangle's diagonal + 0.01. wanted is
// the size the search starts from.
void fitPlaceholderSize(PlaceholderRecord& record, const Item* outline, float wantedWidth, float wantedHeight,
                        Point2D anchor);

// One more than the highest running number of the placeholders below the
// section (sections of class 909; the number after the first letter of the
// name of the section at item 5.00 of each); 1 when there is none.
int nextPlaceholderNumber(ItemTreeNode* root);

// What the placeholder section holds besides its rectangle.
struct PlaceholderContents {
  int kind = 0;          // LN
  int groupNumber = 1;   // DN: the rectangle's section "L" + number
  int runningNumber = 1;
  std::string label;     // DESC
  std::string text;      // TEXt
  std::string expression;  // CALCEXPr
  std::string image;     // PNG
  float firstHeight = 0.0f;
  float secondHeight = 0.0f;
  int16_t firstFont = 20;
  int16_t secondFont = 20;
  int16_t lineClass = 1000;
  int16_t fillClass = 1000;
};
// Fills the stored placeholder section: class 909, the image group "I"
// (item 1.00), the rectangle of line type 264 as "L" + group number (item
// 2.00, the line colour's class), the window "W" (item 3.00), the texts
// "T0" (item 4.00, the line colour's class), "B" + running number (item
// 5.00, the fill colour's class) and "X" + kind (item 6.00). The rectangle
// is copied.
void buildPlaceholderSection(EngineContext* workspace, ItemTreeNode* section, const Item* rectangle,
                             float angle, const PlaceholderContents& contents);

// The command handler.
void placeholdCommand(const CommandCall& call);

}  // namespace engine
