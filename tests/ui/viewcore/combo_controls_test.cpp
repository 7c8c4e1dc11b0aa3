// The picture combo boxes (bitmap per type, line height by display scale,
// the blue selection frame) and the font and table combo boxes (sorting,
// names on Western systems only, the table's entries as lines).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/resources/resource_chain.h"
#include "testkit/scratch_folder.h"
#include "ui/app/menu_tables.h"
#include "ui/viewcore/font_combo.h"
#include "ui/viewcore/picture_combos.h"

namespace {
namespace combo_controls_test {

// The four classes are called through pointers to the first, so GetBitmapId must answer for the
// object's own family. The first family has three bitmaps, so types 3 and 4 already fall back to
// 635. The others have five, so only type 7 does, for example to 12206.
TEST(PictureCombos, EachFamilyAnswersItsBitmapsAndTheFirstForAnyOtherType) {
  CDimTextPosComboBox text(1.0);
  C3DArrowSizeComboBox size(1.0);
  C3DArrowWidthComboBox width(1.0);
  C3DThicknessComboBox thickness(1.0);
  const CDimTextPosComboBox* boxes[] = {&text, &size, &width, &thickness};
  // Rows follow the order of boxes and columns the order of types; a new type or family must be
  // added in both places.
  const UINT expected[4][6] = {
      // type 0, 1, 2, 3, 4, 7
      {635, 636, 637, 635, 635, 635},
      {12206, 12207, 12208, 12209, 12210, 12206},
      {12211, 12212, 12213, 12214, 12215, 12211},
      {12216, 12217, 12218, 12219, 12220, 12216},
  };
  const int types[6] = {0, 1, 2, 3, 4, 7};
  for (int b = 0; b < 4; ++b)
    for (int t = 0; t < 6; ++t) EXPECT_EQ(boxes[b]->GetBitmapId(types[t]), expected[b][t]) << b << " type " << types[t];
}

TEST(PictureCombos, LinesAre20PixelsScaledAndSortByType) {
  // The height is 20 times the scale, so 1.25 gives 25. All three scales come out whole, so no
  // rounding is pinned down here.
  for (const auto& [scale, height] : {std::pair{1.0, 20}, std::pair{1.5, 30}, std::pair{1.25, 25}}) {
    C3DThicknessComboBox box(scale);
    MEASUREITEMSTRUCT measure;
    box.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, static_cast<UINT>(height)) << scale;
  }
  CDimTextPosComboBox box(1.0);
  COMPAREITEMSTRUCT compare;
  // The types to compare travel in the item data. The second stays 3 through all three calls, so
  // 2, 3 and 4 give -1, 0 and 1.
  compare.itemData1 = 2;
  compare.itemData2 = 3;
  EXPECT_EQ(box.CompareItem(&compare), -1);
  compare.itemData1 = 3;
  EXPECT_EQ(box.CompareItem(&compare), 0);
  compare.itemData1 = 4;
  EXPECT_EQ(box.CompareItem(&compare), 1);
}

// Puts a picture made in memory into the process-wide resource chain, where DrawPicture looks
// bitmaps up by id. TearDown erases the entry again, so that later tests in the same process don't
// find it.
struct PictureDrawing : pal_test::App {
  static constexpr UINT kBitmap = 12208;  // arrow size, type 2
  void SetUp() override {
    pal_test::App::SetUp();
    // A single colour lets any point inside the picture be probed. The shape, four times as wide
    // as high, makes the line's width and not its height limit the scale.
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 200, 0));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // PNG keeps colours exactly, so the tests can compare the drawn pixels with the fill colour.
    image.save(&buffer, "PNG");
    pal::res::resourceChain().program.bitmaps[kBitmap] = pal::res::Bytes(data.begin(), data.end());
  }
  void TearDown() override {
    pal::res::resourceChain().program.bitmaps.erase(kBitmap);
    pal_test::App::TearDown();
  }
};

TEST_F(PictureDrawing, ThePictureFitsTheLineAndASelectedLineIsFramedInBlue) {
  // 150 %: lines 30 high, the frame 2 pixels inside the right and bottom edges.
  C3DArrowSizeComboBox box(1.5);
  // The background colour is none of the picture's green, the line's white or the frame's blue, so
  // a pixel that still holds it was never painted.
  pal::RasterDc dc(100, 40, RGB(1, 1, 1));
  const RECT line{0, 0, 90, 30};
  // Type 2 of the arrow sizes is bitmap 12208, the one the fixture supplies.
  box.DrawPicture(dc, 2, line, true);
  // 40 x 10 fitted into 90 x 30: scale min(3, 2.25) = 2.25, 90 x 22.
  EXPECT_EQ(dc.GetPixel(45, 10), RGB(0, 200, 0));
  // The picture covers rows 0 to 21 of the 30; row 25 is in the line but below the picture.
  EXPECT_EQ(dc.GetPixel(45, 25), RGB(255, 255, 255)) << "white below the picture";
  EXPECT_EQ(dc.GetPixel(95, 10), RGB(1, 1, 1)) << "nothing outside the line";
  EXPECT_EQ(dc.GetPixel(88, 15), RGB(0, 0, 255)) << "right edge of the frame";
  EXPECT_EQ(dc.GetPixel(45, 28), RGB(0, 0, 255)) << "bottom edge of the frame";
  // The frame is drawn over the picture: the same pixel is green in the unselected drawing below.
  EXPECT_EQ(dc.GetPixel(45, 0), RGB(0, 0, 255)) << "top edge";
  EXPECT_EQ(dc.GetPixel(0, 15), RGB(0, 0, 255)) << "left edge";
  // Column 89 is the line's last one; the frame's right edge stands at 88, so it must not reach
  // this far.
  EXPECT_NE(dc.GetPixel(89, 15), RGB(0, 0, 255));

  pal::RasterDc plain(100, 40, RGB(1, 1, 1));
  box.DrawPicture(plain, 2, line, false);
  EXPECT_EQ(plain.GetPixel(45, 0), RGB(0, 200, 0)) << "no frame when not selected";
  pal::RasterDc missing(100, 40, RGB(1, 1, 1));
  // Type 9 falls back to the family's first bitmap, 12206, which the fixture doesn't supply. Not
  // even the white background is painted then.
  box.DrawPicture(missing, 9, line, false);
  EXPECT_EQ(missing.GetPixel(45, 10), RGB(1, 1, 1)) << "no bitmap: nothing drawn";
  EXPECT_FALSE(LoadBitmapToFit(31999, line));
}

// Higher groups come first: 2, then 1, then 0. Within group 1 the names with a leading @ follow
// the others. Plain character order would put them in front, since @ comes before A, so the
// comparison has to treat them separately.
TEST(FontCombos, FontsSortByGroupThenVerticalNamesLastThenByName) {
  const FontRecord records[] = {
      {"@Zeta", {}, 1}, {"beta", {}, 1}, {"Alpha", {}, 1}, {"Old", {}, 0}, {"@Aa", {}, 1}, {"Top", {}, 2},
  };
  // Pointers are sorted and the records stay where they are.
  std::vector<const FontRecord*> sorted;
  for (const FontRecord& r : records) sorted.push_back(&r);
  std::stable_sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return FontRecordBefore(*a, *b); });
  std::vector<std::string> names;
  for (const FontRecord* r : sorted) names.push_back(r->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Top", "Alpha", "beta", "@Aa", "@Zeta", "Old"}));
}

// Gives each combo box a visible parent window and a scratch folder for its table file. The folder
// is removed with an error code, so a failed deletion doesn't throw out of TearDown.
struct FontComboWindow : pal_test::App {
  CWnd host;
  std::filesystem::path folder = testkit::testScratchFolder("zrz-fontcombo-");
  void SetUp() override {
    pal_test::App::SetUp();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    pal_test::App::TearDown();
  }
  // Writes a table of two menus, where Fonts refers to More, and returns its path. The names stand
  // in the file as Stencil, Block, Hand, deliberately unsorted, so the tests can tell sorting from
  // file order. The stream is closed when the function returns, before a caller reads the file.
  std::string table() {
    const std::string path = (folder / "fonts.tbl").string();
    std::ofstream out(path, std::ios::binary);
    out << "Fonts\n1.0\n";
    for (int i = 1; i <= 7; ++i) out << "header " << i << "\n";
    out << "Menu: Fonts\n^ More\nF2 'Stencil'\n-\nF1 'Block'\n-\n----------\n"
           "Menu: More\nF3 'Hand'\n-\n----------\n";
    return path;
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  template <class T>
  void make(T& combo) {
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 200, 150), &host, 301));
  }
};

TEST_F(FontComboWindow, FillListsFontsThenTableNamesOnlyOnWesternSystems) {
  CFontCombo combo(1.0);
  make(combo);
  combo.AddFont("Sans", 1, 0, 0, 0, 1);
  EXPECT_TRUE(combo.HasFont("Sans"));
  EXPECT_FALSE(combo.HasFont("sans")) << "names compare with their case";
  // A nonzero argument sets its style to 1, so 7 becomes 1. A zero leaves the style as it was:
  // styles[0] keeps the 1 from AddFont.
  combo.MergeFontStyles("Sans", 0, 0, 7, 0);
  EXPECT_EQ(combo.Fonts()[0]->styles[0], 1);
  EXPECT_EQ(combo.Fonts()[0]->styles[2], 1);
  EXPECT_EQ(combo.Fonts()[0]->styles[1], 0);
  combo.AddFont("Mono", 1, 0, 0, 0, 1);
  // The result 1 means that the table loaded; it isn't a count of the names.
  ASSERT_EQ(combo.FillFromTable(table(), "", 0, nullptr), 1);
  EXPECT_EQ(combo.GetCount(), 0) << "the table's names wait for Fill";

  combo.Fill(true, true, 1252);
  ASSERT_EQ(combo.GetCount(), 5);
  // Fonts come first and table names after them, each part sorted by itself. Hand is taken from
  // the submenu.
  const char* order[] = {"Mono", "Sans", "Block", "Hand", "Stencil"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(combo.GetLBText(i), order[i]);
  // The item data tells the two kinds of line apart: a font line holds a pointer to its record, a
  // table name holds -1. Code that casts it to a record must rule out -1 first.
  EXPECT_EQ(reinterpret_cast<FontRecord*>(combo.GetItemData(0))->name, "Mono");
  EXPECT_EQ(combo.GetItemData(3), static_cast<DWORD_PTR>(-1));

  // Fill rebuilds the list, so the count is 2 and not 7. The table names themselves stay stored
  // until Clear.
  combo.Fill(true, true, 932);
  EXPECT_EQ(combo.GetCount(), 2) << "no table names outside code page 1252";
  combo.Clear();
  EXPECT_TRUE(combo.Fonts().empty());
  EXPECT_TRUE(combo.Names().empty());
}

TEST_F(FontComboWindow, LinesAre14PixelsScaledAndAnEmptyLineDrawsNothing) {
  CFontCombo combo(1.5);
  make(combo);
  MEASUREITEMSTRUCT measure;
  combo.MeasureItem(&measure);
  EXPECT_EQ(measure.itemHeight, 21u);
  EXPECT_EQ(combo.GetItemHeight(0), 21);
  combo.AddFont("", 1, 0, 0, 0, 1);
  combo.AddFont("Serif", 1, 0, 0, 0, 1);
  combo.Fill(true, false);
  pal::RasterDc dc(200, 30, RGB(1, 1, 1));
  DRAWITEMSTRUCT draw;
  draw.hDC = pal::HandleOfDc(&dc);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.rcItem = RECT{0, 0, 200, 21};
  // Both lines are drawn at the same place on the same surface. The check inside the loop works
  // because the empty name sorts first, while nothing has been painted yet.
  for (int line = 0; line < 2; ++line) {
    draw.itemID = static_cast<UINT>(line);
    draw.itemData = combo.GetItemData(line);
    combo.DrawItem(&draw);
    if (combo.GetLBText(line).empty()) EXPECT_EQ(dc.GetPixel(100, 10), RGB(1, 1, 1)) << "an empty line draws nothing";
  }
  EXPECT_EQ(dc.GetPixel(100, 10), GetSysColor(COLOR_WINDOW)) << "the named line's background from 27 pixels on";
  EXPECT_EQ(dc.GetPixel(26, 20), RGB(1, 1, 1)) << "left of 18 x 1.5 only the picture";
}

TEST_F(FontComboWindow, TheTableComboListsEntriesAndSelectsTheNamedOne) {
  CTableCombo combo;
  make(combo);
  EXPECT_EQ(combo.FillFromTable((folder / "missing.tbl").string(), "", 0, nullptr), 0);
  ASSERT_EQ(combo.FillFromTable(table(), "Block", 0, nullptr), 1);
  ASSERT_EQ(combo.GetCount(), 3);
  // Unlike the font combo box, this one keeps the table's order: Stencil stays ahead of Block.
  EXPECT_EQ(combo.GetLBText(0), "Stencil");
  ASSERT_NE(combo.GetSelectedEntry(), nullptr);
  EXPECT_EQ(combo.GetSelectedEntry()->GetAction(), "F1");
  // The fill succeeds even though no entry matches the selection text; only the selection stays
  // empty.
  ASSERT_EQ(combo.FillFromTable(table(), "block", 0, nullptr), 1);
  EXPECT_EQ(combo.GetCount(), 3) << "a new fill replaces the lines";
  EXPECT_EQ(combo.GetSelectedEntry(), nullptr) << "the selection text compares with its case";
  EXPECT_EQ(combo.FillFromTable((folder / "missing.tbl").string(), "", 0, nullptr), 0);
  EXPECT_EQ(combo.GetCount(), 3) << "a table that does not load leaves the list";
}

// The fonts depend on the machine, so only what holds for any set is checked: group 1, and no name
// twice among all pairs.
TEST_F(FontComboWindow, TrueTypeFamiliesAreEnteredOnceEach) {
  CFontCombo combo(1.0);
  EnumerateTrueTypeFonts(combo);
  for (std::size_t i = 0; i < combo.Fonts().size(); ++i) {
    EXPECT_EQ(combo.Fonts()[i]->group, 1);
    for (std::size_t j = i + 1; j < combo.Fonts().size(); ++j) EXPECT_NE(combo.Fonts()[i]->name, combo.Fonts()[j]->name);
  }
}

}  // namespace combo_controls_test
}  // namespace
