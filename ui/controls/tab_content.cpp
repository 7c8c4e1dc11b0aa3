/*
 * Works out a tab's layout in one pass: the close button first takes its strip from the right,
 * then flat tabs get a centred label only, and other styles get picture and label.
 */
#include "ui/controls/tab_content.h"

TabContentLayout LayoutTabContent(const TabContentInput& in) {
  TabContentLayout out;
  out.tab = in.tab;
  if (in.closeButtonOnActiveTab && in.active) {
    out.tab.right = in.closeButton.left;
    out.drawCloseButton = true;
  }
  const UINT prefix = in.noPrefix ? DT_NOPREFIX : 0;
  if (in.style == TabStyle::Flat) {
    out.drawLabel = true;
    out.label = out.tab;
    out.textFlags = DT_SINGLELINE | DT_VCENTER | DT_CENTER | prefix;
    return out;
  }
  const int imageWidth = (in.hasImageIndex || in.hasIcon) ? in.imageSize.cx : 0;
  // With a 16 pixel image and margin 4, a tab under 24 pixels gets neither picture nor label; the
  // width is measured after the close button's cut.
  if (out.tab.Width() < imageWidth + 2 * in.imageMargin) return out;
  out.imageAt = CPoint(out.tab.left + 4, out.tab.top + (out.tab.Height() - in.imageSize.cy) / 2 + 1);
  out.drawIcon = in.hasIcon;
  out.drawImage = !in.hasIcon && in.hasImageIndex && in.hasImageList;
  out.label = out.tab;
  out.label.left = out.tab.left + imageWidth + 6;
  if (out.label.Width() < 2 * imageWidth && !in.roundedSides) out.label.right -= 3;
  out.textColour = in.textColour != static_cast<COLORREF>(-1) ? in.textColour : in.managerTextColour;
  out.drawLabel = true;
  out.textFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | prefix;
  if (in.style == TabStyle::OneNote || in.style == TabStyle::VS2005) out.textFlags |= DT_CENTER;
  return out;
}
