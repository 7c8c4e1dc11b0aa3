#include "engine/context/workspace_services.h"

#include <atomic>

#include "engine/context/workspace.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {
std::atomic<int32_t> workspaceCounter{0};

std::string titleOf(const char* fileName) {
  std::string name = fileName ? fileName : "";
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool sameTitle(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

EngineContext* topOf(EngineContext* workspace) {
  return workspace->parentWorkspace ? workspace->parentWorkspace : workspace;
}
}  // namespace

void constructFrontEndRecord(FrontEndRecord* record) { initFrontEndRecord(record); }
void initFrontEndRecord(FrontEndRecord* record) {
  record->text.clear();
  record->textSettings = DesignTextSettings{};
  record->partDetach = 0;
  record->partUndoMode = 0;
}

void assignWorkspaceSerial(EngineContext* workspace) { workspace->serial = ++workspaceCounter; }

void appendWorkspaceToChain(EngineContext* workspace, EngineContext** chain) {
  EngineContext** slot = chain;
  while (*slot) slot = &(*slot)->nextWorkspace;
  *slot = workspace;
  workspace->nextWorkspace = nullptr;
}

EngineContext* findWorkspaceByName(EngineContext* workspace, const char* name) {
  if (!workspace) return nullptr;
  std::string title = titleOf(name);
  // The chain starts at its head, the top workspace itself.
  for (EngineContext* link = topOf(workspace); link; link = link->nextWorkspace)
    if (sameTitle(link->fileTitle, title)) return link;
  return nullptr;
}

EngineContext* getWorkspaceForFile(EngineContext* workspace, const char* fileName) {
  if (EngineContext* found = findWorkspaceByName(workspace, fileName)) return found;
  EngineContext* sub = newWorkspace(servicesOf(workspace));
  sub->fileTitle = titleOf(fileName);
  sub->kind = kExternalWorkspaceKind;
  // Without a workspace there is no chain: the new one stands alone.
  if (!workspace) return sub;
  EngineContext* top = topOf(workspace);
  sub->parentWorkspace = top;
  appendWorkspaceToChain(sub, &top->nextWorkspace);
  return sub;
}

void destroyWorkspace(EngineContext* workspace) {
  if (!workspace) return;
  if (EngineContext* top = workspace->parentWorkspace) {
    for (EngineContext** slot = &top->nextWorkspace; *slot; slot = &(*slot)->nextWorkspace) {
      if (*slot == workspace) {
        *slot = workspace->nextWorkspace;
        break;
      }
    }
  }
  workspace->nextWorkspace = nullptr;
  releaseWorkspace(workspace);
  freeWorkspaceRecord(&workspace);
}

void releaseWorkspaceData(EngineContext* workspace) {
  if (workspace) releaseWorkspace(workspace);
}

void clearWorkspaceMarks(EngineContext* workspace) {
  workspace->bendLoops.clear();
  workspace->loops.clear();
  workspace->panelLoops.clear();
  workspace->outlineState = kOutlineStateCleared;
}

namespace {
// A part slot's settings; the outline stays with the source.
void clonePartEntry(const PartEntry& source, PartEntry* destination) {
  destination->box = source.box;
  destination->boxStale = source.boxStale;
  destination->outline = nullptr;
  destination->outlineBox = source.outlineBox;
  destination->outlineStale = source.outlineStale;
  destination->deletedCache = source.deletedCache;
  destination->typeCache = source.typeCache;
}

// The owned members, and those that point into the source's own tree or
// chain, start empty in the clone: it shares nothing it would free.
void startCloneContentsEmpty(EngineContext* destination) {
  // A clone starts with an empty history of its own.
  clearUndoHistory(destination);
  initUndoState(&destination->undo);
  destination->currentSection = SectionCursor{};
  destination->savedCursor = SectionCursor{};
  destination->pickedItems.reset();  // picks belong to the workspace they were made in
  destination->hasPicks = 0;
  initVariableStore(destination->variables.store);
  destination->nextWorkspace = nullptr;
  destination->parentWorkspace = nullptr;
  destination->useCount = 0;
  destination->markState = WorkspaceMarks{};  // marks belong to the workspace that got them
  destination->root = nullptr;
  destination->costingTables.reset();  // a copy is costed afresh
  destination->scene3d = nullptr;  // the scene stays with its workspace
  destination->sceneLists = nullptr;  // so do the 3D records read with its file
  destination->relatedWorkspace = nullptr;
  destination->scratch.clear();
  destination->loops.clear();     // outlines of the source's design
  destination->bendLoops.clear();
  destination->panelLoops.clear();
  destination->logChannel = 0;    // the command log stays with its workspace
  // Repeated instances and congruent instances own their item copies and
  // boxes: they stay with the workspace that defined them.
  destination->repeat = RepeatState{};
  destination->congruent.master = nullptr;
  destination->congruent.instances = nullptr;
  destination->congruent.instanceCount = 0;
  destination->congruent.replicationFailed = 0;
}

// The sheets with copies of their attached items.
void cloneSheetList(const CanvasSheetList& source, CanvasSheetList* destination) {
  destination->sheets.clear();
  for (const CanvasSheet& sheet : source.sheets) {
    CanvasSheet copy;
    copy.box = sheet.box;
    copy.firstKind = sheet.firstKind;
    copy.secondKind = sheet.secondKind;
    copy.placement = sheet.placement;
    copy.items.reset(copyItemList(sheet.items.get()));
    copy.frameFlags = sheet.frameFlags;
    destination->sheets.push_back(std::move(copy));
  }
  destination->showOutlines = source.showOutlines;
}

void cloneParts(const EngineContext& source, EngineContext* destination) {
  destination->partCount = source.partCount;
  destination->currentPartNumber = source.currentPartNumber;
  destination->isolateCurrentPart = source.isolateCurrentPart;
  destination->selectedPart = source.selectedPart;
  destination->selectionMode = source.selectionMode;
  destination->staleOutlineCount = source.staleOutlineCount;
  for (int part = 0; part < kPartSlots; ++part) clonePartEntry(source.parts[part], &destination->parts[part]);
  destination->activeParts = source.activeParts;
  destination->lowestNewItemNumber = source.lowestNewItemNumber;
}

void cloneDimensionSettings(const EngineContext& source, EngineContext* destination) {
  destination->extensionGap = source.extensionGap;
  destination->extensionLength = source.extensionLength;
  destination->fixedExtensionSearch = source.fixedExtensionSearch;
  destination->tolerancePrefix = source.tolerancePrefix;
  destination->toleranceSeparator = source.toleranceSeparator;
}
}  // namespace

void cloneWorkspace(const EngineContext* source, EngineContext* destination) {
  if (!source || source == destination) return;
  // Every field of EngineContext is copied or started empty here. A field
  // added to the record belongs in one of the two; then update the size.
#if defined(__x86_64__) && defined(__GLIBCXX__)
  static_assert(sizeof(EngineContext) == 51448, "copy the new EngineContext field in cloneWorkspace");
#endif
  startCloneContentsEmpty(destination);
  destination->services = source->services;
  destination->variables.store.resolvers = source->variables.store.resolvers;
  destination->variables.store.records = source->variables.store.records;
  destination->status = source->status;
  destination->tolerance = source->tolerance;
  destination->unitFactor = source->unitFactor;
  copyItemFilter(&source->filter, &destination->filter);
  destination->frontEndState = source->frontEndState;
  destination->textDefaults = source->textDefaults;
  destination->serial = source->serial;
  cloneParts(*source, destination);
  cloneSheetList(source->sheetList, &destination->sheetList);
  destination->lineTypeClearances = source->lineTypeClearances;
  destination->highlightedRubber = source->highlightedRubber;
  destination->textUnit = source->textUnit;
  destination->mode = source->mode;
  destination->outlineState = source->outlineState;
  destination->fileTitle = source->fileTitle;
  destination->filePath = source->filePath;
  destination->kind = source->kind;
  destination->markerFlag = source->markerFlag;
  destination->overlayLocks = source->overlayLocks;
  destination->currentLayer = source->currentLayer;
  destination->bridgeSettings = source->bridgeSettings;
  destination->pickSettings = source->pickSettings;
  destination->editedPlacement = source->editedPlacement;
  destination->adjacentMargin = source->adjacentMargin;
  destination->designSettings = source->designSettings;
  destination->lineTypeWorkspaces = source->lineTypeWorkspaces;
  destination->lineTypes = source->lineTypes;
  destination->reservedLineTypeNames = source->reservedLineTypeNames;
  cloneDimensionSettings(*source, destination);
  destination->fonts = source->fonts;
  destination->storedCommands = source->storedCommands;
  destination->storedCommandGroups = source->storedCommandGroups;
  destination->storedTextLines = source->storedTextLines;
  destination->rebuilding = source->rebuilding;
  // What the file was; the clone's tree starts empty, so it holds no design.
  destination->load = source->load;
  destination->load.hasDesign = 0;
  destination->load.baseSection = SectionCursor{};
  destination->relaxed = source->relaxed;
  destination->bendOutlineValid = source->bendOutlineValid;
  destination->modificationTime = source->modificationTime;
  destination->drawingDefaults = source->drawingDefaults;
  destination->drawingFontCode = source->drawingFontCode;
  destination->plotStyles = source->plotStyles;
  destination->statementSwitches = source->statementSwitches;
}

}  // namespace engine
