#pragma once
// Colour groups of the section tree: a section of class 900..1999 gives its
// contents a colour (class modulo 1000; none for classes up to 1000), and
// its fill mode (10 and above: filled; below 10: stroked only).
#include <cstdint>

namespace engine {

struct ItemTreeNode;

// What enclosingColourSection found.
struct ColourSection {
  const ItemTreeNode* section = nullptr;  // null when none was found
  int16_t colour = 0;
  bool strokeOnly = false;
};

// Walks up from a tree node (the node itself when it is a section) to the
// first section of class 900..1999 that gives a colour above 0. Mode 3
// takes only sections with a fill (fill mode 10 or more); other modes take
// any, and strokeOnly tells a fill mode below 10.
ColourSection enclosingColourSection(const ItemTreeNode* node, int mode);

}  // namespace engine
