/*
 * Measures and converts UTF-8 window text by way of QString, so both functions decode it alike.
 */
#include "pal/qt_wnd/text_extent.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include "pal/qt_wnd/qt_impl.h"

namespace pal {

SIZE windowTextExtent(const CWnd* window, const std::string& text) {
  const QWidget* widget = window != nullptr && window->impl() ? window->impl()->widget.data() : nullptr;
  const QFontMetrics metrics(widget != nullptr ? widget->font() : QApplication::font());
  const QString shown = QString::fromStdString(text);
  // The height is the font's line height, so an empty text has width 0 but still a height.
  return SIZE{static_cast<LONG>(metrics.horizontalAdvance(shown)), static_cast<LONG>(metrics.height())};
}

std::u16string windowTextUtf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

}  // namespace pal
