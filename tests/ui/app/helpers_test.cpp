// The shared helpers: texts, paths, numbers, the quoting of names for command
// text and the preparation of target files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/overlay_lists.h"
#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/qt_wnd/monitors.h"
#include "platform/status_codes.h"
#include "engine/context/view.h"
#include "testkit/design_writer.h"
#include "testkit/icode_writer.h"
#include "testkit/scratch_folder.h"
#include "tests/ui/app/recorded_boxes.h"
#include "ui/app/font_family_list.h"
#include "ui/app/picture_files.h"
#include "ui/app/ui_helpers.h"

namespace {
namespace helpers_test {

// Checks the free helper functions one group at a time: number parsing and formatting, quoting and
// path splitting, angles, target and picture files, fonts, and the functions that read or write
// engine variables. The first groups run without an application object or string library, while
// UiHelperTexts loads the library for the helpers that take their texts from it. File tests work
// in a scratch folder and workspace tests on a workspace of their own. The engine's error status
// is shared by all of them, so tests clear it before they look for a code.
constexpr double kPi = std::numbers::pi;

std::string lastErrorCode() {
  // The code is a fixed-length field, so it is copied by size and keeps its padding. No error
  // therefore reads as blanks, not as an empty string.
  const auto& code = engine::engineLastErrorCode();
  return std::string(code.data(), code.size());
}

TEST(UiHelpers, ParseIntAtLeastAcceptsOnlyASignAndDigits) {
  struct Case {
    const char* text;
    bool ok;
    long long value;  // expected when ok; else the untouched start value 77
  } cases[] = {
      {"  42 ", true, 42}, {"-17", true, -17}, {"-", true, 0},   {"+5", false, 77}, {"4 2", false, 77},
      {"12a", false, 77},  {"", false, 77},    {"   ", false, 77}, {"a1", false, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A start value of 77 shows whether a refused text left the result alone.
    long long value = 77;
    // Blanks at the ends are skipped, but one between digits is refused, and so is a plus sign. A
    // lone minus is accepted and reads as 0.
    EXPECT_EQ(ParseIntAtLeast(c.text, -2147483647LL, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
  long long value = 0;
  EXPECT_FALSE(ParseIntAtLeast("-5", 0, value));  // read, but below the minimum
  EXPECT_EQ(value, -5);
}

TEST(UiHelpers, QuoteTextDoublesTheQuoteCharacter) {
  // An empty text stays empty and does not become a pair of quotes.
  EXPECT_EQ(QuoteText("", '"'), "");
  EXPECT_EQ(QuoteText("abc", '"'), "\"abc\"");
  EXPECT_EQ(QuoteText("a\"b", '"'), "\"a\"\"b\"");
  EXPECT_EQ(QuoteText("it's", '\''), "'it''s'");
}

// The folder is always dropped in these results, even when no quotes are needed. A blank, a
// semicolon or a quote in the name calls for quotes, and an inner quote is doubled.
TEST(UiHelpers, QuoteFileNameQuotesOnlyNamesThatNeedIt) {
  EXPECT_EQ(QuoteFileName("C:\\Designs\\box one.xrq"), "\"box one.xrq\"");
  EXPECT_EQ(QuoteFileName("C:\\Designs\\box.xrq"), "box.xrq");
  EXPECT_EQ(QuoteFileName("/tmp/a;b.xrq"), "\"a;b.xrq\"");
  EXPECT_EQ(QuoteFileName("/tmp/a\"b c.xrq"), "\"a\"\"b c.xrq\"");
}

TEST(UiHelpers, QuoteNameForCommandQuotesOrRefusesWithAStatus) {
  std::string quoted;
  // The quotes keep the semicolon and the words after it part of the name, so they can't act as
  // another command.
  ASSERT_TRUE(QuoteNameForCommand("box; DELete ALL", quoted));
  EXPECT_EQ(quoted, "\"box; DELete ALL\"");
  ASSERT_TRUE(QuoteNameForCommand("say \"hi\"", quoted));
  EXPECT_EQ(quoted.front(), '\'');  // a double quote inside: the single-quoted form
  // Quotes can't hold a line break or a zero byte, so such names are refused. The explicit length
  // of 3 is needed because the string would otherwise end at the zero byte.
  for (const std::string& bad : {std::string("a\nDELete ALL"), std::string("a\rb"), std::string("a\0b", 3)}) {
    quoted = "kept";
    engine::clearEngineLastError();
    EXPECT_FALSE(QuoteNameForCommand(bad, quoted));
    // A refusal leaves the caller's text as it was, so the result must be checked before the text
    // is used.
    EXPECT_EQ(quoted, "kept");
    EXPECT_EQ(lastErrorCode(), "UFANAM");
  }
}

TEST(UiHelpers, PathParts) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* base;
    const char* extension;
  } cases[] = {
      {"C:\\Ovra\\box.v2.xrq", "C:\\Ovra\\", "box.v2.xrq", "box.v2", "xrq"},
      {"/home/u/box", "/home/u/", "box", "box", ""},
      {"C:", "C:", "", "", ""},
      {"box.xrq", ".\\", "box.xrq", "box", "xrq"},
      {".hidden", ".\\", ".hidden", ".hidden", "hidden"},
  };
  // Both slash kinds separate folders, and only the last point starts the extension. For ".hidden"
  // the base keeps the whole name although an extension is reported too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetPathDirectory(c.path), c.directory);
    EXPECT_EQ(GetFileNamePart(c.path), c.name);
    EXPECT_EQ(GetFileBaseName(c.path), c.base);
    EXPECT_EQ(GetFileExtension(c.path), c.extension);
  }
  // The second argument turns the ".\" given for a bare name into an empty text.
  EXPECT_EQ(GetPathDirectory("box.xrq", true), "");
  // A path that begins with an at sign is split at the colon first.
  EXPECT_EQ(GetFileNamePart("@repo:folder/box.xrq"), "folder/box.xrq");
  EXPECT_EQ(StripTrailingSeparators("C:\\a\\/\\"), "C:\\a");
}

TEST(UiHelpers, WordsAndCharacters) {
  // Words are counted from 1 and a run of blanks separates only once. The last argument turns
  // underscores into blanks after the word has been cut out, so "two_words" still counts as one
  // word.
  EXPECT_EQ(GetWord("   one   two_words  three", 2, false), "two_words");
  EXPECT_EQ(GetWord("   one   two_words  three", 2, true), "two words");
  EXPECT_EQ(GetNthWord("   one   two_words  three", 2), "two_words");
  EXPECT_EQ(GetWord("one", 2, false), "");
  // Number 0 and a number past the last word both give an empty text.
  EXPECT_EQ(GetWord("one", 0, false), "");
  std::string text = "&File &Open";
  // The text is changed in place and the count of removed characters returned.
  EXPECT_EQ(RemoveChar(text, '&'), 2);
  EXPECT_EQ(text, "File Open");
  EXPECT_EQ(FirstLine("a\nb"), "a");
  EXPECT_TRUE(IsBlank(" \t\n"));
  EXPECT_TRUE(IsBlank(""));
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // The size includes the closing zero, so 4 leaves room for three characters.
  CopyToBuffer("abcdef", 4, buffer);
  EXPECT_STREQ(buffer, "abc");
  CopyToBuffer("abc", 0, buffer);  // no room: untouched
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(AnchorText(4), " CENTER ");
  // Numbers past the last position fall back to the bottom right.
  EXPECT_EQ(AnchorText(42), " BOTTOM RIGHT ");
  // The list ends with a -1 marker, which a loop over it must not take for a class.
  EXPECT_EQ(LayerClassList().back(), -1);
}

TEST(UiHelpers, NumbersInTheEngineFormatter) {
  // The first argument chooses the decimals: three below 1000, two from 1000 on, and six when it
  // is negative. The value itself plays no part.
  EXPECT_EQ(FormatNumberAuto(999.9, 1.5), "1.500");
  EXPECT_EQ(FormatNumberAuto(1000, 1.5), "1.50");
  EXPECT_EQ(FormatNumberAuto(-3, 1.5), "1.500000");
  // The length is divided by the unit factor: 25.4 / 25.4 gives 1.0000 with the inch mark. A
  // factor of 1 gives the metric mark and five decimals.
  EXPECT_EQ(FormatLengthExpression(25.4, 25.4), "1.0000*#I");
  EXPECT_EQ(FormatLengthExpression(12.5, 1.0), "12.50000*#M");
  // Outside the application.
  EXPECT_EQ(FormatLength(1.0, -1), "");
  EXPECT_DOUBLE_EQ(SmallestStep(), 0.001);
  // Holds only while no application object exists, so none may be kept alive across tests.
  EXPECT_EQ(GetCadApp(), nullptr);
  EXPECT_EQ(GetApplication(), nullptr);
}

TEST(UiHelpers, AnglesAndIntersections) {
  // Directions run from 0 up to a full turn, so straight down is 3π/2 and not -π/2.
  EXPECT_DOUBLE_EQ(DirectionAngle({0, 0}, {0, -1}), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(DirectionAngle({0, 0}, {-1, 0}), kPi);
  EXPECT_NEAR(DirectionAngle({0, 0}, {1, 1}), kPi / 4, 1e-12);
  int parallel = 0;
  const CCoord a{1, 2};
  // Directions 0 and π lie along parallel lines. There is no crossing, so the flag is set and the
  // first point comes back unchanged.
  const CCoord r = CCoord::FromLineIntersection(a, 0, {5, 5}, kPi, parallel);
  EXPECT_EQ(parallel, 1);
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 2);
  parallel = 0;
  // The lines y = x and y = 2 - x meet at (1, 1).
  const CCoord cross = CCoord::FromLineIntersection({0, 0}, kPi / 4, {2, 0}, 3 * kPi / 4, parallel);
  EXPECT_EQ(parallel, 0);
  EXPECT_NEAR(cross.x, 1, 1e-9);
  EXPECT_NEAR(cross.y, 1, 1e-9);
  // The foot of (3, 7) on the level line through (0, 1) keeps x = 3 and takes y = 1.
  const CCoord foot = CCoord::FromProjection({3, 7}, {0, 1}, 0);
  EXPECT_EQ(foot.x, 3);
  EXPECT_EQ(foot.y, 1);
  // Equality holds across the turn: just under 2π counts as 0.
  EXPECT_TRUE(AnglesEqual(0, 2 * kPi - 1e-6));
  // The mirror of 1e-7 would lie just below 2π. It is drawn to exactly 0, so an exact comparison
  // is right here.
  EXPECT_EQ(MirrorAngle(1e-7), 0);
}

// ---- target files ----

class TargetFile : public ::testing::Test {
 protected:
  // Member initialisers run again for each test, so every test has its own folder.
  std::filesystem::path folder = testkit::testScratchFolder("zrz-target-");
  std::string cwd = std::filesystem::current_path().string();
  // The current folder belongs to the whole process. A helper that changed it and did not put it
  // back would upset every relative path used later, so each test of this fixture ends with the
  // check.
  void TearDown() override { EXPECT_EQ(std::filesystem::current_path().string(), cwd); }
  // The unnamed stream closes at the end of the statement, so the file is complete when the
  // function returns.
  void write(const std::filesystem::path& p) { std::ofstream(p) << "data"; }
};

TEST_F(TargetFile, AWebAddressIsUsedUnchanged) {
  std::string name;
  // The scheme is recognised in capitals too. Nothing is looked up or deleted, although deletion
  // is asked for.
  ASSERT_TRUE(PrepareTargetFile("HTTPS://example.org/box.xrq", name, true));
  EXPECT_EQ(name, "HTTPS://example.org/box.xrq");
}

TEST_F(TargetFile, ARegularFileIsDeletedOnlyWhenAsked) {
  const auto file = folder / "box.xrq";
  write(file);
  std::string name;
  // The last argument asks for deletion. Without it the name is prepared and the file left in
  // place.
  ASSERT_TRUE(PrepareTargetFile(file.string(), name, false));
  EXPECT_EQ(name, file.string());
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_TRUE(PrepareTargetFile(file.string(), name, true));
  EXPECT_FALSE(std::filesystem::exists(file));
  // A file that is not there needs no deleting.
  EXPECT_TRUE(PrepareTargetFile(file.string(), name, true));
}

TEST_F(TargetFile, ALinkOrAFolderIsNeverDeletedNorFollowed) {
  const auto target = folder / "precious.xrq";
  write(target);
  const auto link = folder / "link.xrq";
  std::filesystem::create_symlink(target, link);
  const auto sub = folder / "sub.xrq";
  std::filesystem::create_directory(sub);
  std::string name;
  for (const auto& p : {link, sub}) {
    SCOPED_TRACE(p.string());
    engine::clearEngineLastError();
    // Refusing matters for both: following the link would destroy the file it points to, and a
    // folder is no target file. The reason is left in the engine's error code.
    EXPECT_FALSE(PrepareTargetFile(p.string(), name, true));
    EXPECT_EQ(lastErrorCode(), "UIFACC");
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // The file behind the link must survive as well as the link itself.
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_TRUE(std::filesystem::is_directory(sub));
}

TEST_F(TargetFile, AFileVariableIsFoundOnlyInADesignThatDefinesIt) {
  testkit::DesignWriter d("BOX");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0);
  const auto file = folder / "fold.xrq";
  // The design is written with a variables section holding one group member and one text variable,
  // so the question can be asked for both forms of name.
  testkit::writeFileBytes(file.string(),
                          testkit::writeDesignWorkspace(d, {testkit::variablesSection(
                                                               {testkit::groupVariable("FOLD.", {testkit::numberVariable("NBASES", 2)}),
                                                                testkit::textVariable("NOTE$", "x")})}));
  EXPECT_TRUE(QueryFileVariable(file.string(), "FOLD.NBASES"));
  EXPECT_TRUE(QueryFileVariable(file.string(), "NOTE$"));
  EXPECT_FALSE(QueryFileVariable(file.string(), "LAY.N1UPS"));
  // A file that does not exist gives the same answer as a missing variable, so the result alone
  // can't tell the two apart.
  EXPECT_FALSE(QueryFileVariable((folder / "absent.xrq").string(), "FOLD.NBASES"));
  // The question deletes nothing.
  EXPECT_TRUE(std::filesystem::exists(file));
}

// A picture file of 4 by 2 pixels: red, the rest blue.
void writePicture(const std::filesystem::path& file) {
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 255));
  // A single red pixel in the top left corner shows where the picture's origin lands after placing
  // or scaling.
  picture.setPixelColor(0, 0, QColor(255, 0, 0));
  // PNG keeps colours exactly, which the pixel comparisons depend on.
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
}

uint32_t pixelAt(const pal::HBITMAP& bitmap, int x, int y) {
  // Rows lie one after the other from the top: with a width of 4 the pixel (3, 1) is element 1 * 4
  // + 3 = 7. The coordinates are not checked, so callers must stay inside the bitmap.
  return bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) + static_cast<size_t>(x)];
}

TEST_F(TargetFile, PicturesLoadAsTheyAreOrOnTheWantedSize) {
  const auto file = folder / "logo.png";
  writePicture(file);
  pal::HBITMAP bitmap;
  ASSERT_TRUE(LoadPictureFile(file.string(), bitmap));
  EXPECT_EQ(bitmap->width, 4);
  EXPECT_EQ(bitmap->height, 2);
  EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xFF0000u);
  EXPECT_EQ(pixelAt(bitmap, 3, 1), 0x0000FFu);
  // Larger on both axes: centred on grey.
  const SIZE larger{8, 6};
  ASSERT_TRUE(LoadPictureFile(file.string(), bitmap, &larger));
  EXPECT_EQ(bitmap->width, 8);
  EXPECT_EQ(bitmap->height, 6);
  EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xC0C0C0u);
  // The margins are (8 - 4) / 2 = 2 and (6 - 2) / 2 = 2, so the red corner lands on (2, 2) and the
  // last pixel on (5, 3).
  EXPECT_EQ(pixelAt(bitmap, 2, 2), 0xFF0000u);
  EXPECT_EQ(pixelAt(bitmap, 5, 3), 0x0000FFu);
  // Narrower but taller: squeezed across from the left edge, centred down.
  const SIZE narrow{2, 6};
  ASSERT_TRUE(LoadPictureFile(file.string(), bitmap, &narrow));
  EXPECT_EQ(bitmap->width, 2);
  EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xC0C0C0u);
  // Down the middle the two picture rows lie at 2 and 3, so (1, 3) belongs to the picture, while
  // row 0 is still margin.
  EXPECT_NE(pixelAt(bitmap, 1, 3), 0xC0C0C0u);
  // The same height: the picture keeps its own size.
  const SIZE sameHeight{9, 2};
  ASSERT_TRUE(LoadPictureFile(file.string(), bitmap, &sameHeight));
  // The wanted width of 9 is ignored once the heights agree, so a caller can't assume the bitmap
  // has the size it asked for.
  EXPECT_EQ(bitmap->width, 4);
  // What is no picture leaves the bitmap as it was.
  const pal::HBITMAP before = bitmap;
  std::ofstream(folder / "notes.png") << "not a picture";
  EXPECT_FALSE(LoadPictureFile((folder / "notes.png").string(), bitmap));
  EXPECT_FALSE(LoadPictureFile((folder / "absent.png").string(), bitmap));
  EXPECT_FALSE(LoadPictureFile(folder.string(), bitmap));  // a folder
  EXPECT_EQ(bitmap, before);
}

TEST_F(TargetFile, ARelativePathBecomesAbsoluteWithoutChangingTheCurrentFolder) {
  std::string name;
  ASSERT_TRUE(PrepareTargetFile("relative-target.xrq", name, false));
  // The file need not exist: the path is built from the current folder and the name.
  EXPECT_EQ(name, cwd + "/relative-target.xrq");
}

}  // namespace helpers_test
}  // namespace

namespace {
namespace helpers_test {

TEST(UiHelpers, PreviewAndFileKinds) {
  // The answer is a code and not a yes or no: the document kinds tried here give 3, the design and
  // scene files 1, and the STEP model 0. Case is ignored.
  EXPECT_EQ(PreviewRunsInline("C:\\a\\b.Pdf"), 3);
  EXPECT_EQ(PreviewRunsInline("drawing.ai"), 3);
  EXPECT_EQ(PreviewRunsInline("box.xrq"), 1);
  EXPECT_EQ(PreviewRunsInline("scene.zae"), 1);
  EXPECT_EQ(PreviewRunsInline("part.STEP"), 0);
  int kind = 0;
  // A number after the last point is passed over as a version, so "gear.prt.12" is judged by
  // "prt".
  EXPECT_TRUE(FileKindFromName("gear.prt.12", kind));
  EXPECT_EQ(kind, 44);
  EXPECT_FALSE(FileKindFromName("box.xrq", kind));
  // A name that is not recognised sets the kind back to 0 and does not leave the earlier 44.
  EXPECT_EQ(kind, 0);
}

TEST(UiHelpers, KeepRectInWorkAreaMakesOneCorrection) {
  const RECT work{0, 0, 1000, 800};
  RECT low{900, 700, 1100, 900};  // too low and too far right: only moves up
  // False means that the rectangle was moved. One call corrects one side only, so a caller has to
  // repeat it until it answers true. Here the bottom goes from 900 to 800 while the right edge
  // stays at 1100 until the next call.
  EXPECT_FALSE(KeepRectInWorkArea(work, low));
  EXPECT_EQ(low.top, 600);
  EXPECT_EQ(low.bottom, 800);
  EXPECT_EQ(low.right, 1100);
  EXPECT_FALSE(KeepRectInWorkArea(work, low));  // then left
  EXPECT_EQ(low.right, 1000);
  EXPECT_TRUE(KeepRectInWorkArea(work, low));
  RECT high{10, -50, 110, 50};
  EXPECT_FALSE(KeepRectInWorkArea(work, high));
  EXPECT_EQ(high.top, 0);
  RECT left{-30, 10, 70, 110};
  EXPECT_FALSE(KeepRectInWorkArea(work, left));
  EXPECT_EQ(left.left, 0);
}

TEST(UiHelpers, KeepRectOnMonitorUsesTheWorkAreaOfTheWindowsMonitor) {
  // The work area ends at 1040, 40 less than the monitor, which tells the two apart.
  setTestMonitors({{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96}});
  RECT rect{100, 1000, 300, 1100};
  EXPECT_FALSE(KeepRectOnMonitor(GetDesktopWindow(), rect));
  // The bottom at 1100 is 60 too low, so the whole rectangle moves up and its height of 100 is
  // kept.
  EXPECT_EQ(rect.bottom, 1040);
  EXPECT_EQ(rect.top, 940);
  EXPECT_TRUE(KeepRectOnMonitor(GetDesktopWindow(), rect));
  // The test monitors are set outside this test's own objects and must be removed for the tests
  // that follow.
  setTestMonitors({});
}

// Every test gets an empty workspace of its own, so variables set in one test are not seen in
// another.
class WorkspaceVariables : public ::testing::Test {
 protected:
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
};

TEST_F(WorkspaceVariables, TextExpressionsAnswerTheirTextOrReportTheFailure) {
  ASSERT_TRUE(engine::engineSetStringVariable(workspace.get(), "UNI$", "I"));
  engine::EngineViewPtr view(engine::newEngineView());
  // The new view has to be initialised before an expression is evaluated with it.
  engine::initEngineView(view.get());
  // Starts at -1 so that the 0 below is known to have been written.
  int error = -1;
  EXPECT_EQ(EvaluateTextExpression(workspace.get(), view.get(), "UNI$", &error), "I");
  EXPECT_EQ(error, 0);
  // An empty expression and a failed one both give an empty text. Only the error value tells them
  // apart.
  EXPECT_EQ(EvaluateTextExpression(workspace.get(), view.get(), "", &error), "");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(EvaluateTextExpression(workspace.get(), view.get(), "NOSUCH$", &error), "");
  EXPECT_EQ(error, 1);
  // Six blanks are the code for no error.
  EXPECT_NE(lastErrorCode(), "      ");
}

TEST_F(WorkspaceVariables, ItemTypesAreStoredAndSelectedUnlessAnErrorIsPending) {
  std::vector<engine::ItemTypeEntry> types(2);
  types[0].id = 4;
  types[0].name = "DIE";
  types[1].id = 9;
  types[1].name = "PRINT";
  engine::engineStatus().pendingStatusCode = platform::StatusWord("UFANAM");
  // The pending error stops the call before anything is stored, which the empty list confirms.
  EXPECT_FALSE(SetWorkspaceItemTypes(workspace.get(), types, 2));
  EXPECT_EQ(engine::engineListItemTypes(workspace.get(), nullptr), 0);
  // The pending code is engine-wide state. Left in place, it would make the next call fail too.
  engine::engineStatus().pendingStatusCode.clear();

  // The last argument is the id of the type to select, not its position: 9 selects the second
  // entry.
  ASSERT_TRUE(SetWorkspaceItemTypes(workspace.get(), types, 9));
  std::vector<engine::ItemTypeEntry> stored;
  ASSERT_EQ(engine::engineListItemTypes(workspace.get(), &stored), 2);
  EXPECT_EQ(stored[1].name, "PRINT");
  EXPECT_EQ(engine::currentItemType(workspace.get()), 9);
  // A negative current type keeps the selection (an id of the list).
  ASSERT_TRUE(SetWorkspaceItemTypes(workspace.get(), types, -1));
  EXPECT_EQ(engine::currentItemType(workspace.get()), 9);
  EXPECT_FALSE(SetWorkspaceItemTypes(nullptr, types, 1));
}

TEST_F(WorkspaceVariables, CurrentLayerWithinTheAllowedRange) {
  // ZNOL holds the layer count that the limits are worked out from: 3 + 1 = 4 in an ordinary
  // design and 3 + 23 = 26 in a sheet layout.
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace.get(), "ZNOL", 3));
  float value = -1;
  SetCurrentLayer(workspace.get(), 5);  // count + 2 in an ordinary design
  // A number out of range is dropped without a report, so CUROL is not even created.
  EXPECT_FALSE(engine::engineGetNumberVariable(workspace.get(), "CUROL", value));
  SetCurrentLayer(workspace.get(), -1);
  EXPECT_FALSE(engine::engineGetNumberVariable(workspace.get(), "CUROL", value));
  SetCurrentLayer(workspace.get(), 4);  // count + 1
  ASSERT_TRUE(engine::engineGetNumberVariable(workspace.get(), "CUROL", value));
  EXPECT_EQ(value, 4);
  // The number is kept twice, in the CUROL variable and in the workspace field, and both have to
  // agree.
  EXPECT_EQ(workspace->currentLayer, 4);
  workspace->mode = 3;  // a sheet layout allows count + 23
  SetCurrentLayer(workspace.get(), 26);
  EXPECT_EQ(workspace->currentLayer, 26);
  SetCurrentLayer(workspace.get(), 27);
  // 27 is over the limit, and the earlier choice stays.
  EXPECT_EQ(workspace->currentLayer, 26);
}

TEST_F(WorkspaceVariables, LayerNamesAndTackSettings) {
  std::string name = "Cut";
  // The content decides the direction: a name that is not empty is stored, while an empty one is
  // filled from the variable.
  ASSERT_TRUE(LayerNameVariable(workspace.get(), 2, name));
  std::string back;
  ASSERT_TRUE(LayerNameVariable(workspace.get(), 2, back));
  EXPECT_EQ(back, "Cut");

  TackBridgeSettings read;
  read.type = 99;
  // A last argument of 1 reads and 0 stores. A read that finds nothing returns false but still
  // overwrites the record, so the 99 becomes 3.
  EXPECT_FALSE(TackBridgeVariables(workspace.get(), read, 1));  // none yet: start values
  EXPECT_EQ(read.type, 3);
  EXPECT_FLOAT_EQ(read.distance, 254.0f);
  TackBridgeSettings stored{100.0f, 2.0f, 1, 4};
  ASSERT_TRUE(TackBridgeVariables(workspace.get(), stored, 0));
  ASSERT_TRUE(TackBridgeVariables(workspace.get(), read, 1));
  EXPECT_FLOAT_EQ(read.distance, 100.0f);
  EXPECT_EQ(read.side, 1);
  EXPECT_EQ(read.type, 4);
  EXPECT_FALSE(TackBridgeVariables(nullptr, read, 1));

  ASSERT_TRUE(engine::engineDefineVariable(workspace.get(), "NICK."));
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace.get(), "NICK.SIZE", 1));
  // The member disappears with its group.
  ClearNickVariables(workspace.get());
  float value = 0;
  EXPECT_FALSE(engine::engineGetNumberVariable(workspace.get(), "NICK.SIZE", value));
}

}  // namespace helpers_test
}  // namespace

namespace {
namespace helpers_test {

TEST_F(WorkspaceVariables, StandardMenuVariablesByName) {
  int menu = -1, entry = -1;
  // A name that is not found sets both numbers to 0. Real menus and entries are counted from 1.
  EXPECT_FALSE(FindStdMenuVariable(workspace.get(), "len", menu, entry));
  EXPECT_EQ(menu, 0);
  EXPECT_EQ(entry, 0);
  ASSERT_TRUE(engine::engineDefineVariable(workspace.get(), "STDV."));
  // The search goes by the counts: NMEN for the menus and NVAR for the variables of each one. They
  // must match the groups defined below.
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace.get(), "STDV.NMEN", 2));
  for (const char* group : {"STDV.M1.", "STDV.M1.V1.", "STDV.M2.", "STDV.M2.V1.", "STDV.M2.V2."})
    ASSERT_TRUE(engine::engineDefineVariable(workspace.get(), group)) << group;
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace.get(), "STDV.M1.NVAR", 1));
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace.get(), "STDV.M2.NVAR", 2));
  ASSERT_TRUE(engine::engineSetStringVariable(workspace.get(), "STDV.M1.V1.VAR$", "WID"));
  ASSERT_TRUE(engine::engineSetStringVariable(workspace.get(), "STDV.M2.V1.VAR$", "DEP"));
  ASSERT_TRUE(engine::engineSetStringVariable(workspace.get(), "STDV.M2.V2.VAR$", "LEN"));
  // The case of the name is ignored. Menu 1 holds only WID, and LEN is the second variable of menu
  // 2, so the answer is 2 and 2.
  EXPECT_TRUE(FindStdMenuVariable(workspace.get(), "len", menu, entry));
  EXPECT_EQ(menu, 2);
  EXPECT_EQ(entry, 2);
  // A restriction menu's entries are its restrictions, not its variables.
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace.get(), "STDV.NMEN", 3));
  for (const char* group : {"STDV.M3.", "STDV.M3.RAD1.", "STDV.M3.RAD2."})
    ASSERT_TRUE(engine::engineDefineVariable(workspace.get(), group)) << group;
  ASSERT_TRUE(engine::engineSetStringVariable(workspace.get(), "STDV.M3.EXE$", "FLAPS"));
  // For this menu NRST gives the count and RADn.CURR$ the names, in place of NVAR and Vn.VAR$.
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace.get(), "STDV.M3.NRST", 2));
  ASSERT_TRUE(engine::engineSetStringVariable(workspace.get(), "STDV.M3.RAD1.CURR$", "FLAP"));
  ASSERT_TRUE(engine::engineSetStringVariable(workspace.get(), "STDV.M3.RAD2.CURR$", "TUCK"));
  EXPECT_EQ(engine::engineStdMenuEntryCount(workspace.get(), 3), 2);
  EXPECT_EQ(engine::engineStdMenuEntryCount(workspace.get(), 4), 0);  // no such menu
  EXPECT_TRUE(FindStdMenuVariable(workspace.get(), "tuck", menu, entry));
  EXPECT_EQ(menu, 3);
  EXPECT_EQ(entry, 2);
}

TEST(UiHelpers, SpecialLayerChecksClearUnlessChosen) {
  LayerChecks table{3, {0, 11, 13, 5}, {1, 1, 1, 1}};
  // The second argument is a row of the table. Row 1 has class 11, one of the special classes, so
  // the checks stay.
  ClearSpecialLayerChecks(table, 1);  // a diagram layer chosen: nothing changes
  EXPECT_EQ(table.checks, (std::vector<uint8_t>{1, 1, 1, 1}));
  // Row 3 has the ordinary class 5, so the checks of the classes 11 and 13 are cleared and the
  // others kept.
  ClearSpecialLayerChecks(table, 3);
  EXPECT_EQ(table.checks, (std::vector<uint8_t>{1, 0, 0, 1}));
}

}  // namespace helpers_test
}  // namespace

namespace {
namespace helpers_test {

TEST(UiHelpers, ReplaceBitmapColourChangesOnlyThatColour) {
  pal::HBITMAP bitmap = pal::CreateBitmap32(2, 2);
  ASSERT_TRUE(bitmap);
  bitmap->pixels = {0x00C0C0C0u, 0x00FF0000u, 0x00C0C0C0u, 0x00000000u};
  // RGB() puts red in the lowest byte, while the bitmap keeps it in the third, so the helper has
  // to reorder the bytes. Grey would hide a mistake, but blue must come out as 0x000000FF.
  EXPECT_TRUE(ReplaceBitmapColour(bitmap, RGB(192, 192, 192), RGB(0, 0, 255)));
  EXPECT_EQ(bitmap->pixels, (std::vector<uint32_t>{0x000000FFu, 0x00FF0000u, 0x000000FFu, 0x00000000u}));
  EXPECT_FALSE(ReplaceBitmapColour(nullptr, RGB(0, 0, 0), RGB(1, 1, 1)));
}

}  // namespace helpers_test
}  // namespace

namespace {
namespace helpers_test {

TEST(UiHelpers, FontFamiliesAreListedWithTheirStyleFlags) {
  FontList list;
  struct Case {
    FontFamilyInfo family;
    int fontType;
    int codePage;
  } cases[] = {
      {{"PLAIN", 0, false, false}, kTrueTypeFontType, 1252},
      {{"ITALIC", 0, true, false}, kTrueTypeFontType, 1252},
      {{"BOLD", 0, false, true}, kTrueTypeFontType, 1252},
      {{"RASTER", 0, false, false}, 1, 1252},                    // not TrueType: skipped
      {{"GREEK", 161, false, false}, kTrueTypeFontType, 932},    // other set on 932: skipped
      {{"GOTHIC", 128, false, false}, kTrueTypeFontType, 932},   // Shift-JIS
      {{"ITALIC", 0, true, true}, kTrueTypeFontType, 1252},      // known face: styles updated
  };
  // The answer is 1 for skipped families too, since a font enumeration stops when its callback
  // returns 0.
  for (const Case& c : cases) EXPECT_EQ(AddFontFamilyToList(c.family, c.fontType, list, c.codePage), 1);
  const auto& e = list.entries();
  // Seven calls leave four entries: two are skipped and the second ITALIC goes into the existing
  // entry.
  ASSERT_EQ(e.size(), 4u);
  // The flags stand for regular, bold and italic in that order. A family that is neither bold nor
  // italic gets all three.
  EXPECT_EQ(e[0].styles, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(e[1].faceName, "ITALIC");
  EXPECT_EQ(e[1].styles, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(e[2].styles, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(e[3].faceName, "GOTHIC");
  EXPECT_TRUE(e[3].shiftJis);
  EXPECT_FALSE(e[0].shiftJis);
  // A second list shows the ITALIC entry as it was before the later call changed it.
  FontList italics;
  AddFontFamilyToList({"ITALIC", 0, true, false}, kTrueTypeFontType, italics, 1252);
  EXPECT_EQ(italics.entries()[0].styles, (std::array<bool, 3>{false, false, true}));
}

}  // namespace helpers_test
}  // namespace

namespace {
namespace helpers_test {

// The helpers whose texts come from the resource library.
class UiHelperTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
};

TEST_F(UiHelperTexts, LayerClassesAreNamedByTheirStringsAndOfferedInOrder) {
  // Classes 0 to 10 have consecutive ids, but from 11 on they jump, so an id can't be computed
  // from its class.
  const std::pair<int, UINT> table[] = {
      {0, 22128},  {1, 22129},  {2, 22130},  {3, 22131},  {4, 22132},  {5, 22133},  {6, 22134},
      {7, 22135},  {8, 22136},  {9, 22137},  {10, 22138}, {11, 22222}, {12, 22924}, {13, 24248},
      {14, 24448}, {15, 24449}, {16, 24470}, {17, 24540}, {18, 24542}, {19, 24684}, {20, 24685},
      {21, 24686}, {22, 18595}, {23, 18596}, {24, 28155}, {25, 28156}, {99, 18387}};
  for (const auto& [layerClass, id] : table) {
    // A missing string would be empty and match an empty name, so the text is checked on its own
    // first.
    EXPECT_FALSE(LoadResourceString(id).empty()) << id;
    EXPECT_EQ(LayerClassName(layerClass), LoadResourceString(id)) << layerClass;
  }
  for (int unlisted : {-1, 26, 98, 100}) EXPECT_EQ(LayerClassName(unlisted), "") << unlisted;
  // The order is one of display: 16 stands behind 7 and 17 behind 8. The classes 0, 11, 12, 13 and
  // 99 have names but are not offered.
  EXPECT_EQ(LayerClassList(),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 16, 8, 17, 9, 10, 14, 15, 18, 19, 20, 21, 22, 23, 24, 25, -1}));
}

TEST_F(UiHelperTexts, EngineErrorsAndTheFixedMessageBoxes) {
  // Message boxes are recorded in the order of the calls, so the indexes below follow the four
  // calls.
  app_test::RecordedBoxes boxes;
  // Outside the application: the text, two line feeds, under the command-error title.
  ShowEngineError("Saving", false);
  engine::engineSetLastError(status::UIDIVZ);
  // With true the engine's last error supplies the text, so it must be set beforehand.
  ShowEngineError("", true);
  ShowDesignProblemMessage();
  EXPECT_EQ(AppMessageBoxIds(22001, 22002, MB_OK), IDOK);
  // Stops the test here if a box is missing, because the lines below index the list directly.
  ASSERT_EQ(boxes.requests.size(), 4u);
  EXPECT_EQ(boxes.requests[0].text, "Command error:Saving\n\n");
  EXPECT_EQ(boxes.requests[0].caption, LoadResourceString(112));
  // The mask leaves only the icon bits, so the buttons and flags don't disturb the comparison.
  EXPECT_EQ(boxes.requests[0].type & 0xF0, MB_ICONERROR);
  EXPECT_EQ(boxes.requests[1].text, "Command error:Error:" + engine::engineLastErrorMessage("UIDIVZ"));
  EXPECT_EQ(boxes.requests[2].text, LoadResourceString(18777));
  EXPECT_EQ(boxes.requests[2].caption, "Trevalnix");
  EXPECT_NE(boxes.requests[2].type & MB_TASKMODAL, 0u);
  EXPECT_EQ(boxes.requests[3].text, "line");
  EXPECT_EQ(boxes.requests[3].caption, "arc");
}

TEST_F(UiHelperTexts, ExtensionsMatchTheFilterEntriesFromTheirFirstPoint) {
  struct Case {
    const char* path;
    UINT filter;
    bool matches;
    const char* base;
  } cases[] = {
      {"C:\\d\\box.dxf", 21607, true, "C:\\d\\box"},  // case is ignored
      {"box.Pdf", 21607, true, "box"},
      {"notes.txt", 21607, true, "notes"},  // ";*.TXT" follows every filter
      {"notes.txt", 0, true, "notes"},
      {"box.xrq", 0, false, "box"},
      {"box.zip", 21607, false, "box"},
      {"box", 21607, false, "box"},
      {"gear.step", 24853, true, "gear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string base = "untouched";
    // The base is written even when the extension does not match, so it can't serve as a sign of
    // success. A filter of 0 still accepts the text extension.
    EXPECT_EQ(SplitExtensionMatch(c.path, base, c.filter), c.matches);
    EXPECT_EQ(base, c.base);
  }
  std::string base;
  EXPECT_TRUE(StripDesignExtension("CARTON.XRQ", base));
  EXPECT_EQ(base, "CARTON");
  // The two functions accept separate sets of extensions, and a design file is no 3D model.
  EXPECT_FALSE(Strip3DModelExtension("CARTON.XRQ", base));
  EXPECT_TRUE(Strip3DModelExtension("scene.STL", base));
  EXPECT_EQ(base, "scene");
}

TEST(UiHelpers, AnchorTextsByPosition) {
  // The positions run from 0 to 8 row by row from the top, three to a row.
  const char* const texts[] = {" TOP LEFT ", " TOP ",         " TOP RIGHT ", " LEFT ",        " CENTER ",
                               " RIGHT ",    " BOTTOM LEFT ", " BOTTOM ",    " BOTTOM RIGHT "};
  for (int position = 0; position < 9; ++position) EXPECT_EQ(AnchorText(position), texts[position]) << position;
  EXPECT_EQ(AnchorText(-1), " BOTTOM RIGHT ");
}

TEST(UiHelpers, AngledLineTypesDistancesAndMirrors) {
  // The range goes two past each end of the angled types 267 to 270, so a limit that is off by one
  // would show.
  for (int type = 265; type <= 272; ++type) {
    EXPECT_EQ(IsAngledLineType(type), type >= 267 && type <= 270) << type;
    EXPECT_EQ(IsEvenAngledLineType(type), type == 268 || type == 270) << type;
  }
  EXPECT_DOUBLE_EQ(Distance({1, 1}, {4, 5}), 5.0);
  EXPECT_DOUBLE_EQ(DistanceInt(POINT{-1, 2}, POINT{2, 6}), 5.0);
  // A difference of 0.004 still counts as equal, one of 0.006 no longer.
  EXPECT_TRUE(NearlyEqual(1.0, 1.004));
  EXPECT_FALSE(NearlyEqual(1.0, 1.006));
  EXPECT_NEAR(MirrorAngle(kPi / 2), 3 * kPi / 2, 1e-12);
  // The mirror of 3π is 2π - 3π = -π, which is brought back into the full turn as π.
  EXPECT_NEAR(MirrorAngle(3 * kPi), kPi, 1e-12);
  // Of the two points at the distance the one nearer the reference; the backward one on a tie.
  const CCoord ahead = CCoord::FromDirectionNearest({0, 0}, 0, 2, {1, 0});
  EXPECT_FLOAT_EQ(ahead.x, 2);
  // (0, 1) is equally far from both candidates, so the tie rule decides.
  const CCoord tie = CCoord::FromDirectionNearest({0, 0}, 0, 2, {0, 1});
  EXPECT_FLOAT_EQ(tie.x, -2);
  EXPECT_FLOAT_EQ(tie.y, 0);
}

TEST(UiHelpers, TheNumberFormatsOfTheEngineFormatter) {
  EXPECT_EQ(FormatNumber(2.5, 'D', 2), "2.50");
  const std::string padded = FormatNumberPadded(2.5, 'D', 2, 100.0);
  // The four characters of "2.50" stand behind 11 blanks.
  EXPECT_EQ(padded.size(), 15u);  // leading blanks kept
  EXPECT_EQ(StripLeadingBlanks(padded), "2.50");
  EXPECT_EQ(FormatNumberSelf(12.5), "12.5000");
  // Six decimals without a field width: the free form, no blanks at either end.
  EXPECT_EQ(FormatNumberSix(1.2345674), "1.234567");
  // The free form writes no trailing zeros, so six decimals are a limit and not a fixed length.
  EXPECT_EQ(FormatNumberSix(-0.25), "-0.25");
}

TEST(UiHelpers, SmallTextOperations) {
  EXPECT_EQ(StripLeadingBlanks("  a b "), "a b ");
  EXPECT_EQ(ReplaceChar("a_b_c", '_', ' '), "a b c");
  EXPECT_EQ(GetNthWord("one two", 0), "");
  char one[1] = {'x'};
  CopyToBuffer("abc", 1, one);
  // With room for one character only the closing zero is written.
  EXPECT_EQ(one[0], '\0');
  CopyToBuffer("abc", 4, nullptr);  // no buffer: nothing is written
  std::string path;
  // True is returned for a missing file as well, so the result doesn't show whether the file
  // exists.
  EXPECT_TRUE(FindEngineFile("NO_SUCH_FILE.TXT", path));
  EXPECT_EQ(path, "NO_SUCH_FILE.TXT");  // not found: the name itself
}

}  // namespace helpers_test
}  // namespace
