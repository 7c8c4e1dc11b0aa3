/*
 * Keeps two opposite mappings: from a line type to the layer classes that accept it, and from a
 * layer class to a fallback line type. SuitableLineType joins them: it fills the flags for the
 * line type, keeps the type when the class is flagged, and otherwise takes the fallback.
 * ActivateLayer feeds it the view's current line type and the class found in a freshly read layer
 * table. ApplyLayerTableToView stands apart from these rules and turns a layer table into a view's
 * filter.
 */
#include "ui/views/layer_rules.h"

#include <memory>

#include "engine/context/view.h"
#include "frontend/filter_choice_entries.h"
#include "frontend/layer_entries.h"
#include "engine/layers/layer_table.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/views/des_view.h"

namespace views {

namespace {

// Adds flags without clearing earlier ones, so calls can be combined. The index is not checked:
// the classes passed must lie in 0..25.
void allow(AllowedClasses& out, std::initializer_list<int> classes) {
  for (int c : classes) out[static_cast<size_t>(c)] = 1;
}

// The classes of drawing layers where annotation and construction go.
void allowDrawingClasses(AllowedClasses& out) { allow(out, {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 17, 19, 20, 21, 22}); }

bool isAnnotation(int lt) { return lt == 0 || (lt >= 207 && lt <= 210); }

bool isConstructionOrText(int lt) {
  return lt == 14 || lt == 20 || lt == 23 || lt == 24 || (lt >= 31 && lt <= 38) || (lt >= 140 && lt <= 169);
}

// The line type a class asks for when the current one is not allowed there;
// -1 for the classes that keep the line type.
int lineTypeForClass(CCadView* view, int layerClass) {
  switch (layerClass) {
    case 0: case 1: case 2: case 19: return 1;
    case 3: case 4: case 5: return 0;
    case 6: return 10;
    case 7: return 11;
    case 8: case 12: case 17: case 20: case 21: return 14;
    case 9: {
      // A null view or a CQNView without a document gives 103, because dynamic_cast of a null
      // pointer yields null.
      auto* qnView = dynamic_cast<CQNView*>(view);
      return qnView != nullptr && qnView->GetQNDocument() != nullptr ? 1 : 103;
    }
    case 10: case 14: case 15: return 85;
    case 16: return 212;
    case 18: return 213;
    case 23: return 205;
    case 24: return 262;
    case 25: return 264;
    default: return -1;
  }
}

}  // namespace

// A line type that matches none of the tests, such as 50, ends in the last branch and gets classes
// 0, 1 and 2 besides 11.
void AllowedLayerClasses(int lineType, bool includeArtClasses, AllowedClasses& out) {
  out.fill(0);
  out[11] = 1;
  const int lt = lineType;
  if (isAnnotation(lt)) {
    allowDrawingClasses(out);
    if (includeArtClasses) allow(out, {23, 24, 25});
  } else if (isConstructionOrText(lt)) {
    allowDrawingClasses(out);
  } else if (lt == 1) {
    allow(out, {0, 1, 2, 19});
  } else if (lt == 10) {
    allow(out, {6, 19});
  } else if (lt == 11) {
    allow(out, {7});
  } else if (lt == 84 || lt == 211) {
    allow(out, {0, 1, 2, 22, 23});
  } else if (lt == 85) {
    allow(out, {10, 14, 15});
  } else if (lt >= 100 && lt <= 113) {
    allow(out, {9});
  } else if (lt == 205) {
    allow(out, {22, 23});
  } else if (lt == 212) {
    allow(out, {16});
  } else if (lt == 213) {
    allow(out, {18});
  } else if (lt == 262 || lt == 263) {
    allow(out, {24});
  } else if (lt == 264) {
    allow(out, {25});
  } else {
    allow(out, {0, 1, 2});
  }
}

// Line type 85 is accepted by classes 10, 11, 14 and 15, so on class 6 it is replaced by that
// class's fallback, 10. Line type 1 on class 13 is not accepted either, but the fallback there is
// -1 and 1 stays.
int SuitableLineType(CCadView* view, int lineType, int layerClass, bool forActivation) {
  if (lineType == 99 && !forActivation) return lineType;
  const bool designClass = layerClass == 0 || layerClass == 1 || layerClass == 2 || layerClass == 19;
  // Has to run before the flags are consulted: they accept 0, 14 and 207..210 on the design
  // classes, so these types would come back unchanged.
  if (forActivation && designClass && (lineType == 0 || lineType == 14 || (lineType >= 207 && lineType <= 210))) {
    return 1;
  }
  // Classes such as 98 and 99 have no flag, so they must leave before the array is indexed.
  if (layerClass < 0 || layerClass >= kLayerClassCount) return lineType;
  AllowedClasses allowed{};
  // The activation flag doubles as the art-class switch: line type 0 on class 24 stays 0 for
  // activation but becomes 262 otherwise.
  AllowedLayerClasses(lineType, forActivation, allowed);
  if (allowed[static_cast<size_t>(layerClass)] != 0) return lineType;
  const int suited = lineTypeForClass(view, layerClass);
  return suited < 0 ? lineType : suited;
}

int GetCurrentLineType(CCadView* view) {
  CCadApp* app = GetCadApp();
  if (app == nullptr) return 0;
  uint32_t word = 0;
  app->ExchangeGeometryDefaults(word, kFill, view);
  // The cast through int16_t keeps the sign: a low word of 0xFFFF gives -1, not 65535.
  return static_cast<int16_t>(word & 0xFFFFu);
}

std::string LineTypeChoiceText(CCadView* /*view*/, int lineType) {
  if (lineType > 300) return {};
  return LoadResourceString(static_cast<UINT>(32000 + lineType));
}

std::string LayerClassText(int layerClass) {
  // Indexed by class, so the order matters. The numbers do not run on evenly: class 10 is 22138,
  // class 11 is 22222 and class 22 is 18595.
  static constexpr UINT kTexts[kLayerClassCount] = {22128, 22129, 22130, 22131, 22132, 22133, 22134, 22135, 22136,
                                                    22137, 22138, 22222, 22924, 24248, 24448, 24449, 24470, 24540,
                                                    24542, 24684, 24685, 24686, 18595, 18596, 28155, 28156};
  if (layerClass == 99) return LoadResourceString(18387);
  if (layerClass < 0 || layerClass >= kLayerClassCount) return {};
  return LoadResourceString(kTexts[static_cast<size_t>(layerClass)]);
}

void ActivateLayer(CCadView* view, int layer, bool adjustLineType) {
  if (view == nullptr) return;
  engine::EngineContext* workspace = view->GetWorkspace();
  SetCurrentLayer(workspace, layer);
  if (!adjustLineType || dynamic_cast<CDesView*>(view) == nullptr) return;
  // Protects the index into table.classes below; the layer has already been made current at this
  // point.
  if (layer < 0 || layer >= engine::kLayerSlots) return;
  engine::LayerTable table;
  (void)engine::engineGetLayerTable(workspace, view->GetPlotContext(), &table);
  const int current = GetCurrentLineType(view);
  const int suited = SuitableLineType(view, current, table.classes[static_cast<size_t>(layer)], true);
  // The main frame keeps the current line type in this edition: the suited
  // one is worked out but not switched to.
  (void)suited;
}

void ApplyLayerTableToView(engine::EngineContext* workspace, engine::EngineView* output,
                           const engine::LayerTable& table) {
  if (workspace == nullptr || output == nullptr) return;
  constexpr uint16_t kAllCategories = 0xFFF0;
  auto choices = std::make_unique<engine::FilterChoices>();
  auto state = std::make_unique<engine::FilterDialogState>();
  // Has to come first: the choices and state it collects from the table are what the selection
  // below builds the filter from.
  engine::engineCollectFilterChoices(workspace, output, &table, kAllCategories, choices.get(), state.get());
  engine::engineSelectByFilter(workspace, output, &table, *choices, *state, &output->filter, true);
}

}  // namespace views
