/*
 * Reads the root window's pixels from the X server over Qt's own connection and turns them into a
 * QImage. The wanted area is clipped to the screen, requested in one round trip and decoded row by
 * row; any step that cannot go on gives a null image.
 */
#include "pal/qt_test/x_screen.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace pal_test {

namespace {

xcb_connection_t* xConnection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Also null when the application is a QCoreApplication without a GUI.
  if (app == nullptr) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// 24-bit true colour in 32-bit pixels, in the server's byte order.
QImage imageFromPixels(const xcb_get_image_reply_t* reply, int width, int height, bool msbFirst) {
  const uint8_t* bits = xcb_get_image_data(const_cast<xcb_get_image_reply_t*>(reply));
  const int length = xcb_get_image_data_length(const_cast<xcb_get_image_reply_t*>(reply));
  // Four bytes per pixel are required, so a shorter reply is refused before any row is read.
  if (width <= 0 || height <= 0 || length < width * height * 4) return QImage();
  // Taken from the reply's length, so padding at the end of a row is skipped.
  const int rowBytes = length / height;
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits + static_cast<size_t>(y) * rowBytes;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + 4 * x;
      // Least significant byte first, a pixel lies as blue, green, red, unused; the other order is
      // unused, red, green, blue.
      out[x] = msbFirst ? qRgb(p[1], p[2], p[3]) : qRgb(p[2], p[1], p[0]);
    }
  }
  return image;
}

}  // namespace

QImage grabXServerScreen(const QRect& area) {
  xcb_connection_t* connection = xConnection();
  if (connection == nullptr) return QImage();
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  if (screen == nullptr || screen->root_depth != 24) return QImage();
  const QRect whole(0, 0, screen->width_in_pixels, screen->height_in_pixels);
  // The server rejects a rectangle reaching outside the root window. An area at x -10 with width
  // 50 becomes x 0 with width 40.
  const QRect wanted = (area.isEmpty() ? whole : area).intersected(whole);
  if (wanted.isEmpty()) return QImage();
  const xcb_get_image_cookie_t cookie =
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(wanted.x()),
                    static_cast<int16_t>(wanted.y()), static_cast<uint16_t>(wanted.width()),
                    static_cast<uint16_t>(wanted.height()), ~0u);
  // xcb allocates the reply with malloc, so free must release it; an error leaves it null.
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(connection, cookie, nullptr),
                                                                     &std::free);
  if (reply == nullptr || reply->depth != 24) return QImage();
  return imageFromPixels(reply.get(), wanted.width(), wanted.height(),
                         setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST);
}

}  // namespace pal_test
