#pragma once
// The filter nodes of an item scan's processing stages, and the items they
// generate. Some stages (rubber, stripping, tool paths and other die-making
// generators) make items of their own, which the scan then hands out as if
// they were stored items: each node keeps those in a list of its own,
// chained through the items' next links and ended by a null link.
//
// Nodes come from one process-wide free list and go back to it, never to the
// heap: a node taken is reused by the next scan. Releasing nodes never frees
// their generated items; whoever took the items over frees them. Engine
// thread only.
#include <array>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct ScanFilterNode {
  int32_t selector = 0;            // the scan's own use; 0 when taken
  int16_t kind = 0;                // filter kind, set by the caller; 0 ends a filter list
  ScanFilterNode* next = nullptr;  // next node of the list; also the free-list link
  void* scanLink = nullptr;        // the scan's own use; null when taken
  Item* generatedCursor = nullptr; // the generated item the scan stands at; null before the first
  uint8_t active = 0;              // 1 when taken
  Item* generated = nullptr;       // first generated item; null when none
  float distance = 0.0f;           // the offset distance of an offset node; x factor of a stretch node
  float stretchY = 0.0f;           // y factor of a stretch node
  float scaleLarger = 0.0f;        // an unequal-scale node's stretch factors
  float scaleSmaller = 0.0f;
  float arcTolerance = 0.0f;       // the arc pieces' tolerance of a stretch or unequal-scale node
  uint8_t pullFlag = 1;            // a running stage takes its input from the node behind it
  uint8_t extend = 0;              // an offset node: the path's open ends are extended ("EXTend")
  uint8_t flatOnly = 0;            // an offset node: a nested section fails ("UILDAT")
  // An offset node: 0 the path offset, 1 offset by regions ("SN"), 2 the
  // counter-plate mode of offsetting by regions ("CP").
  uint8_t regionMode = 0;
  // An automatic-dimension node: the dimension-line position the command
  // gave ("EXTend") and the box of its window; positions outside the box
  // are not dimensioned.
  uint8_t fixedGiven = 0;
  uint8_t windowGiven = 0;
  Point2D fixedPoint;
  std::array<float, 4> window{};  // minimum x, maximum x, minimum y, maximum y
};

// The keyword of a stage kind, blank-padded to ten characters (capitals mark
// the shortest accepted abbreviation): kinds 1..15 "FILl", "CC1", "CC4",
// "CC5", "TOOl", "CONG", "INSIDE", "OUTSIDE", "INLOOP", "OUTLOOP",
// "ADDLOOP", "ACTUAL", "BURN", "TACK", "RESEQ"; kind 16 and above
// "**********", which ends the table; a kind below 1 leaves out unchanged.
inline constexpr size_t kScanFilterKeywordLength = 10;
inline constexpr int16_t kLastKeywordStage = 15;
void scanFilterKeyword(int16_t kind, std::array<char, kScanFilterKeywordLength>& out);
// The same table for the front end and the system information.
void scanFilterKeywordOf(int16_t kind, std::array<char, kScanFilterKeywordLength>& out);

// A node from the free list (a new one when the list is empty) with
// selector, next, scan link and generated items cleared and active set.
// The kind and the generated cursor are left for the caller.
void newScanFilterNode(ScanFilterNode** out);
// Moves every node of the list, in order, onto the front of the free list;
// *first becomes null. Generated items are not freed.
void releaseToFreeList(ScanFilterNode** first);
// Nodes on the free list now, for tests and measurements.
int scanFilterFreeCount();
// Frees the nodes of the free list (engine shutdown).
void freeScanFilterPool();

// The item becomes the last generated item of the node; its link is cleared.
void appendItemToList(ScanFilterNode* node, Item* item);
// The chain (its own links kept) goes at the end of the node's items.
void appendChainToList(ScanFilterNode* node, ItemListPtr&& chain);
// A new END item at the end; answers the item it was linked behind (the new
// item itself when the list was empty).
Item* appendEndItem(ScanFilterNode* node);
// A new LINE item at the end, carrying the line's geometry and its line type
// and pointage (not its bridges); answers the new item.
LineItem* appendLineItem(ScanFilterNode* node, const LineItem& line);
// A new SECTION item at the end with the ten-character name, class 0 and
// no flags; answers the new item.
SectionItem* appendSectionItem(ScanFilterNode* node, const std::array<char, kSectionNameLength>& name);

}  // namespace engine
