#pragma once
// The resources of one module (the program itself or a resource library),
// found by number: strings, menus, accelerator tables, toolbar resources,
// dialog templates with their initialisation data, bitmaps, "PNG" pictures,
// icons, cursors and the version block. Pictures are held as PNG bytes. A few
// resources are named rather than numbered; they sit in the named maps.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pal/win_types.h"

namespace pal::res {

// Accelerator flags as the resource stores them.
inline constexpr BYTE ACC_VIRTKEY = 0x01;
inline constexpr BYTE ACC_NOINVERT = 0x02;
inline constexpr BYTE ACC_SHIFT = 0x04;
inline constexpr BYTE ACC_CONTROL = 0x08;
inline constexpr BYTE ACC_ALT = 0x10;
inline constexpr BYTE ACC_END = 0x80;  // the last entry of a table

// Dialog-initialisation messages.
inline constexpr WORD DLGINIT_ADDSTRING = 0x0403;
inline constexpr WORD DLGINIT_PROPERTY = 0x037C;

struct MenuNode {
  std::string text;  // empty for a separator
  UINT id = 0;       // 0 for separators and popups
  bool separator = false;
  std::vector<MenuNode> popup;  // non-empty: a popup
  bool operator==(const MenuNode&) const = default;
};

struct AccelEntry {
  BYTE flags = 0;
  WORD key = 0;  // virtual-key code, or the character when not ACC_VIRTKEY
  WORD cmd = 0;
  bool operator==(const AccelEntry&) const = default;
};

struct ToolbarResource {
  WORD version = 1;
  WORD width = 24;
  WORD height = 24;
  std::vector<WORD> items;  // command id per button, 0 for a separator
  bool operator==(const ToolbarResource&) const = default;
};

struct DialogControl {
  std::string kind;   // LTEXT, EDITTEXT, COMBOBOX, PUSHBUTTON, SCROLLBAR, CONTROL...
  std::string text;
  UINT id = 0;
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
  std::string style;  // style expression as written, empty for the kind's default
  std::string className;  // CONTROL only: the window class ("Button", "msctls_trackbar32"...)
  std::string exStyle;    // extended style expression, empty for none
  bool operator==(const DialogControl&) const = default;
};

struct DialogTemplate {
  int x = 0, y = 0, w = 0, h = 0;
  std::string caption;
  std::string style;
  std::string exStyle;
  int fontSize = 8;
  std::string fontFace = "MS Shell Dlg";
  std::vector<DialogControl> controls;
  bool operator==(const DialogTemplate&) const = default;
};

struct DlgInitRecord {
  WORD control = 0;
  WORD message = 0;
  std::string data;  // without the terminating NUL
  bool operator==(const DlgInitRecord&) const = default;
};

struct VersionBlock {
  WORD fileVersion[4] = {0, 0, 0, 0};
  WORD productVersion[4] = {0, 0, 0, 0};
  DWORD fileFlagsMask = 0;
  DWORD fileFlags = 0;
  DWORD fileOS = 0;
  DWORD fileType = 0;
  DWORD fileSubtype = 0;
  std::string blockName;  // "040E04B0": language and code page
  std::vector<std::pair<std::string, std::string>> values;  // in file order
  WORD translationLanguage = 0;
  WORD translationCodePage = 0;
  bool present = false;
  bool operator==(const VersionBlock&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

struct ResourceModule {
  std::string name;
  std::map<UINT, std::string> strings;
  std::map<UINT, std::vector<MenuNode>> menus;
  std::map<UINT, std::vector<AccelEntry>> accelerators;
  std::map<UINT, ToolbarResource> toolbars;
  std::map<std::string, ToolbarResource> namedToolbars;
  std::map<UINT, DialogTemplate> dialogs;
  std::map<std::string, DialogTemplate> namedDialogs;
  std::map<UINT, std::vector<DlgInitRecord>> dlgInit;
  std::map<UINT, Bytes> bitmaps;
  std::map<std::string, Bytes> namedBitmaps;
  std::map<UINT, Bytes> pngs;
  std::map<UINT, Bytes> icons;
  std::map<UINT, Bytes> cursors;
  VersionBlock version;
  bool operator==(const ResourceModule&) const = default;
};

// Counts of a menu tree: top-level entries and selectable commands.
int menuCommandCount(const std::vector<MenuNode>& menu);

}  // namespace pal::res
