#include "engine/sections/folded_section.h"

#include <algorithm>
#include <cstdint>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"

namespace engine {

namespace {
constexpr int32_t kHighestItemNumber = 32767;
}  // namespace

void enterFoldedSection(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view || !workspace->root) return;
  SectionCursor cursor = workspace->currentSection;
  if (ItemTreeNode* folded = lookupSection(workspace, workspace->root, "FOLDED")) {
    cursor = SectionCursor{};
    cursor.workspace = workspace;
    cursor.section = folded;
  }
  if (!cursor.section) return;
  view->sectionCursor = cursor;
  view->targetCursor = cursor;
  const int32_t step = view->viewNumberStep > 0 ? view->viewNumberStep : 100;
  const int32_t next = (lastItemNumber(cursor.section) / step + 1) * step;
  view->viewItemNumber = static_cast<int16_t>(std::min(next, kHighestItemNumber));
  view->flags[1] = 1;  // the next item number is valid
}

}  // namespace engine
