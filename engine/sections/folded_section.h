#pragma once
// Putting a view on the section a workspace's design is shown in, and the
// numbering state a view takes from it: the next item number after the
// section's last item and where drawing goes on from that item.
namespace engine {

struct EngineContext;
struct EngineView;
struct SectionCursor;

// The workspace's folded-design section ("FOLDED" below the root when the
// workspace has one, else its root) becomes the view's section and the
// section new items go into. The view's step falls back to its default step;
// the next item number is the section's last item rounded down to the step,
// plus the step. A next number above 300.00 leaves the view without a next
// number (0, numbering off); otherwise numbering is on, the number is
// raised to the workspace's lowest number for new items when below it, and
// noteLastItem runs. Nothing without a workspace, a view or a section tree.
void enterFoldedSection(EngineContext* workspace, EngineView* view);
// The numbering part of it for any section: the cursor becomes the section
// new items go into, with the step, next number and last-item note as
// above. Nothing without a workspace, a view or a section.
void enterTargetSection(EngineContext* workspace, EngineView* view, const SectionCursor& cursor);

// The workspace's current and base cursors go to its root and it is marked
// as holding a design; then enterFoldedSection for the view, when one is
// given and the root exists.
void resetToFoldedSection(EngineContext* workspace, EngineView* view);

// A new empty design under the file name: the workspace is marked as
// loaded, gets an empty root section, and the current view (when there is
// one) enters it.
void startNewDesign(EngineContext* workspace, const char* fileName);

// Where drawing goes on: from the item with the highest number not above
// the view's next item number in the view's section, the last point, length
// and direction (1e11 when none is known): a line or arc's end, length and
// end tangent; a dimension's first reference vector (its second pair, turned
// a quarter, when the first is shorter than 0.005); an arrow's shaft; a
// text's anchor, width and angle; a Bezier's end and the vector from its
// last control point.
void noteLastItem(EngineView* view);

}  // namespace engine
