#pragma once
// Front-end entries the design view reads while it builds the commands that
// give a design's dimensions and texts the property defaults: the layer
// sections its display filter shows, a length as a multiple of the design's
// model size, and the references of the dimensions of one kind that the view
// shows. Each takes the engine lock and makes the workspace (and view)
// current for the call.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The names of the layer sections ("S", "O1" ... "O250", without the path's
// ":") that the view's display filter shows, in layer order, blanks removed;
// layers without their section are left out.
std::vector<std::string> engineDisplayedLayerNames(EngineContext* workspace, EngineView* view);

// The length divided by the design's model size (its larger extent, kind 13,
// in millimetres); 0 when that size is not positive.
double engineLengthInModelSizes(EngineContext* workspace, double length);

// The item references ("(path,number)", blank-separated) of every item of
// `kind` that the view's display filter shows with its kind flags replaced
// by the dimension flag alone, at most `limit` characters (references that
// would not fit are left out, and so are those whose section path holds
// characters other than those of section names: a reference cannot be
// quoted). Empty without a workspace or view.
std::string engineViewItemReferences(EngineContext* workspace, EngineView* view, ItemKind kind, size_t limit);

}  // namespace engine
