#include "ui/documents/canvas_doc.h"

#include "defaults/defaults_tree.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_linked_groups.h"
#include "frontend/command_runner.h"
#include "platform/strings.h"

namespace documents {

IMPLEMENT_DYNCREATE(CCanvasDoc, CDesDoc)

namespace {

std::string textAt(const defaults::CDefaultContainer& group, size_t index) {
  if (index >= group.children.size()) return {};
  const auto* text = dynamic_cast<const defaults::CCADDefault*>(group.children[index].get());
  return text ? platform::wstringToUtf8(text->valueText) : std::string();
}

}  // namespace

CanvasDefaults BuiltInCanvasDefaults() {
  CanvasDefaults values;
  values.spacing = {76.2f, 101.6f, 254.0f, 254.0f};
  engine::SheetSettings& sheet = values.sheet;
  sheet.pressName.clear();
  sheet.width = sheet.height = 2540.0f;
  sheet.marginLeft = sheet.marginRight = sheet.marginTop = sheet.marginBottom = 25.4f;
  sheet.gutter = 25.5f;
  sheet.style = 0;
  sheet.bleed = 0;
  values.nesting = engine::CanvasNesting{0, 3, 50, 0, 1, 1.0f};
  return values;
}

CanvasDefaults CanvasDefaultsFrom(const defaults::CPartsMgmtOptions* parts,
                                  const defaults::CCanvasLayoutOptions* layout) {
  using defaults::FloatAt;
  using defaults::IntAt;
  using P = defaults::CPartsMgmtOptions;
  using L = defaults::CCanvasLayoutOptions;
  CanvasDefaults values = BuiltInCanvasDefaults();
  if (parts) {
    values.spacing = {FloatAt(*parts, P::kGutterX), FloatAt(*parts, P::kGutterY), FloatAt(*parts, P::kEmptyPartWidth),
                      FloatAt(*parts, P::kEmptyPartHeight)};
  }
  if (layout) {
    engine::SheetSettings& sheet = values.sheet;
    sheet.pressName = textAt(*layout, L::kDefDiePressName);
    sheet.width = FloatAt(*layout, L::kSheetWidth);
    sheet.height = FloatAt(*layout, L::kSheetHeight);
    sheet.marginLeft = FloatAt(*layout, L::kLeftAllowance);
    sheet.marginRight = FloatAt(*layout, L::kRightAllowance);
    sheet.marginTop = FloatAt(*layout, L::kTopAllowance);
    sheet.marginBottom = FloatAt(*layout, L::kBottomAllowance);
    sheet.gutter = FloatAt(*layout, L::kSheetGutter);
    sheet.style = IntAt(*layout, L::kSheetStyle);
    sheet.bleed = defaults::BoolAt(*layout, L::kTouchBleed) ? 1 : 0;
    values.nesting.rotation = IntAt(*layout, L::kNestRotation);
    values.nesting.fillDirection = IntAt(*layout, L::kFillDirection);
    values.nesting.searchTime = IntAt(*layout, L::kSearchTime);
    values.nesting.strategy = IntAt(*layout, L::kNestStrategy);
  }
  return values;
}

void ApplyCanvasSettings(engine::EngineContext* workspace, const CanvasDefaults& values) {
  if (workspace == nullptr) return;
  if (!engine::engineCanvasHasPartSpacing(workspace)) engine::engineSetGutters(workspace, values.spacing);
  if (!engine::engineCanvasHasSheet(workspace)) engine::engineSetSheetSettings(workspace, values.sheet);
  engine::CanvasNesting nesting;
  if (!engine::engineReadCanvasNesting(workspace, &nesting)) {
    // The flag and the job quantity are the workspace's own, read back.
    nesting.rotation = values.nesting.rotation;
    nesting.fillDirection = values.nesting.fillDirection;
    nesting.searchTime = values.nesting.searchTime;
    nesting.strategy = values.nesting.strategy;
    engine::engineWriteCanvasNesting(workspace, nesting);
  }
}

void CCanvasDoc::ApplyCanvasDefaults() {
  defaults::CPartsMgmtOptions parts(nullptr, defaults::WText());
  const bool partsLoaded = parts.Load(defaults::kOriginSharedThenUser, 0) == defaults::kLoadDone;
  defaults::CCanvasLayoutOptions layout(nullptr, defaults::WText());
  const bool layoutLoaded = layout.Load(defaults::kOriginSharedThenUser, 0) == defaults::kLoadDone;
  // A group that cannot be loaded gives its built-in values, silently.
  ApplyCanvasSettings(&workspace, CanvasDefaultsFrom(partsLoaded ? &parts : nullptr, layoutLoaded ? &layout : nullptr));
}

BOOL CCanvasDoc::OnNewDocument() {
  const BOOL made = CDesDoc::OnNewDocument();
  ApplyCanvasDefaults();
  return made;
}

int CCanvasDoc::AfterLoad(const std::string& path) {
  const int loaded = CDesDoc::AfterLoad(path);
  // The parts as the file holds them: their count, the current one, boxes.
  (void)engine::engineSyncPartsCache(&workspace);
  ApplyCanvasDefaults();
  if (engine::engineNeedsPartReferenceUpgrade(&workspace)) {
    // The conversion's own failures leave the canvas open as it is.
    for (const char* line : kPartReferenceUpgrade)
      (void)engine::engineRunCommand(&workspace, GetPlotContext(), this, line);
  }
  return loaded;
}

}  // namespace documents
