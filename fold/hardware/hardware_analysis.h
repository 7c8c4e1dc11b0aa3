#pragma once
// The hardware being placed in a 3D scene: one HardwareAnalysis per scene
// (Scene3D::hardwareAnalysis), made by the hardware loader on its first use
// (fold/state/hardware_loader.h), reused by later loads and released by
// clearHardwareAnalysis or with the scene.
//
// It holds what the loader copied out of the hardware file: the parts (the
// flat pieces the hardware is fitted over: a copy of each part's first face
// outline, its hole loops, its board thickness and face frame), the designs
// made for the hardware's meshes (owned; they stand outside the scene's
// design list and show models of the scene), the hardware's two mate points,
// its file name, label and proxy texts, and the measures the analysis of the
// loaded hardware takes from its HardwareFit.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
struct Loop;
struct UndoGroup;
}  // namespace engine

namespace fold {

struct Face;
struct Scene3D;
struct SceneDesign;
struct SolidModel;

inline constexpr int kHardwarePartSlots = 4;
inline constexpr int kHardwareDesignSlots = 3;

// The indices of HardwareAnalysis::names.
inline constexpr int kHardwareFileNameText = 0;
inline constexpr int kFirstLabelText = 1;
inline constexpr int kSecondLabelText = 2;
inline constexpr int kFirstProxyText = 3;
inline constexpr int kSecondProxyText = 4;
inline constexpr int kFirstStockText = 5;
inline constexpr int kSecondStockText = 6;

// The rows and columns of copies laid out over an area of the target face
// (fold/hardware/placement_grid.h).
struct HardwareGridLayout {
  engine::BoundingBox area;  // in the target face's coordinates
  int32_t columns = 0;
  int32_t rows = 0;
  float pitchX = 0.0f;
  float pitchY = 0.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float gutterX = 0.0f;
  float gutterY = 0.0f;
  int32_t alignX = 0;               // 0 left, 1 centre, 2 right
  int32_t alignY = 0;               // 0 or below bottom, above 0 top
  engine::BoundingBox hardwareBox;  // the hardware's box about its reference point
};

struct HardwareAnalysis {
  HardwareAnalysis() = default;
  HardwareAnalysis(const HardwareAnalysis&) = delete;
  HardwareAnalysis& operator=(const HardwareAnalysis&) = delete;

  SceneDesign* placedDesign = nullptr;   // ref: the hardware design being placed
  std::array<std::string, 10> names;     // see the indices above
  SceneDesign* targetDesign = nullptr;   // ref: the design that receives the hardware
  Face* targetFace = nullptr;            // ref: its face
  engine::Item* outlineList1 = nullptr;  // owned
  engine::Item* outlineList2 = nullptr;  // owned
  std::array<SceneDesign*, kHardwareDesignSlots> hardwareDesigns{};    // owned, up to hardwareCount
  std::array<SolidModel*, kHardwareDesignSlots> hardwareModels{};      // ref: models of the scene
  std::array<engine::Frame3D, kHardwareDesignSlots> hardwareFrames{};  // the source designs' placements
  std::array<engine::Item*, kHardwarePartSlots> partOutlines{};        // owned
  std::array<engine::Loop*, kHardwarePartSlots> partHoleLoops{};       // owned
  std::array<float, kHardwarePartSlots> partThicknesses{};
  std::array<engine::Frame3D, kHardwarePartSlots> partFrames{};
  std::array<float, kHardwarePartSlots> partDistances{};  // from the second mate point, rising once sorted
  float wallDepth = 0.0f;

  // The placement on a part (placeHardwareOnPart).
  int32_t partIndex = 0;
  engine::Point3D partOrigin;
  engine::Point2D sideVector;    // the side of the part the hardware touches, in the face's axes
  engine::Point3D sideVector3D;  // the same side in the part frame's axes
  uint8_t sideFlag = 0;
  engine::Frame3D placement;            // the inverse of the frame built on the part
  engine::Frame3D currentPlacement;     // placement then part frame
  std::array<float, 4> extentValues{};  // x min, x max, y min, y max of the placed hardware
  float depth = 0.0f;
  engine::BoundingBox presetGripBox;  // used in place of the measured box when its y max is positive
  std::array<engine::BoundingBox, 2> gripSlots;
  engine::Point2D gripOffset;  // the mate's 2D grip offset
  HardwareGridLayout layout;

  std::array<engine::Point3D, 2> matePoints{};  // the view centre and the view point of the file
  float calibration1 = 0.0f;
  float calibration2 = 0.0f;
  float calibrationLength = 0.0f;

  // Copies out of the analysis of the loaded hardware (analyseLoadedHardware).
  float fitRailGap = 0.0f;
  float fitHeight = 0.0f;
  float fitGripGap = 0.0f;
  float fitGripSpan = 0.0f;
  int32_t fitKind = 0;
  uint8_t placedFlag = 0;
  engine::SegmentGeom fitRailLine;
  float railSlope = 0.0f;
  engine::Item* fitCrossSection = nullptr;  // owned
  engine::Item* fitBendOutline = nullptr;   // owned
  engine::BoundingBox fitCrossSectionBox;
  engine::BoundingBox fitGripBox;
  engine::BoundingBox fitSizeBox;
  std::array<engine::BoundingBox, 2> fitGripCopies;

  std::array<float, 4> loadNumbers{};
  int32_t state = 0;  // 1 once loaded
  int16_t hardwareCount = 0;
  int32_t partCount = 0;
  int32_t loadMode = 0;  // the automatic flag handed to the loader
  int32_t placementStep = 0;
  int32_t stepValue = 0;
  int16_t stepCount = 0;
  // ref: the canvas's undo group of the part a copy of a design added while
  // the hardware is placed (fold/copies/canvas_part_copy.h).
  engine::UndoGroup* canvasUndoGroup = nullptr;
};

// Every field zeroed, texts empty, frames identity, boxes empty.
void initHardwareAnalysis(HardwareAnalysis* analysis);
// Frees the owned lists, the owned hardware designs (each with its section
// tree) and the per-part outlines and hole loops, and empties the texts; the
// record itself stays.
void releaseHardwareAnalysis(HardwareAnalysis* analysis);
// Ends the placement of the scene's hardware. With `force`, or an automatic
// load (loadMode 1), or hardware not placed yet, or a placement step below
// 2: the analysis is released and deleted and the scene's pointer nulled. Otherwise the placement only steps
// back to 2. Either way the models no design shows any more are dropped.
void clearHardwareAnalysis(engine::EngineContext* workspace, engine::EngineView* view, bool force);
// The analysis freed with its scene (nothing else is touched).
void freeSceneHardwareAnalysis(Scene3D* scene);

// The measures of the loaded hardware taken into the scene's analysis: the
// first hardware design is analysed (read from its "HARDWARE" section or
// classified from its shape, fold/hardware/hardware_classification.h) in the
// frame of its own frame, then the placement, then the axis exchange
// (x, y, z) -> (z, x, y), with the second hardware design as its other
// piece. Whether it succeeded; the analysis is unchanged on failure.
bool analyseLoadedHardware(engine::EngineContext* workspace);

}  // namespace fold
