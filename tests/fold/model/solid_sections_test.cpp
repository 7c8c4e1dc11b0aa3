// The records of a lofted solid go with their model: sections with their
// outlines and marker lines, labels, and the loft arrays.
#include "fold/model/solid_sections.h"

#include <gtest/gtest.h>

#include "engine/geometry/line_items.h"
#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"

namespace fold {
namespace {
namespace solid_sections_test {

TEST(SolidSections, TheModelFreesItsSectionsLabelsAndLoft) {
  // The in-use counts are taken before anything is made, so the checks below compare differences
  // and records already in use do not matter.
  const int64_t sectionsBefore = solidSectionFreeList().inUse();
  const int64_t labelsBefore = solidLabelFreeList().inUse();
  SolidModel* model = newSolidModel();
  ASSERT_NE(model, nullptr);
  model->kind = kLoftedSolidModel;
  // The slot is the link to fill next: first the model's head, then each section's own next, so
  // the sections stay in order of height, 0 then 5.
  SolidSection** slot = &model->sections;
  for (float y : {0.0f, 5.0f}) {
    SolidSection* section = newSolidSection();
    EXPECT_EQ(section->pointCount, 0);
    EXPECT_EQ(section->outline, nullptr);
    section->height = y;
    section->outline = engine::makeLineXY(-1, y, 1, y);
    section->markerLines = engine::makeLineXY(0, y, 1, y);
    *slot = section;
    slot = &section->next;
  }
  model->labels = newSolidLabel();
  model->labels->placement = kLabelFullWrap;
  // A second label on the chain makes the release follow next; freeing the head alone would leave
  // the count one too high.
  model->labels->next = newSolidLabel();
  model->loftVertexCount = 4;
  model->loftVertices = newArray<engine::Point3D>(4);
  model->loftTriangleCount = 2;
  model->loftTriangles = newArray<LoftTriangle>(2);
  // Shows that the counts do rise by two, so their return to the start after the release means
  // something.
  EXPECT_EQ(solidSectionFreeList().inUse(), sectionsBefore + 2);
  EXPECT_EQ(solidLabelFreeList().inUse(), labelsBefore + 2);
  freeSolidModel(&model);
  EXPECT_EQ(model, nullptr);
  EXPECT_EQ(solidSectionFreeList().inUse(), sectionsBefore);
  EXPECT_EQ(solidLabelFreeList().inUse(), labelsBefore);
}

}  // namespace solid_sections_test
}  // namespace
}  // namespace fold
