#pragma once
// The records of hardware placed on a design (clips, hooks, handles, shelf
// supports): a section of class 907 whose entries 1.00 to 7.00 are named
// sub-sections describing it, read into a HardwareRecord; the mate name
// test that keeps hardware names unique in a scene, the next free mate
// number, the parameter text of a hardware mate over the copies of its
// design, and the midpoint of a hardware placement.
//
// Entries (compared on the leading characters of the sub-section's name):
// 1.00 "L%d" the outline (longer than 0.05), 2.00 "W%x" a line, 3.00
// "NAME%d" the name text, 4.00 "SIDE%d", 5.00 "TEXTA" the label text, 6.00
// "HWFNAME" (file name, second text, a line) or "PARAM%d" (the parameter
// text), 7.00 "HWPROXY" the proxy design's name. 1.00, 3.00, 4.00 and 5.00
// must be there.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/model/hardware_record.h"

namespace engine {
struct EngineContext;
struct ItemTreeNode;
struct TextItem;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;

// Whether a mate of any design of the workspace's scene has the name.
[[nodiscard]] bool isMateNameUsed(engine::EngineContext* workspace, const std::string& name);

// 1 + the highest mate number of all designs of the workspace's scene (1
// without mates).
[[nodiscard]] int32_t nextMateNumber(engine::EngineContext* workspace);

// The status of makeMateParamText when the text would pass its length.
inline constexpr int kParamTextTooLong = 11;
inline constexpr size_t kParamTextLimit = 3699;

// The parameter text of a hardware mate: for every copy of the mate's
// design (the designs of its master, in scene order) the mate matching it
// (same anchor, name and kind; the last one of a design). The head
// "parts,partMpartSsideSgroupIstackOvalue" comes from the base mate (the
// first match with all its partner slots filled, else the first match);
// each design then adds a blank and a word: "0" without a match, else its
// mate number, "M%d" "S%d" "I%d" "O%d" for the values that differ from the
// base mate's, 'B' when connected and `mark` is set (else 'A'), and its
// part count - 1 partner numbers separated by ','. 0, or kParamTextTooLong
// (the text kept as far as it came) when it would pass 3699 characters.
[[nodiscard]] int makeMateParamText(engine::EngineContext* workspace, const Mate* mate, std::string* text,
                                    bool mark);

// Where a piece of hardware sits: on face `faceNumber` (1-based) of the
// design, between two points of the flat face.
struct HardwarePlacement {
  SceneDesign* design = nullptr;
  int16_t faceNumber = 0;
  std::array<engine::Point2D, 2> points{};
};
// Adds the midpoint of the placement's two points, carried to the design's
// space through its face, to *sum; 1, or 0 (nothing added) when the
// placement has no design or face, or the face cannot map the points.
[[nodiscard]] int addHardwareMidpoint(const HardwarePlacement& placement, engine::Point3D* sum);

// The groups of the design's solid model linked again to the design's
// section: the sections named "G%d" found walking its entries upward give
// their numbers to the model's groups in list order; each group then gets
// the section "G<number>" of the design's section, that section's "CLIP"
// section and its entry at 2.00 (null where missing), and each use of a
// group takes the group's entry. Nothing for a design without a model.
void relinkModelGroups(engine::EngineContext* workspace, SceneDesign* design);
// relinkModelGroups for every design of the workspace's scene with a model.
void relinkAllModelGroups(engine::EngineContext* workspace);

// The first free names base + n (and base + (n + 1) when count > 1), n from
// 1: a name is taken when a hardware section of the design workspace bears
// it or, with checkMates, a mate of the scene has it. When the second is
// taken the search goes on after it.
// Each hardware part of the canvas (part type 5) gets as its copy count the
// number of the canvas's hardware sections (class 907) that name a hardware
// file and whose name text is the part's "STDR.P%d.NAME$" (a section counts
// for the last part of that name); parts without such a section keep their
// count. Every count set turns the undo flag on.
void countHardwarePartCopies(engine::EngineContext* workspace);

void makeUniqueHardwareName(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                            bool checkMates, const std::string& base, int count, std::string* first,
                            std::string* second);

}  // namespace fold
