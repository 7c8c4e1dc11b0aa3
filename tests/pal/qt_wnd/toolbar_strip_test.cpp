// A toolbar strip holding more faces than the toolbar has buttons: the
// buttons take the first faces, the rest follow them in the image
// collection for buttons that change their picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "pal/qt_test/app_fixture.h"
#include "pal/qt_wnd/bars.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/qt_wnd/shared_icon_style.h"
#include "pal/resources/resource_chain.h"

namespace {
namespace toolbar_strip_test {

// Paints the faces side by side and returns the strip as PNG bytes. Face f is filled with red 40 *
// f, so each can be told by its colour: face 0 is black, face 1 has red 40, face 6 has red 240. An
// eighth face would pass 255 and wrap, so seven is the most that keeps the steps even.
pal::res::Bytes stripOf(int faces, int size) {
  QImage image(faces * size, size, QImage::Format_ARGB32);
  for (int f = 0; f < faces; ++f)
    for (int x = 0; x < size; ++x)
      for (int y = 0; y < size; ++y) image.setPixel(f * size + x, y, qRgb(40 * f, 0, 0));
  QByteArray bytes;
  // The buffer writes straight into bytes, which therefore has to outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return pal::res::Bytes(bytes.begin(), bytes.end());
}

struct ToolbarStrip : pal_test::App {};

TEST_F(ToolbarStrip, FacesBeyondTheButtonsFollowTheButtonsOwn) {
  constexpr pal::UINT kBar = 64101;
  pal::res::ResourceModule lib;
  lib.name = "strip-test";
  lib.toolbars[kBar].width = 4;
  lib.toolbars[kBar].height = 4;
  // The 0 stands where the resource table entry below has ID_SEPARATOR; it takes no face, so these
  // three items use two.
  lib.toolbars[kBar].items = {57601, 0, 57603};
  // Two faces for the buttons and five extra make seven, a picture 28 pixels wide and 4 high.
  lib.bitmaps[kBar] = stripOf(2 + 5, 4);
  // The chain gets its own copy of the module, so the local one stays usable afterwards.
  pal::res::resourceChain().libraries.push_back(std::make_unique<pal::res::ResourceModule>(lib));
  pal::resourceTable().toolbars[kBar] = {57601, pal::ID_SEPARATOR, 57603};

  pal::CMFCToolBar bar;
  ASSERT_TRUE(bar.LoadToolBar(kBar));
  // Compared relative to the bar's own offset, so the test holds whatever the image collection
  // already contains.
  EXPECT_EQ(bar.GetExtraImagesOffset(), bar.GetImagesOffset() + 2);
  // A second toolbar's strip starts after all seven faces.
  constexpr pal::UINT kNext = 64102;
  pal::res::ResourceModule next;
  next.name = "strip-test-2";
  next.toolbars[kNext].width = 4;
  next.toolbars[kNext].height = 4;
  next.toolbars[kNext].items = {57604};
  next.bitmaps[kNext] = stripOf(1, 4);
  pal::res::resourceChain().libraries.push_back(std::make_unique<pal::res::ResourceModule>(next));
  pal::resourceTable().toolbars[kNext] = {57604};
  pal::CMFCToolBar other;
  ASSERT_TRUE(other.LoadToolBar(kNext));
  EXPECT_EQ(other.GetImagesOffset(), bar.GetImagesOffset() + 7);
  // One button and one face: the extra images would start right after it, although this strip has
  // none.
  EXPECT_EQ(other.GetExtraImagesOffset(), other.GetImagesOffset() + 1);

  // The chain and the resource table are global, so both entries are taken out again, the
  // libraries by the name given above.
  pal::res::unregisterResourceLibrary("strip-test");
  pal::res::unregisterResourceLibrary("strip-test-2");
  pal::resourceTable().toolbars.erase(kBar);
  pal::resourceTable().toolbars.erase(kNext);
}

// The buttons' faces are cut from the strip when the bar first shows them,
// and look as icons of the cut pictures do, in every mode.
TEST_F(ToolbarStrip, AButtonsFaceIsItsPlaceInTheStrip) {
  constexpr pal::UINT kBar = 64103;
  pal::res::ResourceModule lib;
  lib.name = "strip-faces";
  lib.toolbars[kBar].width = 4;
  lib.toolbars[kBar].height = 4;
  lib.toolbars[kBar].items = {57601, 0, 57603};
  // One face more than the two buttons need, so the strip also has a face that no button shows.
  lib.bitmaps[kBar] = stripOf(3, 4);
  pal::res::resourceChain().libraries.push_back(std::make_unique<pal::res::ResourceModule>(lib));
  pal::resourceTable().toolbars[kBar] = {57601, pal::ID_SEPARATOR, 57603};
  {
    // The inner scope destroys the bar before its library is unregistered below.
    pal::CMFCToolBar bar;
    ASSERT_TRUE(bar.CreateEx(nullptr, 0, pal::WS_CHILD | pal::CBRS_TOP, pal::CRect(), kBar));
    ASSERT_TRUE(bar.LoadToolBar(kBar));
    auto* widget = static_cast<QToolBar*>(bar.nativeWidget());
    ASSERT_NE(widget, nullptr);
    widget->show();
    QList<QAction*> buttons;
    // With separators left out, a button's index in this list equals its face number in the strip.
    for (QAction* action : widget->actions())
      if (!action->isSeparator()) buttons.push_back(action);
    ASSERT_EQ(buttons.size(), 2);
    const QImage strip = QImage::fromData(QByteArray(reinterpret_cast<const char*>(lib.bitmaps[kBar].data()),
                                                     static_cast<int>(lib.bitmaps[kBar].size())));
    for (int face = 0; face < 2; ++face) {
      // The expected icon is cut by hand from the local module's strip: face 1 is the 4 by 4
      // square starting at x = 4.
      const QIcon cut(QPixmap::fromImage(strip.copy(face * 4, 0, 4, 4)));
      const QIcon shown = buttons[face]->icon();
      EXPECT_FALSE(shown.isNull());
      EXPECT_EQ(shown.availableSizes(), cut.availableSizes());
      // Asking for 16 by 16 still gives 4 by 4, because an icon made from a pixmap is not scaled
      // up.
      EXPECT_EQ(shown.actualSize(QSize(16, 16)), QSize(4, 4));
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
        EXPECT_EQ(shown.pixmap(QSize(4, 4), mode).toImage(), cut.pixmap(QSize(4, 4), mode).toImage()) << face;
      // Checks the colour itself, red 0 for the first button and 40 for the second, so two equally
      // wrong icons cannot pass.
      EXPECT_EQ(shown.pixmap(QSize(4, 4)).toImage().pixel(1, 1), qRgb(40 * face, 0, 0));
    }
  }
  pal::res::unregisterResourceLibrary("strip-faces");
  pal::resourceTable().toolbars.erase(kBar);
}

// Every bar has an extension button; its picture is read once for all of
// them, and it is the base style's own picture.
TEST_F(ToolbarStrip, BarsShareTheStylesExtensionPicture) {
  pal::installSharedIconStyle();
  pal::installSharedIconStyle();  // a second call keeps the one style
  // The bars are made after the style is installed, so their extension buttons take their picture
  // from it.
  QToolBar first, second;
  QMenuBar menus;
  // Qt gives its internal extension button this object name, which is the way to reach it from
  // outside.
  auto* a = first.findChild<QToolButton*>("qt_toolbar_ext_button");
  auto* b = second.findChild<QToolButton*>("qt_toolbar_ext_button");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(a->icon().isNull());
  // Equal cache keys mean the icons share the same data, which is stronger than looking alike.
  EXPECT_EQ(a->icon().cacheKey(), b->icon().cacheKey());
  auto* menuExtension = menus.findChild<QToolButton*>("qt_menubar_ext_button");
  ASSERT_NE(menuExtension, nullptr);
  EXPECT_EQ(menuExtension->icon().cacheKey(), a->icon().cacheKey());

  auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(proxy, nullptr);
  // A fresh instance of the base style, owned here, gives its picture without passing through the
  // installed proxy.
  const std::unique_ptr<QStyle> base(QStyleFactory::create(proxy->baseStyle()->name()));
  ASSERT_NE(base, nullptr);
  const QIcon own = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  EXPECT_EQ(a->icon().availableSizes(), own.availableSizes());
  // The pictures were loaded separately, so they are compared by pixels and not by cache key.
  EXPECT_EQ(a->icon().pixmap(16).toImage(), own.pixmap(16).toImage());
}

}  // namespace toolbar_strip_test
}  // namespace
