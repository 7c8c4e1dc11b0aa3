#pragma once
// The engine's services: the work of the folders above the engine core (the
// fold library, the renderer, the 3D view, the front end) that the core
// calls, and the work of the renderer and the 3D view that the fold library
// calls, as one record. The start-up routine (initEngine,
// frontend/engine_start.cpp) builds it once, in order; every workspace holds
// it from its construction on (EngineContext's constructor takes it,
// sub-workspaces and clones take their parent's) and the seams read their
// member of it through the workspace they are given. A member left null
// keeps the seam's built-in answer, which does no work and leaves "UICSYS"
// in the status, so that no caller reports success for work that was not
// done.
//
// Ownership: the record outlives the workspaces that hold it (the start-up
// record lives as long as the process); its members are plain function
// pointers and point at code, never at data.
#include <cstdint>
#include <string>

#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"

namespace engine {

struct DimensionLayoutOptions;
struct EngineView;
struct Item;
struct ItemTreeNode;
struct TextItem;

// Measures a text's width and height in the workspace's fonts (the text
// layer's measure, for the boxes of engine/sections/boxes.h).
using TextMeasureHook = void (*)(EngineContext* workspace, TextItem& text);
// Reads the current command's options for the dimension layout
// (engine/dimensions/dimension_layout.h); false with the status set when one
// of them is out of its range. Without one no option is given.
using DimensionOptionReader = bool (*)(EngineContext* workspace, DimensionLayoutOptions& out);
// The import of a drawing of the foreign drawing format for the workspace
// loader (engine/workspace/workspace_load.h): the workspace, the mapping
// file found along the search path (empty: none) and the status it answers
// (empty: success). Without one such a file is refused with "DRISYS".
using DrawingImporter = void (*)(EngineContext* workspace, const std::string& rulesPath, std::string& status);
// After undo gave "DSIZE" (dimension true) or "TSIZE" its old value back:
// the sizes derived from it (engine/undo/undo_replay.h).
using SizeRestoredHook = void (*)(EngineContext* workspace, bool dimension);
// The fold-line extension of the panel finder
// (engine/geometry_commands/panel_finder.h): lengthens the lines of `folds`
// (copies of the tree's fold lines) to meet the tree's lines across gaps up
// to fixGap, by at most extension.
using FoldLineExtender = void (*)(ItemTreeNode* tree, float extension, float fixGap, Item** folds);
// The overlap and crossing check of an item tree with itself, which the loop
// finder's area modes run before tracing (engine/kernel/loops.h); without one
// the modes trace the items as they are.
using SelfOverlapCheck = void (*)(ItemTreeNode* tree, float tolerance);
// The items a counter layout's outline is searched in
// (engine/design_geometry/design_outline.h): copies of all its items gathered
// into a tree of their own and checked for overlaps with one another (the
// caller frees the tree; null when there are none). Without one the
// layout's own items are searched.
using OutlineSelectionBuilder = ItemTreeNode* (*)(EngineContext* workspace);
// The 3D view's reader of a workspace's light settings (its fold variables,
// "FOLD." for its own scene, "FOLDA." for a design shown in another) into the
// scene of the scene workspace, for the fold library's merges
// (fold/scene/scene_lights.h); without one the scene keeps its lights.
using SceneLightReader = void (*)(EngineContext* designWorkspace, EngineContext* sceneWorkspace);
// The renderer's visible edges of the workspace's scene as the view shows it
// at its picture size, for the fold library's edge pictures
// (fold/scene/scene_edge_pictures.h): a temporary section tree of line items
// in the pixels of a drawing of *width x *height (y running downwards),
// owned by the caller; null when the scene yields none. Without one no edge
// picture is made.
using SceneEdgesDrawer = ItemTreeNode* (*)(EngineContext* workspace, EngineView* view, int32_t* width,
                                           int32_t* height);

struct EngineServices {
  // The fold library's operations behind the 3D seam, with the renderer's
  // camera fit (engine/context/scene_operations.h).
  SceneOperations scene;
  // The renderer's picture of a scene (engine/context/scene_pictures.h).
  ScenePictureRenderer scenePicture = nullptr;
  // The measure of texts in their workspace's fonts; without it a text's box
  // is the one it stores.
  TextMeasureHook textMeasure = nullptr;
  // The dimension command's options, from the command layer.
  DimensionOptionReader dimensionOptions = nullptr;
  // The foreign-drawing import, from the drafting commands.
  DrawingImporter drawingImport = nullptr;
  // The sizes that follow a restored "DSIZE" or "TSIZE", from the size commands.
  SizeRestoredHook sizeRestored = nullptr;
  // The fold library's fitting of fold lines across gaps; without it the
  // panel finder joins the gaps.
  FoldLineExtender foldLineExtender = nullptr;
  // The overlap check's self-check of item trees and its selection of a
  // counter layout's items (engine/design_geometry/overlap_check.h).
  SelfOverlapCheck selfOverlapCheck = nullptr;
  OutlineSelectionBuilder outlineSelection = nullptr;
  // The 3D view's light reader, for the fold library.
  SceneLightReader sceneLights = nullptr;
  // The renderer's scene edges, for the fold library.
  SceneEdgesDrawer sceneEdges = nullptr;
};

// The record the start-up built, for the top of the program (the front end,
// the window and the programs of bench/ and tests/) to hand to the
// workspaces it makes; the engine core reads its services through the
// workspace instead. installEngineServices replaces it (EngineServices{}
// puts every built-in answer back); the workspaces made with it see the
// change, as they hold the record itself.
void installEngineServices(const EngineServices& services);
const EngineServices& engineServices();

// The record with every built-in answer, for work without a workspace.
const EngineServices& builtinServices();

}  // namespace engine
