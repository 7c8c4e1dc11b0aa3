#include "engine/context/workspace_services.h"

#include <atomic>

#include "engine/context/workspace.h"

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

void constructFrontEndRecord(FrontEndRecord* record) { record->text.clear(); }
void initFrontEndRecord(FrontEndRecord* record) { record->text.clear(); }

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
  for (EngineContext* sub = topOf(workspace)->nextWorkspace; sub; sub = sub->nextWorkspace)
    if (sameTitle(sub->fileTitle, title)) return sub;
  return nullptr;
}

EngineContext* getWorkspaceForFile(EngineContext* workspace, const char* fileName) {
  if (EngineContext* found = findWorkspaceByName(workspace, fileName)) return found;
  EngineContext* top = topOf(workspace);
  EngineContext* sub = newWorkspace();
  sub->fileTitle = titleOf(fileName);
  sub->parentWorkspace = top;
  sub->kind = kExternalWorkspaceKind;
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

void clearWorkspaceMarks(EngineContext* workspace) { workspace->outlineState = kOutlineStateCleared; }

void cloneWorkspace(const EngineContext* source, EngineContext* destination) {
  if (!source || source == destination) return;
  ItemFilter filter{};
  copyItemFilter(&source->filter, &filter);
  resetItemFilter(&destination->filter);
  *destination = *source;
  destination->filter = filter;
  // The destination's contents start empty: it shares nothing it would free.
  destination->root = nullptr;
  destination->nextWorkspace = nullptr;
  destination->parentWorkspace = nullptr;
  destination->useCount = 0;
  destination->scratch.clear();
  for (PartEntry& part : destination->parts) part.outline = nullptr;
  destination->currentSection = SectionCursor{};
  destination->savedCursor = SectionCursor{};
}

}  // namespace engine
