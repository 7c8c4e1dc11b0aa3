// The program's buttons and tool-tip controls: pictures fitted to the
// button, the sticky toggle, the grey picture background and the tips made
// on the first mouse move.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "fixture.h"
#include "pal/resources/resource_chain.h"
#include "ui/controls/trvx_buttons.h"

namespace ui_test {
namespace {
namespace trvx_buttons_test {

// Exercises the program's buttons and tip controls in a real host window with generated pictures.
// The fixture registers the pictures in the program's resources and creates a host that records
// the command ids of its buttons' clicks, and removes both afterwards. Each test creates controls
// as children of that host, feeds them window messages or Qt mouse events, and reads back their
// state, pixels, tip or the recorded clicks. The tests destroy their controls themselves, before
// the host goes.
constexpr UINT kBitmap = 31101;   // 32 x 16 bitmap
constexpr UINT kPng = 31102;      // 32 x 16 "PNG" picture
constexpr UINT kGreyBitmap = 31103;

// Encodes a picture as PNG in memory; bitmap and PNG resources alike are filled from it. The pixel
// at (0, 0) may get a colour of its own, so a test can tell a replaced colour from one that was
// left alone.
pal::res::Bytes pictureBytes(int width, int height, QRgb fill, QRgb corner) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  image.setPixel(0, 0, corner);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return pal::res::Bytes(data.begin(), data.end());
}

// A window that notes its buttons' clicks.
class Host : public CWnd {
 public:
  void OnButton(UINT id) { clicks.push_back(id); }
  std::vector<UINT> clicks;
  DECLARE_MESSAGE_MAP()
};

// Only ids from 100 to 199 reach OnButton, so a control whose clicks are to be recorded needs an
// id in that range.
BEGIN_MESSAGE_MAP(Host, CWnd)
  ON_COMMAND_RANGE(100, 199, &Host::OnButton)
END_MESSAGE_MAP()

struct Buttons : pal_test::App {
  Host host;
  void SetUp() override {
    pal_test::App::SetUp();
    auto& program = pal::res::resourceChain().program;
    program.bitmaps[kBitmap] = pictureBytes(32, 16, 0xFF0000FFu, 0xFF0000FFu);
    program.pngs[kPng] = pictureBytes(32, 16, 0xFF00FF00u, 0xFF00FF00u);
    program.bitmaps[kGreyBitmap] = pictureBytes(4, 4, qRgb(192, 192, 192), qRgb(10, 20, 30));
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    auto& program = pal::res::resourceChain().program;
    program.bitmaps.erase(kBitmap);
    program.bitmaps.erase(kGreyBitmap);
    program.pngs.erase(kPng);
    pal_test::App::TearDown();
  }
  // The default of 20 by 20 is the size the fitted picture sizes in the tests are worked out from.
  // A failed ASSERT here ends only this helper, not the test that called it.
  template <class T>
  void make(T& button, UINT id, int size = 20) {
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, size, size), &host, id));
  }
};

TEST_F(Buttons, PicturesKeepTheirProportionsInsideTheClientAreaLessTheMargins) {
  // The picture is 32 by 16 and the button 20 by 20. Without margins the width decides: 20 by 10.
  // A margin of 4 is taken off once, not on each side, leaving 20 - 4 = 16 and so 16 by 8. In the
  // third case the 20 across would leave nothing and is skipped, while 20 - 4 = 16 down still has
  // room for a height of 10.
  struct Case {
    int marginX, marginY;
    int width, height;
  } cases[] = {{0, 0, 20, 10}, {4, 4, 16, 8}, {20, 4, 20, 10} /* a margin as wide as the button is ignored */};
  for (const Case& c : cases) {
    CScaledImageButton button;
    make(button, 101);
    button.SetImageMargins(c.marginX, c.marginY);
    // ScaleToFit overwrites the picture size with the fitted one, so both values start afresh in
    // each case.
    int width = 32;
    int height = 16;
    button.ScaleToFit(width, height);
    EXPECT_EQ(width, c.width) << c.marginX;
    EXPECT_EQ(height, c.height) << c.marginX;
    button.DestroyWindow();
  }
}

TEST_F(Buttons, ImagesAreFittedAndMustAllBeOfTheNormalPicturesKind) {
  CScaledImageButton button;
  make(button, 101);
  int kind = -1;
  ASSERT_TRUE(button.FindImageResource(kBitmap, kind));
  // The kind tells the resource type the id was found under: 0 for a bitmap, 1 for a PNG.
  EXPECT_EQ(kind, 0);
  ASSERT_TRUE(button.FindImageResource(kPng, kind));
  EXPECT_EQ(kind, 1);
  EXPECT_FALSE(button.FindImageResource(31199, kind));

  button.SetImages(kBitmap, 0, kPng);
  EXPECT_FALSE(button.GetImage()) << "a bitmap with a PNG disabled picture sets nothing";
  button.SetImages(0);
  EXPECT_FALSE(button.GetImage());
  button.SetImages(kBitmap, kBitmap);
  ASSERT_TRUE(button.GetImage());
  // 32 by 16 is fitted to the button's width of 20, which halves to a height of 10.
  EXPECT_EQ(button.GetImage()->width, 20);
  EXPECT_EQ(button.GetImage()->height, 10);
  ASSERT_TRUE(button.GetHotImage());
  EXPECT_TRUE(button.GetStyle() & BS_BITMAP);
  EXPECT_FALSE(button.GetStyle() & BS_ICON);
  button.SetImages(kPng);
  ASSERT_TRUE(button.GetImage());
  EXPECT_EQ(button.GetImage()->width, 20);
  // Pixels are held as 0x00RRGGBB, so the opaque green 0xFF00FF00 comes back without its alpha
  // byte. The picture is a single colour, so stretching cannot blend it into another.
  EXPECT_EQ(button.GetImage()->pixels.at(0), 0x00FF00u) << "the PNG's own colour, stretched";
  button.DestroyWindow();
}

TEST_F(Buttons, AToggleStaysPushedUntilClickedAgainAndTheParentHearsEveryClick) {
  CScaledImageButton toggle;
  make(toggle, 102);
  toggle.SetToggleMode(1);
  toggle.SetToggleMode(0);
  EXPECT_EQ(toggle.ToggleMode(), 1) << "only the first call counts";
  // BM_CLICK runs through a whole press and release, so what is checked next is the look that
  // remains after the release.
  toggle.SendMessage(BM_CLICK);
  EXPECT_TRUE(toggle.IsPressed());
  EXPECT_TRUE(toggle.GetState() & BST_PUSHED);
  EXPECT_EQ(toggle.GetFaceColor(), GetSysColor(COLOR_BTNHIGHLIGHT));
  toggle.SetState(FALSE);
  EXPECT_TRUE(toggle.GetState() & BST_PUSHED) << "a pressed toggle refuses to be released";
  toggle.SendMessage(WM_KILLFOCUS);
  EXPECT_TRUE(toggle.GetState() & BST_PUSHED) << "losing the focus keeps the look";
  toggle.SendMessage(BM_CLICK);
  EXPECT_FALSE(toggle.IsPressed());
  EXPECT_FALSE(toggle.GetState() & BST_PUSHED);
  EXPECT_EQ(toggle.GetFaceColor(), kDefaultFaceColour);
  // Switching on and switching off each send one command to the parent.
  EXPECT_EQ(host.clicks, (std::vector<UINT>{102, 102}));

  // Without toggle mode it is a plain button: the focus loss lets go.
  CScaledImageButton plain;
  make(plain, 103);
  plain.SetState(TRUE);
  plain.SendMessage(WM_KILLFOCUS);
  EXPECT_FALSE(plain.GetState() & BST_PUSHED);
  plain.SendMessage(BM_CLICK);
  EXPECT_FALSE(plain.IsPressed());
  EXPECT_EQ(host.clicks.back(), 103u);
  toggle.DestroyWindow();
  plain.DestroyWindow();
}

TEST_F(Buttons, ThePressedLookOfTheStandardButtonIsTheHighlightFace) {
  CTrvxButton button;
  make(button, 104);
  EXPECT_FALSE(button.m_bDrawFocus);
  EXPECT_FALSE(CMFCButton::IsWindowsThemingEnabled());
  button.SetPressedLook(TRUE);
  EXPECT_TRUE(button.GetState() & BST_PUSHED);
  // The pressed look consists of the pushed state and the face colour, and both have to go back
  // together.
  EXPECT_EQ(button.GetFaceColor(), GetSysColor(COLOR_BTNHIGHLIGHT));
  button.SetPressedLook(FALSE);
  EXPECT_FALSE(button.GetState() & BST_PUSHED);
  EXPECT_EQ(button.GetFaceColor(), kDefaultFaceColour);
  button.DestroyWindow();
}

TEST_F(Buttons, OnlyTheNoKillFocusButtonKeepsItsPushedLookWhenTheFocusLeaves) {
  CTrvxButton plain;
  CTrvxButtonNoKillFocus sticky;
  make(plain, 109);
  make(sticky, 110);
  // Both buttons go through the same steps by way of the base class, so a difference at the end
  // comes from how each class handles the messages.
  for (CTrvxButton* button : {static_cast<CTrvxButton*>(&plain), static_cast<CTrvxButton*>(&sticky)}) {
    button->SetPressedLook(TRUE);
    (void)button->SetFocus();
    // The pushed and focus bits are confirmed before the focus goes, so the look lost afterwards
    // can be put down to WM_KILLFOCUS.
    EXPECT_EQ(button->SendMessage(BM_GETSTATE) & (BST_PUSHED | BST_FOCUS), BST_PUSHED | BST_FOCUS);
    (void)button->SendMessage(WM_KILLFOCUS);
  }
  EXPECT_FALSE(plain.GetState() & BST_PUSHED);
  EXPECT_TRUE(sticky.GetState() & BST_PUSHED);
  // A click as the user makes it tells the parent.
  auto* widget = static_cast<QWidget*>(sticky.nativeWidget());
  // The two button arguments are the button that changed and the buttons held at that moment,
  // which is why the release names none as held. The widget needs both events to count a click.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
  QCoreApplication::sendEvent(widget, &release);
  // back() must not be called on an empty vector, so the test stops here if no click arrived.
  ASSERT_FALSE(host.clicks.empty());
  EXPECT_EQ(host.clicks.back(), 110u);
  plain.DestroyWindow();
  sticky.DestroyWindow();
}

TEST_F(Buttons, TheGreyPictureBackgroundTakesTheButtonFace) {
  CToolTipBitmapButton button;
  make(button, 105, 4);
  ASSERT_TRUE(button.LoadBitmaps(kGreyBitmap, 0, 0, kGreyBitmap));
  // GetSysColor gives 0x00BBGGRR while the picture's pixels are 0x00RRGGBB, so the channels are
  // put in the other order before comparing.
  const std::uint32_t face = (static_cast<std::uint32_t>(GetRValue(GetSysColor(COLOR_BTNFACE))) << 16) |
                             (static_cast<std::uint32_t>(GetGValue(GetSysColor(COLOR_BTNFACE))) << 8) |
                             GetBValue(GetSysColor(COLOR_BTNFACE));
  for (const HBITMAP& picture : {button.m_bitmap, button.m_bitmapDisabled}) {
    ASSERT_TRUE(picture);
    // The corner colour 10, 20, 30 is 0A, 14, 1E in hex. Index 5 below is the second pixel of the
    // second row in a picture 4 wide, so it has the grey fill.
    EXPECT_EQ(picture->pixels.at(0), 0x0A141Eu) << "other colours stay";
    EXPECT_EQ(picture->pixels.at(5), face);
  }
  EXPECT_FALSE(button.m_bitmapSel);
  EXPECT_FALSE(button.LoadBitmaps(31199)) << "no normal picture";
  EXPECT_FALSE(button.m_bitmapDisabled) << "the earlier pictures are let go";
  button.DestroyWindow();
}

TEST_F(Buttons, TipsAreMadeOnTheFirstMouseMoveWithTheirText) {
  CToolTipBitmapButton bitmapButton;
  make(bitmapButton, 106);
  bitmapButton.SendMessage(WM_MOUSEMOVE);
  EXPECT_EQ(bitmapButton.ToolTip(), nullptr) << "no text, no tip";
  // Setting the text does not make the tip yet; the next movement does.
  bitmapButton.SetToolTip("Pick a template", 0, 0);
  bitmapButton.SendMessage(WM_MOUSEMOVE);
  ASSERT_NE(bitmapButton.ToolTip(), nullptr);
  EXPECT_EQ(bitmapButton.ToolTip()->GetText(&bitmapButton), "Pick a template");
  EXPECT_EQ(bitmapButton.ToolTip()->GetDelayTime(), 100u);

  CToolTipEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), &host, 107));
  edit.SetTipText("Length of the side");
  // The mouse over the platform's widget takes the road a user's does.
  auto* widget = static_cast<QWidget*>(edit.nativeWidget());
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The event goes to the Qt widget instead of through SendMessage, so the step from Qt's mouse
  // event to the control's own handling is covered too.
  QCoreApplication::sendEvent(widget, &move);
  ASSERT_NE(edit.ToolTip(), nullptr);
  EXPECT_EQ(edit.ToolTip()->GetText(&edit), "Length of the side");
  // The text also has to arrive in the Qt widget's own tool tip, not only in the tip control.
  EXPECT_EQ(widget->toolTip().toStdString(), "Length of the side");

  CToolTipStatic text;
  ASSERT_TRUE(text.Create("Units", WS_CHILD | WS_VISIBLE, CRect(0, 60, 80, 80), &host, 108));
  text.SendMessage(WM_MOUSEMOVE);
  ASSERT_NE(text.ToolTip(), nullptr) << "made even without a text";
  // Unlike the bitmap button, this control makes its tip without a text but registers no tool in
  // it; the tool follows at the next movement after a text is set.
  EXPECT_EQ(text.ToolTip()->GetToolCount(), 0);
  text.SetTipText("Millimetres or inches");
  text.SendMessage(WM_MOUSEMOVE);
  EXPECT_EQ(text.ToolTip()->GetText(&text), "Millimetres or inches");
  EXPECT_EQ(text.ToolTip()->GetMaxTipWidth(), 150);
  text.SetTipText("");
  // The tip control is gone as soon as the text is emptied, without a mouse movement, so a pointer
  // from an earlier ToolTip() call must not be used after this.
  EXPECT_EQ(text.ToolTip(), nullptr) << "an empty text takes the tip away";
  bitmapButton.DestroyWindow();
  edit.DestroyWindow();
  text.DestroyWindow();
}

}  // namespace trvx_buttons_test
}  // namespace
}  // namespace ui_test
