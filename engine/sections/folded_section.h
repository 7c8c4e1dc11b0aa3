#pragma once
// Putting a view on the section a workspace's design is shown in.
namespace engine {

struct EngineContext;
struct EngineView;

// The workspace's folded-design section ("FOLDED" below the root when the
// workspace has one, else its current section) becomes the view's section
// and the section new items go into; the view's next item number follows the
// section's last item, rounded up to the view's numbering step (100 in an
// empty section). Nothing without a workspace, a view or a section tree.
void enterFoldedSection(EngineContext* workspace, EngineView* view);

}  // namespace engine
