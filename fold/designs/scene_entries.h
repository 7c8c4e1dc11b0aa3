#pragma once
// What the scene parts list shows of a 3D scene: which designs it may list,
// the scene's design groups and how they nest, the entry that stands for a
// design (a source design for its copies, a solid model or hardware for the
// designs holding it), and selecting a design the way the list does.
//
// Positions are 1-based places in the scene's design list. A design is a
// source design (its master is itself), a copy (its master is another
// design) or a model holder (no faces of its own, only a solid model or a
// hardware model); the designs of one master, or of one model, form a
// family. This edition keeps no tear pieces, so no design is tearable, and
// no shelf designs.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct DesignGroup;
struct SceneDesign;
struct SolidModel;

// The description of one entry of the list.
struct SceneEntryInfo {
  std::string name;
  int count = 0;  // designs the entry stands for
  bool isModel = false;
  bool isHardware = false;
  int hidden = 0;
  std::vector<std::string> configurations;  // those that hold a saved state
  int faceCount = 0;
  int foldCount = 0;
  void Clear() { *this = SceneEntryInfo{}; }
};

// The design at the position, or null (also without workspace or scene).
SceneDesign* getSceneDesignAt(const engine::EngineContext* workspace, int32_t position);
// The family head of a design: its master for a design with faces, null for
// a model holder.
const SceneDesign* sceneSourceDesign(const SceneDesign* design);
// Whether the design holds hardware (a model of a hardware kind).
bool isHardwareDesign(const SceneDesign* design);
// False for a hidden design while the scene does not show hidden designs
// ("SHINV" 0), false without workspace or scene; true otherwise (also past
// the end of the list).
bool isSceneDesignListed(const engine::EngineContext* workspace, int32_t position);
// Every design at first … last has a selection mark other than none.
bool areSceneDesignsSelected(const engine::EngineContext* workspace, int32_t first, int32_t last);
// The scene's groups, in the reverse of the scene's own order.
std::vector<DesignGroup*> listSceneDesignGroups(const engine::EngineContext* workspace);
// Another group of the scene lies inside the group's range.
bool groupContainsOtherGroup(const engine::EngineContext* workspace, const DesignGroup* group);
// The tightest other group whose range holds the group's (the greatest
// first, then the smallest last; a later group wins a tie).
bool findParentGroup(const engine::EngineContext* workspace, const DesignGroup* group, DesignGroup** parent);
// Describes the list entry for the design at the position (see the header
// comment for families). designPass: designs with faces; otherwise models.
// listedModels collects the models described at the top level.
void describeSceneEntry(const engine::EngineContext* workspace, int32_t position,
                        std::vector<const SolidModel*>* listedModels, const DesignGroup* group,
                        bool designPass, SceneEntryInfo* info, std::vector<int>* positions,
                        const std::set<int>& listable);
// Selects (or deselects) the design at the position as the list does: a
// design inside a group takes its whole group with it, withInstances its
// family outside groups. Nothing for a position outside the list.
void selectSceneDesign(engine::EngineContext* workspace, engine::EngineView* view, int32_t position,
                       bool select, bool withInstances);

}  // namespace fold
