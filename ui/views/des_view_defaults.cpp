// The design view's commands that give the design's dimensions and texts the
// property defaults (27918 dimensions, 27922 dimensions and texts, 27923
// texts): the question before, the settings stored into the workspace, the
// size commands, and the change commands run as one undo step. Font names
// reach the command text only through the quoting helper, layer section
// names only as plain section names, and item references only when their
// path is plain; a text that cannot be written so is not run.
#include "defaults/defaults_tree.h"
#include "defaults/property_groups.h"
#include "defaults/defaults_services.h"
#include "frontend/dimension_change_entries.h"
#include "platform/strings.h"
#include "ui/app/qn_app.h"
#include "ui/app/startup_defaults_link.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/controls/check_box_warning.h"
#include "ui/viewcore/dimension_sizes.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/views/des_view.h"
#include "ui/views/des_view_texts.h"
#include "ui/views/layer_dialogs.h"

namespace views {

namespace {

constexpr int kFill = 1;
constexpr int kStore = 0;
constexpr UINT kConfirmText = 18675;
constexpr size_t kReferenceLimit = 1600;

int kindTextOf(int commandId) {
  switch (commandId) {
    case kApplyDimensionDefaults: return 18499;
    case kApplyDimensionAndTextDefaults: return 18676;
    default: return 18506;
  }
}

const char* featureOf(int commandId) {
  switch (commandId) {
    case kApplyDimensionDefaults: return "Apply Dimmensions Defaults";
    case kApplyDimensionAndTextDefaults: return "Apply Dimmensions and Text Defaults";
    default: return "Apply Text Defaults";
  }
}

}  // namespace

bool CDesView::ConfirmApplyDefaults(CWnd* owner, int kindTextId) {
  CQNApp* app = GetApplication();
  if (app != nullptr && app->m_confirmDefaults == 0) return true;
  CCheckBoxWarning warning(owner);
  warning.m_message = FormatWithText(LoadResourceString(kConfirmText), LoadResourceString(static_cast<UINT>(kindTextId)));
  const INT_PTR answer = warning.DoModal();
  // Once ticked, the question is not asked again until the program ends.
  if (warning.m_check != 0 && app != nullptr) app->m_confirmDefaults = 0;
  return answer == IDYES;
}

bool CDesView::BuildDimensionCommand(const DimensionSettings& settings, std::string& command) {
  DimensionParameters parameters = DimensionParametersOf(settings);
  const DimensionSizes sizes = ComputeDimensionSizes(*this);
  parameters.textSize = sizes.textSize;
  parameters.extensionLength = sizes.extensionLength;
  parameters.extensionGap = sizes.extensionGap;
  parameters.lineWidth = sizes.lineWidth;
  DimensionCommandInputs in;
  in.layerNames = engine::engineDisplayedLayerNames(GetWorkspace(), GetPlotContext());
  in.unitFactor = GetUnitFactor();
  // The model size as the engine measures lengths against it (0: none).
  const double perMillimetre = engine::engineLengthInModelSizes(GetWorkspace(), 1.0);
  in.modelSize = perMillimetre > 0.0 ? 1.0 / perMillimetre : 0.0;
  const bool metric = GetUnitFactor() - 1.0f < kUnitFactorTolerance;
  in.formatTail = BuildDimensionFormatText(settings.unitType, metric, settings);
  return BuildDimensionChangeCommand(parameters, in, command);
}

std::string CDesView::BuildSuffixCommandOf(engine::ItemKind kind, int style) {
  if (m_hWnd == nullptr) return {};
  return BuildSuffixCommand(engine::engineViewItemReferences(GetWorkspace(), GetPlotContext(), kind, kReferenceLimit),
                            style);
}

bool CDesView::ApplyPropertyDefaults(int commandId) {
  defaults::CPropertyDefaults folder(nullptr);
  if (folder.Load(defaults::kOriginSharedThenUser, 0) != defaults::kLoadDone) {
    if (CMessageHandler* handler = GetMessageHandler(0))
      handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, this);
    return false;
  }
  if (!ConfirmApplyDefaults(this, kindTextOf(commandId))) return false;
  CCadApp* app = GetCadApp();
  if (app == nullptr) return false;
  const bool dimensions = commandId != kApplyTextDefaults;
  const bool texts = commandId != kApplyDimensionDefaults;
  using P = defaults::CPropertyDefaults;
  int error = 0;
  DimensionSettings dimension;
  if (dimensions) {
    ReadDimensionParameters(folder.Group<defaults::CDimensionDefaults>(P::kDimension), dimension);
    app->ExchangeDimensionDefaults(dimension, kStore, this);
    // The dimension text size: relative to the model size only when there is one.
    const DimensionParameters parameters = DimensionParametersOf(dimension);
    bool modelSizePositive = false;
    if (parameters.scaleUponRebuild) {
      int modelError = 0;
      modelSizePositive = EvaluateNumber("#MSIZE", &modelError) > 0.0 && modelError == 0;
    }
    const std::string size = DimensionSizeCommand(parameters, modelSizePositive);
    if (!size.empty()) (void)RunUndoableGeometry(size, 1, 0, &error);
  }
  TextSettings text;
  if (texts) {
    app->ExchangeTextDefaults(text, kFill, this);
    ReadTextParameters(folder.Group<defaults::CTextDefaults>(P::kText), text);
    app->ExchangeTextDefaults(text, kStore, this);
    (void)RunUndoableGeometry(TextSizeCommand(TextParametersOf(text)), 1, 0, &error);
  }

  // The change commands, one undo step; a command whose names cannot be
  // quoted is refused with the engine's status.
  std::vector<std::string> commands;
  bool refused = false;
  std::string command;
  if (dimensions) {
    if (BuildDimensionCommand(dimension, command)) commands.push_back(command);
    else refused = true;
    for (const std::string& suffix : {BuildSuffixCommandOf(engine::ItemKind::Radius, dimension.roundingSuffix),
                                      BuildSuffixCommandOf(engine::ItemKind::Diameter, dimension.dimensionSuffix)})
      if (!suffix.empty()) commands.push_back(suffix);
  }
  if (texts) {
    const std::vector<std::string> layers = engine::engineDisplayedLayerNames(GetWorkspace(), GetPlotContext());
    if (BuildTextChangeCommand(TextParametersOf(text), layers, GetUnitScale(), command)) commands.push_back(command);
    else refused = true;
  }
  if (refused) ShowEngineError("", true);
  CQNPlotHint hint(this);
  (void)BeginUndoStep(&hint);
  for (const std::string& line : commands) (void)LogGeometryCommand(&hint, line, &error);
  (void)EndUndoStep(&hint);
  if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  hint.ClearItems();
  TrackFeatureStart(this, featureOf(commandId), commandId);
  return true;
}

void CDesView::OnApplyDefaults(UINT id) { (void)ApplyPropertyDefaults(static_cast<int>(id)); }

}  // namespace views
