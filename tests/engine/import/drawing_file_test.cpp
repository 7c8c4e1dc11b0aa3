// Reading drawings of the foreign drawing format: the compact codes, the
// header checks of the container, and the document with its objects.
#include "engine/import/drawing_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/import/drawing_document.h"
#include "testkit/drawing_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace drawing_file_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each test gets a scratch folder of its own and one reader, which openPayload opens on hand-made
// bytes. write is public because the free function readObjects calls it from outside the class.
class DrawingFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = testkit::testScratchFolder("drawing-"); }
  void TearDown() override { fs::remove_all(folder); }

public:
  // The stream is closed when the function returns, so a reader opened on the returned path finds
  // all the bytes. Writing again under the same name replaces the earlier file, which is why tests
  // that need several files pass their own names.
  std::string write(const Bytes& bytes, const std::string& name = "d.scb") {
    const std::string path = (folder / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // A file of a bare header (no sections) whose data segment is the payload.
  void openPayload(const Bytes& payload) {
    // Byte 11 holds 64, the length of this header, and the payload is appended right behind it, so
    // the first read of a test starts at the first payload byte.
    Bytes bytes(64, 0);
    bytes[1] = 0xAB, bytes[2] = 0xCD, bytes[3] = 0xE0, bytes[7] = 7, bytes[11] = 64;
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    // A failed ASSERT_EQ leaves this helper but not the test that called it, and it compiles here
    // because the function returns void.
    ASSERT_EQ(file.open(write(bytes), kDrawingOpenRead), 0);
  }

  fs::path folder;
  DrawingFile file;
};

// In the one-byte form the two top bits agree, which covers -64 (0xC0) to 63 (0x3F). From 64 and
// -65 on they differ and more bytes follow: 64 is 0x40 0x40, and 0x1234 is a lead byte 0x50 with
// the two value bytes after it.
TEST_F(DrawingFileTest, CompactIntegersHaveTheirByteForms) {
  struct Case {
    std::int32_t value;
    Bytes bytes;
  };
  const Case cases[] = {{0, {0x00}},         {63, {0x3F}},         {-1, {0xFF}},
                        {-64, {0xC0}},       {64, {0x40, 0x40}},   {-65, {0xBF, 0xBF}},
                        {0x1234, {0x50, 0x12, 0x34}}};
  // The codes are joined without separators, so a read that takes a byte too many or too few also
  // spoils the values after it. The writer is checked against the listed bytes first, then the
  // reader against the same bytes.
  Bytes payload;
  for (const Case& c : cases) {
    Bytes written;
    testkit::putCompactLong(written, c.value);
    EXPECT_EQ(written, c.bytes) << c.value;
    payload.insert(payload.end(), c.bytes.begin(), c.bytes.end());
  }
  // These values are checked by the round trip alone. They include both ends of the 32-bit range,
  // and the short 16 and -17 come last to show that the long forms before them were consumed
  // exactly.
  const std::int32_t more[] = {1000, -1000, 70000, -70000, 0x7FFFFFFF, INT32_MIN, 16, -17};
  for (std::int32_t v : more) testkit::putCompactLong(payload, v);
  openPayload(payload);
  for (const Case& c : cases) EXPECT_EQ(file.getLong(), c.value);
  for (std::int32_t v : more) EXPECT_EQ(file.getLong(), v);
  // Past the end every byte reads 0xFF, so a count reads -1.
  EXPECT_EQ(file.getLong(), -1);
}

TEST_F(DrawingFileTest, CompactRealsHaveTheirByteFormsAndRoundTrip) {
  struct Case {
    double value;
    Bytes bytes;
  };
  const Case cases[] = {{1.0, {0x01}}, {-0.75, {0x0F}}, {3.0, {0x18, 0x80}}, {-3.0, {0x98, 0x80}}};
  Bytes payload;
  for (const Case& c : cases) {
    Bytes written;
    testkit::putCompactReal(written, c.value);
    EXPECT_EQ(written, c.bytes) << c.value;
    payload.insert(payload.end(), c.bytes.begin(), c.bytes.end());
  }
  // The comparison below is exact, so no bit may be lost. 0.1 and 1e-5 have no finite binary form
  // and would show any shortening of the mantissa.
  const double more[] = {0.1, 1e300, -123.456, 25.4, 1e-5, 0.005};
  for (double v : more) testkit::putCompactReal(payload, v);
  // A value without a short form costs nine bytes, one more than the eight of a plain double.
  Bytes big;
  testkit::putCompactReal(big, 1e300);
  EXPECT_EQ(big.size(), 9u);
  openPayload(payload);
  for (const Case& c : cases) EXPECT_EQ(file.getDouble(), c.value);
  for (double v : more) EXPECT_EQ(file.getDouble(), v);
}

TEST_F(DrawingFileTest, TextsKeepTheirCapacityAndSpecialCharacters) {
  Bytes payload;
  testkit::putCountedText(payload, "ABCDEF");
  payload.push_back(0x05);  // the value after the text
  testkit::putCountedText(payload, "90\xB0");
  payload.insert(payload.end(), {0x02, 0xFF, 0x1A});  // FF 1A reads as 0xA5
  payload.push_back(0x00);                             // "S": the null text
  payload.push_back(0x00);                             // "T": an empty text
  openPayload(payload);
  // A capacity of 4 cuts the result to "ABCD", but the reader must still step over "EF"; otherwise
  // the next getLong would return a letter code instead of 5.
  EXPECT_EQ(file.getCountedText(4), "ABCD");
  EXPECT_EQ(file.getLong(), 5);
  EXPECT_EQ(file.getCountedText(), "90\xB0");
  EXPECT_EQ(file.getCountedText(), "\xA5");
  std::string text = "old";
  // The same byte 0x00 has two readings: getOwnedText returns false for it, which tells a null
  // text from an empty one, while getText gives an empty string.
  EXPECT_FALSE(file.getOwnedText(text));
  EXPECT_EQ(file.getText(), "");
}

TEST_F(DrawingFileTest, HeaderChecksGiveTheirCodes) {
  // One reader serves the whole row of attempts, so a failed open has to leave it ready for the
  // next. A close is needed just after the one open that succeeds.
  DrawingFile f;
  EXPECT_EQ(f.open("", kDrawingOpenRead), kDrawingBadArgument);
  EXPECT_EQ(f.open((folder / "none.scb").string(), kDrawingOpenRead), kDrawingCannotOpen);
  // Twenty bytes are fewer than the 64 of the header, so the missing header is reported before any
  // of its fields can be judged.
  EXPECT_EQ(f.open(write(Bytes(20, 0)), kDrawingOpenRead), kDrawingNoHeader);

  testkit::DrawingWriter foreign;
  foreign.magic = 0x12345670u;
  const std::string other = write(foreign.bytes(), "other.scb");
  EXPECT_EQ(f.open(other, kDrawingOpenRead), kDrawingBadMagic);
  // Flag 8 takes any magic word and keeps its variant.
  EXPECT_EQ(f.open(other, kDrawingOpenRead | kDrawingAnyMagic), 0);
  f.close();

  // The third argument is the version in the header: 8 is refused, while openPayload opens a
  // header that carries 7.
  testkit::DrawingWriter newer(11, true, 8);
  EXPECT_EQ(f.open(write(newer.bytes(), "v8.scb"), kDrawingOpenRead), kDrawingBadVersion);
  testkit::DrawingWriter cut;
  cut.truncate = true;
  EXPECT_EQ(f.open(write(cut.bytes(), "cut.scb"), kDrawingOpenRead), kDrawingTruncated);
  // openDrawingDocument answers a failure with null and hands the code of the underlying open out
  // through the pointer.
  int failure = 0;
  EXPECT_EQ(openDrawingDocument(write(cut.bytes(), "cut2.scb"), &failure), nullptr);
  EXPECT_EQ(failure, kDrawingTruncated);
}

TEST_F(DrawingFileTest, DocumentReadsModelsLayersAndSkipsUnknownRecords) {
  testkit::DrawingWriter w;
  w.layers = {"0", "Cut"};
  testkit::DrawingObjectSpec text;  // a class this edition does not read
  text.className = "wall";
  text.rawContent = Bytes(40, 0x07);
  // The class must be in the writer's class table, or its record could not be named in the file.
  // Its 40 raw bytes have no meaning to the reader, so the record can be passed over by its stated
  // length alone.
  w.classes.emplace_back("wall", 1);
  testkit::DrawingObjectSpec marked = testkit::drawingLine(0, 0, 10, 0, 1);
  marked.attributes = {{".linetype", "101"}};
  // Both models carry the same name on purpose: modelByName has to return the first. Four objects
  // are written into it and the unknown one drops out, which moves the marked line to index 1 and
  // the arc to index 2.
  w.models = {{"Model 1", {testkit::drawingLine(1, 2, 3, 4), text, marked, testkit::drawingArc(0, 0, 5, 0, 90)}},
              {"Model 1", {}}};
  w.sheets = {{"Full-Current", {{"Front", 1}}}};
  std::unique_ptr<DrawingDocument> doc = openDrawingDocument(write(w.bytes()));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->formatLevel, 11);
  EXPECT_EQ(doc->metric, 1);
  EXPECT_EQ(doc->productVersion, 270);
  ASSERT_EQ(doc->layers.size(), 2u);
  EXPECT_EQ(layerIndexByName(doc.get(), "Cut"), 1);
  EXPECT_EQ(layerIndexByName(doc.get(), "none"), -1);
  ASSERT_EQ(doc->models.size(), 2u);
  EXPECT_EQ(modelByName(*doc, "Model 1"), &doc->models[0]);
  const DrawingObjectList& objects = doc->models[0].objects;
  ASSERT_EQ(objects.size(), 3u);  // the wall record is skipped by its length
  EXPECT_EQ(objects[0]->start[1], 2.0);
  EXPECT_EQ(objects[0]->end[0], 3.0);
  EXPECT_EQ(objects[1]->layerIndex, 1);
  EXPECT_EQ(attributeIntOr(objects[1].get(), ".linetype", -1), 101);
  // A name that continues a stored attribute name matches it.
  EXPECT_TRUE(hasAttribute(objects[1].get(), ".linetypeX"));
  EXPECT_EQ(objects[2]->classId, kDrawArc);
  EXPECT_NEAR(drawingArcSweep(*objects[2]), 90.0, 1e-9);
  ASSERT_EQ(doc->sheets.size(), 1u);
  ASSERT_EQ(doc->sheets[0].views.size(), 1u);
  // The view stores the position of its model in the document, so the second "Model 1" is
  // reachable here although a search by name does not find it.
  EXPECT_EQ(doc->sheets[0].views[0].modelIndex, 1);
}

// Damaged files end the reading instead of running back over what was read
// or nesting without end.
TEST_F(DrawingFileTest, DamagedRecordsAndDeepNestingEndTheReading) {
  testkit::DrawingWriter w;
  testkit::DrawingObjectSpec bad = testkit::drawingLine(0, 0, 1, 0);
  bad.negativeLength = true;
  testkit::DrawingObjectSpec group;
  group.className = "clump";
  group.members = {testkit::drawingLine(0, 0, 1, 1)};
  // The starting group already holds a line, so the 200 wrappings make 201 nested groups. Each
  // round copies the group built so far into a new outer one.
  for (int depth = 0; depth < 200; ++depth) {
    testkit::DrawingObjectSpec outer;
    outer.className = "clump";
    outer.members = {group};
    group = outer;
  }
  w.models = {{"Deep", {group, testkit::drawingLine(5, 5, 6, 6)}}, {"Bad", {testkit::drawingLine(1, 1, 2, 2), bad}}};
  std::unique_ptr<DrawingDocument> doc = openDrawingDocument(write(w.bytes()));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->models.size(), 2u);
  // Cutting off the nesting costs just the inner part of the group: the line written after it is
  // still read as the second object.
  ASSERT_EQ(doc->models[0].objects.size(), 2u);
  int depth = 0;
  // Follows the first member down to an object without members. A complete reading would count
  // 201, so a result below 200 shows that the reader stopped descending.
  for (const DrawingObject* o = doc->models[0].objects[0].get(); !o->members.empty(); o = o->members[0].get()) ++depth;
  EXPECT_LT(depth, 200);
  // The damaged length has the length-table bit: it resolves to its low 16
  // bits, past the end of the file, where the reading ends.
  EXPECT_EQ(doc->models[1].objects.size(), 2u);
}

// Start and end alone leave two possible arcs, and the second axis picks one. From (1, 0) to (0,
// 1) the axis +y gives the quarter of 90 degrees, and -y goes the other way round for 270. Points
// carry 1 as fourth component, directions 0.
TEST_F(DrawingFileTest, ArcSweepFollowsTheSecondAxis) {
  DrawingObject arc;
  arc.classId = kDrawArc;
  arc.centre = {0, 0, 0, 1};
  arc.start = {1, 0, 0, 1};
  arc.end = {0, 1, 0, 1};
  arc.secondAxis = {0, 1, 0, 0};
  EXPECT_NEAR(drawingArcSweep(arc), 90.0, 1e-9);
  arc.secondAxis = {0, -1, 0, 0};
  EXPECT_NEAR(drawingArcSweep(arc), 270.0, 1e-9);
  // The full-circle flag overrides the angle between start and end, so the result is exactly 360
  // whatever the axis says. The radius is the distance from the centre to the start.
  arc.fullCircle = 1;
  EXPECT_EQ(drawingArcSweep(arc), 360.0);
  EXPECT_EQ(drawingArcRadius(arc), 1.0);
}

// The first (and only) object of the first model of a drawing of these objects.
std::unique_ptr<DrawingDocument> readObjects(DrawingFileTest& t, testkit::DrawingWriter& w,
                                             const std::vector<testkit::DrawingObjectSpec>& objects) {
  w.models = {{"Model 1", objects}};
  return openDrawingDocument(t.write(w.bytes()));
}

TEST_F(DrawingFileTest, LinearDimensionDirectionFallsBackByKind) {
  struct Case {
    int kind;
    DrawingVector direction;
  };
  // Kind 0 comes out as the vector set in p[5], kind 1 as the one in p[4]. Kind 2 takes the
  // direction to p[1]: (3, 4) has length 5, which gives (0.6, 0.8). Kind 3 gets no direction at
  // all.
  const Case cases[] = {{0, {0, 1, 0, 0}}, {1, {1, 0, 0, 0}}, {2, {0.6, 0.8, 0, 0}}, {3, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    testkit::DrawingObjectSpec dim;
    dim.className = "ldimen";
    dim.kind = c.kind;
    dim.p[1] = {3, 4, 0};
    dim.p[4] = {1, 0, 0};
    dim.p[5] = {0, 1, 0};
    dim.valueText = "#";
    dim.textObject = {testkit::drawingText({"12"}, 10)};
    testkit::DrawingWriter w;
    // The line behind the dimension checks that the reader finds the next record after the
    // dimension and its nested text object.
    std::unique_ptr<DrawingDocument> doc = readObjects(*this, w, {dim, testkit::drawingLine(0, 0, 1, 0)});
    ASSERT_NE(doc, nullptr);
    const DrawingObjectList& objects = doc->models[0].objects;
    ASSERT_EQ(objects.size(), 2u) << c.kind;
    const DrawingObject& read = *objects[0];
    EXPECT_EQ(read.classId, kDrawLinearDimension);
    EXPECT_EQ(read.kind, c.kind);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(read.direction[i], c.direction[i], 1e-12) << c.kind;
    EXPECT_EQ(read.valueText, "#");
    ASSERT_NE(read.textObject, nullptr);
    EXPECT_EQ(read.textObject->runs.at(0).text, "12");
    EXPECT_EQ(textObjectSize(read.textObject.get()), 10.0);
  }
}

TEST_F(DrawingFileTest, OldRecordFormsTakeTheirDerivedValues) {
  // Version 3 of "ldimen" reads a direction for kinds 4 and 5 only.
  testkit::DrawingWriter v3;
  // The version of a class stands in the writer's class table and applies to all its records, so
  // changing the entry makes the writer produce the old form.
  for (auto& [name, version] : v3.classes)
    if (name == "ldimen") version = 3;
  for (int kind : {5, 3}) {
    testkit::DrawingObjectSpec dim;
    dim.className = "ldimen";
    dim.kind = kind;
    dim.p[3] = {7, 8, 0};
    dim.direction = {0, -1, 0};
    std::unique_ptr<DrawingDocument> doc = readObjects(*this, v3, {dim});
    ASSERT_NE(doc, nullptr);
    const DrawingObject& read = *doc->models[0].objects.at(0);
    EXPECT_EQ(read.kind, kind);
    EXPECT_EQ(read.p[3][1], 8.0);
    // Kind 5 keeps the stored -1, while kind 3 ends with 0, although the same direction was set in
    // both specifications.
    EXPECT_EQ(read.direction[1], kind == 5 ? -1.0 : 0.0) << kind;
  }
  // A "dimen" record of version 1 is its head alone.
  testkit::DrawingWriter old;
  for (auto& [name, version] : old.classes)
    if (name == "dimen") version = 1;
  testkit::DrawingObjectSpec dimen;
  dimen.className = "dimen";
  dimen.valueText = "lost";
  dimen.attributes = {{"a", "b"}};
  std::unique_ptr<DrawingDocument> doc = readObjects(*this, old, {dimen});
  ASSERT_NE(doc, nullptr);
  // The object still exists with its attribute; just the value text, which lies beyond the head,
  // is gone.
  ASSERT_EQ(doc->models[0].objects.size(), 1u);
  EXPECT_EQ(doc->models[0].objects[0]->valueText, "");
  EXPECT_EQ(attributeText(doc->models[0].objects[0].get(), "a"), "b");
  // A balloon of version 2 takes E4 and E5 from E3 and E6 as a fifth of it.
  testkit::DrawingWriter w;
  for (auto& [name, version] : w.classes)
    if (name == "balloon") version = 2;
  testkit::DrawingObjectSpec balloon;
  balloon.className = "balloon";
  // The array index is one below the number in the name: E3 is g[2] = 10, so E4 and E5 (g[3] and
  // g[4]) become 10 and E6 (g[5]) becomes 10 / 5 = 2.
  balloon.g[2] = 10;
  balloon.textObject = {testkit::drawingText({"7"}, 3)};
  doc = readObjects(*this, w, {balloon});
  ASSERT_NE(doc, nullptr);
  const DrawingObject& b = *doc->models[0].objects.at(0);
  EXPECT_EQ(b.g[3], 10.0);
  EXPECT_EQ(b.g[4], 10.0);
  EXPECT_EQ(b.g[5], 2.0);
  ASSERT_NE(b.textObject, nullptr);
  EXPECT_EQ(b.textObject->runs.at(0).text, "7");
}

TEST_F(DrawingFileTest, TextAlignmentComesFromTheFirstFormatWhenNotGiven) {
  // Pairs of format flags and the alignment they yield. Flags 4 yield 0, which equals "not given",
  // so there the second run is looked at too and gives the same answer.
  const std::pair<int, int> cases[] = {{0, 16}, {1, 48}, {2, 32}, {3, 16}, {4, 0}};
  for (const auto& [format, alignment] : cases) {
    testkit::DrawingObjectSpec text = testkit::drawingText({"a", "b"}, 12);
    for (testkit::DrawingTextRunSpec& run : text.runs) {  // each run while the alignment is still 0
      run.format.kind = 19;
      run.format.flags = format;
    }
    testkit::DrawingWriter w;
    std::unique_ptr<DrawingDocument> doc = readObjects(*this, w, {text});
    ASSERT_NE(doc, nullptr);
    const DrawingObject& read = *doc->models[0].objects.at(0);
    EXPECT_EQ(read.alignment, alignment) << format;
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[1].text, "b");
  }
  // A given alignment stays.
  testkit::DrawingObjectSpec text = testkit::drawingText({"a"}, 12);
  text.alignment = 0x21;
  testkit::DrawingWriter w;
  std::unique_ptr<DrawingDocument> doc = readObjects(*this, w, {text});
  EXPECT_EQ(doc->models[0].objects.at(0)->alignment, 0x21);
}

TEST_F(DrawingFileTest, SplinesHatchesEllipsesAndFramesKeepTheirContent) {
  // Seven points make two cubic pieces, since neighbours share a point: 0 to 3 and 3 to 6. Six
  // points have enough for one piece, and the two left over are dropped.
  testkit::DrawingObjectSpec seven;
  seven.className = "spline";
  for (int i = 0; i < 7; ++i) seven.points.push_back({double(i), double(i * i), 0});
  testkit::DrawingObjectSpec six = seven;
  six.points.pop_back();
  // A spline not in piecewise form hands on its child's pieces.
  testkit::DrawingObjectSpec parent = six;
  // With the flags at 0 the parent's own six points would give one piece; the two found below must
  // come from the child.
  parent.splineFlags = 0;
  parent.child = {seven};
  testkit::DrawingObjectSpec hatch;
  hatch.className = "hatch";
  hatch.pattern = "ANSI31";
  hatch.members = {testkit::drawingLine(0, 0, 1, 0), testkit::drawingLine(1, 0, 1, 1)};
  testkit::DrawingObjectSpec ellipse;
  ellipse.className = "ellipse";
  ellipse.axis1 = {4, 0, 0};
  ellipse.axis2 = {0, 2, 0};
  ellipse.centre = {1, 1, 0};
  ellipse.endAngle = 3.0;
  testkit::DrawingObjectSpec frame;
  frame.className = "gdt";
  frame.frameValue = 2.5;
  frame.cells = {{1, "A\xB0"}, {3, ""}};
  testkit::DrawingWriter w;
  std::unique_ptr<DrawingDocument> doc = readObjects(*this, w, {seven, six, parent, hatch, ellipse, frame});
  ASSERT_NE(doc, nullptr);
  const DrawingObjectList& objects = doc->models[0].objects;
  ASSERT_EQ(objects.size(), 6u);
  // With y = i * i, the joint at index 3 is (3, 9) in both pieces and the last point is (6, 36).
  // The fourth component of a control point is its weight, 1 here.
  const std::vector<DrawingObject> two = splineToBeziers(*objects[0]);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].controlPoints[3][1], 9.0);
  EXPECT_EQ(two[1].controlPoints[0][0], 3.0);
  EXPECT_EQ(two[1].controlPoints[3][1], 36.0);
  EXPECT_EQ(two[1].controlPoints[3][3], 1.0);
  EXPECT_EQ(splineToBeziers(*objects[1]).size(), 1u);
  EXPECT_EQ(splineToBeziers(*objects[2]).size(), 2u);
  ASSERT_NE(objects[3]->pattern, nullptr);
  EXPECT_EQ(objects[3]->pattern->styleName, "ANSI31");
  EXPECT_EQ(objects[3]->members.size(), 2u);
  EXPECT_EQ(objects[4]->axis1[0], 4.0);
  EXPECT_EQ(objects[4]->axis2[1], 2.0);
  EXPECT_EQ(objects[4]->centre[3], 1.0);
  EXPECT_EQ(objects[4]->endAngle, 3.0);
  ASSERT_EQ(objects[5]->cells.size(), 2u);
  EXPECT_EQ(objects[5]->frameValue, 2.5);
  EXPECT_EQ(objects[5]->cells[0].value, 1);
  // The cell text is kept as raw bytes, so 0xB0 comes through without any character conversion.
  EXPECT_EQ(objects[5]->cells[0].bytes, (std::vector<std::uint8_t>{'A', 0xB0}));
}

// Damaged records: every byte of a drawing holding each kind of object, in
// turn made a large compact number or zero, still reads to an end (damaged
// text lengths and model counts once kept the reader filling past the file).
TEST_F(DrawingFileTest, DamagedObjectRecordsNeverStopTheReading) {
  testkit::DrawingObjectSpec dim;
  dim.className = "ldimen";
  dim.textObject = {testkit::drawingText({"12"}, 10)};
  testkit::DrawingObjectSpec balloon;
  balloon.className = "balloon";
  balloon.textObject = {testkit::drawingText({"1"}, 3)};
  testkit::DrawingObjectSpec spline;
  spline.className = "spline";
  spline.points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  testkit::DrawingObjectSpec hatch;
  hatch.className = "hatch";
  hatch.pattern = "P";
  hatch.members = {testkit::drawingLine(0, 0, 1, 0)};
  testkit::DrawingObjectSpec frame;
  frame.className = "gdt";
  frame.cells = {{1, "AB"}};
  testkit::DrawingWriter w;
  w.models = {{"Model 1", {dim, balloon, spline, hatch, frame, testkit::drawingText({"a", "b"}, 4)}}};
  const Bytes good = w.bytes();
  // Starts behind the 64 header bytes. Each trial copies the good drawing first, so exactly one
  // byte is damaged at a time.
  for (std::size_t at = 64; at < good.size(); ++at) {
    for (std::uint8_t value : {std::uint8_t{0x7F}, std::uint8_t{0x00}}) {
      Bytes bad = good;
      bad[at] = value;
      std::unique_ptr<DrawingDocument> doc = openDrawingDocument(write(bad, "bad.scb"));
      (void)doc;  // read or refused: both are fine, a crash or a hang is not
    }
  }
  // The undamaged drawing must open, or the trials above would show nothing about damaged records.
  EXPECT_NE(openDrawingDocument(write(good)), nullptr);
}

TEST_F(DrawingFileTest, DesignSideAndGrainFromTheDrawingVariables) {
  // A text value is its kind byte, a count one greater than the length, and the characters. The
  // count is written as one byte, so the text must stay short enough for the one-byte compact
  // form, at most 62 characters.
  auto text = [](const std::string& t) {
    Bytes b{4, static_cast<std::uint8_t>(t.size() + 1)};
    b.insert(b.end(), t.begin(), t.end());
    return b;
  };
  auto info = [&](const std::string& key, const std::string& value) {
    Bytes b{7, 1};
    const Bytes k = text(key);
    const Bytes v = text(value);
    b.insert(b.end(), k.begin(), k.end());
    b.insert(b.end(), v.begin(), v.end());
    return b;
  };
  struct Case {
    std::vector<std::pair<std::string, Bytes>> variables;
    int side;
    int grain;
  };
  // The default passed below is -1, so a -1 in the table means that no usable value was found. "o"
  // and "Inside" are recognised but "Out" is not, and ">" works while ">Y" does not. In the last
  // case the grain comes from gCorrugationDirection, which goes before the entry in aDrawingInfo.
  const Case cases[] = {
      {{{"aDrawingInfo", info("designview", "o")}}, 1, -1},
      {{{"aDrawingInfo", info("designview", "Out")}}, -1, -1},
      {{{"aDrawingInfo", info("designview", "Inside")}}, 0, -1},
      {{{"aDrawingInfo", info("corrdir", ">")}}, -1, 0},
      {{{"aDrawingInfo", info("corrdir", ">Y")}}, -1, -1},
      {{{"aDrawingInfo", info("corrdir", "y^")}}, -1, 1},
      // A boolean variable with only its kind byte counts as true.
      {{{"gDesignView", Bytes{1}}}, 1, -1},
      {{{"gCorrugationDirection", Bytes{2, 0}}, {"aDrawingInfo", info("corrdir", "^")}}, -1, 0},
  };
  for (const Case& c : cases) {
    testkit::DrawingWriter w;
    w.variables = c.variables;
    std::unique_ptr<DrawingDocument> doc = openDrawingDocument(write(w.bytes()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(designSide(*doc, -1), c.side);
    EXPECT_EQ(corrugationDirection(*doc, -1), c.grain);
  }
}

}  // namespace drawing_file_test
}  // namespace
}  // namespace engine
