#include "engine/workspace/workspace_load.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/base/file_text_guard.h"
#include "engine/context/engine_services.h"
#include "engine/base/tolerances.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/stripping_boards.h"
#include "engine/diemaking/stripping_conversion.h"
#include "engine/files/design_restore.h"
#include "engine/files/file_kind.h"
#include "engine/files/file_layer.h"
#include "engine/files/stored_commands.h"
#include "engine/files/type_merge.h"
#include "engine/layers/overlay_lists.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "engine/session/text_output.h"
#include "engine/standard_designs/design_rebuild.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

inline constexpr int kRestoreCommand = 310;  // REStore
inline constexpr float kInchFactor = 25.4f;
inline constexpr float kTolerance = kPointTolerance;
inline constexpr int16_t kFoldedItemNumber = 200;            // 2.00
inline constexpr uint16_t kLastUnconvertedVersion = 10012;   // stripping line types before the current ones
inline constexpr int kLineTypeCheckReported = 9;
inline constexpr int kForeign3DAsDesign = 1;  // the mode of importForeign3D a load asks for
// The standard type of a design that named its standard in "CFN$" alone.
inline constexpr int32_t kOlderStandardType = 7;

// The design restore with a note of whether the file was opened and of its
// 3D level, which decide the later steps.
class LoadSteps : public DesignRestoreSteps {
 public:
  using DesignRestoreSteps::DesignRestoreSteps;
  void takeFileFormat(const WorkspaceFile& file) override {
    opened = true;
    formatLevel = file.formatLevel;
    DesignRestoreSteps::takeFileFormat(file);
  }
  // The 3D level is known once the sections were looked up. A file that
  // ends early leaves the end of file pending: the variables and stored
  // commands are still read.
  bool insertReadItems(WorkspaceFile& file) override {
    formatLevel = file.formatLevel;
    const bool texts = DesignRestoreSteps::insertReadItems(file);
    moveEndOfFileStatus();
    return texts;
  }
  bool opened = false;
  int formatLevel = 0;
};

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool startsWith(const platform::StatusWord& word, std::string_view prefix) {
  return word.str().compare(0, prefix.size(), prefix) == 0;
}

std::string nameOf(const EngineContext* workspace) {
  return workspace->filePath.empty() ? workspace->fileTitle : workspace->filePath;
}

void setCursorsToRoot(EngineContext* workspace) {
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = workspace->root;
  workspace->currentSection = cursor;
  workspace->load.baseSection = cursor;
  workspace->load.hasDesign = 1;
}

// Clears what a previous load left: the section tree, the chained
// workspaces (destroyed rather than dropped) and the command lines stored
// with the previous design, which must never be taken for the new one's.
void clearForLoad(EngineContext* workspace) {
  if (workspace->root) freeItemTree(&workspace->root);
  freeScene3DLists(&workspace->sceneLists);
  workspace->storedCommands.clear();
  workspace->storedCommandGroups = 0;
  workspace->storedTextLines.clear();
  workspace->load.rerunPending = 0;
  while (EngineContext* sub = workspace->nextWorkspace) destroyWorkspace(sub);
  workspace->currentSection = SectionCursor{};
  workspace->load.hasDesign = 0;
}

// Step 14: the unit factors from "UNI$"; a design without it is a metric one.
void takeUnits(EngineContext* workspace) {
  std::string units;
  const bool inch =
      getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, "UNI$", units) == 1 &&
      !units.empty() && units[0] == 'I';
  workspace->unitFactor = inch ? kInchFactor : 1.0f;
  workspace->tolerance = inch ? kTolerance / kInchFactor : kTolerance;
}

// Step 9: the answers of the stored-command and text-file readers.
void takeStoredCommandResults(EngineContext* workspace, const LoadSteps& steps, WorkspaceLoadResult& result) {
  result.resultCode = steps.storedCommandsResult;
  if (!workspace->storedCommands.empty()) workspace->load.rerunPending = 1;
  const int e = steps.textFileResult;
  if (e == kTextSectionLineFailed || e == kCompanionLineFailed) {
    result.messageText = steps.textFileMessage;
    result.resultCode = e == kTextSectionLineFailed ? kLoadTextSectionFailed : kLoadCompanionFailed;
    clearStatus(engineStatus());
    workspace->load.rerunPending = 0;
  } else if (e == kTextFileFromSection || e == kTextFileFromCompanion) {
    workspace->load.rerunPending = 1;
    if (e == kTextFileFromCompanion) result.resultCode = kLoadTextFileRerun;
  }
}

// Step 15: "ZRERUN" below -0.5 says the design is not to be built again.
// Otherwise a design of the older kind names the standard it was generated
// from in "CFN$": the name moves into the record of its standard (type 7,
// no input form, folder or result), which keeps whether the design has
// parameter menus (2) or "ZMN" above 0 (1), and "CFN$" is deleted once the
// record holds it, so the name is never lost.
void takeRerunSwitch(EngineContext* workspace) {
  VariableWorkspace* ws = &workspace->variables.store;
  float rerun = -1.0f;
  if (getNumberVariable(ws, engineStatus().statusCode, "ZRERUN", rerun) != 1) rerun = -1.0f;
  if (rerun < -0.5f) {
    workspace->load.rerunPending = 0;
    return;
  }
  StandardSource source;
  if (getStringVariableStd(ws, engineStatus().statusCode, "CFN$", source.fileName) != 1) {
    clearStatus(engineStatus());
    return;
  }
  float zmn = 0.0f;
  if (getNumberVariable(ws, engineStatus().statusCode, "ZMN", zmn) != 1) zmn = 0.0f;
  source.standardType = kOlderStandardType;
  source.oldMenuMode = stdMenuCount(ws, engineStatus().statusCode) > 0 ? 2 : (zmn > 0.0f ? 1 : 0);
  clearStatus(engineStatus());
  if (readWriteStandardSource(workspace, 0, false, &source) == 1)
    (void)deleteVariable(ws, engineStatus().statusCode, "CFN$");
  clearStatus(engineStatus());
}

// The last part of the rerun decision: a design whose standard record
// (under "CFN.STD.") reads back was generated from a standard and is due to
// be generated again.
void noteStandardRerun(EngineContext* workspace) {
  EngineStatus& st = engineStatus();
  if (workspace->load.rerunPending || !st.statusCode.isBlank()) return;
  StandardSource source;
  if (readWriteStandardSource(workspace, 1, false, &source) == 1) workspace->load.rerunPending = 1;
  clearStatus(st);
}


// Whether the line-type check runs for a file of this version.
bool lineTypeCheckDue(uint16_t version, bool storedCommands, int resultCode) {
  if (version >= 10003 && version <= 10006) return true;
  return storedCommands && resultCode == 0 && version >= 9608 && version <= 9611;
}

// A file whose folded design was read alone has that section as its root:
// an unnamed section takes its place, holding it as item 2.00.
void wrapFoldedRoot(EngineContext* workspace) {
  ItemTreeNode* folded = workspace->root;
  if (!folded || !folded->record || std::string_view(folded->record->name.data(), 6) != "FOLDED") return;
  ItemTreeNode* root = newItemNode();
  makeUnnamedSection(root);
  folded->firstNumber = kFoldedItemNumber;
  folded->lastNumber = kFoldedItemNumber;
  insertItemNode(folded, root);
  workspace->root = root;
}

// Older files draw stripping tools with line types the engine replaces.
void convertOlderStripping(EngineContext* workspace, const LoadSteps& steps) {
  if (steps.bridgeSetResult == -1) {
    if (workspace->root) workspace->load.hasDesign = 1;
    (void)convertStrippingSections(workspace, kStrippingLevelOldest);
  } else if (steps.formatVersion <= kLastUnconvertedVersion) {
    (void)convertStrippingSections(workspace, kStrippingLevelOlder);
  }
}

// A drawing of the foreign drawing format is imported with the mapping
// rules of "ScoreTuning.xml" when the search path has one; the units of the
// design follow the "UNI$" the import leaves.
void importForeignDrawing(EngineContext* workspace) {
  EngineStatus& st = engineStatus();
  const DrawingImporter importDrawing = servicesOf(workspace).drawingImport;
  if (!importDrawing) {
    st.statusCode.set(status::DRISYS);
    return;
  }
  std::string rules;
  if (!platform::findFileAlongSearchPath("ScoreTuning.xml", platform::kSearchText, rules)) rules.clear();
  clearStatus(st);
  std::string code;
  importDrawing(workspace, rules, code);
  if (workspace->root) takeUnits(workspace);
  clearStatus(st);
  if (!code.empty()) st.statusCode.set(code);
}

bool programRunning() { return engineGlobals().interpreter.calls.executionLevel > 0; }

// Step 5 of a load: the workspaces chained to the top one that no design
// has been read into yet (the files its external sections name), read in
// chain order; a file that cannot be read never fails the main one.
void readChainedWorkspaces(EngineContext* top, WorkspaceLoadResult& result, const WorkspaceLoadRequest& request) {
  EngineStatus& st = engineStatus();
  for (EngineContext* sub = top->nextWorkspace; sub; sub = sub->nextWorkspace) {
    if (sub->load.hasDesign) continue;
    IncludeRecord include;
    include.fileName = nameOf(sub);
    WorkspaceLoadRequest subRequest;
    subRequest.search = true;
    subRequest.runStoredCommands = false;
    subRequest.skipScene = request.skipScene;
    const std::size_t before = [&] {
      std::size_t n = 0;
      for (EngineContext* w = top->nextWorkspace; w; w = w->nextWorkspace) ++n;
      return n;
    }();
    WorkspaceLoadResult subResult;
    restoreWorkspaceByType(sub, kLoadIntoChain, subRequest, &include, subResult);
    if (st.statusCode.isBlank()) {
      std::size_t after = 0;
      for (EngineContext* w = top->nextWorkspace; w; w = w->nextWorkspace) ++after;
      sub->load.addedByInclude = static_cast<int16_t>(after - before);
      setCursorsToRoot(sub);
      continue;
    }
    if (st.statusCode == status::UFANEX || startsWith(st.statusCode, "UIO")) st.statusCode.set(status::UFAINC);
    const std::string name = include.fileName;
    if (engineInitialised()) {
      if (result.resultCode == 0) result.resultCode = kLoadIncludesMissing;
      std::string text = result.messageText;
      if (!text.empty()) text += '\t';
      text += name;
      if (text.size() < kLoadMessageLimit) result.messageText = text;
      st.pendingStatusCode.text[0] = ' ';
    } else {
      // Before the engine has started the pending code is the report: the
      // name also becomes the file name its message shows.
      result.messageText = name;
      platform::setLastFileName(name);
      st.pendingStatusCode = st.statusCode;
    }
    clearStatus(st);
  }
  clearStatus(st);
}

// Puts the chain in the order of the include list.
void orderChainByIncludes(EngineContext* top, const IncludeRecord& include) {
  std::vector<EngineContext*> chain;
  for (EngineContext* w = top->nextWorkspace; w; w = w->nextWorkspace) {
    w->load.loadOrder = kMaxIncludes + 1;
    for (std::size_t i = 0; i < include.includes.size(); ++i) {
      if (upper(include.includes[i].fileName) == upper(nameOf(w)) ||
          upper(include.includes[i].fileName) == upper(w->fileTitle)) {
        w->load.loadOrder = static_cast<int16_t>(i + 1);
        break;
      }
    }
    chain.push_back(w);
  }
  std::stable_sort(chain.begin(), chain.end(),
                   [](const EngineContext* a, const EngineContext* b) { return a->load.loadOrder < b->load.loadOrder; });
  EngineContext** slot = &top->nextWorkspace;
  for (EngineContext* w : chain) {
    w->load.loadOrder = 0;
    *slot = w;
    slot = &w->nextWorkspace;
  }
  *slot = nullptr;
}

// Without an include list: the workspaces whose reading added others to the
// chain (and the target) forget that count and have the boxes of their
// external sections recomputed, now that what those sections show is read.
void refreshAddingWorkspaces(EngineContext* top, EngineContext* target) {
  for (EngineContext* w = top; w; w = w->nextWorkspace) {
    if (w != target && w->load.addedByInclude == 0) continue;
    w->load.addedByInclude = 0;
    if (w->root) refreshExternalSections(w->root);
  }
}

// The 3D part read with the design goes to the workspace's scene when it has
// one (a 3D document); without one the records stay on the workspace for
// the scene that is made for them. A part not wanted, not read or without
// designs is dropped.
void handOverScene(EngineContext* target, const WorkspaceLoadRequest& request) {
  if (!target->sceneLists) return;
  const bool read = engineStatus().statusCode.isBlank() && !request.skipScene &&
                    !target->sceneLists->designs.empty();
  if (!read) {
    freeScene3DLists(&target->sceneLists);
    return;
  }
  if (target->scene3d) loadFoldedState(target);
}

}  // namespace

void makeUnnamedSection(ItemTreeNode* node) {
  node->kind = kSectionNode;
  if (node->record) freeSectionRecord(node->record);
  node->record = newSectionRecord();
}

int* setIntToOne(int* value) {
  *value = 1;
  return value;
}

void moveEndOfFileStatus() {
  EngineStatus& st = engineStatus();
  if (st.statusCode == status::UIFEOF) {
    st.pendingStatusCode = st.statusCode;
    clearStatus(st);
  }
}

bool isForeign3DFileName(std::string_view fileName) {
  return foreign3DFileKind(std::string(fileName).c_str()) != 0;
}

void importForeign3D(EngineContext*, int) { engineStatus().statusCode.set(status::UICSYS); }

void mapOpenFailure() {
  platform::StatusWord& code = engineStatus().statusCode;
  if (code == status::UIFWSP || code == status::FTYPE2) {
    code.set(status::AWSPCE);
    return;
  }
  if (!startsWith(code, "FTYPE")) return;
  // Kinds 3..8, 10, 11 and 13 have no reader in this edition (a drawing of
  // the foreign drawing format, C, is imported by the loader instead).
  static constexpr std::string_view kWithoutReader = "345678BAD";
  if (kWithoutReader.find(code.text[5]) != std::string_view::npos) code.set(status::DRISYS);
}

std::string restoredMessage(int fileKind, int oneUpCount) {
  switch (fileKind) {
    case 1: {
      if (oneUpCount <= 0) return " Workspace restored.";
      if (oneUpCount == 1) return "Workspace restored with 1 embedded oneup";
      char text[64];
      std::snprintf(text, sizeof text, "Workspace restored with %d embedded oneups", oneUpCount);
      return text;
    }
    case 2: return "  Old format workspace restored.";
    case 3: return "  EPSF file restored.";
    case 4: return "  DXF file restored.";
    case 5: return "  DDES file restored.";
    case 6: return "  TREVAN file restored.";
    case 7: return "  HPGL file restored.";
    case 10: return "  ELCEDE file restored.";
    case 11: return "  DDES3 file restored.";
    case 14: return "  DWG/DXF file restored.";
    default: return {};
  }
}

void restoreWorkspaceByType(EngineContext* workspace, int kind, const WorkspaceLoadRequest& request,
                            IncludeRecord* include, WorkspaceLoadResult& result) {
  FileTextScope noProcesses;
  EngineStatus& st = engineStatus();
  FileLayer& fl = engineFiles();
  InterpreterState& machine = engineGlobals().interpreter;
  const int16_t savedOpcode = machine.currentOpcode;

  RestoreOptions options;
  options.fileName = include && !include->fileName.empty() ? include->fileName : nameOf(workspace);
  RestoreRequest rq;
  rq.search = kind == kLoadWithoutCursor || request.search;
  rq.stream = request.stream;
  rq.want3D = !request.skipScene;
  rq.embedFolder = request.externalFolder;
  rq.sectionName = request.sectionName;
  rq.storedCommands = request.runStoredCommands;

  result.outFlag = 0;
  workspace->load.rerunPending = 0;
  LoadSteps steps(fl, workspace, options);
  // The stored command lines are read and kept; nothing here runs them.
  restoreWorkspaceFile(fl, options, rq, steps);

  if (steps.opened) {
    workspace->load.fileKind = 1;
    workspace->load.formatKind = steps.formatKind;
    workspace->load.formatVersion = steps.formatVersion;
    if (request.sectionName.empty() && request.skipScene && steps.formatLevel > 0 && workspace->root)
      workspace->load.foldState = 2;
    if (steps.bridgeSetResult > 1) result.resultCode = steps.bridgeSetResult;
    if (steps.sceneLoadProblem) result.resultCode = steps.sceneLoadProblem;
    if (request.sectionName.empty() && request.skipScene && steps.formatLevel > 0) wrapFoldedRoot(workspace);
    if (request.runStoredCommands) {
      takeStoredCommandResults(workspace, steps, result);
      if (steps.bridgeSetResult > 1) result.resultCode = steps.bridgeSetResult;
    }
    std::string lineTypeMessage;
    const LineTypeCheck lineTypeCheck = servicesOf(workspace).lineTypeCheck;
    if (st.statusCode.isBlank() && lineTypeCheck &&
        lineTypeCheckDue(steps.formatVersion, request.runStoredCommands, result.resultCode) &&
        lineTypeCheck(workspace, lineTypeMessage)) {
      result.resultCode = kLineTypeCheckReported;
      result.messageText = lineTypeMessage;
    }
    moveEndOfFileStatus();
    if (st.statusCode.isBlank()) convertOlderStripping(workspace, steps);
    // The stripping boards' sections in the layout the stripping code
    // works on: the lower board first, then the upper.
    if (st.statusCode.isBlank() && !request.skipScene && workspace->root) {
      (void)refreshFStripTool(workspace);
      (void)refreshMStripTool(workspace);
    }
  } else if (st.statusCode == status::FTYPEC) {
    importForeignDrawing(workspace);
  } else {
    mapOpenFailure();
  }
  if (include) include->oneUpCount = options.oneUpCount;

  machine.currentOpcode = savedOpcode;
  workspace->load.hasDesign = workspace->root ? 1 : 0;

  if (workspace->root && st.statusCode.isBlank()) {
    takeUnits(workspace);
    // The layers the design was saved with locked stay locked.
    loadOverlayLocks(workspace, workspace->mode == 3);
    // The line types and fonts of the design's own tables, as its units read them.
    reloadTypeTables(workspace);
  }
  if (request.runStoredCommands && steps.textFileResult == kTextFileFromCompanion) takeRerunSwitch(workspace);
  if (request.runStoredCommands && workspace->root) noteStandardRerun(workspace);

  if (st.statusCode.isBlank() && include && include->secondName.empty() && kind == kLoadIntoWorkspace &&
      !programRunning() && engineGlobals().commandCode == kRestoreCommand) {
    const std::string line = restoredMessage(workspace->load.fileKind, options.oneUpCount);
    if (!line.empty()) writeLine(textOutput(), line.c_str());
  }
}

EngineContext* loadWorkspaceFile(EngineContext* workspace, const WorkspaceLoadRequest& request,
                                 WorkspaceLoadResult& result) {
  FileTextScope noProcesses;
  EngineStatus& st = engineStatus();
  IncludeRecord include;
  result.outFlag = 0;

  EngineContext* target = workspace;
  bool created = false;
  if (request.kind == kLoadIntoChain) {
    target = getWorkspaceForFile(workspace, request.fileName.c_str());
    created = !target->load.hasDesign && target->load.loadCount == 0;
    if (target->filePath.empty()) target->filePath = request.fileName;
    ++target->load.loadCount;
  } else {
    clearForLoad(target);
    setWorkspaceFileName(target, request.fileName.c_str());
    target->load.loadCount = 1;
  }

  if (!(request.kind == kLoadIntoChain && target->load.hasDesign)) {
    include.fileName = nameOf(target);
    if (isForeign3DFileName(include.fileName)) {
      importForeign3D(target, kForeign3DAsDesign);
    } else {
      restoreWorkspaceByType(target, request.kind, request, &include, result);
    }
  }

  if (st.statusCode.isBlank() && request.kind != kLoadWithoutCursor && target->root) setCursorsToRoot(target);
  handOverScene(target, request);

  EngineContext* top = target->parentWorkspace ? target->parentWorkspace : target;
  if (st.statusCode.isBlank() && top->nextWorkspace) {
    if (request.kind != kLoadIntoChain) result.hasIncludes = !include.includes.empty();
    if (include.includes.size() > 1) orderChainByIncludes(top, include);
    if (target->load.fileKind == 1 || target->load.fileKind == 2) readChainedWorkspaces(top, result, request);
    if (include.includes.empty()) refreshAddingWorkspaces(top, target);
  }

  if (!st.statusCode.isBlank()) {
    if (request.kind == kLoadIntoChain && created) destroyWorkspace(target);
    return nullptr;
  }
  return target;
}

EngineContext* openRelatedWorkspace(EngineContext* workspace, const std::string& fileName, bool search) {
  FileTextScope noProcesses;
  EngineStatus& st = engineStatus();
  EngineContext* target = getWorkspaceForFile(workspace, fileName.c_str());
  if (target->load.hasDesign) return target;
  if (target->filePath.empty()) target->filePath = fileName;
  WorkspaceLoadRequest request;
  request.fileName = fileName;
  request.search = search;
  IncludeRecord include;
  include.fileName = fileName;
  WorkspaceLoadResult result;
  restoreWorkspaceByType(target, kLoadIntoChain, request, &include, result);
  if (!st.statusCode.isBlank()) {
    destroyWorkspace(target);
    clearStatus(st);
    return nullptr;
  }
  setCursorsToRoot(target);
  for (EngineContext* next = target->nextWorkspace; next; next = next->nextWorkspace) {
    if (next->load.hasDesign) continue;
    clearStatus(st);
    IncludeRecord nextInclude;
    nextInclude.fileName = nameOf(next);
    WorkspaceLoadRequest nextRequest;
    nextRequest.search = search;
    restoreWorkspaceByType(next, kLoadIntoChain, nextRequest, &nextInclude, result);
    if (st.statusCode.isBlank()) setCursorsToRoot(next);
  }
  clearStatus(st);
  return target;
}

}  // namespace engine
