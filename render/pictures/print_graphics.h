#pragma once
// Outline loops and print artwork made ready before the face images of the
// 3D view are made: outline loops cleaned of fragments, arcs of the artwork
// turned into Bezier curves, and the graphics printed on one face sorted
// into what a face image must show.
//
// Tolerances are those of the 2D geometry kernel: 0.005 for points on items,
// 0.015 for loop ends that meet. Everything runs on the engine thread.
#include <cstdint>

#include "engine/base/bounding_box.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct Loop;
}  // namespace engine

namespace render {

// Cleans every loop of the list (loops without item trees): continuing
// items are merged; a loop that another loop starts at (within 0.015 of its
// end) is joined with it (the shorter loop, under half the other's length,
// takes the other's items, else the other's items go), the other left empty;
// a loop of two items lying on each other loses one. A loop neither joined
// nor shortened gets its own items back; a changed loop keeps its cleaned
// items only when they are more than 0.005 shorter, else its own come back.
void cleanOutlineLoops(engine::Loop* loops);

// The artwork a face image is made of: up to two sections (null for none).
struct PrintArtworkEntry {
  engine::ItemTreeNode* sections[2] = {nullptr, nullptr};
};
// In every section of every entry, each item group (a sub-section; for a
// group of class 992 its entry 1.00) whose items hold an arc is emptied and
// refilled with a copy of its items in which the arcs are Bezier curves,
// numbered from the start of the group.
void convertPrintArcs(engine::EngineContext* workspace, PrintArtworkEntry* entries, std::int32_t count);

// A face region: the face's outline loop and its two print sections.
struct FaceGraphicsRegion {
  const engine::Item* outline = nullptr;
  engine::ItemTreeNode* sections[2] = {nullptr, nullptr};
};
// What a face's print graphics ask for: kind 1 when it has images or inner
// graphics, else the kind (a section class) of the last graphic covering
// the whole face, else 0; with the region, the outline's area and box.
struct FaceGraphicsClass {
  std::int32_t kind = 0;
  const FaceGraphicsRegion* region = nullptr;
  double area = 0.0;
  engine::BoundingBox box;
};

// A small mark on the face's edge: its items enclose at most 5 percent of
// the face's area and a point inside them lies within 0.4 of the outline.
bool isNegligibleMark(const engine::Item* items, const engine::Item* outline, double faceArea);

// Sorts the entries of the region's section sectionIndex numbered 0.99 and
// up: a group of class 992 by its entry 1.00 (when that holds something and
// is no negligible mark) and its image 2.00, a fixed image (kept at its own
// size, mode 1, with stored data) or a scaled one, the smallest scale being
// the smallest ratio of the image's bottom edge to its pixel rows; anything
// else covers the face when it encloses more than 0.999 of its area, and
// counts as inner graphics unless it is a negligible mark. The four counts
// start at 0.
void classifyFaceGraphics(FaceGraphicsClass* result, const FaceGraphicsRegion& region, std::int32_t* innerCount,
                          std::int32_t* coveringCount, std::int32_t* fixedImageCount, std::int32_t* scaledImageCount,
                          float* smallestScale, int sectionIndex);

}  // namespace render
