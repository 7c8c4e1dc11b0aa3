// The scene's marked face lines and 3D segments.
#include "fold/model/scene_lines.h"

namespace fold {
namespace {

template <typename T>
void appendTo(T** list, T* entry) {
  while (*list) list = &(*list)->next;
  *list = entry;
}

template <typename T>
void freeAll(T** list) {
  while (*list) {
    T* next = (*list)->next;
    delete *list;
    *list = next;
  }
}

}  // namespace

FaceLineRecord* appendFaceLine(FaceLineRecord** list, SceneDesign* design, Face* face, engine::Point2D start,
                               engine::Point2D end, int16_t kind) {
  FaceLineRecord* line = new FaceLineRecord;
  line->design = design;
  line->face = face;
  line->start = start;
  line->end = end;
  line->kind = kind;
  appendTo(list, line);
  return line;
}

SceneSegment* appendSceneSegment(SceneSegment** list, SceneDesign* design, Face* first, Face* second,
                                 const engine::Point3D& start, const engine::Point3D& end) {
  SceneSegment* segment = new SceneSegment;
  segment->design = design;
  segment->firstFace = first;
  segment->secondFace = second;
  segment->start = start;
  segment->end = end;
  appendTo(list, segment);
  return segment;
}

void freeFaceLines(FaceLineRecord** list) {
  freeAll(list);
}

void freeSceneSegments(SceneSegment** list) {
  freeAll(list);
}

}  // namespace fold
