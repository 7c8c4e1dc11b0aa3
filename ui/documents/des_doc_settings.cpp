// The drawing parameters a design document gives its workspace: before a
// load the application's dimension and line-label parts, after a load the
// design's own parts where its file brought them ("PDEF." variables), else
// the application's.
#include <array>

#include "ui/documents/des_doc.h"

#include "engine/frontend/drawing_defaults_vars.h"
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

  engine::PdefGeometry geometry;
  if (!engine::getGeometryDefaults(ws, geometry)) geometry = app.geometry;
  engine::storeWorkspaceGeometryDefaults(ws, geometry);

  engine::PdefHatch hatch;
  if (!engine::getHatchDefaults(ws, hatch)) hatch = app.hatch;
  engine::storeWorkspaceHatchDefaults(ws, hatch);

  engine::PdefText text;
  if (!engine::getTextDefaults(ws, text)) text = app.text;
  engine::storeWorkspaceTextDefaults(ws, text);

  engine::PdefArrow arrow;
  if (!engine::getArrowDefaults(ws, arrow)) arrow = app.arrow;
  engine::storeWorkspaceArrowDefaults(ws, arrow);

  // Details always come from the application.
  engine::storeWorkspaceUnnamedPart(ws, app.unnamed);

  engine::PdefGraphic graphic;
  if (!engine::getGraphicDefaults(ws, graphic)) graphic = app.graphic;
  engine::storeWorkspaceGraphicDefaults(ws, graphic);

  engine::PdefLineLabel lineLabel;
  if (!engine::getLineLabelDefaults(ws, lineLabel)) lineLabel = app.lineLabel;
  engine::storeWorkspaceLineLabelDefaults(ws, lineLabel);

  engine::PdefMate mate;
  if (!engine::getMateDefaults(ws, mate)) mate = app.mate;
  engine::storeWorkspaceMateDefaults(ws, mate);
}

}  // namespace documents
