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
// family. This edition keeps no tear pieces, so no design is tearable. The
// boards and display parts of a shelf display are listed only while shown.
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
struct Mesh;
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
SceneDesign* designAt(const engine::EngineContext* workspace, int32_t position);
// The family head of a design: its master for a design with faces, null for
// a model holder.
const SceneDesign* sceneSourceDesign(const SceneDesign* design);
// Whether the design holds hardware (a model of a hardware kind).
bool isHardwareDesign(const SceneDesign* design);
// Whether the design gets an entry of its own: a visible design when it
// heads its family, a hidden one only while the scene shows hidden designs
// ("SHINV"), it heads its family and it is no board or display part of the
// shelves. True past the end of the list, false without workspace or scene.
bool isDesignListed(const engine::EngineContext* workspace, int32_t position);
// Whether the design heads its family in the list: a visible design, or one
// without copies, always; a hidden design with copies only when it is its
// own master and no visible design but its direct copies (those drawn from
// it) has it as master. False past the end of the list.
bool isFamilyHead(const engine::EngineContext* workspace, int32_t position);
// Whether every member first … last (from 1, in the order of the model's
// meshes) of the design's solid model is in the design's selection entry.
// False without a selection, a design or a model with members.
bool areModelMembersSelected(const engine::EngineContext* workspace, const SceneDesign* design, int32_t first,
                             int32_t last);
// The 1-based place of the member in the design's solid model; the number
// of members when it is not one of them.
int32_t memberIndex(const SceneDesign* design, const Mesh* member);
// Gives every source design a name no other source design has: an empty
// name becomes the built-in name 83 ("Unknown"), a taken one "stem_N.ext" with the
// first free N from 2; the family of a renamed design takes the new name.
void makeDesignNamesUnique(engine::EngineContext* workspace);
// The positions of the design's copy family and model family (itself
// included), in scene order.
void familyNumbers(const engine::EngineContext* workspace, int32_t position, std::vector<int>* out);
// The listed positions whose source is the design or which show its model.
void listedFamilyNumbers(const engine::EngineContext* workspace, const SceneDesign* design,
                         std::vector<int>* out, const std::set<int>& listed);
// How many of the design's listed family fall into a top-level group (one
// inside no other); 0 without groups.
int countFamilyInGroups(const engine::EngineContext* workspace, const SceneDesign* design,
                        const std::set<int>& listed);
// Appends the listed positions of the group's range whose design is of the
// design's family; isFirst tells whether the first found is the design.
int collectGroupFamily(const engine::EngineContext* workspace, const DesignGroup* group, const SceneDesign* design,
                       bool* isFirst, std::vector<int>* out, const std::set<int>& listed);
// Every design at first … last has a selection mark other than none.
bool areDesignsSelected(const engine::EngineContext* workspace, int32_t first, int32_t last);
// The scene's groups, in the reverse of the scene's own order.
std::vector<DesignGroup*> listDesignGroups(const engine::EngineContext* workspace);
// Another group of the scene lies inside the group's range.
bool hasNestedGroup(const engine::EngineContext* workspace, const DesignGroup* group);
// The tightest other group whose range holds the group's (the greatest
// first, then the smallest last; a later group wins a tie).
bool findParentGroup(const engine::EngineContext* workspace, const DesignGroup* group, DesignGroup** parent);
// Describes the list entry for the design at the position (see the header
// comment for families). designPass: designs with faces; otherwise models.
// listedModels collects the models described at the top level.
void fillTreeEntry(const engine::EngineContext* workspace, int32_t position,
                        std::vector<const SolidModel*>* listedModels, const DesignGroup* group,
                        bool designPass, SceneEntryInfo* info, std::vector<int>* positions,
                        const std::set<int>& listable);
// Selects (or deselects) the design at the position as the list does: a
// design inside a group takes its whole group with it, withInstances its
// family outside groups; a member above 0 picks that member (from 1) of the
// design's solid model alone and marks the design as part-selected. With
// keepGroupMarks a selection keeps the designs selected so far, and the
// other designs of the group, as secondary ones (mark 7). Nothing for a
// position outside the list.
void selectFromTree(engine::EngineContext* workspace, engine::EngineView* view, int32_t position,
                    bool select, bool withInstances, int32_t member = 0, bool keepGroupMarks = false);

}  // namespace fold
