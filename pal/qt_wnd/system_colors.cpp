/*
 * Turns numeric colour and size indices into lookups on the live Qt palette, screen and style.
 * Nothing is cached, so each call answers with the settings of that moment, and an index without a
 * case gives 0.
 */
#include "pal/qt_wnd/system_colors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

namespace pal {

namespace {

// Drops the alpha channel, since a COLORREF built by RGB holds red, green and blue alone.
COLORREF colourOf(const QColor& colour) {
  return RGB(static_cast<BYTE>(colour.red()), static_cast<BYTE>(colour.green()), static_cast<BYTE>(colour.blue()));
}

}  // namespace

COLORREF GetSysColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case COLOR_WINDOW:
      return colourOf(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
      return colourOf(palette.color(QPalette::WindowText));
    case COLOR_HIGHLIGHT:
      return colourOf(palette.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
      return colourOf(palette.color(QPalette::HighlightedText));
    case COLOR_BTNFACE:
      return colourOf(palette.color(QPalette::Button));
    case COLOR_BTNSHADOW:
      return colourOf(palette.color(QPalette::Dark));
    case COLOR_GRAYTEXT:
      // The disabled group has to be named, because the one-argument lookups read the palette's
      // current group.
      return colourOf(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT:
      return colourOf(palette.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT:
      return colourOf(palette.color(QPalette::Light));
    case COLOR_MENUBAR:
      return colourOf(palette.color(QPalette::Window));
    default:
      return 0;
  }
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      const QScreen* screen = QGuiApplication::primaryScreen();
      if (screen == nullptr) return 0;
      return index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      // One style metric answers both: it is the width of a vertical bar and the height of a
      // horizontal one.
      return QApplication::style() != nullptr ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    case SM_CMONITORS:
      return static_cast<int>(QGuiApplication::screens().size());
    default:
      return 0;
  }
}

}  // namespace pal
