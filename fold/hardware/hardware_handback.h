#pragma once
// Writing a hardware fit of the 3D scene into the 2D workspace of the
// design it stands on: the fit becomes a HWMATE group pasted on the part's
// mate layer ("3D Assist"), through logged commands only, so that it is
// journalled and undoable in that workspace.
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

// What a fit writes of its hardware: the hardware design's HWFNAME texts
// (its label, file name and description), its proxy text, the grip box
// (GRIPSIZE) and the grip offset.
struct HardwareFitNames {
  std::string label;        // first HWFNAME text
  std::string fileName;     // second: the key of the mate
  std::string description;  // third
  std::string proxy;
  engine::BoundingBox gripBox;
  engine::Point2D gripOffset;
};

// Pastes one new fit on the part (0 for a plain design): the mate layer is
// found or made; the grip box through the fit's transform, as four lines of
// line type 211, is the group's mate lines; its paste-buffer entry K, turn
// T and angle come from findOrAddHardwareMate; the entry takes the fit's
// copy mask (storedCopyMask); then, logged, "PASTEH K BY dx dy ROTATE
// degrees ITEMREF R" with R the next item of the mate layer. The mirrored
// flag is the board side. False when no mate layer can be had (full or locked), a name
// cannot stand in a command, or the paste failed.
bool pasteHardwareFit(engine::EngineContext* workspace, engine::EngineView* view, int part,
                      const HardwareFitNames& names, const engine::Transform2D& fitTransform, bool mirrored,
                      const std::string& mask);

}  // namespace fold
