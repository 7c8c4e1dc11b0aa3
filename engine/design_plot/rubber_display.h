#pragma once
// The ejection rubber of a die on the screen: every rubber piece filled in
// the colour of its rubber type (or of its group), and each piece's group
// number written on it. Areas: 1 the rubber of the die (root section
// "RUBBER", type sections "RT<n>"), 2 the rubber sheet layouts ("RLAYOUT",
// sheets "S<s>RT<n>"), 3 the cover rubber ("RCOVER", its pieces under
// "COVER"). A piece is named "R<m>N<k>" with k its group number; pieces
// whose name carries no group number are filled in their type's colour and
// get no number; when some piece has lost its number the pieces are grouped
// and numbered again first (engine/diemaking/rubber_numbering). Nothing is drawn, and no status left, when a section or
// variable is missing.
#include <cstdint>

#include "engine/base/transform2d.h"
#include "pal/win_types.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct PlotContext;

inline constexpr int kRubberArea = 1;
inline constexpr int kRubberLayoutArea = 2;
inline constexpr int kRubberCoverArea = 3;

// How the rubber is shown: pieces coloured by group rather than by type,
// italic numbers, and the numbers' size (times 0.254 and the placement's
// scale).
struct RubberDisplayOptions {
  bool colourByGroup = false;
  bool italicLabels = true;
  float labelSize = 48.0f;
};
// The options the screen shows rubber with (process-wide).
RubberDisplayOptions& rubberDisplayOptions();

// Fills in place of the type colour: a missing "RUBT.R<n>.COLOR", and the
// cover without a type of profile 3.
inline constexpr pal::COLORREF kRubberDefaultColour = 0x0000C0;
inline constexpr pal::COLORREF kRubberCoverDefaultColour = 0xD2D2D2;
// The fill of the pieces of the workspace's highlighted rubber group.
inline constexpr pal::COLORREF kRubberHighlightColour = 0xFF00FF;

// The colour of group k (k >= 1) when pieces are coloured by group: fifteen
// colours in turn.
pal::COLORREF rubberGroupColour(int group);
// The fill colour of the area's type n (areas 1 and 2) or of the cover
// (area 3).
pal::COLORREF rubberTypeColour(EngineContext* workspace, int area, int type);

// Fills the pieces of the area that lie in the plot's clip box through the
// placement, their bridges cut out as gaps and the workspace's highlighted
// group in kRubberHighlightColour; sheet outlines ("SHEET...") are drawn as
// items. The first fill
// after a start or a drawn item is filled twice. Answers the count of fills.
int fillRubberPieces(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                     const RubberDisplayOptions& options, int area);

// Writes the group number of every piece of the area in the clip box at
// the middle of its box. Answers the count of numbers written.
int labelRubberPieces(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                      const RubberDisplayOptions& options, int area);

}  // namespace engine
