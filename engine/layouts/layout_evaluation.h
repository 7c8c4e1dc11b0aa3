#pragma once
// The evaluation of a layout part for the canvas parts tree: the area, the
// outline and rule lengths placed on its sheet, the size of its contents and
// the checks raised, and the geometric check of its placements.
namespace engine {

struct CLayoutJobInfo;
struct EngineContext;
struct EngineView;

// Fills the job from layout part n (its placements, required quantities
// and check codes) and sums, over the placed parts, count x area, count x
// outline length and count x rule length (times the unit scale); the size
// of the lines of its "LAYOUT" section. All outputs start at 0. False
// without a workspace, for n <= 0, when n's master has no rotation type or
// when the layout cannot be added to the job.
bool evaluateLayoutPart(CLayoutJobInfo& job, EngineContext* workspace, int layoutPart, float* usedArea,
                        float* outlineLength, float* ruleLength, float* contentsWidth, float* contentsHeight);

// Whether two placements of layout part n overlap (their placed outlines,
// offset by half the gutter less 0.1, cross) and whether a placement is
// turned by other than 0 or 180 degrees while the grain highlight is on.
// True when n has placements and both tests ran.
bool checkLayoutPlacements(EngineContext* workspace, int layoutPart, bool* overlap, bool* rotated);

// Shows the layout checks of every undeleted part of the parts container in
// the view, in the container's order. Answers 0.
int showAllLayoutChecks(EngineContext* workspace, EngineView* view);

}  // namespace engine
