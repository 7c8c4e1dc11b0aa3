#pragma once
// The four mate pairs that close a gusseted paper bag's bottom: on side i
// the mate on the side's length-bottom face (the bag's qbotoppmate i) and
// its partner on the neighbouring width-bottom face (qbotmate i). They are
// found in a design, made when the bag is erected, switched on and off
// together and recorded in the scene's undo step; while the bottom is
// mated two extra fold lines stand on the bag's glued side (gluematefold,
// gluematefold2, kept in the design's hingeFolds).
//
// The mates belong to the design (its mates list and their faces' lists);
// the bag record only refers to them. The two extra folds are the design's
// (hingeFolds) while they exist.
#include <cstdint>

#include "fold/undo/mate_services.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct BagClosureData;
struct Face;
struct Fold;
struct Mate;
struct SceneDesign;

// The faces and folds of one side of the bottom (0 to 3); members are null
// when the bag lacks them.
struct BagBottomSide {
  Face* lengthBottom = nullptr;  // the bottom triangle, else the length panel's bottom face
  Fold* sideFold = nullptr;
  Face* widthBottom = nullptr;
  Fold* widthFold = nullptr;
};
[[nodiscard]] BagBottomSide bagBottomSide(const BagClosureData& bag, int32_t side);

// Makes the side's pair: a mate "pb<side + 1>" on the length-bottom face
// (tied to the reference fold, lines of type 211) and its partner on the
// width-bottom face (tied to the fold, lines of type 84), each the region
// where the two faces overlap once the bottom is closed; both join the
// design and their faces, are partners and are connected. The first mate,
// or null when the faces do not overlap or a face or fold is missing.
Mate* makeBagBottomMatePair(engine::EngineContext* workspace, SceneDesign* design, int32_t side, Face* first,
                            Fold* reference, Face* second, Fold* fold);

// State -1: only finds the bottom mates (closing the bottom when all eight
// are there and four are made); 0 opens and 1 closes the bottom, making the
// pairs that are missing. The scene point (may be null) asks for the mate
// marks of a closing in the flat design. The missing pairs' partners come
// from the mates' partner search.
void matePaperBagBottom(engine::EngineContext* workspace, const float* scenePoint, SceneDesign* design,
                        int32_t state, const MateServices& mates = mateServices());

// Makes (remove clear) or removes the two extra fold lines of the glued
// side; a line already there is found by its middle and not made twice.
void setPaperBagMateFolds(engine::EngineContext* workspace, SceneDesign* design, bool remove);

// Takes the bottom mates from the design's mates; true when the last
// width-bottom mate found is made (also the bag's qMated).
bool findBagBottomMates(SceneDesign* design);

// Whether the mate is one of the bag's bottom mates (qbotmate or
// qbotoppmate of any side) of its design's bag closure.
bool isBagBottomMate(const Mate* mate);

// The bag brought in step with a snapshot's mate entry of the type (0 to 3)
// being applied to the mate.
void updateBagMateState(engine::EngineContext* workspace, Mate* mate, int32_t type);

// A bottom mate being deleted leaves its slot; a mated bottom opens.
void forgetBagBottomMate(engine::EngineContext* workspace, Mate* mate);

// Links the bottom's four made pairs (those with both mates) as partners
// of each other in the state given.
void linkBagBottomPairs(BagClosureData* bag, int16_t state);

}  // namespace fold
