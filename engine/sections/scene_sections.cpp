/*
 * Replaces the workspace's whole section tree with a fresh root holding the folded and unfolded
 * sections and, on request, a first design section. The old tree is freed first, then the new
 * sections are defined, the workspace is reset to the folded section, and the old fold variables
 * are deleted.
 */
#include "engine/base/engine_status.h"
#include "engine/sections/scene_sections.h"

#include "engine/context/workspace.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

void build3DSectionTree(EngineContext* workspace, bool withDesign) {
  if (!workspace) return;
  // Frees everything under the old root, so no node pointer taken from it may be used after this
  // call.
  if (workspace->root) freeItemTree(&workspace->root);
  workspace->root = newNamedSectionNode("");
  defineSection(newNamedSectionNode(""), "FOLDED", kFoldedSectionNumber, workspace->root);
  defineSection(newNamedSectionNode(""), "UNFOLDED", kUnfoldedSectionNumber, workspace->root);
  if (withDesign) defineSection(newNamedSectionNode(""), "D1", kFirstDesignSectionNumber, workspace->root);
  resetToFoldedSection(workspace, nullptr);
  // The fold variables describe the designs of the old tree.
  deleteVariable(&workspace->variables.store, engineStatus().statusCode, "FOLD.NBASES");
  deleteVariable(&workspace->variables.store, engineStatus().statusCode, "FOLD.");
}

}  // namespace engine
