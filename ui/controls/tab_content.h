#pragma once
// Where the visual manager puts a tab's close button, picture and label: the
// decisions of its tab-content drawing, apart from the painting itself.
#include "pal/qt_wnd/afx.h"

enum class TabStyle { Standard, OneNote, VS2005, Flat };

struct TabContentInput {
  CRect tab;
  bool active = false;
  bool closeButtonOnActiveTab = false;  // the control shows a close button on its active tab
  CRect closeButton;
  TabStyle style = TabStyle::Standard;
  bool noPrefix = false;       // the control draws labels without prefix characters
  bool roundedSides = false;   // the control's tabs have rounded left and right sides
  CSize imageSize;             // the tab control's image size
  int imageMargin = 4;         // the platform's tab image margin
  bool hasIcon = false;
  bool hasImageIndex = false;
  bool hasImageList = false;
  COLORREF textColour = static_cast<COLORREF>(-1);         // given by the caller, or -1
  COLORREF managerTextColour = static_cast<COLORREF>(-1);  // the visual manager's for this tab, or -1
};

struct TabContentLayout {
  bool drawCloseButton = false;  // highlighted and pressed states, not disabled
  CRect tab;                     // the tab rectangle after the close button
  bool drawIcon = false;
  bool drawImage = false;        // from the control's image list, transparent
  CPoint imageAt;
  bool drawLabel = false;
  CRect label;
  UINT textFlags = 0;
  COLORREF textColour = static_cast<COLORREF>(-1);  // -1: the default
};

TabContentLayout LayoutTabContent(const TabContentInput& in);
