#pragma once
// Die overlays the item plotter draws on the screen from what the die-making
// and stripping commands leave in the view: the areas a stripping tool
// covers, and the crossings of horizontal and vertical rules with the rule
// lines and tagged items. Also the counter plate's channels shaded by their
// depth. None of them leaves a status behind.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "pal/win_types.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;
struct PlotContext;
struct StyleSet;

// Pens and arm lengths of the rule-crossing marks (section lengths).
inline constexpr int32_t kCrossingPen = 5;
inline constexpr float kCrossingArm = 8.0f;
inline constexpr float kBetweenCrossingArm = 5.0f;
inline constexpr int32_t kRuleLinePen = 7;
inline constexpr int32_t kRecordItemPen = 24;

// Every area of the view's stripping-area list whose box, through the
// placement, overlaps the box: its outline through the placement, cut to the
// box and filled in the area's colour; the first area drawn is filled twice.
// Answers the count of areas drawn.
int drawStrippingAreas(EngineView* view, PlotContext* plot, const Transform2D& placement, const BoundingBox& box);

// The view's rule-crossing record on the screen: crosses where the first
// and last rules of each direction (or, with showAllCrossings, all rules)
// cross and between neighbouring rules; with showAllCrossings the tags of
// second type code 3 and the record's items; with showRuleLines the rules of
// line type 85 and the tagged items. Answers the count of crosses drawn.
int drawRuleCrossings(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement);

// A cross with arms of the given length to each side of the point, both
// through the placement, as two lines in the pen.
void drawCross(EngineView* view, PlotContext* plot, const Transform2D& placement, Point2D at, float arm,
               int32_t pen);

// The shading factors of counter-plate depths: with h the variable "CHGT"
// times the unit factor and hi and lo the largest and smallest depth, the
// spread m = max(0.005, e), e = 0.4 h or, when that is not above hi - lo,
// min(h, hi - lo); every depth v becomes (v - (hi + lo) / 2) * 0.75 / m +
// 0.5. Answers the count.
int counterDepthShades(EngineContext* workspace, std::vector<float>& depths);

// Fills the codes and their depths from the counter channels in use
// (usedCounterChannels) and turns the depths into shade factors (above).
// Answers the count.
int counterDepthShades(EngineContext* workspace, std::vector<uint8_t>& codes, std::vector<float>& shades);

// The depth code of a channel loop: the subtype of its first line or curve
// (0 without one).
int loopDepthCode(const Item* loop);
// The shade of a depth code: the factor of the last entry with that code, of
// the first entry when none has it, times 0.6; 0 for an empty table.
float depthShadeFactor(const std::vector<uint8_t>& codes, const std::vector<float>& shades, int code);

// Shades the counter plate's channels: the closed loops of the class-9 layers
// (section classes 0, 9, 1000 and up; line types 99, 100, 101 and 110) are
// filled, cut to the plot's clip box, in the styles' colour of line type 110
// (loops of that type) or 100, darkened by their depth's shade when the
// colour of line type 1 is not black, else lightened; the first loop
// is filled twice. Layers: with part 1 or more those among the part's item
// numbers, with part 0 every one, each only when its box through the
// placement meets the clip box; with a negative part those the view's filter
// shows. Nothing unless "CNTP.TYPE" is above 0 and the depth table has
// entries. A sheet layout (mode 3)
// shades instead every design placed on its shown layer "L1", under that
// placement and with the section's class as part. Answers the loops filled.
int drawCounterDepthShading(EngineContext* workspace, EngineView* view, PlotContext* plot,
                            const Transform2D& placement, int part, StyleSet* styles);

// A base colour shaded by the factor: each channel c to c * f (darker) or
// 255 - (255 - c) * f (lighter), truncated.
pal::COLORREF shadeColour(pal::COLORREF base, float factor, bool darker);

}  // namespace engine
