#pragma once
// Small measures of the folding engine's designs, faces and folds: the half
// angle of a fold, a face's frame, the box of a design's faces, a segment
// stretched over the folds between two faces, the mirror across a fold
// line, the nearest and farthest fold of a closure, whether a board has
// flutes and the repeat length of its flute layers, the text of a hardware design's angles, coded glue
// entries and the words of a text.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"

namespace fold {

struct ClosureData;
struct Face;
struct Fold;
struct GlueMark;
struct SceneDesign;

// The angle itself for fold kind 5; otherwise angle / 2 + pi / 2 for a
// positive angle and angle / 2 - pi / 2 for the others.
float halfFoldAngle(int16_t foldKind, float angle);
// The face's frame. A curved face's frame at its first element's point comes
// from the curve mapping of the fold solvers, which this edition does not
// have: false then, and the frame is left as it was.
[[nodiscard]] bool faceFrameAt(const SceneDesign* design, const Face* face, engine::Frame3D* frame);
// The 2D box of the outlines of all the design's faces (empty without any).
void designFacesBox(const SceneDesign* design, engine::BoundingBox* box);
// Stretches the straight segment over the ends of the folds between faces a
// and b (either way round) that lie within 0.02 of its line: an end before
// its start becomes the start, one beyond its end the end.
void extendSegmentToFolds(const SceneDesign* design, const Face* a, const Face* b,
                          engine::SegmentGeom* segment);
// The transform that mirrors across the line through the two points (the
// identity when they coincide), or across a fold's line.
void makeMirrorTransform(engine::Point2D first, engine::Point2D second, engine::Transform2D* out);
void makeMirrorTransform(const Fold& fold, engine::Transform2D* out);
// Of a closure's four panel folds, the one whose reference point lies
// nearest to the middle of the box of its four panels' outlines; the
// farthest goes to *farthest. Distances of 1e10 and more do not count; null
// when none is left.
Fold* nearestAndFarthestFold(const ClosureData& closure, Fold** farthest);
// "%s %s %s" of the design's three hardware angles, each as "%5.3f" without
// trailing zeros and point; "0" for "0 0 0" when the kind of the design's
// solid model (none: 0) is below 24.
void formatHardwareAngles(const SceneDesign* design, std::string* text);
// 1 when an entry of the list has the code 8, 11, 12 or 15.
int32_t hasCodedEntry(const GlueMark* list);
// From the position, skips blanks and copies the characters of code 33 and
// above into the word; the position moves past it. Returns the word's
// length (0 and an empty word at the end).
int32_t nextWord(std::string_view text, size_t* position, std::string* word);

}  // namespace fold
