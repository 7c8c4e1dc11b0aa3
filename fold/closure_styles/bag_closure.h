#pragma once
// The gusseted paper bag: a flat design of vertical panels (two length
// panels, two gussets of two halves each, a glue flap at one end) above a
// bottom of horizontal and 45-degree folds. The analysis (findBagClosure)
// recognises that layout in the flat design's folds and records in the
// design's bag record which face and which fold plays which role; the
// erection (erectBag, erectBagClosure) and the closure angle
// (setBagClosureAngle) read it.
//
// The record is a block of the general allocator owned by the design's
// bagClosure field; it only refers to the design's own faces, folds and
// mates and never owns them. Flat coordinates are mm, x to the right and y
// up; a fold is vertical when its ends' x are within 0.005, horizontal when
// their y are.
#include <array>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/geometry/item_list.h"
#include "fold/undo/mate_services.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct Mate;
struct SceneDesign;

inline constexpr int32_t kBagClosureKind = 13;
inline constexpr int kBagVerticalLines = 20;
inline constexpr int kBagHorizontalLines = 10;
inline constexpr int kBagLineFolds = 10;
inline constexpr int kBagTopFolds = 8;
inline constexpr int16_t kBagBentFoldKind = 9;

struct BagClosureData {
  int32_t kind = 0;
  Face* lengthface = nullptr;
  Face* lengthface2 = nullptr;
  Face* lengthface3 = nullptr;  // the third piece of a split length panel
  Face* ovface1 = nullptr;
  Face* ovface2 = nullptr;
  Fold* lbfold = nullptr;
  Fold* lbfold2 = nullptr;
  Fold* lbfold3 = nullptr;
  Face* lengthbotface = nullptr;
  Face* lengthbotface2 = nullptr;
  Face* lengthbotface3 = nullptr;
  Fold* ovfold1 = nullptr;
  Fold* ovfold2 = nullptr;
  Face* glueface = nullptr;
  Face* glueutriface = nullptr;
  Face* gluetriface = nullptr;
  Fold* gluefold = nullptr;
  Fold* gluefold2 = nullptr;
  Fold* gluefold3 = nullptr;
  Fold* diaggluefold = nullptr;
  Fold* gluebfold = nullptr;
  Fold* gluecfold = nullptr;
  Fold* gluefoldtop = nullptr;
  // From here on zeroed when the record is made.
  Fold* gluematefold = nullptr;  // set by the bottom mates
  Fold* gluematefold2 = nullptr;
  std::array<Fold*, 4> dgfold{};  // the gusset diagonals
  std::array<Face*, 4> triface{};
  std::array<Face*, 4> utriface{};
  std::array<Face*, 4> lbtriface{};
  std::array<Face*, 4> widthface{};  // the gusset half panels
  std::array<Fold*, 4> wovfold{};
  std::array<Fold*, 4> wbfold{};
  std::array<Face*, 4> widthbottomface{};
  std::array<Fold*, 4> bdgfold{};  // the 45-degree bottom diagonals
  std::array<Fold*, 4> bvfold{};
  std::array<Fold*, 2> mmidfold{};
  std::array<Fold*, 2> lmidfold{};
  std::array<Fold*, 2> bmidfold{};
  std::array<Fold*, 4> mvfold{};   // between length and width panels
  std::array<Fold*, 4> mvbfold{};  // below mvfold
  std::array<Fold*, kBagTopFolds> topfold{};
  std::array<Mate*, 4> qbotmate{};
  std::array<Mate*, 4> qbotoppmate{};
  int32_t topFoldCount = 0;
  int32_t glueKind = 0;  // 0, 1 or 2
  uint8_t closed = 0;    // set with qMated once the bag has been closed
  uint8_t qFoldOrd = 0;
  uint8_t qMainG = 0;
  uint8_t qGlueToWidth = 0;
  uint8_t qMated = 0;
  float bagWidth = 0.0f;
  float glueOffset = 0.0f;
  float bagLengthAngle = 0.0f;  // radians
  float bagWidthAngle = 0.0f;
};

// One vertical or horizontal fold line of the design: its coordinate, the
// span of its folds along it, its folds, and for a vertical line its panel
// fold with the faces left and right of it.
struct BagFoldLine {
  float coordinate = 0.0f;
  float low = 0.0f;
  float high = 0.0f;
  int32_t count = 0;
  std::array<Fold*, kBagLineFolds> folds{};
  Fold* panelFold = nullptr;
  Face* left = nullptr;
  Face* right = nullptr;
};

// The box of the face's outline (an empty box without one).
[[nodiscard]] engine::BoundingBox bagFaceBox(const Face* face);

// Recognises the bag; on success the design's bagClosure is set. Nothing
// for a design that has one already.
void findBagClosure(engine::EngineContext* workspace, SceneDesign* design);

// The panel lines of the design (vertical lines with a panel fold, in
// order), 0 when it is no candidate; the horizontal lines go to
// horizontal, their count to *horizontalCount and the bottom line's index
// to *bottomLine. Both arrays must hold their table sizes.
[[nodiscard]] int32_t collectBagPanels(const SceneDesign* design, BagFoldLine* horizontal,
                                       BagFoldLine* vertical, int32_t* horizontalCount, int32_t* bottomLine);

// The top folds of the bag (the line above the one at height t).
void findTopFolds(SceneDesign* design, const BagFoldLine* horizontal, int32_t count, float t);

// Small finders on the folding order; null when none.
[[nodiscard]] Fold* findFoldBetweenPoints(const SceneDesign* design, float x1, float y1, float x2, float y2);
[[nodiscard]] Fold* findLineFoldUnderFace(const BagFoldLine& line, const Face* face);
[[nodiscard]] Fold* findFoldBelow(const SceneDesign* design, const Fold* fold);
[[nodiscard]] Fold* findBottomDiagonal(const SceneDesign* design, const Fold* fold, float distance,
                                       bool rightEnd);

// Makes the fold a bent fold (kind 9) and cuts its line items into short
// pieces, dense near its lower end; nothing for null.
void splitBagFold(const SceneDesign* design, Fold* fold);
// A copy of the mid fold's line items cut where the matching bent fold's
// pieces end (the caller's); null when the design has no bag, the fold is
// no mid fold or its bent fold is missing or not bent.
[[nodiscard]] engine::ItemListPtr splitBagMidFoldLine(const SceneDesign* design, const Fold* fold);

// Replaces the bag's folding order by the fixed order from its bottom
// panel (the base face then), the folds it does not name completed after
// it; nothing without a bag.
void orderBagFolds(engine::EngineContext* workspace, SceneDesign* design);

// 0 without a bag, or when onlyWhenMated is set and the bag is not mated;
// 1 a wide-bottom fold, 2 a gusset diagonal, 3 a vertical fold, 4 a
// bottom-line fold; else 0.
[[nodiscard]] int32_t bagFoldRole(const SceneDesign* design, const Fold* fold, bool onlyWhenMated);

// Solves the bag's bottom corner from the fold at `degrees` and writes the
// matching angle to every fold of the bag (recorded in the open undo step);
// 1 when set, else 0.
int32_t setBagClosureAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees);

// The bag's bends and face placement rebuilt after its angles changed;
// closed again when its bottom is mated.
void refreshBagClosure(engine::EngineContext* workspace, SceneDesign* design, bool updateMates);
// refreshBagClosure without mates when the bag is closed; true then.
bool refreshBagClosureIfClosed(engine::EngineContext* workspace, SceneDesign* design);
// setBagClosureAngle for the bottom line at its current angle.
void reapplyBagAngle(engine::EngineContext* workspace, SceneDesign* design);
// Every bag of the scene: mated ones take their angle again, the others
// are refreshed without mates.
void reapplyAllBagAngles(engine::EngineContext* workspace);
// Pairs the mate with its partner as one of the bag's four bottom mate
// pairs, links the four pairs with the state and sets the bag's angle
// again; false when the mate's design has no bag, no partner is found or
// the pair closes no bottom slot. The partner comes from the mates' search.
bool linkBagBottomMates(engine::EngineContext* workspace, Mate* mate, int16_t link,
                        const MateServices& mates = mateServices());

// Stands the bag up in one undo step; nothing without a bag.
void erectBag(engine::EngineContext* workspace, const float* scenePoint, SceneDesign* design);
// The automatic erection's entry: a mated bag only moves its closure
// between open and almost flat (knock-down), else the bag is erected.
void erectBagClosure(engine::EngineContext* workspace, const float* scenePoint, SceneDesign* design,
                     bool knockDown);

}  // namespace fold
