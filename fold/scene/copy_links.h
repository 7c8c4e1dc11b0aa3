#pragma once
// The links between copies of a design and their master in the scene.
//
// Every design with faces has a master (`masterDesign`, itself when it is
// no copy) and keeps the master's 1-based scene position (`masterNumber`)
// from which the links are rebuilt after designs were loaded, reordered or
// removed. A master shares its kind (`copyKind`) with its copies. These
// operations keep the links sound, move a master's unfolded drawing to the
// copy that takes its place, rename part numbers in mate item references,
// let a copy share its master's sections, and number copies and designs for
// hardware records and output.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Scene3D;
struct SceneDesign;

// Every design of the scene without a solid model whose source is missing
// or is itself a copy of another design becomes its own source, with its
// 1-based scene position as the source position.
void setOwnSource(engine::EngineContext* workspace);
// Rebuilds every design's master from its master number (a number naming a
// missing design, one without faces or of another kind clears it; one
// naming a design with an empty section falls back to the highest master
// accepted so far) and sets the scene's design count.
void resolveSourceLinks(engine::EngineContext* workspace);
// Makes the first design of each group of copies, in scene order, the
// group's master, moving the former master's unfolded drawing into that
// design's section when it is empty; then binds the design sections.
void makeFirstDesignSource(engine::EngineContext* workspace);
// The 0-based position of the design among the designs of its master, in
// scene order (0 when not found).
[[nodiscard]] int getCopyIndex(engine::EngineContext* workspace, const SceneDesign* design);
// In the mates of every copy of `master`, the first "P<old>:" of a mate's
// item reference becomes "P<new>:"; nothing for old part 0 or below.
void renamePartInMateRefs(engine::EngineContext* workspace, int oldPart, int newPart,
                          const SceneDesign* master);
// A copy without a solid model takes its master's design section and, face
// by face, its master's face section links (a copy with fewer faces than
// its master takes those of its own faces only; extra faces keep theirs).
void shareSourceSections(engine::EngineContext* workspace, SceneDesign* design);
// The text naming a hardware design in fold-state records: the design's
// name, 'B' when its solid model's flag is set else 'A', and the count of
// designs of its parent's master up to and including the parent. Returns
// the text's length.
int formatHardwareRef(engine::EngineContext* workspace, const SceneDesign* design, std::string* out);
// Whether the design's second base face is in use: set and other than the
// first, and for a design with a closure analysis only while the scene has
// no current animation.
[[nodiscard]] bool usesAlternateBaseFace(engine::EngineContext* workspace, const SceneDesign* design);
// Output numbers by 1-based design position (element 0 is 0; room for the
// design count + 10): unselected designs first in scene order, then the
// selected ones; *count gets the number of unselected designs. Empty when
// the scene has no design selection.
[[nodiscard]] std::vector<int> numberDesignsForOutput(engine::EngineContext* workspace, int* count);
// 1 plus the highest number of the scene's 3D dimensions and those saved in
// its undo steps; 1 when there are none.
[[nodiscard]] int nextDimensionNumber(const Scene3D* scene);

}  // namespace fold
