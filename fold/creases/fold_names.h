#pragma once
// What a fold takes from the flat design line under it: its preset angle,
// its reverse and v-notch flags and the second value of a recomposed line
// type, and its name "(path,number)" (the line's section path without its
// leading ':' and its item number in units, "%4.2f"), by which saved fold
// states and copies find the fold again; also the filters that choose what
// of a design is loaded into the 3D scene.
//
// Angles of line types are degrees in the table and radians on the fold
// (0.01745329 a degree). The marker byte of a design line carries the side
// of a v-notch in its units digit (0 to 4 one side, 5 to 9 the other).
#include <cstdint>
#include <string>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
struct ItemFilter;
struct ItemTreeNode;
struct SectionCursor;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// The preset angle, reverse flag and v-notch flag of the fold from the
// design items lying under the midpoints of its fold line's elements; the
// elements become reverse creases (8) or creases (2). Nothing without design
// items or when no design item lies under the line.
void readFoldAngleFromDesign(engine::EngineContext* workspace, const engine::Item* designItems,
                             SceneDesign* design, Fold* fold);
// The same for every fold of the design.
void readDesignFoldAngles(engine::EngineContext* workspace, const engine::Item* designItems, SceneDesign* design);

// Names the fold after the straight or arc line of the workspace (classes
// 0..2 and 100 on, generic types 1 and 2) that runs under both points at 0.4
// and 0.6 of its line (brought into design coordinates through the inverse
// of the design transform), within 0.02, else within the widest bend width
// of the workspace's v-notch types plus 0.02. The name replaces the fold's;
// false when no line was found.
bool nameFoldFromDesign(engine::EngineContext* workspace, const engine::Transform2D& designTransform,
                        SceneDesign* design, Fold* fold);
// Every fold of the design without a name whose line asks for an angle (a
// preset angle above 1e-5 in magnitude) is named after its line in the
// workspace (nameFoldFromDesign), so that its saved state can be found again.
void namePresetFolds(engine::EngineContext* workspace, const engine::Transform2D& designTransform,
                     SceneDesign* design);
// The key of an item in its section, as folds are named after their lines:
// "(path,number)", the section path without its leading ':' and the item
// number in units ("%4.2f").
std::string foldItemKey(const engine::SectionCursor& cursor, const engine::Item& item);
// The name of the design line nearest to the point (carried through the
// design-side transform first) within 7, a fold line counting 0.03 farther
// and a tear tape 100 farther; "" when none. The length of the name.
int32_t nameOfLineNear(engine::EngineContext* workspace, const engine::Transform2D& sideTransform,
                       engine::Point2D point, std::string* out);
// The last straight or arc item of the section within 0.02 of the point;
// null when none.
engine::Item* lineNearPoint(engine::EngineContext* workspace, engine::Point2D point, engine::ItemTreeNode* section);

// The section classes loaded into 3D: "0,19..21,100..899,991.." for the
// alternative load, else "0..2,8,12,17,23..25,100..899,908..909,991..", in
// an all-pass filter.
void loadClassFilter(engine::EngineContext* workspace, const engine::EngineView* view, bool alternative,
                     engine::ItemFilter* filter);
// The items of the part to load: the saved selection text "STATE.OVSON$"
// (item numbers) when there is one, else the items of canvas part n.
void loadItemFilter(engine::EngineContext* workspace, int32_t part, engine::ItemFilter* filter);

}  // namespace fold
