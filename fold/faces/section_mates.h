#pragma once
// Mates made from the mate sections of a flat design when it is folded:
// every section of class 907 of the design workspace that reads as a
// complete mate definition (fold/hardware/hardware_records.h) becomes a
// Mate whose lines are the section's mate lines (its entry 1.00) carried by
// the design's placement and closed into an outline (mate_geometry.h; open lines are banded by the
// mate's width).
//
// The mate: its kind is the NAME entry's number, its side the SIDE entry's,
// its width the W entry's line length and its flags the W entry's number;
// its name is the NAME text. The point inside its outline is `anchor`;
// the edge frame (kinds 4 and up, else the anchor with no direction) gives
// `anchor1` and `anchor2` the edge point, `secondDirection` the edge
// tangent and `anchor3` the edge normal. Its reference "(path,number)" (the
// holding section's path from the root, the mate section's number) is the
// one text of `targetItems`. The HWFNAME file name and second text go to
// `hardwareFile` and `hardwarePart`, the HWPROXY name and the label text of
// a kind-100 mate to `hardwareProxy` and `hardwareText`, the PARAM text to
// `paramText` and its number to `mateNumber`. Arcs of its lines and outline
// are cut into straight pieces.
//
// Sections that are left out: an incomplete one, one whose lines do not
// close, and one naming a hardware file in a workspace without canvas parts.
// The walk does not enter a mate section.
//
// Ownership: the mates (linked through nextInDesign, in the order their
// sections were met) belong to the caller; they are on no face and in no
// design yet. The workspace is only read.
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;

[[nodiscard]] Mate* findSectionMates(engine::EngineContext* designWorkspace,
                                     const engine::Transform2D& designTransform);

}  // namespace fold
