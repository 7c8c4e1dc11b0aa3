#include "ui/documents/qn_doc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "defaults/defaults_services.h"
#include "defaults/folder_utilities.h"
#include "defaults/single_design_param_sets.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_plotting_style.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/base/tolerances.h"
#include "frontend/command_runner.h"
#include "frontend/app_entries.h"
#include "frontend/display_entries.h"
#include "frontend/document_entries.h"
#include "frontend/item_type_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/load_entry.h"
#include "frontend/part_entries.h"
#include "frontend/view_setup.h"
#include "frontend/view_style_entries.h"
#include "engine/workspace/workspace_load.h"
#include "platform/strings.h"
#include "pal/file_api.h"
#include "pal/native_path.h"
#include "platform/status_codes.h"
#include "platform/win_files.h"
#include "ui/app/main_frame.h"
#include "ui/app/qn_app.h"
#include "ui/app/startup_defaults_link.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/revision_names.h"
#include "ui/documents/three_d_doc.h"

namespace documents {

IMPLEMENT_DYNCREATE(CQNDoc, CDocument)

BEGIN_MESSAGE_MAP(CQNDoc, CDocument)
  ON_COMMAND(ID_FILE_SAVE, &CQNDoc::OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, &CQNDoc::OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_COPY_AS, &CQNDoc::OnFileSave)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_COPY_AS, &CQNDoc::OnUpdateFileSave)
END_MESSAGE_MAP()

namespace {

// The detector's results and the file type codes they give; -1 unknown.
int fileTypeOfKind(int kind) {
  static constexpr int kCodes[] = {-1, 0, 10, 5, 7, 2, 3, 20, 14, 21, 28, 36, 55, 33, 62};
  return kind >= 1 && kind <= 14 ? kCodes[kind] : -1;
}

// File types this road does not load.
bool refusedFileType(int type) {
  static constexpr int kRefused[] = {2, 7, 14, 20, 31, 39, 40, 41, 42, 43, 44, 46, 59, 60, 61, 62, 63, 67, 68};
  for (int refused : kRefused) {
    if (type == refused) return true;
  }
  return false;
}

// Notice kinds 8..12 and the strings their texts are formatted into.
pal::UINT noticeStringOfKind(int kind) {
  switch (kind) {
    case 8: return 26855;
    case 9: return 26857;
    case 10: return 18261;
    case 11: return 18262;
    case 12: return 18263;
    default: return 0;
  }
}

constexpr double kInchFactor = 25.4;  // the built-in units setting
constexpr int kEmbeddedFolderLimit = 99999;

bool startsWithWebScheme(std::string_view path) {
  auto prefixed = [&](std::string_view scheme) {
    if (path.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(path[i])) != scheme[i]) return false;
    }
    return true;
  };
  return prefixed("http://") || prefixed("https://");
}

std::string withoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

CQNDoc::CQNDoc() {
  engine::constructWorkspace(&workspace);
  engine::initWorkspace(&workspace);
  standalone = GetApplication() == nullptr;
  ownedHandler = std::make_unique<CMfcMessageHandler>();
  messageHandler = ownedHandler.get();
  settleTempFolder();
  InitToolSettings();
}

CQNDoc::~CQNDoc() {
  ForgetSourceWorkspaceInScenes(&workspace);
  ReleaseEmbeddedFolder();
  if (workspace.mode == kForeignContentsMode) engine::initWorkspace(&workspace);
  engine::engineReleaseDocumentWorkspace(&workspace);
  plotContext.reset();
  engine::destructWorkspaceMembers(&workspace);
}

// The folder below which embedded-design folders are made: the system's
// temporary folder, or the user's own folder when the start-up defaults ask
// for one and it exists. A folder that cannot be settled stays empty; nobody
// reports it. (Each embedded folder is made inside it as a private folder.)
bool CQNDoc::settleTempFolder() {
  defaults::CLocalTempDir group;
  (void)group.Load(defaults::kOriginSharedThenUser, 1);
  localTempFolder.clear();
  if (defaults::BoolAt(group, defaults::CLocalTempDir::kUseSystemTmpDir)) {
    localTempFolder = withoutTrailingSeparator(pal::GetTempPath());
  } else {
    const std::string own = platform::wstringToUtf8(defaults::TextAt(group, defaults::CLocalTempDir::kLocalTempDir));
    const std::string native = own.empty() ? std::string() : pal::resolveNativePath(own);
    if (!native.empty() && platform::pathExists(native)) localTempFolder = withoutTrailingSeparator(native);
  }
  if (localTempFolder.size() > 256) localTempFolder.clear();
  return !localTempFolder.empty();
}

void CQNDoc::report(const std::string& text, int severity) {
  if (messageHandler != nullptr) messageHandler->ShowMessage(text, severity, nullptr);
}

// Made on first use: attached to the workspace, opened on it as a 2D view
// showing the layers the design was saved with, and drawn in the plotting
// style of the start-up defaults.
engine::EngineView* CQNDoc::GetPlotContext() {
  if (!plotContext) {
    plotContext.reset(engine::newEngineView());
    engine::engineInitView(plotContext.get());
    (void)engine::engineAttachView(&workspace, plotContext.get());
    (void)engine::engineOpenViewOnWorkspace(&workspace, plotContext.get(), 0);
    defaults::CStartupDefaultPlottingStyle style(nullptr);
    if (!defaults::LoadStartupPlottingStyle(style)) report(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0);
    (void)engine::engineSetViewPlotStyle(&workspace, plotContext.get(), style.Text(defaults::kPsName));
  }
  return plotContext.get();
}

bool CQNDoc::RunDocumentCommand(const std::string& text, int* errorFlag) {
  return RunEngineCommandText(&workspace, GetPlotContext(), text, errorFlag);
}

double CQNDoc::EvaluateDocumentExpression(const std::string& text, int* errorFlag) {
  return EvaluateExpression(&workspace, GetPlotContext(), text, errorFlag);
}

void CQNDoc::NotifyChanged(CView* sender, LPARAM hint) {
  (void)sender;
  UpdateAllViews(nullptr, 0, reinterpret_cast<CObject*>(hint));
  SetModifiedFlag(TRUE);
}

int CQNDoc::IsDesignReversed() { return engine::engineDesignSide(&workspace) < 0 ? 1 : 0; }
int CQNDoc::IsGrainHorizontal() { return engine::engineDesignGrain(&workspace) == 2 ? 1 : 0; }

int CQNDoc::SetFileTypeFromKind(int kind) {
  const int type = fileTypeOfKind(kind);
  if (type < 0) return 0;
  fileType = type;
  return 1;
}

int CQNDoc::DetectFileType(CFile& file) {
  std::vector<std::uint8_t> bytes(1500, 0);
  file.SeekToBegin();
  const UINT read = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  return SetFileTypeFromKind(engine::engineDetectFileKind(bytes.data(), read));
}

void CQNDoc::SetModifiedFlag(BOOL bModified) { CDocument::SetModifiedFlag(bModified); }
BOOL CQNDoc::OnNewDocument() { return FALSE; }
BOOL CQNDoc::OnSaveDocument(const char*) { return FALSE; }

void CQNDoc::OnFileSave() {
  (void)AppMessageBox(engine::engineLastErrorMessage("UICSYS"), MB_OK | MB_ICONINFORMATION);
}

void CQNDoc::SetPathName(const char* lpszPathName, BOOL bAddToMRU) {
  std::string path = lpszPathName ? lpszPathName : "";
  const bool web = startsWithWebScheme(path);
  if (!web && !path.empty()) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    if (!error) path = full.lexically_normal().string();
  }
  m_strPathName = path;
  m_bEmbedded = FALSE;
  std::string title = GetFileNamePart(path);
  if (!title.empty() && title.size() <= 256) SetTitle(title);
  if (bAddToMRU && !web && !path.empty() && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(path);
}

BOOL CQNDoc::OnOpenDocument(const char* lpszPathName) {
  const std::string path = lpszPathName ? lpszPathName : "";
  lastLoadStatus_.clear();
  if (BeforeOpen(path) == 0) return FALSE;
  // A repository document is read from its local copy; the context is
  // released when the open ends.
  const DocumentContext context = GetDocumentContext(path);
  const std::string& localPath = context.found ? context.localPath : path;
  if (!CDocument::OnOpenDocument(localPath.c_str())) return FALSE;
  if (workspace.root == nullptr) {
    report(loadString(23671), 0);
    return FALSE;
  }
  // The file name goes into the command through the one quoting helper, so
  // whatever it holds reads back as that name; a name it cannot quote is
  // refused with the command error box, and the command does not run.
  std::string name = "embedded";
  if (path.empty() || QuoteNameForCommand(GetFileNamePart(path), name)) {
    RunDocumentCommand("restore " + name + " update", nullptr);
  } else {
    ShowEngineError(loadString(21660) + "restore", true);
  }
  return AfterLoad(path) != 0;
}

void CQNDoc::Serialize(CArchive& ar) {
  if (!ar.IsLoading()) {
    // Never reached: nothing is saved in this edition.
    SaveForeignFormat();
    return;
  }
  if (isDesignDocument()) SelectEmbeddedFolder("");
  CFile* file = ar.GetFile();
  const std::string path = file->GetFilePath();
  lastLoadStatus_.clear();
  // An empty file leaves the workspace empty; the open then says so.
  if (file->GetLength() == 0) return;
  const int foreign = engine::engineForeign3DKind(path);
  bool known = true;
  if (foreign != 0) {
    fileType = foreign == 32 ? 31 : foreign;
  } else {
    known = DetectFileType(*file) != 0;
  }
  if (!known || refusedFileType(fileType)) failLoad("", 0, 0);
  engine::WorkspaceLoadRequest request;
  request.externalFolder = embeddedFolder;
  engine::LoadEntryOutcome outcome;
  const int answer = engine::engineLoadWorkspaceFile(1, path, path, &workspace, request, outcome);
  if (answer != 0 && isDesignDocument() && !embeddedFolder.empty()) {
    // The folder stays only while it is the one this document made and the
    // load put files into it; one holding folders alone goes too.
    if (madeFolder.path.empty() || !pal::privateFolderHasEntries(madeFolder) ||
        defaults::isFolderWithoutFiles(embeddedFolder)) {
      ReleaseEmbeddedFolder();
    } else {
      SetEmbeddedFolderOnSearchPath(true);
    }
  }
  if (!GetPathName().empty()) fileType = storeFileType;
  if (answer == 0) {
    const engine::StatusBuffer& last = engine::engineLastErrorCode();
    const std::string status = outcome.errorCode[0] != '\0' ? std::string(outcome.errorCode.data(), 6)
                                                            : std::string(last.data(), last.size());
    failLoad(status, outcome.diagnostics[0], outcome.diagnostics[1]);
  }
  loadNoticeKind = outcome.noticeKind;
  showLoadNotice(answer, outcome.noticeText);
}

// The notices of a successful load, as warnings.
void CQNDoc::showLoadNotice(int answer, const std::string& notice) {
  if (const pal::UINT id = noticeStringOfKind(loadNoticeKind)) {
    report(formatString1(loadString(id), notice), 1);
    return;
  }
  if (notice.empty() && answer == 1) {
    if (loadNoticeKind == 4) report(loadString(23719), 1);
    if (loadNoticeKind == 7) report(loadString(26856), 1);
    return;
  }
  // The version-warning sheet is not part of this edition: its general page
  // is the document version warning with the notice text.
  report(loadString(23669) + ":" + notice, 1);
}

// A failed load: the message for the status, then an exception that ends the
// open. The named codes are shown here (a user exception: the framework shows
// nothing more); any other status goes to the framework's report.
void CQNDoc::failLoad(const std::string& status, int16_t instruction, int16_t savedVersion) {
  lastLoadStatus_ = status;
  if (status == ::status::NICODW.view()) {
    if (savedVersion < 1) {
      report(loadString(23662) + ":" + loadString(23673), 1);
    } else {
      char version[32];
      std::snprintf(version, sizeof version, "%.2f", savedVersion / 100.0);
      std::string text = loadString(23662) + "\n" +
                         formatString1(formatString1(loadString(23666), loadString(22907)), version, "%2");
      text = text + "\n" + formatString1(loadString(23674), std::to_string(instruction)) + ":" + loadString(23673);
      report(text, 1);
    }
    AfxThrowUserException();
  }
  if (status == ::status::CICODE.view()) {
    report(loadString(23673), 0);
    AfxThrowUserException();
  }
  if (status == ::status::UWSPCE.view()) {
    report(loadString(18533), 0);
    AfxThrowUserException();
  }
  AfxThrowArchiveException(CArchiveException::genericException);
}

int CQNDoc::AfterLoad(const std::string& path) {
  std::string units;
  double factor = kInchFactor;
  if (!engine::engineGetStringVariable(&workspace, "UNI$", units)) {
    (void)engine::engineSetStringVariable(&workspace, "UNI$", std::fabs(factor - 1.0) <= kUnitFactorToleranceD ? "M" : "I");
  } else {
    factor = (units == "I" || units == "i") ? kInchFactor : 1.0;
  }
  workspace.unitFactor = static_cast<float>(factor);
  // The application's units follow the loaded design.
  if (!suppressesImportCheck()) {
    defaults::CUnitsFormatDefaults units;
    if (auto* row = dynamic_cast<defaults::CFloatDefault*>(
            units.children[defaults::CUnitsFormatDefaults::kUnits].get()))
      row->SetFloat(static_cast<float>(factor));
    units.ApplyToApplication();
  }
  workspace.tolerance = static_cast<float>(engine::kPointToleranceD / factor);
  SyncCurrentLayerAndItemType();
  InitToolSettings();
  engine::engineSetWorkspaceFileName(&workspace, path);
  return 1;
}

// The current layer from "CUROL"; in a design a layer outside the layer
// table becomes the lowest shown layer. Then the current item type: one the
// design lists, else its first (0 without a type).
void CQNDoc::SyncCurrentLayerAndItemType() {
  float layer = 0.0f;
  if (!engine::engineGetNumberVariable(&workspace, "CUROL", layer)) layer = 0.0f;
  int current = static_cast<int>(layer);
  if (isDesignDocument()) {
    engine::LayerTable table;
    const int layers = engine::engineGetLayerTable(&workspace, GetPlotContext(), &table);
    if (current < 0 || current > layers) {
      current = 0;
      for (int i = 0; i <= layers && i < static_cast<int>(table.shown.size()); ++i) {
        if (table.shown[static_cast<size_t>(i)] != 0) {
          current = i;
          break;
        }
      }
      (void)engine::engineSetNumberVariable(&workspace, "CUROL", static_cast<float>(current));
    }
  }
  workspace.currentLayer = static_cast<int16_t>(current);

  float stored = 0.0f;
  int type = 0;
  if (engine::engineGetNumberVariable(&workspace, "TYPES.CITEM2", stored) ||
      engine::engineGetNumberVariable(&workspace, "TYPES.CITEM", stored)) {
    type = static_cast<int>(std::lround(stored));
    std::vector<engine::ItemTypeEntry> types;
    (void)engine::engineListItemTypes(&workspace, &types);
    const bool listed =
        std::any_of(types.begin(), types.end(), [type](const engine::ItemTypeEntry& entry) { return entry.id == type; });
    if (!listed) type = types.empty() ? 0 : types.front().id;
  }
  engine::engineSetCurrentItemType(&workspace, type);
}

// The 3D tools' and view's settings from the start-up defaults (the values
// of DocumentToolSettings stand when those cannot be loaded) and the strip
// grid spacing from the workspace.
void CQNDoc::InitToolSettings() {
  toolSettings = DocumentToolSettings{};
  float spacing = 0.0f;
  if (workspace.root != nullptr && engine::engineGetNumberVariable(&workspace, "STRIP.GRID.SSX", spacing)) {
    toolSettings.stripGridSpacing = spacing * workspace.unitFactor;
  }
  using defaults::BoolAt;
  using defaults::FloatAt;
  using defaults::IntAt;
  std::optional<DefaultsLinkPause> pause(std::in_place);  // the groups keep their own values
  defaults::CStartupDefaults startup;
  defaults::CDimensionDefaults3D dimensions3D;
  pause.reset();
  if (startup.Load(defaults::kOriginSharedThenUser, 1) == defaults::kLoadDone) {
    using S = defaults::CStartupDefaults;
    // The folder's groups stand at fixed positions.
    auto group = [&startup](size_t index) -> const defaults::CDefaultContainer& {
      return dynamic_cast<const defaults::CDefaultContainer&>(*startup.children.at(index));
    };
    const defaults::CDefaultContainer& repeat = group(S::kAutoRepeat);
    const defaults::CDefaultContainer& tools3D = group(S::kToolDefaults3D);
    const defaults::CDefaultContainer& viewMode = group(S::kViewMode3D);
    const defaults::CDefaultContainer& hatch = group(S::kHatchTool);
    const defaults::CDefaultContainer& mate = group(S::kMateTool);
    using R = defaults::CAutoRepeatOptions;
    using T = defaults::CToolDefaults3D;
    using H = defaults::CHatchToolOpt;
    using M = defaults::CMateToolOpt;
    toolSettings.autoRepeatMirrorOption = static_cast<int16_t>(IntAt(repeat, R::kMirrorOptions));  // low 16 bits
    toolSettings.autoRepeatOn = BoolAt(repeat, R::kUseAutoRepeat) ? 1 : 0;
    toolSettings.intersectionChoice = IntAt(tools3D, T::kIntersectOption) == 1 ? 0 : 2;
    toolSettings.roundCorners = BoolAt(tools3D, T::kUseRoundCorners) ? 1 : 0;
    toolSettings.hatchCutOffset = FloatAt(hatch, H::kOffsetCut);
    toolSettings.hatchCreaseOffset = FloatAt(hatch, H::kOffsetCrease);
    toolSettings.hatchSelectionOption = static_cast<float>(IntAt(hatch, H::kToolSelOpt));
    toolSettings.hatchPromptForLayerChange = BoolAt(hatch, H::kPromptForLayerChange) ? 1 : 0;
    toolSettings.hatchRestoreLayerOnExit = BoolAt(hatch, H::kRestoreLayerOnExit) ? 1 : 0;
    toolSettings.mateCutOffset = FloatAt(mate, M::kOffsetCut);
    toolSettings.mateCreaseOffset = FloatAt(mate, M::kOffsetCrease);
    toolSettings.mateSelectionOption = static_cast<float>(IntAt(mate, M::kToolSelOpt));
    toolSettings.viewModeSwitch = BoolAt(viewMode, defaults::C3DViewMode::kAdvanced) ? 1 : 0;
  }
  toolSettings.dimensionDirection =
      dimensions3D.Load(defaults::kOriginSharedThenUser, 1) != defaults::kLoadDone ||
              BoolAt(dimensions3D, defaults::CDimensionDefaults3D::kSetDirection)
          ? 1
          : 0;
}

// ---- grain and side ----

namespace {

// The defaults a design's grain and side are held against: the side and
// flute/grain groups of a single-design parameter set. The built-in values
// apply when the set holds no such groups (outside, no action, warnings
// on, grain 1).
struct GrainSideDefaults {
  int side = -1;
  int sideAction = 0;
  bool sideWarning = true;
  int grain = 1;
  int grainAction = 0;
  bool grainWarning = true;
};

// The set named by the design's "pset.name$" when asked (empty when it
// cannot be read), else the start-up set.
GrainSideDefaults readGrainSideDefaults(engine::EngineContext& workspace, bool useDesignParameterSet) {
  std::string name;
  if (useDesignParameterSet && !engine::engineGetStringVariable(&workspace, "pset.name$", name)) name.clear();
  defaults::CSingleDesignParamSets sets;
  defaults::CSingleDesignParamSetItem item;
  item.LoadFromNamedSet(sets, defaults::GetDefaultSingleDesignParamSet, platform::utf8ToWide(name.c_str()));
  GrainSideDefaults values;
  defaults::CSingleDesignStartupDefaults* startup = item.Content().Startup();
  if (startup == nullptr) return values;
  using S = defaults::CSingleDesignStartupDefaults;
  const auto* side = dynamic_cast<const defaults::CSideDefaultsSD*>(startup->children[S::kSide].get());
  const auto* grain = dynamic_cast<const defaults::CFluteGrainDefaultsSD*>(startup->children[S::kFluteGrain].get());
  if (side == nullptr || grain == nullptr) return values;
  using SideRow = defaults::CSideDefaultsSD;
  using GrainRow = defaults::CFluteGrainDefaultsSD;
  values.side = defaults::IntAt(*side, SideRow::kSide) < 2 ? 1 : -1;
  values.sideAction = defaults::IntAt(*side, SideRow::kOptOnRestore) - 1;
  values.sideWarning = defaults::BoolAt(*side, SideRow::kWarn);
  values.grain = defaults::IntAt(*grain, GrainRow::kFluteGrain);
  values.grainAction = defaults::IntAt(*grain, GrainRow::kOptOnRestore) - 1;
  values.grainWarning = defaults::BoolAt(*grain, GrainRow::kWarn);
  return values;
}

std::string directionText(int grain) { return loadString(grain == 2 ? 21564 : 21565); }
std::string sideText(int side) { return loadString(side == -1 ? 21536 : 21535); }

std::string format3(pal::UINT id, const std::string& a, const std::string& b, const std::string& c) {
  return formatString1(formatString1(formatString1(loadString(id), a), b, "%2"), c, "%3");
}

}  // namespace

CQNDoc::GrainSideDecision CQNDoc::CheckGrainAndSide(bool quiet, bool useDesignParameterSet) {
  const GrainSideDefaults defaults = readGrainSideDefaults(workspace, useDesignParameterSet);
  float value = 0.0f;
  if (!engine::engineGetNumberVariable(&workspace, "SIDE", value)) {
    (void)engine::engineSetNumberVariable(&workspace, "SIDE", static_cast<float>(defaults.side));
  }
  if (!engine::engineGetNumberVariable(&workspace, "GRAIN", value)) {
    (void)engine::engineSetNumberVariable(&workspace, "GRAIN", static_cast<float>(defaults.grain));
  }
  const int side = engine::engineDesignSide(&workspace);
  const int grain = engine::engineDesignGrain(&workspace);
  GrainSideDecision decision;
  std::string title;
  std::string parts;
  if (grain != defaults.grain) {
    if (defaults.grainWarning) {
      parts = format3(23207, directionText(grain), directionText(defaults.grain),
                      loadString(defaults.grainAction == 1 ? 23205 : 23206));
      title = loadString(23212);
    }
    decision.rotate = defaults.grainAction > 0;
  }
  if (side != defaults.side) {
    if (defaults.sideWarning) {
      const std::string part = format3(23209, sideText(side), sideText(defaults.side),
                                       loadString(defaults.sideAction == 1 ? 23208 : 23206));
      parts = parts.empty() ? part : parts + "\n\n\n" + part;
      title = title.empty() ? loadString(23213) : title + ", " + loadString(23213);
    }
    decision.flip = defaults.sideAction > 0;
  }
  if (!parts.empty()) decision.message = title + " " + loadString(22101) + ": " + parts;
  if (!decision.message.empty() && !quiet) report(decision.message, 1);
  applyGrainAndSide(decision.rotate, decision.flip);
  return decision;
}

namespace {
GrainSideApplier g_grainSideApplier = nullptr;
}  // namespace

void SetGrainSideApplier(GrainSideApplier applier) { g_grainSideApplier = applier; }

// With the application's main frame showing an active CAD view, that view
// applies the decisions and the document changes nothing itself. Without one
// nothing is applied, unless the document was made with no application: then
// it applies them to its own workspace.
void CQNDoc::applyGrainAndSide(bool rotate, bool flip) {
  if ((!rotate && !flip) || g_grainSideApplier == nullptr) return;
  if (CQNApp* app = GetApplication()) {
    auto* frame = dynamic_cast<COuterFrame*>(app->m_pMainWnd);
    if (CView* view = frame != nullptr ? frame->GetActiveCadView() : nullptr) {
      g_grainSideApplier(*this, view, rotate, flip);
      return;
    }
  }
  if (standalone) g_grainSideApplier(*this, nullptr, rotate, flip);
}

// ---- the embedded-file folder ----

std::string CQNDoc::SelectEmbeddedFolder(const std::string& requested) {
  ReleaseEmbeddedFolder();
  if (!requested.empty()) {
    embeddedFolder = requested;
  } else if (!localTempFolder.empty()) {
    // Making a folder is atomic: of two documents or programs asking at the
    // same moment, each gets a different number.
    for (int i = 1; i <= kEmbeddedFolderLimit; ++i) {
      char leaf[16];
      std::snprintf(leaf, sizeof leaf, "EMB%05d", i);
      if (pal::createPrivateFolder(localTempFolder + "/" + leaf, madeFolder)) {
        embeddedFolder = madeFolder.path;
        break;
      }
    }
  }
  if (!embeddedFolder.empty()) SetEmbeddedFolderOnSearchPath(true);
  return embeddedFolder;
}

void CQNDoc::ReleaseEmbeddedFolder() {
  if (embeddedFolder.empty()) return;
  SetEmbeddedFolderOnSearchPath(false);
  if (!madeFolder.path.empty() && madeFolder.path == embeddedFolder) pal::removePrivateFolder(madeFolder);
  madeFolder = pal::PrivateFolder{};
  embeddedFolder.clear();
}

void CQNDoc::SetEmbeddedFolderOnSearchPath(bool on) {
  for (int list = 0; list <= 2; ++list) {
    if (on) {
      engine::engineAddSearchFolder(embeddedFolder, list);
    } else {
      engine::engineRemoveSearchFolder(embeddedFolder, list);
    }
  }
}

// ---- names ----

bool IsPartsLayoutWorkspace(engine::EngineContext* workspace) { return engine::engineCanvasKind(workspace) == 1; }

std::string CQNDoc::kindExtension() {
  if (is3DDocument()) return std::string(k3DExtension);
  return std::string(IsPartsLayoutWorkspace(&workspace) ? kCanvasExtension : kDesignExtension);
}

// The short title. Each cut that would leave nothing is not made, so the
// short title is never empty while the title is not.
std::string CQNDoc::shortTitle() {
  std::string title = GetTitle();
  auto keep = [&title](std::string cut) {
    if (!cut.empty()) title = std::move(cut);
  };
  if (workspace.mode == kForeignContentsMode) {
    const size_t colon = title.find(':');
    if (colon != std::string::npos) keep(title.substr(colon + 1));
  }
  keep(title.substr(0, title.find('\\')));
  const size_t at = title.rfind('@');
  if (at != std::string::npos) keep(title.substr(0, at));
  const size_t dash = title.rfind('-');
  if (dash != std::string::npos) keep(title.substr(0, dash == 0 ? 0 : dash - 1));
  std::string base;
  if (StripDesignExtension(title, base)) keep(base);
  if (title.empty()) title = GetFileNamePart(GetPathName());
  return title;
}

// A native design's file name with its revision in today's form.
std::string CQNDoc::nativeDisplayName(const std::string& fileName) {
  static constexpr const char* kInfo[] = {"NAME$", "PATH$", "OPATH$", "REV", "LPRVC$", "DESC$", "SDSC1$",
                                          "SDSC2$", "SDSC3$", "AUTHR$", "RVSUM$", "RVDAT$", "SVDAT$"};
  bool complete = true;
  for (const char* name : kInfo) {
    std::string text;
    float number = 0.0f;
    const bool present = name[std::strlen(name) - 1] == '$' ? engine::engineGetStringVariable(&workspace, name, text)
                                                            : engine::engineGetNumberVariable(&workspace, name, number);
    complete = complete && present;
  }
  float rev = 0.0f;
  std::string letter;
  if (complete && !(engine::engineGetNumberVariable(&workspace, "REV", rev) &&
                    engine::engineGetStringVariable(&workspace, "LPRVC$", letter))) {
    rev = 0.0f;
  }
  int revision = 0;
  int recognised = 0;
  std::string name = StripRevisionName(fileName, static_cast<int>(rev), letter.empty() ? '\0' : letter[0], false,
                                       revision, recognised);
  if (recognised) return fileName;
  if (revision > 0) name = MakeRevisionName(name, revision);
  std::string base;
  if (StripDesignExtension(name, base)) name = base;
  // A name that already ends in the kind's extension (a 3D scene's ".X3Q",
  // which is no design-file extension) keeps it once.
  const std::string kind = kindExtension();
  const auto sameLetter = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  if (!kind.empty() && name.size() >= kind.size() &&
      std::equal(kind.begin(), kind.end(), name.end() - static_cast<std::ptrdiff_t>(kind.size()), sameLetter))
    return name;
  return name + kind;
}

namespace {
// A parts layout is named with no part selected: the selection mode is 0
// while the name is composed, and the selection is put back afterwards.
class PartSelectionPause {
 public:
  explicit PartSelectionPause(engine::EngineContext* workspace)
      : workspace_(workspace != nullptr && IsPartsLayoutWorkspace(workspace) ? workspace : nullptr) {
    if (workspace_ == nullptr) return;
    mode_ = workspace_->selectionMode;
    part_ = workspace_->selectedPart;
    engine::engineSetPartSelectionMode(workspace_, 0, engine::engineSelectedPartOrdinal(workspace_));
  }
  ~PartSelectionPause() {
    if (workspace_ == nullptr) return;
    workspace_->selectionMode = mode_;
    workspace_->selectedPart = part_;
  }
  PartSelectionPause(const PartSelectionPause&) = delete;
  PartSelectionPause& operator=(const PartSelectionPause&) = delete;

 private:
  engine::EngineContext* workspace_;
  int16_t mode_ = 0;
  int16_t part_ = -1;
};
}  // namespace

std::string CQNDoc::GetDisplayName(int type) {
  const PartSelectionPause pause(isDesignDocument() ? &workspace : nullptr);
  if (type == 1) return shortTitle();
  const std::string& path = GetPathName();
  if (type == 3) {
    const std::string folder = GetPathDirectory(path, true);
    return path.empty() || folder.empty() ? GetTitle() : GetTitle() + " " + withoutTrailingSeparator(folder);
  }
  std::string name;
  if (path.empty()) {
    const bool foreign = workspace.mode == kForeignContentsMode;
    name = foreign ? GetFileNamePart(workspace.filePath) : GetTitle();
    if (!foreign) {
      const size_t dash = name.rfind('-');
      std::string base;
      if (dash != std::string::npos) {
        name = name.substr(0, dash == 0 ? 0 : dash - 1);
      } else if (StripDesignExtension(name, base)) {
        name = base;
      }
      name += kindExtension();
    }
  } else if (fileType == 21) {
    int revision = 0;
    int noSuffix = 0;
    const std::string parsed = ParseRevisionName(path, false, revision, noSuffix);
    name = MakeRevisionName(parsed, revision);
  } else if (fileType == 0) {
    name = nativeDisplayName(GetFileNamePart(path));
  } else {
    name = GetFileNamePart(path);
  }
  if (type == 2) {
    std::string base;
    if (StripDesignExtension(name, base)) name = base;
    if (is3DDocument() && Strip3DModelExtension(name, base)) name = base;
  }
  return name;
}

int CQNDoc::SetMetricUnits(int metric) {
  const bool isMetric = std::fabs(workspace.unitFactor - 1.0f) < kUnitFactorTolerance;
  if ((metric != 0) == isMetric) return 0;
  const float factor = metric ? 1.0f : 25.4f;
  workspace.unitFactor = factor;
  workspace.tolerance = engine::kPointTolerance / factor;
  (void)engine::engineSetStringVariable(&workspace, "UNI$", metric ? "M" : "I");
  // Board variables are kept in the design's units: inches to millimetres
  // and back.
  engine::engineScaleBoardVariables(&workspace, metric ? 0.03937008f : 25.4f);
  // A design's dimensions show their values in the units: measure them again
  // (against the document's own output object) before the views redraw.
  if (isDesignDocument()) RefreshUnitDependentItems(&workspace, GetPlotContext(), nullptr);
  UpdateAllViews(nullptr);
  return 1;
}

}  // namespace documents
