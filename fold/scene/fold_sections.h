#pragma once
// The section tree that holds the folded model of a workspace's 3D scene,
// and the binding of designs and faces to their sections by name. The
// records of the folded model do not own these sections; their pointers go
// stale whenever sections are renumbered, deleted, restored or undone, and
// are found again here.
//
// The tree (item numbers in hundredths):
//   root (blank name)
//     "FOLDED"    2.00   sections of the folded scene
//     "UNFOLDED"  3.00   one section per design (the scene's sceneSection)
//       "D%d"            the design at that 1-based position in the scene;
//                        0.10 after the last, 0.01 after it when UNFOLDED's
//                        lowest number is 0.01
//         "FACE%d" 0.10 x k   face k of the design
//           "OUTSIDE" 1.00, "INSIDE" 2.00, "PRINT" 3.00, "BACKPRINT" 4.00
//
// Binding never makes sections; initFoldSectionTree and addDesignSection
// do. A missing section leaves its pointer null, except in
// bindFaceSections, where it is a fold fault.
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
struct Item;
struct ItemFilter;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Builds the root with FOLDED and UNFOLDED (and "D1" in UNFOLDED with the
// first-design flag) when the workspace has no section tree yet, makes the
// root the workspace's tree with its current section there, sets the
// workspace's status to 1, defines "FOLD." and "FOLD.NBASES" (existing
// variables stay) and binds the scene's UNFOLDED section. False when the
// workspace already holds a tree (nothing changes) or has none to make.
[[nodiscard]] bool initFoldSectionTree(engine::EngineContext* workspace, bool firstDesign);

// The direct sub-section of that exact name (names such as "D-3" that a
// section path cannot spell are found as well); null when there is none.
engine::ItemTreeNode* childNamed(engine::ItemTreeNode* parent, const char* name);

// The scene's sceneSection = the root's "UNFOLDED" (null when missing).
void bindUnfoldedSection(engine::EngineContext* workspace);
// The scene's "UNFOLDED" section, made (with the workspace's section tree
// when it has none) when missing, and bound; null without a scene.
engine::ItemTreeNode* ensureUnfoldedSection(engine::EngineContext* workspace);
// The design's section = "D%d" with its position, in UNFOLDED; nothing for a
// design not in the scene's list.
void bindDesignSection(engine::EngineContext* workspace, SceneDesign* design);
// bindUnfoldedSection, then every design of the list gets "D%d" with its
// position.
void bindDesignSections(engine::EngineContext* workspace);

// The section the design's faces live in: the section of the design at its
// source position in the scene's list (its own section without one). While
// that section is missing or empty and the position is 2 or more, the walk
// goes back one design, and the design keeps the lowered position; it stops
// at the scene's current design. A copy without a source position takes its
// master's. The answer may be empty or null.
engine::ItemTreeNode* getDesignSection(engine::EngineContext* workspace, SceneDesign* design);
// The same for a caller without the scene at hand: a copy (a master other
// than itself) takes its master's section, its own when the master's is
// missing or empty.
engine::ItemTreeNode* getDesignSection(SceneDesign* design);

// Each face k of the design gets "FACE%d" with k under the design's section
// (binding the design sections first when it has none or an empty one).
void rebindFaceSections(engine::EngineContext* workspace, SceneDesign* design);

// The full binding of a design's faces (nothing for a solid-model design):
// the design section, each face's FACE%d and OUTSIDE (a missing one is a
// fold fault), the outline as OUTSIDE's items in one list, the outline state
// (2 when an element after the first has line type 99 or does not start
// where the one before it ends, else 1), and INSIDE, PRINT and BACKPRINT
// where present.
void bindFaceSections(engine::EngineContext* workspace, SceneDesign* design);

// Puts the face's print node back under its FACE section as "PRINT" (3.00)
// and its back-print node as "BACKPRINT" (4.00), each only when the FACE
// section has no section of that name and the node hangs in no section.
void attachPrintSections(engine::EngineContext* workspace, Face* face);

// Rebuilds the face's print background: "BG" (0.90, class 999, margin mode
// 10) in its PRINT section holds a copy of the outline, continuing items
// merged, joined into its closed loops when the outline was split (outline
// state other than 0), every element of line type 14 but those of line type
// 99. A face without PRINT gets one under its FACE section first. False
// (nothing made) for a face without outline, or without either section.
bool makeFacePrintBackground(engine::EngineContext* workspace, Face* face);
// Prepares a section tree for loading into 3D: a section of line and arc
// items only (and at most 29,800 of them) has its runs of short straight
// pieces that approximate arcs replaced by those arcs (tolerance 0.01,
// pieces shorter than 1.0; refitFacetedArcs), the items renumbered after
// the section's last number below 298.00; other sections pass the same on
// to their named sub-sections. Returns how many runs were replaced.
int refitSectionArcs(engine::EngineContext* workspace, engine::ItemTreeNode* section);
// The item number a new design section takes in UNFOLDED: the last number
// plus 0.01 when the lowest number is 0.01, else plus 0.10.
int16_t nextDesignSectionNumber(const engine::ItemTreeNode* unfolded);
// Re-finds UNFOLDED and the design's own "D%d" section; a copy made from
// an earlier design of the scene (source position from 1 to below its own)
// also has that design's section bound again.
void rebindCopiedDesignSection(engine::EngineContext* workspace, SceneDesign* design);
// bindDesignSections, then rebindFaceSections of every design from the
// given one to the end of the scene's list.
void rebindAllFaceSections(engine::EngineContext* workspace, SceneDesign* first);
// Names and numbers the design's section "D%d" with n in UNFOLDED, the last
// number given plus 0.01 when UNFOLDED's lowest number is 0.01, else plus
// 0.10 (with makeNew on a new node, else on the design's own section); the
// scene's design count becomes n. The mark bytes of the folds' line items
// are cleared and each fold's reversed flag follows the line type of its
// edge. With makeNew every face k gets "FACE%d" (0.10 k) holding its
// outline node as "OUTSIDE" (1.00, marks cleared), its hole node as
// "INSIDE" (2.00), its print sections and print background; then all face
// sections are bound again and this design's in full.
void makeDesignSections(engine::EngineContext* workspace, SceneDesign* design, int32_t n, int16_t lastNumber,
                        bool makeNew);
// The sections of a design just appended to the scene: with fewer than two
// designs the spare node (when given) is emptied and becomes UNFOLDED (3.00)
// when the root has none, counting from 0; otherwise UNFOLDED loses the
// sections beyond the earlier designs and the count goes on from its last
// number. makeDesignSections then makes them new, numbered by the count.
void addDesignSections(engine::EngineContext* workspace, SceneDesign* design, engine::ItemTreeNode* spare);
// Makes the section "D%d" for the design at its position in UNFOLDED,
// numbered by nextDesignSectionNumber (an existing section of that name is
// kept as it is), and binds it.
// Null without a scene, UNFOLDED or a position.
engine::ItemTreeNode* addDesignSection(engine::EngineContext* workspace, SceneDesign* design);

// Copies the thumbnail items of design n into "THUMB:D" followed by n (a
// negative n written with its minus sign) below the workspace's current
// section: "THUMB" (293.00, class 99) and "D%d" (stored number n + 99) are
// made when missing, an existing "D%d" is emptied first, and the copies are
// numbered 1.00, 1.01 ... in entry order (null entries are passed over).
// Nothing when the scene's workspace has no scene or no configurations,
// there are no entries, the design is missing or comes from another
// workspace. Returns the section filled, or null.
engine::ItemTreeNode* storeThumbnailItems(engine::EngineContext* workspace,
                                          engine::EngineContext* sceneWorkspace, int32_t n,
                                          const SceneDesign* design,
                                          const std::vector<const engine::Item*>& entries);

// Of the face sections (names starting with "F") of a section whose first
// member is a section, keeps the one whose items enclose the largest signed
// area and frees the others (at most 300 are looked at); a member whose
// items have a gap larger than the tolerance is passed over and makes the
// answer true. A second largest area above 0.02 returns true before
// anything is freed. With one face section or none (or a section of plain
// items) the answer is whether the whole section's items have such a gap.
[[nodiscard]] bool keepLargestFaceSection(engine::ItemTreeNode* section, float gapTolerance);

// The item filter of a canvas part: everything passes, and for a part of 1
// or more one item-number range per item number of the part, each from the
// number to itself, in the part's order.
void makePartItemFilter(engine::EngineContext* workspace, int32_t part, engine::ItemFilter* filter);

// Modes of addPartSectionRanges.
inline constexpr int32_t kPartRangesPrints = 0;
inline constexpr int32_t kPartRangesSolids = 1;
// Copies the filter's item-number ranges into the output filter and widens
// them for the part's sections (each added range is the number to itself,
// placed right after the first output range). Prints: when the ranges
// select the front print (a range starting at a class 8 or 12 section) or
// the back print (class 17) but not both, the part's sections of the other
// print are added. Solids: the part's class 19 sections that lie in none of
// the output ranges are added (an output without ranges gets them as its
// only ones).
void addPartSectionRanges(engine::EngineContext* workspace, const engine::ItemFilter* filter, int32_t part,
                          int32_t mode, engine::ItemFilter* out);

// Frees every design section of "UNFOLDED" numbered above keep steps (a
// step is 0.01 when its first number is 0.01, else 0.10), up to 300.00.
void trimUnfoldedSection(engine::EngineContext* workspace, int32_t keep);

}  // namespace fold
