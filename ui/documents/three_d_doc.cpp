/*
 * Carries a 3D scene through loading, adding designs and closing. After a load, AfterLoad settles
 * the units first, then rebuilds the scene, and only then prepares the view and its shelves, since
 * each step builds on the one before. The document reaches its view through a shared table of
 * function pointers that may be empty, so each pointer is tested before it is called. A second
 * shared list holds the live documents, through which a closing workspace is made known to every
 * other scene. On closing, fold states go back to the source designs before links and views are
 * taken down.
 */
#include "ui/documents/three_d_doc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "defaults/defaults_services.h"
#include "defaults/startup_app_groups.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/document_entries.h"
#include "frontend/filter_choice_entries.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/scene_entries.h"
#include "engine/context/view.h"
#include "engine/layers/layer_table.h"
#include "engine/base/engine_status.h"
#include "engine/context/scene_operations.h"
#include "frontend/plot_option_entries.h"
#include "frontend/view_mode_entries.h"
#include "frontend/view_picture_entries.h"
#include "engine/plot_output/style_sets.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/document_open.h"
#include "ui/documents/file_dialog.h"
#include "ui/documents/file_types.h"
#include "ui/documents/linked_design_docs.h"

namespace documents {

IMPLEMENT_DYNCREATE(C3DDoc, CQNDoc)

BEGIN_MESSAGE_MAP(C3DDoc, CQNDoc)
  ON_COMMAND(ID_FILE_SAVE_AS, &C3DDoc::OnFileSaveAs)
  ON_COMMAND(ID_FILE_SAVE_COPY_AS, &C3DDoc::OnFileSaveCopyAs)
END_MESSAGE_MAP()

namespace {

constexpr double kInchFactor = 25.4;
constexpr double kMetricTolerance = engine::kPointToleranceD;
constexpr UINT kStrReadOnlyNotSaved = 18497;
constexpr UINT kCloseAllCloseUpsCommand = 27091;  // a view's "close all close-ups"
constexpr UINT kStrRestoreFailed = 21660;

// Only the single letter counts: a text such as "IN" is taken as metric.
bool isInches(const std::string& units) { return units.size() == 1 && (units[0] == 'I' || units[0] == 'i'); }

// The unit factor of the user's units default (millimetres when it cannot
// be read or holds no usable factor).
double defaultUnitFactor() {
  defaults::CUnitsFormatDefaults units;
  if (units.Load(defaults::kOriginSharedThenUser, 1) != defaults::kLoadDone) return 1.0;
  const auto* row = dynamic_cast<const defaults::CFloatDefault*>(
      units.children[defaults::CUnitsFormatDefaults::kUnits].get());
  const double factor = row ? row->GetFloat() : 1.0;
  // Zero, negative and non-finite factors are replaced because AfterLoad divides the tolerance by
  // the result.
  return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

SceneViewServices& viewServices() {
  // Created at the first call, with all its pointers null until SetSceneViewServices fills them.
  // All 3D documents share this one table.
  static SceneViewServices services;
  return services;
}

// The document's view (a 3D document has one).
CView* sceneViewOf(CDocument& doc) { return doc.views().empty() ? nullptr : doc.views().front(); }

}  // namespace

void SetSceneViewServices(const SceneViewServices& services) { viewServices() = services; }

namespace {

// The 3D documents alive now (the user-interface thread's).
std::vector<C3DDoc*>& liveSceneDocuments() {
  // The pointers are not owned: the constructor adds a document and the destructor must take it
  // out, or ForgetSourceWorkspaceInScenes would walk into a destroyed one.
  static std::vector<C3DDoc*> documents;
  return documents;
}

}  // namespace

C3DDoc::C3DDoc() { liveSceneDocuments().push_back(this); }

C3DDoc::~C3DDoc() {
  auto& live = liveSceneDocuments();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void ForgetSourceWorkspaceInScenes(engine::EngineContext* closing) {
  // The closing workspace may be a scene's own; that scene is passed over, as it is not its own
  // source.
  for (C3DDoc* doc : liveSceneDocuments())
    if (&doc->workspace != closing) engine::engineForgetSourceWorkspace(&doc->workspace, closing);
}

SceneUnits SceneUnitsOf(const std::string& units) {
  // Dividing by the factor keeps the tolerance the same physical length: 0.005 mm is about
  // 0.000197 inches.
  if (isInches(units)) return SceneUnits{kInchFactor, kMetricTolerance / kInchFactor};
  return SceneUnits{1.0, kMetricTolerance};
}

float Loaded3DDimensionTextHeight(float stored, float applicationHeight) {
  // An application without a usable height leaves the stored one.
  if (stored >= kLeast3DDimensionTextHeight || !(applicationHeight >= kLeast3DDimensionTextHeight)) return stored;
  return applicationHeight;
}

// The margin absorbs rounding in a factor held as float. 1.0 leaves 0 and gives "M"; 25.4 leaves
// 24.4 and gives "I".
std::string SceneUnitsText(double factor) { return factor - 1.0 < kMetricTolerance ? "M" : "I"; }

void C3DDoc::Serialize(CArchive& ar) {
  // Loading needs nothing extra here; the scene is rebuilt later, in AfterLoad.
  if (ar.IsLoading()) return CQNDoc::Serialize(ar);
  // What the store changes in the scene is put back once the file is
  // written, also when writing it throws.
  struct SaveBracket {
    // Declared ahead of the base call, so that its destructor runs after the file is written. The
    // scene must stay in its saved form until then.
    engine::EngineContext* workspace;
    fold::SceneSaveRecord* record;
    ~SaveBracket() { engine::engineEndSceneSave(workspace, record); }
  } bracket{&workspace, engine::engineBeginSceneSave(&workspace)};
  // The scene's fold state goes into the variables the file keeps.
  engine::isavefoldvars(&workspace, GetPlotContext(), true);
  (void)engine::engineSetStringVariable(&workspace, "UNI$", SceneUnitsText(workspace.unitFactor));
  // Comes after the fold and unit variables are set, since the base stores the workspace as it
  // stands at this moment.
  CQNDoc::Serialize(ar);
}

void C3DDoc::DeleteContents() {
  // The workspace is a member and outlives its contents, so it is released and then initialised
  // again in place, ready for the next load. Swapping the two calls would drop what the workspace
  // still holds without releasing it.
  engine::engineReleaseDocumentWorkspace(&workspace);
  engine::initWorkspace(&workspace);
  CDocument::DeleteContents();
}

BOOL C3DDoc::OnNewDocument() {
  (void)CQNDoc::OnNewDocument();
  // FALSE refuses the new document whatever the base answered.
  return FALSE;
}

int C3DDoc::AfterLoad(const std::string& path) {
  const double preferred = defaultUnitFactor();
  // Provisional values from the user's default; the unit text below decides the final ones.
  workspace.unitFactor = static_cast<float>(preferred);
  workspace.tolerance = static_cast<float>(kMetricTolerance / preferred);
  std::string units;
  if (!engine::engineGetStringVariable(&workspace, "UNI$", units)) {
    // A scene without a unit text gets one from the default, which also narrows the factor to the
    // two known ones: a default of 10 gives "I", and the scene then uses 25.4.
    units = SceneUnitsText(preferred);
    (void)engine::engineSetStringVariable(&workspace, "UNI$", units);
  }
  const SceneUnits settled = SceneUnitsOf(units);
  workspace.unitFactor = static_cast<float>(settled.factor);
  workspace.tolerance = static_cast<float>(settled.tolerance);
  // A foreign model leaves here with its units settled but without a rebuilt scene, mode or file
  // name.
  if (engine::engineForeign3DKind(path) != 0) return 0;
  if (engine::irestorefolded(&workspace) == 0) {
    ShowEngineError(std::string(), true);
    return 0;
  }
  fold::DimensionStyle3D style;
  // Only a style with too small a text is written back, so other scenes keep their stored style
  // untouched.
  if (engine::engineGetDimensionStyle(&workspace, &style) && style.textSize < kLeast3DDimensionTextHeight) {
    CCadApp* app = GetCadApp();
    // Without an application the height passed is 0, which counts as unusable and keeps the stored
    // one.
    style.textSize =
        Loaded3DDimensionTextHeight(style.textSize, app ? app->GetDimensionTextStyle()->textHeight : 0.0f);
    engine::engineSetDimensionStyle(&workspace, style);
  }
  if (CView* view = sceneViewOf(*this); view && viewServices().applyViewModeDefaults)
    viewServices().applyViewModeDefaults(*view);
  SetWorkspaceMode(k3DWorkspaceMode);
  engine::engineSetWorkspaceFileName(&workspace, path);
  if (CView* view = sceneViewOf(*this)) {
    if (viewServices().selectTool) viewServices().selectTool(*view, kSelectDesignsTool);
    setUpShelves(*view);
  }
  return 1;
}

void C3DDoc::setUpShelves(CView& view) {
  NumberFormat format;
  // The threshold of 10 only tells the two settled factors apart: 25.4 picks format 1 and 1.0
  // picks format 0. AfterLoad must therefore have set the factor first.
  if (CCadApp* app = GetCadApp())
    if (const NumberFormat* units = app->GetNumberFormat(workspace.unitFactor > 10.0f ? 1 : 0)) format = *units;
  const ShelfDisplaySize size = ShelfDisplayDefaults();
  // The 3D view's own context is preferred; the document's general one stands in when no view
  // service is installed or it gives none.
  engine::EngineView* plot = viewServices().plotContext ? viewServices().plotContext(view) : nullptr;
  // A scene without shelves answers false: nothing to set up.
  (void)engine::engineSetupShelves(&workspace, plot ? plot : GetPlotContext(), format.decimals, format.format,
                                   size.length, size.width, size.height);
}

ShelfDisplaySize ShelfDisplayDefaults() {
  ShelfDisplaySize size;
  defaults::CFillDisplayOpt group;
  if (group.Load(defaults::kOriginSharedThenUser, 0) != defaults::kLoadDone) return size;
  // The rows Length, Width, Gutter, Clearance and Height, when the group
  // has them.
  constexpr size_t kLength = 0, kWidth = 1, kHeight = 4;
  // The sizes are taken together or not at all: a group with fewer than five rows leaves all three
  // built-in values, so no mix of defaults and stored sizes arises.
  if (group.children.size() <= kHeight) return size;
  size.length = defaults::FloatAt(group, kLength);
  size.width = defaults::FloatAt(group, kWidth);
  size.height = defaults::FloatAt(group, kHeight);
  return size;
}

BOOL C3DDoc::OpenAndUpdate(const std::string& path) {
  const BOOL opened = CQNDoc::OnOpenDocument(path.c_str());
  if (!opened) return opened;
  // The colon is a separator too, so "C:BOX.X3Q" gives "BOX.X3Q" just as a path with folders does.
  const size_t cut = path.find_last_of("\\/:");
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  std::string quoted;
  if (!QuoteNameForCommand(name, quoted, '"')) {
    // The file is open by now, so a name that cannot be quoted shows an error but still answers
    // TRUE; only the update is left out.
    ShowEngineError(loadString(kStrRestoreFailed) + "restore", true);
    return TRUE;
  }
  (void)RunDocumentCommand("restore " + quoted + " update", nullptr);
  return TRUE;
}

namespace {

// Layer classes that hold construction lines.
bool isConstructionLayerClass(int layerClass) {
  return layerClass == 8 || layerClass == 12 || (layerClass >= 19 && layerClass <= 23);
}

// Selects the source's items through the layers the table shows.
void selectThroughLayers(engine::EngineContext* source, engine::EngineView* plot, const engine::LayerTable& table) {
  // The layer table is a parameter instead of being read from the view, so AddDesignFromDocument
  // can call this once with a changed table and once with the original to undo the effect.
  engine::FilterChoices choices;
  engine::FilterDialogState state;
  engine::engineCollectFilterChoices(source, plot, &table, 0xFFF0, &choices, &state);
  engine::engineSelectByFilter(source, plot, &table, choices, state, &plot->filter, true);
}

}  // namespace

int C3DDoc::AddDesignFromDocument(engine::EngineContext* source, engine::EngineView* sourcePlot,
                                  bool constructionOnly, bool allowDefaultBase) {
  if (source == nullptr) return kNoDesignAdded;
  engine::LayerTable original;
  // Filtering needs the request, a source view and a layer table with at least one layer. If one
  // is missing, the design is added with the source's selection as it stands.
  const bool filtered = constructionOnly && sourcePlot != nullptr &&
                        engine::engineGetLayerTable(source, sourcePlot, &original) > 0;
  if (filtered) {
    // Works on a copy, so the original stays available for the way back. Layer numbers start at 1,
    // and the size test guards the array against a larger count. Layers are only switched on:
    // those already shown stay in the selection beside the construction ones.
    engine::LayerTable construction = original;
    for (int n = 1; n <= construction.count && n < static_cast<int>(construction.shown.size()); ++n)
      if (isConstructionLayerClass(construction.classes[n])) construction.shown[n] = 1;
    selectThroughLayers(source, sourcePlot, construction);
  }
  int32_t code = 0;
  // The status is cleared first because the test after the add reads it; an error left by an
  // earlier call would otherwise make a good add look failed.
  engine::clearStatus(engine::engineStatus());
  fold::SceneDesign* added = engine::iaddunfolded(&workspace, source, GetPlotContext(), &code);
  int result = kNoDesignAdded;
  // Both signs of success are required: a returned design with a status set still answers
  // kNoDesignAdded.
  if (added != nullptr && engine::engineStatus().statusCode.isBlank()) {
    result = kDesignAdded;
    // The saved fold state of the new designs comes back, their base faces
    // are set and they stand at their folds' angles.
    const int32_t placed = engine::enginePlaceAddedDesigns(&workspace, added, allowDefaultBase);
    // The message and the answer are decided apart. With placed at 0 the error is always shown,
    // but the answer drops to kDesignAddedBaseFailed only when a default base was allowed;
    // otherwise it remains kDesignAdded.
    if (placed == 0) ShowEngineError(std::string(), true);
    if (allowDefaultBase && placed != 1) result = kDesignAddedBaseFailed;
    UpdateAllViews(nullptr);
  }
  // Runs whether or not the add succeeded, so that a failed add does not leave the source with the
  // widened selection.
  if (filtered) selectThroughLayers(source, sourcePlot, original);
  return result;
}

int C3DDoc::SavePicture(const std::string&, const std::string& path, int width, int height) {
  constexpr int16_t kPictureQuality = 80;
  CView* view = sceneViewOf(*this);
  engine::EngineView* plot = view && viewServices().plotContext ? viewServices().plotContext(*view) : nullptr;
  if (!plot) plot = GetPlotContext();
  // A view without a plotting style passes an empty style name on to the picture.
  const engine::StyleSet* style = engine::engineViewPlottingStyle(plot);
  (void)engine::engineSaveViewPicture(&workspace, plot, path, style ? style->name : std::string(), width, height,
                                      kPictureQuality);
  return 0;
}

int C3DDoc::SaveDocument() {
  if (readOnly != 0) AppMessageBox(loadString(kStrReadOnlyNotSaved), MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

namespace {
C3DDoc::ScenePartsRefresher& scenePartsRefresher() {
  // Null until the views' library installs a function, which OnFileSaveAs tests for.
  static C3DDoc::ScenePartsRefresher refresher = nullptr;
  return refresher;
}

// The name whose extension is the given one but for the case of its letters
// with that extension as given; any other name as it is.
std::string withTypeExtension(std::string name, const std::string& extension) {
  // The name must be longer than the extension, so a name that is nothing but the extension stays
  // as it is. With ".X3Q" given, "Box.x3q" is compared from position 7 - 4 = 3 and becomes
  // "Box.X3Q".
  if (extension.empty() || name.size() <= extension.size()) return name;
  const size_t at = name.size() - extension.size();
  if (platform::compareNoCase(name.c_str() + at, extension.c_str()) == 0) name.replace(at, extension.size(), extension);
  return name;
}
}  // namespace

void C3DDoc::SetScenePartsRefresher(ScenePartsRefresher refresher) { scenePartsRefresher() = refresher; }

void C3DDoc::OnFileSaveAs() {
  (void)SaveDocumentAs(std::string());
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CFrameWnd* child = main != nullptr ? main->GetActiveFrame() : nullptr;
  CView* active = child != nullptr ? child->GetActiveView() : nullptr;
  // The active view may belong to another document, whose parts list must not be refreshed on
  // behalf of this one.
  if (active == nullptr || active->GetDocument() != this || scenePartsRefresher() == nullptr) return;
  scenePartsRefresher()(active);
}

void C3DDoc::OnFileSaveCopyAs() {
  FilePrompt prompt;
  prompt.open = false;
  prompt.title = "Save Copy As";
  // The overwrite flag makes the dialog ask before it accepts the name of an existing file.
  prompt.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  prompt.codes = {kSaveCopyFileType};
  // The name's own extension in the letters of the type's, so that the
  // prompt takes it for the type's and does not add it a second time.
  prompt.fileName = withTypeExtension(GetDisplayName(2), loadString(GetFileTypeStringId(kSaveCopyFileType, false)));
  if (PromptForFileName(prompt)) (void)SaveCopy(prompt.path);
}

int C3DDoc::SaveCopy(const std::string&) { return 0; }

void C3DDoc::DetachFromDesignDocuments() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int i = 0; i < app->GetDocTemplateCount(); ++i) {
    const CDocTemplate* kind = app->GetDocTemplate(i);
    // Only design and canvas documents are searched, so documents of other templates are passed by
    // without a look at their links.
    if (kind->GetResourceId() != kDesignTemplateId && kind->GetResourceId() != kCanvasTemplateId) continue;
    for (CDocument* doc : kind->documents())
      if (auto* design = dynamic_cast<CQNDoc*>(doc); design && design->linked3DDocument == this)
        design->linked3DDocument = nullptr;
  }
}

void C3DDoc::OnCloseDocument() {
  // The scene's fold states go back into the open design documents whose
  // designs it holds.
  engine::LinkedDesignList linked;
  // The list is filled here, used by the write-back and the refresh, and freed after both. It must
  // be collected while the scene still holds its designs.
  CollectLinkedDesignDocs(&workspace, &linked, nullptr, engine::kLinkAllDesigns);
  {
    CCadApp* app = GetCadApp();
    if (app) app->BeginWaitCursor();
    CView* view = sceneViewOf(*this);
    engine::EngineView* plot = view && viewServices().plotContext ? viewServices().plotContext(*view) : nullptr;
    (void)engine::engineWriteBackFoldStates(&workspace, plot ? plot : GetPlotContext(), writeBackFoldStates, &linked);
    RefreshLinkedDesignDocs(linked);
    if (app) app->EndWaitCursor();
  }
  FreeLinkedDesignEntries(&linked);
  // The links are plain pointers to this document, so they must be cleared before the base close,
  // which can destroy it.
  DetachFromDesignDocuments();
  // Walks a copy, because a command that closes views can change the document's own list during
  // the loop.
  std::vector<CView*> open(views());
  for (CView* view : open) (void)view->OnCmdMsg(kCloseAllCloseUpsCommand, CN_COMMAND, nullptr, nullptr);
  if (CView* view = sceneViewOf(*this); view && viewServices().clearSelection)
    viewServices().clearSelection(*view, true);
  // Stays last: the base close can delete this document, so no member may be touched after it.
  CDocument::OnCloseDocument();
}

}  // namespace documents
