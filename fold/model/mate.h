#pragma once
// The mate record of the folded model.
//
// A Mate binds a face of a design in the 3D scene to a target: a line or tab
// of another face of the same or another design (tab into slot, panel to
// panel, glue, closure, hardware attachment). A mate is in two lists: its
// design's (`mates`, linked through `nextInDesign`, which owns it) and its
// face's (`mates` of the Face, linked through `nextInFace`). Two mates that
// act on each other are partners and point to each other; freeing a mate
// leaves its partner alone, so callers clear the partner's link first.
//
// Mates come zeroed from their free list (record_lists.h); the maker sets
// the fields and links the mate into both lists.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "fold/model/record_lists.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct SceneDesign;

// The longest mate name; the record keeps it inline with its terminator.
inline constexpr int kMateNameLength = 131;
inline constexpr int kMateDrivenRecords = 13;
inline constexpr int kMateSlotRefs = 6;
// Partners of a mate of several parts, and fold groups a mate closes.
inline constexpr int kMatePartnerSlots = 12;
inline constexpr int kMateGroupLinks = 4;
// The layers of a stacked mate.
inline constexpr int kMateStackLayers = 12;
// A mate of several parts has 2 to 12 slots; its partner-number list holds
// the numbers of the other slots.
inline constexpr int kMinMateParts = 2;
inline constexpr int kMatePartnerNumbers = kMatePartnerSlots - 1;

struct Mate {
  Mate() = default;
  Mate(const Mate&) = delete;
  Mate& operator=(const Mate&) = delete;

  int16_t kind = 0;   // 1 to 6 applied by the mate solver; above 3: three anchors
  int16_t state = 0;  // 0 open; positive once made
  int16_t solverWord = 0;
  int16_t sideFlag = 0;
  int16_t variant = 0;     // sub-kind, kind 2 only
  int16_t faceNumber = 0;  // number of `face` in its design
  int16_t groupCount = 0;
  int16_t reserved = 0;
  int16_t itemValue = 0;
  int16_t elementIndex = 0;  // within its element set
  int16_t elementCount = 0;  // of the set, and of elementValues
  int16_t sideId = 0;        // a partner has a different one
  int16_t taken = 0;         // nonzero once taken as a partner
  int16_t itemFlags = 0;
  // 0 ordinary; 1 to 4 mates of the erection and mate tools (2 panel mates,
  // 4 snaps and merged fold states); a made mate of priority 3 stays in its
  // design when its step is undone.
  int16_t priority = 0;
  float* elementValues = nullptr;                // owned array of elementCount
  std::array<char, kMateNameLength + 1> name{};  // e.g. "Glue%d"; mates are matched by name
  char* description = nullptr;                   // owned, from the mate item
  uint32_t itemKind = 0;
  float size = 0.0f;  // compared bit for bit when mates are matched
  int64_t itemRef = 0;
  Face* face = nullptr;  // the face it acts on
  SceneDesign* design = nullptr;
  void* foldRef = nullptr;              // a fold or curve element it is tied to
  Fold* boundFold = nullptr;            // driven when boundToFold is set
  engine::Item* items = nullptr;        // owned: the mating line or tab on its face
  engine::Item* targetItems = nullptr;  // owned: what it is aimed at
  engine::Point2D anchor;               // in the flat design
  engine::Point2D anchor1;              // reference points; below kind 4 the first is `anchor`
  engine::Point2D anchor2;
  engine::Point2D anchor3;
  float angle = 0.0f;
  engine::Item* labelItems = nullptr;                // owned: its label texts
  std::array<engine::Point2D, 3> offset{};           // last applied by the mate solver
  engine::Frame3D mateFrame = engine::kZeroFrame3D;  // on its face, scene coordinates
  Mate* partner = nullptr;
  SceneDesign* partnerDesign = nullptr;
  uint32_t partnerFlag = 0;
  std::array<int64_t, 3> solverValues{};
  std::array<void*, kMateDrivenRecords> driven{};  // records moved with the mate
  int32_t boundToFold = 0;
  std::array<void*, 2> tessellation{};  // display data of the mate element
  std::array<int32_t, 2> displaySizes{};
  std::array<void*, 2> displayBuffers{};
  // Names of a hardware part fitted through the mate; owned, zero-terminated.
  char* hardwareFile = nullptr;
  char* hardwarePart = nullptr;
  char* hardwareProxy = nullptr;
  char* hardwareName = nullptr;
  char* hardwareText = nullptr;
  std::array<void*, kMateSlotRefs> slotRefs{};
  int32_t slotCount = 0;
  int32_t pickFlag = 0;
  // Mates of closures and mated folds. The stage word: 2 a flap mate and 4 a
  // base mate of a closure, below 2 a loose mate. The closure state of a mate
  // of several parts (0 none). The driving side of a pair moves the faces of
  // the driven side; `foldEntry` is the fold of the folding order it sits
  // on, `mateFold` the fold made for it from its partner's fold (in the
  // design's mateFolds), `partnerFrame` the 2D transform from the partner's
  // design, `secondDirection` the unit direction at anchor2, `closedChain`
  // (owned) the closed copy of `items`, its outline.
  int16_t stageWord = 0;
  int16_t closureState = 0;
  int16_t partCount = 0;
  int16_t partNumber = 0;
  int16_t groupNumber = 0;
  uint8_t drivingSide = 0;
  uint8_t drivenSide = 0;
  Fold* foldEntry = nullptr;
  Fold* mateFold = nullptr;
  engine::Item* closedChain = nullptr;
  engine::Transform2D partnerFrame{};
  engine::Point2D secondDirection;
  SceneDesign* otherDesign = nullptr;                        // the design it is mated to
  std::array<Mate*, kMatePartnerSlots> partnerSlots{};       // 1-based in use: slot i is partnerSlots[i - 1]
  std::array<FoldGroup*, kMateGroupLinks> foldGroupLinks{};  // groups it closes, first free slot null
  // Mates of several parts (partCount slots, its own slot partNumber,
  // `state` 1 once applied): the mate's number in the scene (0 none), the
  // number of slots on its own side, the numbers of its slot partners in
  // slot order without itself (0 an empty slot), its place in a stack of
  // mates (only 0 is searched as a partner) and the value after it, and its
  // parameter text (owned, freed once read).
  int32_t mateNumber = 0;
  int16_t ownSideCount = 0;
  std::array<int32_t, kMatePartnerNumbers> partnerNumbers{};
  int16_t stackPosition = 0;
  int16_t stackValue = 0;
  // A stacked mate (kind above 3) of boards laid on each other: the first
  // stackSplit layers lie on its own side, the rest up to stackCount on its
  // partner's; a null layer ends its side early. The layers are other
  // mates, not owned.
  int16_t stackSplit = 0;
  int16_t stackCount = 0;
  int16_t flipped = 0;  // positive when its board lies the other way up in the stack
  std::array<Mate*, kMateStackLayers> stackMates{};
  char* paramText = nullptr;
  int16_t restoreMark = 0;  // set while its connection is restored
  // The glue band drawn along the mate: its width and the strip mesh built
  // from its outline (owned arrays: 2D vertices, and triangles of three
  // vertex indices, stripIndexCount of them).
  float width = 0.0f;
  engine::Point2D* stripVertices = nullptr;
  int32_t stripVertexCount = 0;
  int32_t* stripIndices = nullptr;
  int32_t stripIndexCount = 0;
  // The glue path of a glue mate (kind 2) in its face's plane: pathCount
  // points in groups of four, each group's first point its anchor and its
  // last a point across the glue line (owned); and the bead drawn on it,
  // three floats of position and of normal for every path point (owned,
  // built by the face tessellation).
  int32_t pathCount = 0;
  engine::Point2D* path = nullptr;
  float* beadPositions = nullptr;
  float* beadNormals = nullptr;
  // How the renderer shows it: 0 plainly, 1 and 2 the two highlight levels.
  int32_t highlightCode = 0;
  Mate* nextInFace = nullptr;
  Mate* nextInDesign = nullptr;  // the free-list link
};

// A zeroed mate from the mate free list.
Mate* newMate();
// Frees the mate's four item lists, its five hardware texts, its
// description, element values, glue strip and glue path with its bead,
// pushes it onto the free list
// and clears the slot. The partner is not touched.
void freeMate(Mate** slot);
// freeMate for every mate along nextInDesign; the slot is cleared.
void freeMateList(Mate** slot);
// Stores the name, cut to kMateNameLength characters.
void setMateName(Mate* mate, const char* name);

// A new mate with the mate's values and copies of its own item lists, texts
// and element values; its two list links are null.
Mate* copyMate(const Mate& source);
// Appends the mate at the end of a design's mate list (through
// nextInDesign) held in *head; returns the mate that was last before, null
// when the list was empty. The mate's own link is left as it is.
Mate* appendMate(Mate* mate, Mate** head);
// The same at the end of the design's list, or of the face's list (through
// nextInFace).
void appendMate(SceneDesign* design, Mate* mate);
void addMateToFace(Face* face, Mate* mate);
// Unlinks the mate from a design's mate list held in *head, or from the
// face's list, and clears its link there: the mate when it was first, else
// the mate before it; null when it is not in the list (nothing changes).
Mate* removeMate(Mate* mate, Mate** head);
Mate* removeMateFromFace(Face* face, Mate* mate);
// removeMate on the design's list; false when the mate is not in it.
bool removeMateFromDesign(SceneDesign* design, Mate* mate);
// Puts the group in the mate's first free group link unless a link already
// holds it; false when every link holds another group (nothing changes).
bool addGroupToMate(FoldGroup* group, Mate* mate);

// The part of a linked element (a record of the mate tools, held in a mate's
// slotRefs) that the undo code reads: its four fold slots.
struct MateElement {
  std::array<Fold*, 4> folds{};
};
inline MateElement* firstLinkedElement(const Mate* mate) {
  return mate && mate->slotCount > 0 ? static_cast<MateElement*>(mate->slotRefs[0]) : nullptr;
}

// The list, for checks.
const FreeList<Mate, &Mate::nextInDesign>& mateFreeList();

// Owning handle of a mate list being built (freeMateList).
struct MateListDeleter {
  void operator()(Mate* first) const { freeMateList(&first); }
};
using MateListPtr = std::unique_ptr<Mate, MateListDeleter>;

// Rebuilds the mate's frame from its kind, side and group number, at its
// second anchor turned to its second anchor's direction.
void setMateFrame(Mate* mate);

}  // namespace fold
