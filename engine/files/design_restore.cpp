/*
 * Supplies the steps that restoreWorkspaceFile runs to bring a stored design into a workspace, and
 * a walk over the resulting section tree. The steps share one converter, one design reader and one
 * list of images: the converter is started and given its code page before the steps that convert
 * texts, and the reader collects items until insertReadItems builds the tree from them. Most steps
 * hand over to a free function and keep its answer in a public field.
 */
#include "engine/files/design_restore.h"

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/files/bridge_tables.h"
#include "engine/files/design_variables.h"
#include "engine/files/settings_upgrade.h"
#include "engine/files/stored_commands.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"

namespace engine {

// Keeps references to the layer and the options, so both must outlive this object.
DesignRestoreSteps::DesignRestoreSteps(FileLayer& fl, EngineContext* workspace, RestoreOptions& options)
    : fl_(fl), workspace_(workspace), options_(options) {}

// Frees the images that readNamedSection left in the list; the list belongs to this object.
DesignRestoreSteps::~DesignRestoreSteps() { freeItemList(&images_); }

void DesignRestoreSteps::freeLineTypesAndFonts() { freeTypeTables(workspace_); }

void DesignRestoreSteps::startCodePageConverter() { initCodePageConverter(converter_); }

void DesignRestoreSteps::takeFileFormat(const WorkspaceFile& file) {
  formatKind = file.formatKind;
  formatVersion = file.formatVersion;
}

void DesignRestoreSteps::readCodePage(WorkspaceFile& file) {
  readWorkspaceCodePage(converter_, fl_, file, &options_);
}

void DesignRestoreSteps::writeEmbeddedFiles(WorkspaceFile& file, const std::string& folder) {
  readExternalFileList(folder, fl_, file, converter_);
}

// The stream is tied to the file first because both passes read with it. Only the first pass's
// answer is kept, and the second runs only when the first left no status.
void DesignRestoreSteps::countBridgeSets(WorkspaceFile& file) {
  reader_.stream.file = streamFileInfo(file);
  bridgeSetResult = readBridgeSetTables(&options_, fl_, file, reader_.stream, 1);
  if (fl_.status.isBlank()) readBridgeSetTables(&options_, fl_, file, reader_.stream, 2);
}

bool DesignRestoreSteps::readEmbeddedOneUps(WorkspaceFile& file) {
  // The engine:: prefix is needed: the member of the same name hides the free function.
  return engine::readEmbeddedOneUps(fl_, file, reader_, &options_, converter_) != 0;
}

void DesignRestoreSteps::readNamedSection(WorkspaceFile& file, const std::string& name) {
  engine::readNamedSection(name, fl_, file, reader_, &options_, converter_, &images_);
}

bool DesignRestoreSteps::insertReadItems(WorkspaceFile& file) {
  bool texts = false;
  ItemTreeNode* top = engine::insertReadItems(workspace_, fl_, file, reader_, converter_, texts);
  // Without a new tree the workspace keeps its old one. Otherwise the old tree is freed and the
  // section cursor rebuilt, since it could still point into the freed nodes.
  if (top) {
    freeItemTree(&workspace_->root);
    workspace_->root = top;
    workspace_->currentSection = SectionCursor{};
    workspace_->currentSection.workspace = workspace_;
    workspace_->currentSection.section = top;
  }
  return texts;
}

void DesignRestoreSteps::readVariables(WorkspaceFile& file) {
  readWorkspaceVariables(workspace_, fl_, file, &options_, converter_);
}

void DesignRestoreSteps::readStoredCommands(WorkspaceFile& file) {
  storedCommandsResult = engine::readStoredCommands(workspace_, fl_, file, storedCommandsMessage, converter_);
}

void DesignRestoreSteps::readTextFile(WorkspaceFile& file) {
  textFileResult = readWorkspaceTextFile(workspace_, fl_, file, options_.fileName, textFileMessage);
}

void DesignRestoreSteps::recomputeSectionBoxes() { refreshWorkspaceBoxes(workspace_); }

void DesignRestoreSteps::applyUserLineTypes() { engine::applyUserLineTypes(workspace_); }

void DesignRestoreSteps::nameUserLineTypes() {
  engine::nameUserLineTypes(workspace_, false, engineStatus().statusCode);
}

// The steps object lives only for this call, so its result fields are gone on return; what lasts
// is in the workspace, the options and fl.
void restoreDesign(FileLayer& fl, EngineContext* workspace, RestoreOptions& options, const RestoreRequest& request) {
  DesignRestoreSteps steps(fl, workspace, options);
  restoreWorkspaceFile(fl, options, request, steps);
}

namespace {

void visitEntries(const ItemTreeNode* section, int depth,
                  const std::function<void(const SectionEntry&, int)>& visit) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    visit(entry, depth);
    // An external section is visited as an entry but not entered.
    if (entry.section && entry.section->kind != kExternalNode) visitEntries(entry.section, depth + 1, visit);
  });
}

}  // namespace

// A section without a record is not visited itself and its entries are at depth 0; one with a
// record is at depth 0 and its entries at depth 1.
void walkSectionTree(const ItemTreeNode* section, const std::function<void(const SectionEntry&, int)>& visit) {
  if (!section) return;
  if (!section->record) return visitEntries(section, 0, visit);
  // A named section is an entry itself, at depth 0.
  visit(SectionEntry{nullptr, const_cast<ItemTreeNode*>(section)}, 0);
  if (section->kind != kExternalNode) visitEntries(section, 1, visit);
}

}  // namespace engine
