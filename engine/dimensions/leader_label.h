#pragma once
// Leader labels: a text with an arrow from it to a spot of the design,
// optionally a leader extension along the text, a frame and a filled
// background around it. A label is a section of class 906 whose
// sub-sections hold the pieces, in this order: "FILL" (the area to fill),
// "R" (the frame), "L" (the extension), "A" (the arrow) and "T" (the text).
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;
struct TextItem;

// The settings of a label besides its text, position and tip.
struct LeaderLabelSettings {
  int16_t colour = 0;        // colour number of the pieces; 0: none
  bool fill = false;         // a filled background in fillColour
  int16_t fillColour = 0;
  int16_t border = 0;        // 1: a frame around the text
  int16_t longFlag = 0;      // 1: the leader runs on along the text
  float extensionLength = 0.0f;
  int16_t headSizeCode = 0;  // the arrow head's size class of the text size
  float shaftWidth = 0.0f;
  int16_t headType = -1;     // negative: the plain head 0
};

// Four straight lines of the line type around the box of that centre, width,
// height and angle (radians), numbered 1.00 to 4.00.
Item* makeBoxItems(Point2D centre, float width, float height, float angle, int16_t lineType);

// Builds the sub-sections of a label into its section: the text item (its
// justification becomes the anchor code: 1 top, 3 left, 5 right, 7 bottom
// middle of the text box at the position) goes into "T", the arrow from the
// text position (or the extension's end) to the tip into "A". With a status
// on the way the pieces not yet placed are freed and false is returned; the
// text item is then freed too.
bool buildLeaderLabel(EngineContext* workspace, ItemTreeNode* label, TextItem* text, Point2D position, Point2D tip,
                      int16_t anchor, const LeaderLabelSettings& settings);

// The arrow of a label as the workspace's drawing defaults give it.
struct LabelArrowSettings {
  int16_t headSizeCode = 0;
  float shaftWidth = 0.0f;
  int16_t headType = 0;
};
LabelArrowSettings workspaceLabelArrow(const EngineContext* workspace);

// A label from a text with its anchor point and justification: frame flag
// (bit 0) sets the frame and runs the leader on along the text by the
// offset; a non-zero style code is the arrow's head type, else the arrow
// settings' own.
bool buildLabel(EngineContext* workspace, ItemTreeNode* label, TextItem* text, Point2D position, Point2D anchorPoint,
                int frameFlags, float offset, int16_t justification, const LabelArrowSettings& arrow,
                int16_t styleCode);

// The edge of the text box a leader from the tip meets, for a text at the
// point with that angle (radians): 1 top, 3 left, 5 right, 7 bottom middle.
// The bottom or top edge only when the leader runs steeply (within 10
// degrees of the text's normal); with the long flag 1 always a side edge.
int16_t chooseLabelAnchor(Point2D tip, Point2D point, float angle, int16_t longFlag);

// Moves the point from the old anchor of a box of that width, height and
// angle to the new one; other codes leave it where it is.
void moveTextAnchor(int16_t newCode, int16_t oldCode, float width, float height, float angle, Point2D& point);

// What a label's sections say of it: its first text (still the label's),
// the tip of its first arrow and its settings. A missing sub-section leaves
// its settings at their defaults, the colours at -1.
struct LeaderLabelReading {
  const TextItem* text = nullptr;
  bool hasTip = false;
  Point2D tip;
  LeaderLabelSettings settings;
};
LeaderLabelReading readLeaderLabel(const EngineContext* workspace, ItemTreeNode* label);

// Moves a label's text to the new position: the box keeps its offset from
// the text, the anchor is chosen again for the moved box and the label is
// built anew with its own settings. False (the label untouched) when it has
// no text or no arrow.
bool moveLeaderLabelText(EngineContext* workspace, ItemTreeNode* label, Point2D position);

// Moves the label's arrow tip to the point, the text where it is; built anew
// with its own settings. False (untouched) without a text or an arrow.
bool moveLeaderLabelTip(EngineContext* workspace, ItemTreeNode* label, Point2D tip);

// The moving picture of a label at the position with the tip (a new list of
// temporary items): a copy of the text at the position with the anchor,
// numbered 1.00, as geometry; with full also the extension along the text
// (2.00, with the long flag and an extension length above 0), the leader to
// the tip (3.00) and, with the border flag, the frame around the text (line
// type 1). Without full an empty text gives nothing and the anchor is 3;
// with full a negative code is chosen for the tip (chooseLabelAnchor).
Item* previewLeaderLabel(EngineContext* workspace, Point2D tip, Point2D position, const LeaderLabelSettings& settings,
                         const TextItem& text, bool full, int16_t code);

// The sub-section of a label with exactly that name, or null.
ItemTreeNode* labelSubsection(ItemTreeNode* label, const char* name);

// What a drag of a label from the start point takes hold of.
enum LabelDragHold : int32_t {
  kLabelDragWhole = 0,  // neither: the whole label moves
  kLabelDragText = 1,   // the start lies in the box of its text
  kLabelDragTip = 2,    // the start lies within the tolerance of its arrow tip
};

// The moving picture of the selected leader labels while the select tool
// drags them from start to point: the entries of the selection (items or
// SECTION items of the section, by number) that are labels (sections of
// class 906) are each shown as the drag leaves them, appended to *preview
// (a new list of temporary items, lines and arcs with the texts and arrows
// as their pieces). By the text the text and the leader move and the anchor
// is chosen again (*moved: the moved text position); by the tip only the
// tips move (*moved: the moved tip); elsewhere the whole label moves by the
// drag. The answer is the hold of the last label, 0 without one. Leaves no
// status: one met on the way is cleared and the preview is then empty.
int32_t dragLeaderLabels(EngineContext* workspace, ItemTreeNode* section, const Item* selection, Point2D start,
                         Point2D point, float tolerance, Item** preview, Point2D* moved);

}  // namespace engine
