#pragma once
// The renderer's records of vertex buffers that the scene and its records
// hold for drawing beyond the designs' display nodes: the axis indicator
// (two rows of three pairs), the ruler (two pairs), the fold-highlight table
// (two pairs an entry), the active 3D tool's two pairs, the hole
// selection's pair, the hardware analysis's eight pairs, a 3D dimension's
// triangles, and the bend-edit display of a bend selection node (a pair and
// the bent face's textures).
//
// Ownership: each record is owned by the field that points to it
// (fold::Scene3D, fold::Dimension3D, fold::BendSelectionEntry) and made by
// its drawer on first need; the releases of
// render/release/display_data_release free its buffers in the form they
// were made (their handles 0 after) and, where the release says so, the
// record, clearing the field. A record is never shared: copies of a
// dimension and undo steps do not take it.
#include <array>
#include <cstdint>
#include <vector>

#include "render/buffers/vertex_buffers.h"

namespace render {

struct Texture;

// rows[0] the arrows, rows[1] the letters, of the x, y and z axes, made at
// the arrow size `size`.
struct AxisIndicatorBuffers {
  std::array<std::array<VertexBufferPair, 3>, 2> rows{};
  float size = 0.0f;
};

// The ruler's body and its ticks, made for its length in the workspace's
// units (inch set when they are inches).
struct RulerBuffers {
  std::array<VertexBufferPair, 2> pairs{};
  std::int32_t inch = 0;
  float length = 0.0f;
};

struct FoldHighlightEntry {
  std::array<VertexBufferPair, 2> pairs{};
};
// The entries made so far; the scene's highlight count says how many of
// them a draw uses.
struct FoldHighlightTable {
  std::vector<FoldHighlightEntry> entries;
};

struct ToolBuffers {
  std::array<VertexBufferPair, 2> pairs{};
};

struct HoleSelectionBuffers {
  VertexBufferPair pair;
};

inline constexpr int kHardwareAnalysisPairs = 8;
struct HardwareAnalysisBuffers {
  std::array<VertexBufferPair, kHardwareAnalysisPairs> pairs{};
};

struct DimensionBuffers {
  VertexBufferPair pair;
};


}  // namespace render
