#pragma once
// The frames and the glue band of a mate: the frame that lines a partner's
// mate up with a mate, the strip mesh of a glue band between its two side
// lines, and the reduction of a 3D frame to a 2D placement.
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct Mate;
struct SceneDesign;

// Side of a mate that lies on the inner side of its board.
inline constexpr int16_t kMateInnerSide = 2;

// The frame that carries the partner's face onto the mate's: the identity
// without both mates or either design. The anchor (origin, first direction
// (a, b), second (c, d)) is lifted into a frame whose z row is -1 for a
// mirrored anchor (ad - bc < 0) and whose height is half the two designs'
// calipers (negated on the inner side); the result is the inverse of the
// partner face's frame at its anchor, then the lifted anchor, then the
// mate face's frame at its anchor, orthonormalised.
engine::Frame3D mateAlignmentFrame(const Mate* mate, const Mate* partner, const engine::Transform2D& anchor,
                                   int16_t side);

// The strip mesh of a glue band: 2D vertices and triangles of three vertex
// indices.
struct MateStripMesh {
  std::vector<engine::Point2D> vertices;
  std::vector<int32_t> triangles;  // three indices a triangle
  int32_t triangleCount() const { return static_cast<int32_t>(triangles.size() / 3); }
};

// Adds one band between two side lines (straight pieces, as the tessellated
// offsets of a glue line give them). With u pieces on the first side there
// are u + 1 samples: the start of each piece and the end of the last, at
// running length s; the partner of a sample lies on the second side at
// (L1 - s) / L1 x L2 from its start. Each sample gives four vertices (the
// first-side point, the points at one and two thirds across, the second-side
// point) and each step six triangles, so a band adds 4u + 4 vertices and 6u
// triangles. Nothing for a first side without length.
void addStripBand(const engine::Item* firstSide, const engine::Item* secondSide, MateStripMesh* mesh);

// Builds the glue band of the mate (its strip arrays, replacing the last
// ones): a closed mating line gives one band per chain of it, between its
// offsets by half the band width either side; an open one, cut into chains
// where it turns sharply (cosine below 0.9), one band between its longest
// and second-longest chains. The sides are split every max(3, longest chain
// / 12) and their arcs tessellated. No band: the arrays stay empty.
void buildMateStripMesh(engine::EngineContext* workspace, Mate* mate);

// The smallest distance of the scene point from the design's mesh (1e10
// when there is none): a solid model's triangles (its bounding sphere
// first: beyond the limit that distance is the answer), else the display
// mesh of the design's first face, the point carried into the frame of the
// model or face; each triangle measured with pointTriangleDistance.
float distanceToFaceMesh(engine::EngineContext* workspace, const engine::Point3D& point, float limit,
                         const SceneDesign* design);

// The 2D placement of a frame: origin = its translation's x and y; with
// s = (|r00| + |r11|) / 2 and c = (|r01| + |r10|) / 2 scaled so that
// s^2 + c^2 = 1, a, b, c, d are s, c, c, s with the signs of r00, r10, r01
// and r11.
engine::Transform2D frameTo2DTransform(const engine::Frame3D& frame);

}  // namespace fold
