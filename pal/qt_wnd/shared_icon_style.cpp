/*
 * Wraps the application's style so that the icons listed in sharedIcon are made once per layout
 * direction and then served from icons_. Other icons go straight to the base style. Entries are
 * never renewed, so a listed icon must not depend on anything outside the key.
 */
#include "pal/qt_wnd/shared_icon_style.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleOption>
#include <map>
#include <utility>

namespace pal {

namespace {

// The standard icons that depend on the icon asked for and the layout
// direction alone: the images of the extension buttons and title buttons.
bool sharedIcon(QStyle::StandardPixmap icon) {
  switch (icon) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_DockWidgetCloseButton:
      return true;
    default:
      return false;
  }
}

class SharedIconStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (!sharedIcon(icon)) return QProxyStyle::standardIcon(icon, option, widget);
    // The option's direction goes before the widget's, and the application's serves when both are
    // null.
    const Qt::LayoutDirection direction =
        option != nullptr ? option->direction : widget != nullptr ? widget->layoutDirection() : QApplication::layoutDirection();
    const auto key = std::make_pair(icon, direction);
    auto found = icons_.find(key);
    // Only the first request for a key reaches the base style, with that caller's option and
    // widget.
    if (found == icons_.end()) found = icons_.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
    return found->second;
  }

 private:
  mutable std::map<std::pair<StandardPixmap, Qt::LayoutDirection>, QIcon> icons_;
};

}  // namespace

void installSharedIconStyle() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  // A repeated call keeps the installed style and its filled map.
  if (dynamic_cast<SharedIconStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new SharedIconStyle);  // the application owns it
}

}  // namespace pal
