#pragma once
// Group numbers of the ejection rubber: pieces of the same shape are cut
// alike and carry the same number k in their names ("R<m>N<k>"). The groups
// are numbered through all rubber types (the cover rubber in the place of
// its type), each type's largest pieces first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;

// A section's name without its trailing blanks.
std::string rubberSectionName(const ItemTreeNode* node);
// The number variable named by the format and n ("RUBT.R%d.COLOR");
// false, and no status left, when it is missing.
bool readRubberNumber(EngineContext* workspace, const char* format, int n, float& value);
// Copies of the lines, arcs and curves of a piece (and below it) through
// the transform; the caller owns the list.
Item* rubberPieceItems(EngineContext* workspace, ItemTreeNode* section, const Transform2D& t);

// One group: its rubber type index (0-based), the width and height of its
// representative's box and the representative piece (the first of the
// group in item-number order).
struct RubberGroup {
  int16_t typeIndex = 0;
  float width = 0.0f;
  float height = 0.0f;
  ItemTreeNode* representative = nullptr;
};

// The highest n of the children "RT<n>" of "RUBBER" below item 149.00; 0
// for none.
int highestRubberType(const ItemTreeNode* rubber);

// A piece's name with the group mark g in place of its group number:
// "Z<g>" (and the piece's closing letter A..Z) from the first "N" or "Z"
// before its last character, else after its last character; ten characters
// in all, blank-filled.
std::string markedPieceName(const std::string& name, int g);
// A marked name with the group number k in place of its last "Z" mark.
std::string numberedPieceName(const std::string& name, int k);

// Groups the pieces of every rubber type and of the cover by shape (boxes
// within 0.02 and the items matching after a shift or a half turn, for a
// reversible type also after a mirror in x or y) and writes each piece's
// group number into its name. Empty when there are no pieces.
std::vector<RubberGroup> regroupRubberPieces(EngineContext* workspace);
// Regroups when "RUBBER" exists and some piece of a type section or of
// "RCOVER:COVER" has lost its group number. Whether it regrouped.
bool ensureRubberNumbering(EngineContext* workspace);

}  // namespace engine
