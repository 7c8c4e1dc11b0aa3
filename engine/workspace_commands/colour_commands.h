#pragma once
// Printed artwork is held in graphic groups: sections whose record says how
// their geometry is painted. Class 1000 + colour number (0: no colour;
// 2000.. an ungrouped group), margin mode the paint code (0 not painted,
// 1..9 stroke of that style, 10 fill, 11..19 fill and stroke, 20 the fill
// part of a filled and stroked group), margin the stroke width. A section
// placing another design counts as not painted.
//
// The colour commands: COLOR recolours the graphic groups of a section,
// CMYK finds or adds a colour (or converts it to red, green and blue),
// DESCOLOR fills the design's outline as a background group and BACKCOLOR
// sets the pen colour slots.
#include <cstdint>

#include "engine/dispatch/dispatcher.h"

namespace engine {

struct ItemTreeNode;
struct ItemWalk;

// Graphic group classes and paint codes.
inline constexpr int16_t kGraphicGroupClass = 1000;
inline constexpr int16_t kLastGraphicGroupClass = 1999;
inline constexpr int16_t kFillMode = 10;
inline constexpr int16_t kFillPartMode = 20;

// The stroke style's line join (0 mitre, 1 round, 2 bevel) and end cap
// (0 flat, 1 round, 2 square); style 1..9.
inline int strokeJoin(int style) { return (style - 1) % 3; }
inline int strokeCap(int style) { return (style - 1) / 3; }

// The paint code of a section node: its margin mode, 0 for a section that
// places another design.
int16_t graphicGroupMode(const ItemTreeNode* section);

// COLOR CLAss n [COLOR n] [FILL] [STROKE] [VARiable v] [SECtion path]
// [references]: the graphic groups of the target section (or of the
// referenced entries) recoloured, the changed area repainted. COLOR APPend
// file merges the colour and line-type tables of a workspace file into the
// target's ("UFANEX" when it cannot be read).
void colorCommand(const CommandCall& call);
// CMYK c m y k [VARiable names].
void cmykCommand(const CommandCall& call);
// DESCOLOR CMYK c m y k [name] | COLOR n, ITEMREF path n: the closed
// loops of the design's cutting lines filled in the colour as a background
// group "BG" + number (replacing the item ITEMREF names); one filled part per
// outer loop. "UIDMIS" without a colour or ITEMREF, "WILNON" without lines,
// "UKFEND" without a closed loop.
void desColorCommand(const CommandCall& call);
// BACKCOLOR n...: pen colour slots 0.. take standard colours n (0..26);
// a number outside that range is refused with "UIDVAL" and nothing is set.
void backColorCommand(const CommandCall& call);

// Caps the walk's item numbers at 251.00: without ranges it gets
// 1.00..251.00, else its range reaching highest (the first of equal ones) is
// cut there.
void limitWalkToDesignItems(ItemWalk* walk);

void addColourCommandHandlers(CommandHandlers& table);

}  // namespace engine
