#pragma once
// Combo boxes whose lines are pictures: each line's item data is its picture
// type (0, 1, 2 ...), added by the dialog in order; each class answers the
// bitmap of a type. The dimension pages use them for the text position, the
// arrow size and width and the line thickness.
#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/owner_draw.h"

// The bitmap resource scaled, keeping its proportions, to fit the rectangle
// (its size truncated to whole pixels); null when it is missing.
HBITMAP LoadBitmapToFit(UINT bitmapId, const RECT& rect);

class CDimTextPosComboBox : public CComboBox {
  DECLARE_DYNAMIC(CDimTextPosComboBox)
 public:
  // dpiScale: the desktop's display scale (GetDesktopDpiScale).
  explicit CDimTextPosComboBox(double dpiScale);
  virtual UINT GetBitmapId(int type) const;
  // The picture of the type filling the rectangle; a selected one framed in blue.
  void DrawPicture(pal::Dc& dc, int type, const RECT& rect, bool selected);
  // Takes the dialog's control and gives its selection field the height
  // of the lines.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  void DrawItem(DRAWITEMSTRUCT* draw) override;
  void MeasureItem(MEASUREITEMSTRUCT* measure) override;
  int CompareItem(COMPAREITEMSTRUCT* compare) override;
  int LineHeight() const;

 protected:
  double dpiScale_;
};

class C3DArrowSizeComboBox : public CDimTextPosComboBox {
  DECLARE_DYNAMIC(C3DArrowSizeComboBox)
 public:
  using CDimTextPosComboBox::CDimTextPosComboBox;
  UINT GetBitmapId(int type) const override;
};

class C3DArrowWidthComboBox : public CDimTextPosComboBox {
  DECLARE_DYNAMIC(C3DArrowWidthComboBox)
 public:
  using CDimTextPosComboBox::CDimTextPosComboBox;
  UINT GetBitmapId(int type) const override;
};

class C3DThicknessComboBox : public CDimTextPosComboBox {
  DECLARE_DYNAMIC(C3DThicknessComboBox)
 public:
  using CDimTextPosComboBox::CDimTextPosComboBox;
  UINT GetBitmapId(int type) const override;
};
