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
// pointers (and tables of them) and point at code, never at data.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/context/command_tables.h"
#include "engine/context/icode_services.h"
#include "engine/context/pull_down_display.h"
#include "engine/context/scene_operations.h"
#include "engine/context/scene_pictures.h"
#include "engine/plot/font_metrics.h"
#include "engine/variables/variable_access.h"

namespace fold {
struct DisplayReleaseServices;
}  // namespace fold

namespace engine {

struct DimensionItem;
struct DimensionLayoutOptions;
struct EngineView;
struct Item;
struct ItemTreeNode;
struct SectionCursor;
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

// The command-language evaluator of number texts, for the filters' range
// readers and the other readers of number texts (engine/filters/range_lists.h):
// false, with the status word blank, for a text that does not compile or
// evaluate; the command being run stays as it was.
using NumberTextEvaluator = bool (*)(const char* text, float* value);
// Whether a text compiles as an expression of the command language (its
// evaluation errors count as valid), for the plot's menu-word substitution
// (engine/dimensions/plot_substitution.h); without one no text is replaced.
using ExpressionTextValidator = bool (*)(const std::string& text);
// Runs one line of the command language nested inside the running operation
// (engine/dispatch/command_line_runner.h): a line that starts a program
// returns once the program has ended. True on success or a warning; false
// with the code in the status given.
using CommandLineRunner = bool (*)(std::string_view text, platform::StatusWord& status);
// The conversion of the lengths of an expression text to millimetres (or
// inches) for the unit change of a workspace's standard parameters
// (engine/workspace/unit_change.h): 0 when nothing was converted (an empty
// text, copied), 1 when converted, 2..4 when the units cannot be settled, 5
// when the text is not an expression; converted is stored only for 0 and 1.
using ExpressionUnitConverter = int (*)(const std::string& text, bool toMillimetres, std::string& converted);
// The line-type check of the workspace loader (engine/workspace/workspace_load.h):
// true with a message when the line types of an older file need the user's
// attention. Without one a load reports nothing.
using LineTypeCheck = bool (*)(EngineContext* workspace, std::string& message);
// Writes the pieces of a composite user line type n from the design of that
// name (engine/workspace/composite_line_types.h).
using CompositeLineTypeReader = void (*)(EngineContext* workspace, int n, std::string_view design);
// The line-type pass over the items of a section for the attributes of an
// embedded picture (engine/workspace/epsf_attributes.h); without one the pass
// changes nothing.
using LineTypePass = void (*)(EngineContext* workspace, ItemTreeNode* section, int value);

// Loads a bridge mark's symbol by name (engine/plot_output/bridge_marks.h)
// as a list of items centred at the origin (the caller's), or null.
using BridgeMarkSymbolLoader = Item* (*)(EngineContext* workspace, const std::string& name);

// The explosion of a dimension into its lines, texts and heads for the
// annotation explosion (engine/dimensions/annotation_explode.h): head mode 0
// outline, 1 filled, 2 ARROW items; the stroke width; the pieces appended to
// *out. Without one a dimension is passed through unexploded.
using DimensionExploder = void (*)(EngineContext* workspace, EngineView* view, DimensionItem* dim,
                                   int32_t headMode, float width, Item** out);

// What the split command, which lives above the stored-item split
// (engine/design_geometry/section_item_split.h), tells a split: whether SPLIT
// is running, whether its ITEMREF option is given, how a new piece is stored
// by ITEMREF (false when it could not be: the piece is then freed and the
// status says why) and how an item of a section is drawn in the current view.
// A split made without them is never a SPLIT command's.
struct SplitCommandHooks {
  bool (*splitRunning)() = nullptr;
  bool (*itemRefGiven)() = nullptr;
  bool (*storeByItemRef)(Item* piece) = nullptr;
  void (*drawItem)(ItemTreeNode* section, int16_t number) = nullptr;
};

// What the undo recorder tells congruent editing, which lives in the
// geometry commands, while a workspace has congruent instances: before
// items first..last of a section change (old) and after items were stored
// there (new).
struct CongruentEditHooks {
  void (*itemsChanging)(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last) = nullptr;
  void (*itemsStored)(EngineContext* workspace, const SectionCursor& cursor, int16_t first, int16_t last) = nullptr;
  // A new step of the running engine threw away steps that were undone (or
  // a design rebuild starts): the repeated-instance definition is closed.
  void (*repeatGroupsClosing)(EngineContext* workspace) = nullptr;
};

// What the engine's input loop tells the programs' system values: whether
// user input waits (#XPENDING) and whether Ctrl was held with the last typed
// character (#MOUSEMOD). Without them both answer 0.
struct UserInputQueries {
  int (*pending)() = nullptr;
  int (*ctrlWithLastKey)() = nullptr;
};

struct EngineServices {
  // The command language: the handlers of the commands and the members of
  // the built-in function families (engine/context/command_tables.h).
  CommandHandlers commands;
  BuiltinFunctions builtins;
  // The I-code machine's compiling, evaluating and interrupt services, and
  // the evaluators of stored texts for the built-in functions, from the
  // statement runner and the built-in evaluator
  // (engine/context/icode_services.h).
  IcodeServices icode;
  BuiltinExpressionServices builtinExpressions;
  // The built-in variable names, which every workspace's variable store
  // reaches (engine/variables/builtin_variables.h); left empty, every name
  // is looked up in the tables.
  BuiltinVariableResolvers variables;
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
  // The command language's evaluation of number texts and its check of
  // expression texts, from the statement runner.
  NumberTextEvaluator numberText = nullptr;
  ExpressionTextValidator expressionTextValidator = nullptr;
  // The nested command runner, from the statement runner; the standard-design
  // menus run their "EXE" formulas through it.
  CommandLineRunner commandLine = nullptr;
  // The command language's conversion of the lengths of expression texts,
  // from the built-in functions; without it a unit change keeps the formulas
  // and checks of the standard parameters as they stand.
  ExpressionUnitConverter expressionUnits = nullptr;
  // The loader's line-type check and the embedded pictures' line-type pass.
  LineTypeCheck lineTypeCheck = nullptr;
  LineTypePass lineTypePass = nullptr;
  // The composite line types' reader of their design, from the workspace
  // layer; without it a composite type keeps only its design's name.
  CompositeLineTypeReader compositeLineType = nullptr;
  // The loader of the bridge marks' symbols, from the layer that reads
  // designs; without it a mark with a symbol name draws no symbol.
  BridgeMarkSymbolLoader bridgeMarkSymbols = nullptr;
  // The dimension kinds' explosion (engine/dimensions/dimension_explode.h).
  DimensionExploder dimensionExploder = nullptr;
  // The split command's part in the splits of stored items, from the
  // geometry commands.
  SplitCommandHooks splitCommand;
  // Congruent editing's part in the undo recorder, from the geometry commands.
  CongruentEditHooks congruentEdit;
  // The input loop's answers, from the front end.
  UserInputQueries userInput;
  // The front end's showing of the programs' pull-down menus
  // (engine/context/pull_down_display.h).
  PullDownMenuDisplay pullDownDisplay = nullptr;
  // The file layer's readers of stroke fonts and their glyphs, for the
  // workspace's font table (engine/plot/font_metrics.h); without them a
  // stroke font that is not cached has no metrics and no glyphs.
  StrokeFontFiles strokeFonts;
  // The renderer's work on the fold library's records (its display data's
  // releases, bounds, normals, fits, the image detail and the solid labels'
  // pictures: fold/model/display_services.h), which every scene made for a
  // workspace holds (fold::newScene3D); without it a scene's records get
  // nothing of the renderer's.
  const fold::DisplayReleaseServices* foldDisplay = nullptr;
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

// The record a command or a built-in function runs with: the workspace's; the
// start-up record between workspaces (the start-up program, a command run
// before a design is open).
const EngineServices& runningServices(const EngineContext* workspace);

}  // namespace engine
