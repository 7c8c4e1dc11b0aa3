// The clipboard's named formats: one number per name for the run, whatever
// the case, and the MIME type a copy travels as; the standard text formats
// answer for plain text.
#include "pal/qt_wnd/clipboard.h"

#include <gtest/gtest.h>

#include "pal/qt_test/app_fixture.h"

// Qt last: its keyword macros stay out of the platform headers.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
namespace clipboard_test {

using namespace pal;

TEST(ClipboardFormats, ANameKeepsItsNumberWhateverItsCase) {
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
  const UINT first = RegisterClipboardFormat("Sample Clipboard Format A");
  const UINT second = RegisterClipboardFormat("Sample Clipboard Format B");
  EXPECT_GE(first, kFirstRegisteredClipboardFormat);
  EXPECT_NE(first, second);
  EXPECT_EQ(RegisterClipboardFormat("SAMPLE clipboard format a"), first);
  EXPECT_EQ(ClipboardFormatMimeType(first), "application/x-zoreza-format;name=Sample Clipboard Format A");
  EXPECT_EQ(ClipboardFormatMimeType(CF_TEXT), "");
  EXPECT_EQ(ClipboardFormatMimeType(0xFFFF), "");
}

struct ClipboardTest : pal_test::App {};

TEST_F(ClipboardTest, TextAndNamedDataAreSeenAsTheyArePut) {
  const UINT named = RegisterClipboardFormat("Sample Clipboard Format A");
  QGuiApplication::clipboard()->setText("some text");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(named));
  auto* data = new QMimeData;
  data->setData(QString::fromStdString(ClipboardFormatMimeType(named)), QByteArray("x"));
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_TRUE(IsClipboardFormatAvailable(named));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  // One window at a time; closing twice answers no.
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  QGuiApplication::clipboard()->clear();
}

}  // namespace clipboard_test
}  // namespace
