// The artwork of face sides: pictures that fit their face, partial prints,
// other artwork, the design's side picture, torn liners, and the face that
// carries a design's print.
#include "fold/faces/face_artwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace face_artwork_test {

using engine::ItemTreeNode;
using engine::Point2D;

class FaceArtwork : public ::testing::Test {
 protected:
  void SetUp() override {
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    design.section = engine::defineSection(engine::newNamedSectionNode("D1"), "D1", 10, ws.root);
  }
  void TearDown() override {
    for (auto& [section, number] : pictures) {
      engine::Item* item = engine::detachItem(section, number);
      engine::releaseImageItems(&item);
    }
    for (Face* face = design.faces; face; face = face->nextFace) engine::freeItemList(&face->outline);
    freeFaceList(&design.faces);
    freeFoldList(&design.folds);
    if (design.tornEdgeImage) engine::freeImageItemAndData(design.tornEdgeImage);
  }

  // A face of w x h at (x, y) with its FACE, PRINT and BACKPRINT sections,
  // appended to the design's faces.
  Face* addFace(float x, float y, float w, float h) {
    Face* face = newFace();
    Face** link = &design.faces;
    int n = 1;
    for (; *link; link = &(*link)->nextFace) ++n;
    *link = face;
    const std::string name = "FACE" + std::to_string(n);
    face->faceSection = engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(),
                                              static_cast<int16_t>(10 * n), design.section);
    face->printSection =
        engine::defineSection(engine::newNamedSectionNode("PRINT"), "PRINT", 300, face->faceSection);
    face->backPrintSection =
        engine::defineSection(engine::newNamedSectionNode("BACKPRINT"), "BACKPRINT", 400, face->faceSection);
    const Point2D p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i) engine::appendItem(&face->outline, engine::makeLine(p[i], p[(i + 1) % 4]));
    return face;
  }
  // The next "F%d" section of the side, of the class.
  ItemTreeNode* piece(ItemTreeNode* side, int16_t sectionClass) {
    int n = 0;
    engine::forEachSectionEntry(side, [&](ItemTreeNode*) { ++n; });
    const std::string name = "F" + std::to_string(n + 1);
    ItemTreeNode* node = engine::defineSection(engine::newNamedSectionNode(name.c_str()), name.c_str(),
                                               static_cast<int16_t>(100 + n), side);
    node->record->sectionClass = sectionClass;
    return node;
  }
  engine::ImageItem* newPicture(float x, float y, float w, float h) {
    const std::vector<uint8_t> grey(2 * 2 * 3, 90);
    engine::ImageItem* picture = engine::wrapRgbPixels(2, 2, grey.data());
    picture->corners = {Point2D{x, y}, Point2D{x + w, y}, Point2D{x, y + h}, Point2D{x + w, y + h}};
    return picture;
  }
  // A picture section holding a picture of w x h at (x, y) at 2.00 (class
  // 992 set after the picture went in, as face finding files it).
  engine::ImageItem* picture(ItemTreeNode* side, float x, float y, float w, float h, int16_t number = 200) {
    ItemTreeNode* node = piece(side, 0);
    engine::ImageItem* image = newPicture(x, y, w, h);
    image->number = number;
    engine::insertItemInSection(&ws, image, node, nullptr);
    node->record->sectionClass = engine::kClassImageFrame;
    pictures.emplace_back(node, number);
    return image;
  }
  void lineArtwork(ItemTreeNode* side) {
    engine::Item* line = engine::makeLine({1, 1}, {5, 5});
    line->number = 100;
    engine::insertItemInSection(&ws, line, piece(side, 0), nullptr);
  }
  engine::ImageItem* boardPicture(int slot) {
    ItemTreeNode* board = engine::lookupSection(&ws, design.section, "BOARD");
    if (!board)
      board = engine::defineSection(engine::newNamedSectionNode("BOARD"), "BOARD", 5, design.section);
    engine::ImageItem* image = newPicture(0, 0, 16, 16);
    image->number = static_cast<int16_t>(100 * slot);
    engine::insertItemInSection(&ws, image, board, nullptr);
    pictures.emplace_back(board, image->number);
    return image;
  }
  // A torn-liner fold of side 0 (line type 108) of the face along its
  // bottom edge; the side printed and the faces placed.
  void tornLiner(Face* face, float x0, float x1, float y) {
    Fold* fold = newFold();
    fold->face1 = face;
    fold->lineItems = engine::makeLine({x0, y}, {x1, y});
    fold->lineItems->typeCode = 108;
    fold->nextFold = design.folds;
    design.folds = fold;
    design.imageSideFlags |= 1u;
    design.facesPlaced = 1;
    const std::vector<uint8_t> grey(2 * 2 * 3, 90);
    if (!design.tornEdgeImage) design.tornEdgeImage = engine::wrapRgbPixels(2, 2, grey.data());
  }
  int32_t artwork(Face* face, int side, engine::ImageItem** image, int16_t checkLinked = 0) {
    return findFaceArtwork(&ws, &design, face, checkLinked, side, face->faceSection, image);
  }

  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
  SceneDesign design;
  std::vector<std::pair<ItemTreeNode*, int16_t>> pictures;
};

// A face of 100 x 60 (area 6,000) with one picture section of each size:
// a fit lies strictly between 0.99 and 1.16 of the area, above 0.25 the
// rest is a partial print, below it other artwork.
TEST_F(FaceArtwork, APictureFitsItsFaceOrIsAPartialPrintOrOtherArtwork) {
  const struct {
    const char* what;
    float w, h;
    int32_t result;
  } cases[] = {
      {"5% larger", 105, 60, kArtworkPicture},      {"the face's own box", 100, 60, kArtworkPicture},
      {"0.99 exactly", 99, 60, kArtworkToRender},   {"1.16 exactly", 116, 60, kArtworkToRender},
      {"1.2 times", 120, 60, kArtworkToRender},     {"half", 50, 60, kArtworkToRender},
      {"a quarter exactly", 25, 60, kArtworkOther}, {"a tenth", 10, 60, kArtworkOther},
  };
  for (const auto& c : cases) {
    Face* face = addFace(0, 0, 100, 60);
    engine::ImageItem* shown = picture(face->printSection, 0, 0, c.w, c.h);
    engine::ImageItem* image = nullptr;
    EXPECT_EQ(artwork(face, kPrintArtworkSide, &image), c.result) << c.what;
    EXPECT_EQ(image, shown) << c.what << ": the picture comes back whatever its size";
    EXPECT_EQ(artwork(face, kBackPrintArtworkSide, &image), kArtworkNone) << c.what << ": the back is bare";
    EXPECT_EQ(image, nullptr);
  }
}

TEST_F(FaceArtwork, TheSectionsOfASideAreReadInTurnUntilANameIsMissing) {
  Face* face = addFace(0, 0, 100, 60);
  engine::ImageItem* image = nullptr;
  // Other artwork before a fit wins over it; the fit is the picture shown.
  lineArtwork(face->printSection);
  engine::ImageItem* fit = picture(face->printSection, 0, 0, 100, 60);
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image), kArtworkOther);
  EXPECT_EQ(image, fit);

  // On the back: a partial print decides; the first picture met is shown
  // until a fit comes after it.
  engine::ImageItem* partial = picture(face->backPrintSection, 0, 0, 60, 60);
  EXPECT_EQ(artwork(face, kBackPrintArtworkSide, &image), kArtworkToRender);
  EXPECT_EQ(image, partial);
  engine::ImageItem* backFit = picture(face->backPrintSection, 0, 0, 101, 60);
  EXPECT_EQ(artwork(face, kBackPrintArtworkSide, &image), kArtworkToRender);
  EXPECT_EQ(image, backFit);

  // A picture section without its picture at 2.00, or holding it at
  // another number, is other artwork; a section after a gap is not read.
  Face* second = addFace(0, 100, 100, 60);
  picture(second->printSection, 0, 100, 100, 60, 300);
  EXPECT_EQ(artwork(second, kPrintArtworkSide, &image), kArtworkOther);
  EXPECT_EQ(image, nullptr);
  Face* third = addFace(0, 200, 100, 60);
  ItemTreeNode* late =
      engine::defineSection(engine::newNamedSectionNode("F2"), "F2", 101, third->printSection);
  engine::Item* line = engine::makeLine({1, 201}, {5, 205});
  line->number = 100;
  engine::insertItemInSection(&ws, line, late, nullptr);
  EXPECT_EQ(artwork(third, kPrintArtworkSide, &image), kArtworkNone) << "no F1: nothing is read";

  EXPECT_EQ(findFaceArtwork(&ws, &design, face, 0, kPrintArtworkSide, nullptr, &image), kArtworkNone);
  EXPECT_EQ(image, nullptr);
}

TEST_F(FaceArtwork, AFitReadFromItsFileIsRenderedWhenAskedToCheck) {
  Face* face = addFace(0, 0, 100, 60);
  engine::ImageItem* fit = picture(face->printSection, 0, 0, 100, 60);
  engine::ImageItem* image = nullptr;
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image, 1), kArtworkPicture) << "not from a file";
  engine::packStdString("/pictures/front.png", &fit->name);
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image, 1), kArtworkPicture) << "named, but not read from it";
  fit->origin = 1;
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image, 1), kArtworkToRender);
  EXPECT_EQ(image, fit);
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image, 0), kArtworkPicture);
}

TEST_F(FaceArtwork, TheDesignsSidePictureAndTornLiners) {
  Face* face = addFace(0, 0, 100, 60);
  engine::ImageItem* image = nullptr;
  boardPicture(1);
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image), kArtworkDesignImage);
  EXPECT_EQ(artwork(face, kBackPrintArtworkSide, &image), kArtworkNone) << "no inside picture";
  EXPECT_EQ(designSideImage(&ws, &design, 2), nullptr);
  EXPECT_NE(designSideImage(&ws, &design, 1), nullptr);

  // A torn liner on the printed side makes the face's side rendered, from
  // nothing, from the design's picture, or from other artwork; a fit stays.
  tornLiner(face, 10, 90, 0);
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image), kArtworkToRender);
  EXPECT_EQ(artwork(face, kBackPrintArtworkSide, &image), kArtworkNone) << "the liner is torn on side 0 only";
  lineArtwork(face->printSection);
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image), kArtworkToRender);
  Face* fitted = addFace(0, 100, 100, 60);
  picture(fitted->printSection, 0, 100, 100, 60);
  tornLiner(fitted, 10, 90, 100);
  EXPECT_EQ(artwork(fitted, kPrintArtworkSide, &image), kArtworkPicture);
  // A torn liner of another face, or outside the face's box, counts not.
  Face* other = addFace(0, 200, 100, 60);
  tornLiner(face, 10, 90, 230);
  EXPECT_EQ(artwork(other, kPrintArtworkSide, &image), kArtworkDesignImage);
  design.facesPlaced = 0;
  EXPECT_EQ(artwork(face, kPrintArtworkSide, &image), kArtworkOther) << "not placed: no torn liner";
}

TEST_F(FaceArtwork, ThePrintFaceIsTheLargestWithArtwork) {
  Face* small = addFace(0, 0, 50, 50);
  engine::ImageItem* smallFit = picture(small->printSection, 0, 0, 50, 50);
  Face* large = addFace(100, 0, 100, 60);
  engine::ImageItem* largeFit = picture(large->printSection, 100, 0, 100, 60);
  Face* bare = addFace(300, 0, 200, 200);  // the largest, without print
  engine::ImageItem* out = nullptr;
  int32_t designPrint = 5;
  EXPECT_EQ(findPrintFace(&ws, &design, kPrintArtworkSide, 1, &out, &designPrint), large);
  EXPECT_EQ(out, largeFit);
  EXPECT_EQ(designPrint, 0);
  // Not preferring own artwork, the largest face of all is chosen, without
  // a picture.
  EXPECT_EQ(findPrintFace(&ws, &design, kPrintArtworkSide, 0, &out, &designPrint), bare);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(findPrintFace(&ws, &design, kBackPrintArtworkSide, 1, &out, nullptr), nullptr) << "no back print";
  EXPECT_EQ(out, nullptr);

  // With the design's print picture the bare face flags it, chosen or not.
  boardPicture(1);
  EXPECT_EQ(findPrintFace(&ws, &design, kPrintArtworkSide, 1, &out, &designPrint), large);
  EXPECT_EQ(designPrint, 1);
  EXPECT_EQ(findPrintFace(&ws, &design, kBackPrintArtworkSide, 1, &out, &designPrint), nullptr);
  EXPECT_EQ(designPrint, 0) << "no inside picture";
  // A torn liner meeting the bare face's box has it chosen.
  tornLiner(bare, 300, 500, 100);
  EXPECT_EQ(findPrintFace(&ws, &design, kPrintArtworkSide, 1, &out, &designPrint), bare);
  EXPECT_EQ(out, nullptr);
  (void)smallFit;
}

TEST_F(FaceArtwork, AnyArtworkHasTheLargerFaceChosen) {
  // 1.2 times the face: no fit, but the face is chosen with that picture.
  Face* first = addFace(0, 0, 50, 50);
  picture(first->printSection, 0, 0, 50, 50);
  Face* second = addFace(100, 0, 100, 60);
  engine::ImageItem* over = picture(second->printSection, 100, 0, 120, 60);
  engine::ImageItem* out = nullptr;
  EXPECT_EQ(findPrintFace(&ws, &design, kPrintArtworkSide, 1, &out, nullptr), second);
  EXPECT_EQ(out, over);
  // Vector artwork alone has a still larger face chosen, with no picture;
  // a smaller face with a fit after it is not examined.
  Face* third = addFace(300, 0, 100, 100);
  lineArtwork(third->printSection);
  Face* fourth = addFace(500, 0, 90, 90);
  picture(fourth->printSection, 500, 0, 90, 90);
  EXPECT_EQ(findPrintFace(&ws, &design, kPrintArtworkSide, 1, &out, nullptr), third);
  EXPECT_EQ(out, nullptr);
}

}  // namespace face_artwork_test
}  // namespace
}  // namespace fold
