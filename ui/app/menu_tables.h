#pragma once
// The engine's menu-style table files read into a small object tree, so
// that controls can offer a table's entries (the font and table combo boxes,
// the engine font of a named font). A table file holds named menus, each a
// list of entries (action, name, help, then the entry's command lines and
// default lines) and references to sub-menus ("^"). Problems found while
// reading are collected with their line numbers and shown in the
// table-warnings dialog (136). Loads run one at a time on the interface
// thread: the warning list and the line count are shared by all tables.
//
// File layout: line 1 free text; line 2 the version ("major.minor", then
// optionally a blank and a number; a line beginning with "2" is a
// second-version table, which cannot be read); lines 3-9 seven header
// texts; then menus, each from a "Menu:" line (the rest of the line names
// it, "_" standing for a blank) to a line whose first word is ten dashes.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

class CAMenu;
class CEntry;

// The text of a file error cause: 1-14 give strings 22299-22312, any other
// cause an empty text.
std::string TableFileErrorText(unsigned cause);

// One line of a menu: a plain entry or a reference to a sub-menu.
class CMenuEntry : public CObject {
 public:
  ~CMenuEntry() override = default;
  virtual bool IsEntry() const = 0;
  // Reads the lines that follow the entry's own line; false when the file
  // ended first (a sub-menu reads nothing and answers false).
  virtual bool ReadExtras(std::FILE* file) = 0;
  virtual std::string GetName() const = 0;
  virtual CEntry* AsEntry() { return nullptr; }
  virtual CAMenu* GetSubMenu() const { return nullptr; }
  virtual const std::vector<std::string>* GetCommandLines() const { return nullptr; }
  virtual std::string GetAction() const { return {}; }
};

class CEntry : public CMenuEntry {
 public:
  CEntry(std::string action, const std::string& name, const std::string& help);
  bool IsEntry() const override { return true; }
  bool ReadExtras(std::FILE* file) override;
  std::string GetName() const override { return name_; }
  CEntry* AsEntry() override { return this; }
  const std::vector<std::string>* GetCommandLines() const override { return &commandLines_; }
  std::string GetAction() const override { return action_; }
  const std::string& Help() const { return help_; }
  const std::vector<std::string>& DefaultLines() const { return defaultLines_; }

 private:
  std::string action_;
  std::string name_;
  std::string help_;
  std::vector<std::string> commandLines_;
  std::vector<std::string> defaultLines_;
};

class CSubMenu : public CMenuEntry {
 public:
  explicit CSubMenu(CAMenu* menu) : menu_(menu) {}
  bool IsEntry() const override { return false; }
  bool ReadExtras(std::FILE*) override { return false; }
  std::string GetName() const override;
  CAMenu* GetSubMenu() const override { return menu_; }

 private:
  CAMenu* menu_;  // the table's
};

class CAMenu : public CObject {
 public:
  CAMenu(const std::string& name, CAMenu* owner);
  ~CAMenu() override;
  // Reads entry lines until a line of ten dashes (true) or the end of the
  // file (false); sub-menus named by "^" lines join the reader's pending
  // list.
  bool ReadEntries(std::FILE* file, std::vector<std::unique_ptr<CAMenu>>& pending);
  const std::string& Name() const { return name_; }
  CAMenu* Owner() const { return owner_; }
  void SetOwner(CAMenu* owner) { owner_ = owner; }
  const std::vector<std::unique_ptr<CMenuEntry>>& Entries() const { return entries_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<CMenuEntry>> entries_;
  CAMenu* owner_;
};

class CTable : public CObject {
  DECLARE_DYNCREATE(CTable)
 public:
  CTable() = default;
  ~CTable() override;
  CTable(const CTable&) = delete;
  CTable& operator=(const CTable&) = delete;

  // Reads the table of that name (found along the engine's search path, or
  // the name itself). 1 when the file opened and its header is valid, else
  // 0. With report set, failures show in message boxes and warnings in the
  // table-warnings dialog; the file error cause goes to cause when given.
  int Load(const std::string& name, int report, unsigned* cause = nullptr);
  // The first plain entry, in menu and entry order, whose name or action is
  // the text; none with the flag 0.
  CEntry* FindEntry(const std::string& text, int flag) const;

  const std::string& FirstLine() const { return firstLine_; }
  const std::string& Version() const { return version_; }
  int Count() const { return count_; }
  const std::vector<std::string>& HeaderTexts() const { return headers_; }
  const std::vector<std::unique_ptr<CAMenu>>& Menus() const { return menus_; }
  // The last load's warnings.
  static const std::vector<std::string>& Warnings();

 private:
  bool ReadHeader(std::FILE* file);
  // The name of the next menu; false when the file ends first.
  bool ReadMenuHeader(std::FILE* file, std::string& name);
  std::unique_ptr<CAMenu> TakeMenu(const std::string& name, std::vector<std::unique_ptr<CAMenu>>& pending);

  std::string firstLine_;
  std::string version_;
  int count_ = 0;
  std::vector<std::string> headers_;
  std::vector<std::unique_ptr<CAMenu>> menus_;
};

// The warnings of a table load: the list (1002) and the heading (1005).
class CTableWarn : public CDialog {
  DECLARE_DYNAMIC(CTableWarn)
 public:
  static constexpr UINT IDD = 136;
  static constexpr UINT kList = 1002;
  static constexpr UINT kHeading = 1005;
  explicit CTableWarn(std::string heading, CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  std::string m_heading;
};

// Internal steps, open for the tests: one field of an entry line (quoted
// text, or a run of characters other than blank and comma), taken off the
// front of the line with the blanks and commas after it; and whether a text
// is blank (empty, or its first word after leading blanks is empty).
std::string ParseTableField(std::string& line);
bool IsBlankText(const std::string& text);
