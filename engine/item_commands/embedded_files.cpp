/*
 * Takes an embedded design out of a workspace in two passes. The first collects the external
 * sections that show the design, the second deletes them, so the tree does not change while its
 * item numbers are being walked. The design's name is read from the current command's parameters,
 * and failures go to the global status code.
 */
#include "engine/item_commands/embedded_files.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/parser/keywords.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The external sections below the section whose content is the workspace,
// as (parent, number) pairs; the walk does not enter external content.
void externalSectionsOf(ItemTreeNode* section, const EngineContext* content,
                        std::vector<std::pair<ItemTreeNode*, int16_t>>& out) {
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, static_cast<int16_t>(n));
    if (node == nullptr) continue;
    if (node->kind == kExternalNode) {
      // Sections are matched by the workspace they point to, not by name, so differently named
      // sections showing the same design are found as well.
      if (node->record->ref != nullptr && node->record->ref->workspace == content)
        out.emplace_back(section, static_cast<int16_t>(n));
    } else if (node->kind == kSectionNode) {
      externalSectionsOf(node, content, out);
    }
  }
}

}  // namespace

void removeEmbeddedFile(EngineContext* workspace) {
  EngineGlobals& g = engineGlobals();
  if (workspace == nullptr || workspace->root == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  std::string name;
  getTextParamAsString(g, optionKeywordNumber("EMBED"), name);
  EngineContext* embedded = name.empty() ? nullptr : findWorkspaceByName(workspace, name.c_str());
  // The workspace itself and workspaces of another kind are refused, so the name can only reach an
  // embedded file.
  if (embedded == nullptr || embedded == workspace || embedded->kind != kExternalWorkspaceKind) {
    g.statusCode.set(status::UFANEX);
    return;
  }
  std::vector<std::pair<ItemTreeNode*, int16_t>> sections;
  externalSectionsOf(workspace->root, embedded, sections);
  // Freeing the last section that uses the file releases its workspace.
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) deleteItemByNumber(it->first, it->second);
  // The deletions may already have released the workspace, so embedded may no longer be read. The
  // name is looked up again, and only a result with the same address is destroyed.
  if (findWorkspaceByName(workspace, name.c_str()) == embedded) destroyWorkspace(embedded);
}

}  // namespace engine
