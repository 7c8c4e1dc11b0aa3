#pragma once
// The torn board edges of a design side (and the test whether a fold of a
// face has a torn liner, hasTornEdgeFold): where a fold's crease has the torn
// liner line type of the side (108 on the printed side, 109 on the other;
// swapped for a design shown from its other side), the board's liner is
// torn open along the fold, and the design's torn liner picture is tiled
// over a band along the fold line. The band is caliper x pi / 2 / (1 -
// bend ratio) to either side of the line, reaches that twice beyond its
// ends when the fold joins two faces, and is clipped to a box.
//
// The tiles start at the whole tile at or below the band's lower left and
// are laid row by row, column by column; a tile wholly in the band (at
// least 0.9998 of its area) is a copy of the picture straight in the
// section, numbered 1, 2, ... (raw numbers); a tile the band's edge cuts is
// a group of class 992 named "C<n>" with the copy as its entry 2.00 and
// the band's piece of the tile as its clip outline "CLIP" (entry 1.00,
// class 991, line type 14).
#include <cstdint>

#include "engine/base/bounding_box.h"

namespace engine {
struct EngineContext;
struct ImageItem;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr std::int16_t kReboardClipGroupClass = 992;
inline constexpr std::int16_t kReboardClipClass = 991;
inline constexpr std::int16_t kReboardClipLineType = 14;
// The pieces one section holds at most (item numbers stay in range).
inline constexpr std::int32_t kMostReboardPieces = 30000;

// The file of the torn liner picture.
inline constexpr const char* kTornLinerPictureFile = "reboardtorntop.png";
// The width the torn liner picture is placed at (design units).
inline constexpr float kTornLinerPictureWidth = 24.0f;

// The torn liner picture: the file "reboardtorntop.png" as it is named,
// beside the workspace's document, beside the design's file, then along the
// search path; read as a picture and placed with its lower left at the
// origin, scaled evenly to 24 units wide. Null when no file is found or it
// does not read as a picture. The caller owns it (the design keeps it as
// its torn liner picture, fold/mesh/side_walls.h installs the look-up).
[[nodiscard]] engine::ImageItem* loadTornTopImage(engine::EngineContext* workspace, SceneDesign* design);

// A new section "REBOARD" (not attached) with the torn liner picture tiled
// over the bands of the side's torn-liner folds within the box; null when
// the design has no torn liner picture or no such fold meets the box.
[[nodiscard]] engine::ItemTreeNode* makeReboardSection(engine::EngineContext* workspace, SceneDesign* design,
                                                       int side, const engine::BoundingBox& box);

// A loader of the torn liner's picture (loadTornTopImage above).
using TornEdgeImageLoader = engine::ImageItem* (*)(engine::EngineContext* workspace, SceneDesign* design);
// Whether a fold of the design with a torn liner on the printed side (line
// type 108, or 109 for the other side; swapped for a design shown from its
// other side) lies in the box within 0.005, and is one of the face's when a
// face is given; the torn liner's picture is loaded then through `load`
// (none loads no picture), and the answer is true only when there is one.
// False unless that side is printed, the design's faces are placed and a box
// is given.
bool hasTornEdgeFold(engine::EngineContext* workspace, SceneDesign* design, const Face* face, int32_t side,
                     const engine::BoundingBox* box, TornEdgeImageLoader load = &loadTornTopImage);

}  // namespace fold
