#pragma once
// Where one panel lies against another, written for the command language:
// point expressions on a fold's crease line ("START%s", "END%s",
// "INTER(%s,%s,LEFT)") and the position texts "%s FROM %s ROTATE %s" of a
// mate between two folds of a design, with the quarter turn that carries a
// point of the first fold onto a point of the second.
//
// References come from the folds' names; a reference holding anything but
// the characters of an item reference is refused (no text is written), so no
// name can change what the command does.
#include <string>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// The point on the fold's crease line as a point expression of the source
// workspace; false (nothing written) when the fold has no usable reference,
// the workspace has no such item, or the point lies away from both ends of
// the item and no bag fold crosses there.
bool makeFoldPointReference(engine::EngineContext* source, const SceneDesign* design, const Fold* fold,
                            engine::Point2D point, std::string* out);

// The quarter turn carrying a point of the first fold onto the second fold,
// and the position texts of both directions. The transform and the two
// points are always set (the first point keeps its value when the folds meet
// nowhere); true when both texts were written.
bool makeFoldMatePosition(const SceneDesign* design, const Fold* first, const Fold* second,
                          engine::Transform2D* transform, std::string* forward, std::string* backward,
                          engine::Point2D* firstPoint, engine::Point2D* secondPoint);

}  // namespace fold
