/*
 * Takes over the painting of a push button with an event filter on its Qt widget, while the base
 * class keeps the native window and its behaviour. Creating the window or taking over another
 * window's state installs the filter, at most once for a widget. Setters store their values in the
 * button object, and the filter reads the face colour, focus flag and hot picture from there at
 * each paint. The normal and disabled pictures travel through the widget's icon instead.
 */
#include "pal/qt_wnd/mfc_button.h"

#include <QEvent>
#include <algorithm>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "pal/qt_wnd/control_widgets.h"
#include "pal/qt_wnd/qt_impl.h"

namespace pal {

IMPLEMENT_DYNAMIC(CMFCButton, CButton)

namespace {

bool g_theming = true;

// The plain look of buttons drawn without the desktop's theming.
QStyle* classicStyle() {
  // Created on first use and shared: QWidget::setStyle takes no ownership, so a widget's end
  // leaves it alive. The factory may answer null, which the caller checks.
  static QStyle* style = QStyleFactory::create("Windows");
  return style;
}

QColor colourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Paints the button as the framework does, in place of Qt's own face.
class FacePaintHook : public QObject {
 public:
  // The widget is the parent, so the filter dies with it. The owner is kept as a handle and looked
  // up at each paint, which avoids holding a pointer to a button object that may be gone.
  FacePaintHook(HWND owner, QObject* parent) : QObject(parent), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* button = dynamic_cast<CMFCButton*>(CWnd::FromHandle(owner_));
    auto* widget = qobject_cast<QPushButton*>(watched);
    // Returning false lets Qt paint its own face when the handle no longer leads to a CMFCButton.
    if (button == nullptr || widget == nullptr) return false;
    QStyleOptionButton option;
    option.initFrom(widget);
    option.features = widget->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    if (widget->isDown()) option.state |= QStyle::State_Sunken;
    if (!widget->isDown()) option.state |= QStyle::State_Raised;
    if (!button->m_bDrawFocus) option.state &= ~QStyle::State_HasFocus;
    if (button->GetFaceColor() != kDefaultFaceColour)
      option.palette.setColor(QPalette::Button, colourOf(button->GetFaceColor()));
    option.icon = widget->icon();
    // Swaps the picture in this paint's option only; the widget's own icon stays, so the normal
    // picture returns once the mouse leaves.
    if (widget->underMouse() && button->GetHotImage()) option.icon = QIcon(pixmapOfBitmap(button->GetHotImage()));
    option.iconSize = widget->iconSize();
    const QString text = widget->text();
    option.text = text;
    if (!text.contains(QLatin1Char('\n'))) {
      // One line: what does not fit ends in an ellipsis, and the tool tip
      // then tells the whole text.
      const int margin = widget->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, widget);
      const int picture = option.icon.isNull() ? 0 : option.iconSize.width() + 4;
      // With a width of 100, a margin of 4 and a 16 pixel icon, the text gets 100 - 8 - 20 = 72
      // pixels. A negative result is raised to 0 below.
      const int room = widget->width() - 2 * margin - picture;
      option.text = widget->fontMetrics().elidedText(text, Qt::ElideRight, std::max(room, 0));
      widget->setToolTip(option.text != text ? text : QString::fromStdString(button->tooltipText()));
    }
    QStylePainter painter(widget);
    painter.drawControl(QStyle::CE_PushButton, option);
    // Ends the event here; otherwise QPushButton would paint its own face over this one.
    return true;
  }

 private:
  HWND owner_;
};

}  // namespace

// Read only when the painting hook is installed, so a change leaves already hooked buttons in the
// style they have.
void CMFCButton::EnableWindowsTheming(BOOL bEnable) { g_theming = bEnable != FALSE; }
BOOL CMFCButton::IsWindowsThemingEnabled() { return g_theming ? TRUE : FALSE; }

void CMFCButton::SetFaceColor(COLORREF crFace, BOOL bRedraw) {
  face_ = crFace;
  // Before the window exists there is nothing to repaint; the stored colour is picked up by the
  // first paint.
  if (bRedraw && m_impl && m_impl->widget) m_impl->widget->update();
}

void CMFCButton::SetImage(const HBITMAP& normal, BOOL, const HBITMAP& hot, BOOL, const HBITMAP& disabled) {
  image_ = normal;
  hotImage_ = hot;
  disabledImage_ = disabled;
  applyImages();
}

// The normal picture sets the icon size, which the hot picture is drawn at too. Without a normal
// picture the icon is cleared, and a disabled picture alone has no effect.
void CMFCButton::applyImages() {
  auto* button = m_impl ? qobject_cast<QAbstractButton*>(m_impl->widget.data()) : nullptr;
  if (button == nullptr) return;
  QIcon icon;
  if (image_) {
    const QPixmap normal = pixmapOfBitmap(image_);
    icon.addPixmap(normal, QIcon::Normal);
    if (disabledImage_) icon.addPixmap(pixmapOfBitmap(disabledImage_), QIcon::Disabled);
    button->setIconSize(normal.size());
  }
  button->setIcon(icon);
  button->update();
}

void CMFCButton::SetTooltip(const std::string& text) {
  tooltip_ = text;
  if (m_impl && m_impl->widget) m_impl->widget->setToolTip(QString::fromStdString(text));
}

void CMFCButton::createNativeWindow(CREATESTRUCT& cs, CWnd* parent) {
  CButton::createNativeWindow(cs, parent);
  hookPainting();
}

void CMFCButton::takeStateFrom(CWnd& previous) {
  CButton::takeStateFrom(previous);
  hookPainting();
  // Pictures set while there was no widget were only stored, so they are put on the widget now.
  applyImages();
}

void CMFCButton::hookPainting() {
  QWidget* w = m_impl ? m_impl->widget.data() : nullptr;
  // The named child marks a widget that is already hooked, so a repeated call adds no second
  // filter.
  if (w == nullptr || w->findChild<QObject*>(QStringLiteral("palFacePaint"), Qt::FindDirectChildrenOnly) != nullptr)
    return;
  auto* hook = new FacePaintHook(m_hWnd, w);
  hook->setObjectName(QStringLiteral("palFacePaint"));
  w->installEventFilter(hook);
  // Makes Qt repaint when the mouse enters or leaves, which the change to and from the hot picture
  // depends on.
  w->setAttribute(Qt::WA_Hover);
  if (!g_theming && classicStyle() != nullptr) w->setStyle(classicStyle());
}

}  // namespace pal
