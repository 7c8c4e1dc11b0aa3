#pragma once
// The item-number labels written beside lines, arcs and Bezier curves when a
// view shows labels, and the pair of curve points a Bezier curve's direction
// mark is drawn between.
//
// The item is only read: the caller keeps it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/point2d.h"

namespace engine {

struct EngineView;
struct Item;
struct PlotContext;

// A label of symbol size `size`: the side of its anchor it sits on (1 or -1)
// and where its text starts.
struct ItemLabelPlace {
  float size = 0.0f;
  int side = 1;
  Point2D position{};
};

// Places the label beside the chord from `first` to `second` of the given
// length: across the chord by 0.3 symbol sizes from its middle, lowered by
// the offset / 0.3 more when it goes below; 0.3 sizes right of the first
// point for a chord shorter than the point tolerance.
void placeLabelBesideChord(Point2D first, Point2D second, float length, ItemLabelPlace& label);

// The label's place for a LINE or BEZIER item at symbol size `size` (the
// side and position; the item is not drawn). False for other items.
bool itemLabelPlace(const Item* item, float size, ItemLabelPlace& label);

// The label's text: the prefix, "," when there is one, and the item number
// in units with at most two decimals ("D" without a width: 1.5, 3).
std::string itemLabelText(const Item* item, std::string_view prefix);

// Places and draws the item's number label in the plot's symbol size; with
// clipping on (the plot's window walk) a label whose box leaves the clip box
// is not drawn. Nothing is drawn while a status is set; a status the drawing
// leaves is deferred, so that the plot goes on.
void labelItemNumber(EngineView* view, PlotContext* plot, const Item* item, std::string_view prefix);

// The curve's points at t − u and t + u: u is 0.1, or 0.3 ÷ h when smaller,
// h the end points' distance plus the first and last control legs' lengths
// (u stays 0.1 when h is within the point tolerance).
void curvePointsAround(float t, const std::array<Point2D, 4>& curve, Point2D& before, Point2D& after);

}  // namespace engine
