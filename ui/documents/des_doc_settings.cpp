// The drawing parameters a design document gives its workspace: before a
// load the application's dimension and line-label parts, after a load the
// design's own parts where its file brought them ("PDEF." variables), else
// the application's.
#include <array>

#include "ui/documents/des_doc.h"

#include "defaults/defaults_services.h"
#include "defaults/property_groups.h"
#include "engine/context/workspace.h"
#include "defaults/bridging_formula_table.h"
#include "defaults/single_design_param_sets.h"
#include "engine/drawing/workspace_bridges.h"
#include "frontend/app_entries.h"
#include "frontend/drawing_defaults_vars.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"

namespace documents {

namespace {
// The application's block, or an empty one when there is no application.
const engine::DrawingDefaultsBlock& ApplicationDrawingDefaults() {
  static const engine::DrawingDefaultsBlock empty{};
  CCadApp* app = GetCadApp();
  return app ? app->GetDrawingDefaults() : empty;
}

template <size_t N>
bool IsEmptyText(const std::array<char, N>& text) {
  return text[0] == '\0';
}

// One part of the block: the design's own when its reader succeeds, else
// the application's, stored into the workspace.
template <class Part, class Store>
void TakePart(engine::EngineContext* ws, const Part& fallback, int (*read)(engine::EngineContext*, Part&),
              Store store) {
  Part part;
  if (!read(ws, part)) part = fallback;
  store(ws, part);
}
}  // namespace

void CDesDoc::ApplyBeforeOpenDrawingDefaults() {
  const engine::DrawingDefaultsBlock& app = ApplicationDrawingDefaults();
  // A plain copy: the design's own font table is not read yet.
  workspace.drawingDefaults.dimension = app.dimension;
  workspace.drawingDefaults.lineLabel = app.lineLabel;
}

void CDesDoc::ApplyStartupDesignSettings() {
  const engine::DrawingDefaultsBlock& app = ApplicationDrawingDefaults();
  engine::EngineContext* ws = &workspace;

  // Dimension text and layout; the two short texts come from the
  // application when the design's are empty.
  engine::PdefDimension dimension;
  if (engine::getDimensionDefaults(ws, dimension)) {
    if (IsEmptyText(dimension.plusMinusText)) dimension.plusMinusText = app.dimension.plusMinusText;
    if (IsEmptyText(dimension.toleranceSeparatorText))
      dimension.toleranceSeparatorText = app.dimension.toleranceSeparatorText;
  } else {
    dimension = app.dimension;
  }
  engine::storeWorkspaceDimensionDefaults(ws, dimension);

  TakePart(ws, app.geometry, engine::getGeometryDefaults, engine::storeWorkspaceGeometryDefaults);
  TakePart(ws, app.hatch, engine::getHatchDefaults, engine::storeWorkspaceHatchDefaults);
  TakePart(ws, app.text, engine::getTextDefaults, engine::storeWorkspaceTextDefaults);
  TakePart(ws, app.arrow, engine::getArrowDefaults, engine::storeWorkspaceArrowDefaults);

  // Details always come from the application.
  engine::storeWorkspaceUnnamedPart(ws, app.unnamed);

  TakePart(ws, app.graphic, engine::getGraphicDefaults, engine::storeWorkspaceGraphicDefaults);
  TakePart(ws, app.lineLabel, engine::getLineLabelDefaults, engine::storeWorkspaceLineLabelDefaults);
  TakePart(ws, app.mate, engine::getMateDefaults, engine::storeWorkspaceMateDefaults);

  // Bridging: the design's own "BRIF." settings; without them the default
  // bridging formula of the user's defaults is named in "PSET.BRI$" and
  // becomes the workspace's bridge settings.
  engine::BridgeSettings bridging = ws->bridgeSettings;
  if (engine::getBridgingDefaults(ws, bridging)) {
    engine::setBridgeSettings(ws, &bridging);
    return;
  }
  // The formula of the start-up single-design parameter set; files written
  // before the parameter sets keep it in a group of its own.
  defaults::CSingleDesignParamSets sets;
  defaults::CSingleDesignParamSetItem item;
  item.LoadFromNamedSet(sets, defaults::GetDefaultSingleDesignParamSet, {});
  defaults::CSingleDesignStartupDefaults* startup = item.Content().Startup();
  const defaults::CDefaultBridging* formula =
      startup != nullptr ? dynamic_cast<const defaults::CDefaultBridging*>(
                               startup->children[defaults::CSingleDesignStartupDefaults::kBridging].get())
                         : nullptr;
  defaults::CDefaultBridging earlier;
  if (formula == nullptr || formula->BriFormulaRegKey().empty()) {
    // A group that cannot be loaded keeps its empty formula.
    (void)earlier.Load(defaults::kOriginSharedThenUser, 1);
    formula = &earlier;
  }
  const std::string name = platform::wstringToUtf8(formula->BriFormulaRegKey());
  if (!name.empty() && engine::engineDefineVariable(ws, "PSET."))
    (void)engine::engineSetStringVariable(ws, "PSET.BRI$", name);
  (void)defaults::ApplyDefaultFormula(*formula, ws, false, true);
}

// A new design: the item-property defaults go to the application, then the
// design takes all of the application's drawing parameters.
void CDesDoc::ApplyNewDocumentDefaults() {
  defaults::CPropertyDefaults properties;
  if (properties.Load(defaults::kOriginSharedThenUser, 0) != defaults::kLoadDone)
    report(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0);
  properties.ApplyToApplication();
  workspace.drawingDefaults = ApplicationDrawingDefaults();
}

// The application's current drawing parameters written into the design's
// "PDEF." variables.
void CDesDoc::ApplyCurrentDrawingParameters() {
  CCadApp* app = GetCadApp();
  if (app == nullptr) return;
  engine::DrawingDefaultsBlock block;
  app->FillDrawingDefaultsFromView(block, nullptr);
  engine::EngineContext* ws = &workspace;
  engine::setDimensionDefaults(ws, block.dimension);
  engine::setGeometryDefaults(ws, block.geometry);
  engine::setHatchDefaults(ws, block.hatch);
  engine::setTextDefaults(ws, block.text);
  engine::setArrowDefaults(ws, block.arrow);
  engine::setGraphicDefaults(ws, block.graphic);
  engine::setLineLabelDefaults(ws, block.lineLabel);
  engine::setMateDefaults(ws, block.mate);
}

}  // namespace documents
