// The English resource tree: the structures and ids every copy of the
// resource library shares (not the wording).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <vector>

#include "pal/resources/resource_blob.h"

namespace pal::res {
namespace {
namespace lingpak_tree_test {

// The tree is read from disk once, on the first call, and each test shares the same const result.
// A failed read is reported in whichever test calls first. The later ones then work on whatever
// was filled in, with no second attempt. The check is EXPECT because ASSERT returns without a
// value and would not compile in a lambda that returns a module.
const ResourceModule& tree() {
  static ResourceModule m = [] {
    ResourceModule mod;
    std::string error;
    EXPECT_TRUE(readResourceTree(ZOREZA_LINGPAK_TREE, mod, error)) << error;
    return mod;
  }();
  return m;
}

// Both flags are set in every expected accelerator row below, so rows only add the modifier keys.
// With the virtual-key flag the second column is a key code, which for letters and digits equals
// the upper-case character.
constexpr BYTE V = ACC_VIRTKEY | ACC_NOINVERT;
using Accel = std::vector<std::tuple<BYTE, WORD, WORD>>;  // flags (without the end mark), key, command

// Turns one accelerator table into comparable rows. An unknown id gives an empty list, so the
// comparison fails with a readable difference instead of an exception. The end mark is cleared
// because it depends on position, not on the shortcut; the loop closing the accelerator test
// checks it separately.
Accel table(UINT id) {
  Accel out;
  auto it = tree().accelerators.find(id);
  if (it == tree().accelerators.end()) return out;
  for (const auto& e : it->second) out.emplace_back(static_cast<BYTE>(e.flags & ~ACC_END), e.key, e.cmd);
  return out;
}

// The order of the rows counts, since the lists are compared as vectors. Table 111 is built from
// this list by position, so moving or adding rows here also moves its extra entry.
const Accel kMain = {
    {V | ACC_CONTROL, 'V', 57637}, {V | ACC_ALT, 'Z', 57644},   {V | ACC_CONTROL, 'Z', 57643},
    {V | ACC_CONTROL, '3', 26104}, {V | ACC_CONTROL, 'N', 26102}, {V | ACC_CONTROL, 'O', 57601},
    {V | ACC_CONTROL, '2', 26103}, {V, 0x75, 57680},              {V | ACC_SHIFT, 0x75, 57681},
    {V | ACC_ALT, 0x0D, 26065},    {V | ACC_SHIFT, 0x20, 27091},  {V, 0x1B, 25670}};

TEST(LingpakTree, AcceleratorTablesInFull) {
  // The five ids compared below account for the whole count, so a sixth table fails here even
  // though no line names it.
  EXPECT_EQ(tree().accelerators.size(), 5u);
  EXPECT_EQ(table(110), kMain);
  EXPECT_EQ(table(112), kMain);
  Accel with = kMain;
  // Position 6 puts the extra shortcut between Ctrl+O and Ctrl+2 and makes thirteen rows out of
  // twelve.
  with.insert(with.begin() + 6, {V | ACC_CONTROL, 'B', 28189});
  EXPECT_EQ(table(111), with);
  // Command 3011 appears twice on purpose of the comparison: two different keys lead to it, and
  // both rows must be there.
  EXPECT_EQ(table(465), (Accel{{V | ACC_CONTROL, 'C', 3012}, {V | ACC_CONTROL, 'D', 3010},
                               {V | ACC_CONTROL, 'F', 3009}, {V | ACC_CONTROL, 'V', 3013},
                               {V, 0x2E, 3011}, {V, 0x20, 3015}, {V | ACC_CONTROL, 'X', 3011}}));
  EXPECT_EQ(table(12572), (Accel{{V | ACC_CONTROL, 'F', 29782}, {V | ACC_CONTROL, 'A', 29783}}));
  // Comparing the two conditions checks both directions at once: the last entry must carry the end
  // mark and no earlier one may. In a table of seven, only index 6 has it.
  for (const auto& [id, entries] : tree().accelerators)
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ((entries[i].flags & ACC_END) != 0, i + 1 == entries.size()) << id << " entry " << i;
}

TEST(LingpakTree, VersionBlockInFull) {
  const VersionBlock& v = tree().version;
  ASSERT_TRUE(v.present);
  // The same version is spelled out as text in FileVersion and ProductVersion below, and again in
  // strings 22888 and 22907 of the strings test. A version change has to reach all of these.
  const WORD version[4] = {26, 7, 0, 4092};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v.fileVersion[i], version[i]);
    EXPECT_EQ(v.productVersion[i], version[i]);
  }
  EXPECT_EQ(v.fileFlagsMask, 0x3Fu);
  EXPECT_EQ(v.fileFlags, 0u);
  EXPECT_EQ(v.fileOS, 4u);
  EXPECT_EQ(v.fileType, 1u);
  EXPECT_EQ(v.fileSubtype, 0u);
  // The block name is the language and the code page written as four hex digits each: 0x040E
  // followed by 0x04B0. The two numeric fields checked next must agree with it.
  EXPECT_EQ(v.blockName, "040E04B0");
  EXPECT_EQ(v.translationLanguage, 0x040E);
  EXPECT_EQ(v.translationCodePage, 0x04B0);
  // A local copy allows lookup with operator[], which yields an empty text for an absent key. An
  // absent value therefore fails its comparison, or the emptiness checks at the end, without
  // throwing.
  std::map<std::string, std::string> values(v.values.begin(), v.values.end());
  EXPECT_EQ(values["Comments"], "Resource Library for Trevalnix");
  EXPECT_EQ(values["FileDescription"], "Trevalnix Resource Library");
  // The zero in 07, the space and the line feed at the end belong to the stored value, so this
  // text can't be derived by simply joining the numeric parts.
  EXPECT_EQ(values["FileVersion"], "26, 07, 0, 4092 \n");
  EXPECT_EQ(values["ProductVersion"], "26, 07, 0, 4092 \n");
  EXPECT_EQ(values["InternalName"], "GUI");
  EXPECT_EQ(values["OriginalFilename"], "Lingpak.dll");
  EXPECT_EQ(values["ProductName"], "Trevalnix Resource Library");
  EXPECT_FALSE(values["CompanyName"].empty());
  EXPECT_FALSE(values["LegalCopyright"].empty());
}

// Splits a string at line feeds and keeps empty fields, because template strings are read by field
// position. An empty string gives no fields at all.
std::vector<std::string> fields(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string f;
  while (std::getline(in, f, '\n')) out.push_back(f);
  // getline reports no field after a final line feed, so it is added here. For "a\nb\n" the loop
  // yields two fields and this line the third, empty one.
  if (!s.empty() && s.back() == '\n') out.emplace_back();
  return out;
}

TEST(LingpakTree, FixedStringsAndTemplateStrings) {
  const auto& s = tree().strings;
  // These strings must exist and hold text; at() throws for an absent id, which ends the test as a
  // failure. The next loop asks only for presence, so empty texts pass there.
  for (UINT id : {110u, 111u, 112u, 57344u, 57345u, 57346u}) EXPECT_FALSE(s.at(id).empty()) << id;
  for (UINT id = 59136; id <= 59141; ++id) EXPECT_TRUE(s.count(id)) << id;
  EXPECT_EQ(s.at(22888), "4092");
  EXPECT_EQ(s.at(22907), "26.07");
  // A document template string has seven fields separated by line feeds. Counting from zero, field
  // 4 is the file extension and field 5 the registered type name; the other fields are wording and
  // are not compared.
  struct Template {
    UINT id;
    const char* ext;
    const char* type;
  };
  for (const Template& t : {Template{12680, ".X3Q", "Trevan.3d"}, Template{12678, ".XRQ", "Trevalnix.Design"},
                            Template{152, ".XCQ", "Trevalnix.Canvas"}, Template{12681, ".MFG", "Manufacturing.Document"},
                            Template{12682, ".CTL", "CounterLayout.Document"}}) {
    auto f = fields(s.at(t.id));
    // This must stop the test rather than just report, since the next two lines index into the
    // fields.
    ASSERT_EQ(f.size(), 7u) << t.id;
    EXPECT_EQ(f[4], t.ext) << t.id;
    EXPECT_EQ(f[5], t.type) << t.id;
  }
  // The framework's bands are complete: prompts, indicators, bar toggles and
  // system commands.
  auto inBand = [&](UINT from, UINT to) {
    // The lower bound is included and the upper one is not, so neighbouring bands never count an
    // id twice.
    return std::count_if(s.begin(), s.end(), [&](const auto& e) { return e.first >= from && e.first < to; });
  };
  // These are exact counts, so any string added to or dropped from a band needs a new number here.
  // The 46 include 57344 to 57346 and the sixteen recent-file ids, and the 8 include 59136 to
  // 59141.
  EXPECT_EQ(inBand(57000, 58000), 46);
  EXPECT_EQ(inBand(59000, 60000), 8);
  EXPECT_EQ(inBand(61000, 62000), 9);
  for (UINT id = 57616; id <= 57631; ++id) EXPECT_TRUE(s.count(id)) << "recent file " << id;
  // Every string sits in one of the bands the numbering gives.
  for (const auto& [id, text] : s) {
    // This flag hides the counting lambda of the same name inside the loop. The upper bounds
    // differ: 14999 is the last id of the first band, while 32300 and 61203 are themselves
    // allowed. Id 31999 falls in the gap before 32000.
    bool inBand = (id >= 100 && id < 15000) || (id >= 18000 && id < 30000) || (id >= 32000 && id <= 32300) ||
                  (id >= 57344 && id <= 61203);
    EXPECT_TRUE(inBand) << id;
  }
}

// The entry count includes the separators, which are stored as items with command 0. Bar 12576
// with 19 entries and 5 separators therefore has 14 buttons.
struct BarShape {
  UINT id;
  size_t entries;
  size_t separators;
};

TEST(LingpakTree, ToolbarsAndTheirStrips) {
  for (const BarShape& b : {BarShape{12576, 19, 5}, BarShape{25410, 35, 6}, BarShape{25451, 37, 7}}) {
    const ToolbarResource& bar = tree().toolbars.at(b.id);
    EXPECT_EQ(bar.version, 1);
    EXPECT_EQ(bar.items.size(), b.entries) << b.id;
    EXPECT_EQ(static_cast<size_t>(std::count(bar.items.begin(), bar.items.end(), 0)), b.separators) << b.id;
  }
  for (UINT id : {25410u, 25451u}) {
    const auto& items = tree().toolbars.at(id).items;
    EXPECT_EQ(std::vector<WORD>(items.begin(), items.begin() + 4), (std::vector<WORD>{57601, 19383, 28189, 57603}));
  }
  // Toolbars with a name are kept apart from the numbered ones, so the strip check in the loop
  // below does not reach this one. It has no bitmap under its own name, which is asserted here.
  const ToolbarResource& wf = tree().namedToolbars.at("ID_TB_3D_WF");
  EXPECT_EQ(wf.items.size(), 14u);
  EXPECT_EQ(std::count(wf.items.begin(), wf.items.end(), 0), 0);
  EXPECT_FALSE(tree().namedBitmaps.count("ID_TB_3D_WF"));
  for (const auto& [id, bar] : tree().toolbars) {
    // The strip of the same number: one face per button, read from the PNG
    // header; the view-mode strip goes on with one picture per render-quality
    // level, which its quality button shows in turn.
    const Bytes& png = tree().bitmaps.at(id);
    // In a PNG the width is at byte 16 and the height at byte 20, after the 8-byte signature and
    // the length and type of the first chunk. Both are 4 bytes, most significant first, so 24
    // bytes are the least that can be read.
    ASSERT_GE(png.size(), 24u);
    auto be32 = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    // Separators take no room in the strip. Bar 12576 has 14 buttons of width 24, so its picture
    // must be 336 pixels wide.
    size_t buttons = bar.items.size() - std::count(bar.items.begin(), bar.items.end(), 0);
    const size_t pictures = id == 25437 ? 5 : 0;
    EXPECT_EQ(static_cast<size_t>(be32(16)), (buttons + pictures) * bar.width) << id;
    EXPECT_EQ(be32(20), bar.height) << id;
    EXPECT_TRUE(tree().strings.count(id)) << "title of toolbar " << id;
    for (WORD cmd : bar.items) {
      if (cmd == 0) continue;
      auto it = tree().strings.find(cmd);
      // The iterator is dereferenced on the next line, so an absent string has to end the test
      // here. The tooltip is the part after the line feed, which is why a string without one is
      // not enough.
      ASSERT_NE(it, tree().strings.end()) << "command " << cmd;
      EXPECT_NE(it->second.find('\n'), std::string::npos) << "tooltip of command " << cmd;
    }
  }
}

// The numbers of the toolbar resources: 104 numbered and one named; the two
// small ones have 16 x 14 buttons, the drop-downs two to seven.
TEST(LingpakTree, ToolbarResourceNumbers) {
  // The ten ids listed here, 55 from the 14000 range and 39 from the 25400 range make the 104
  // numbered toolbars; the named one brings the total to 105. The four ids skipped in the loops
  // must stay absent, because the sets are compared for equality.
  std::set<UINT> expected = {12576, 12918, 13147, 25067, 25451, 25452, 25454, 25455, 25456, 25458};
  for (UINT id = 14000; id <= 14056; ++id)
    if (id != 14020 && id != 14049) expected.insert(id);
  for (UINT id = 25401; id <= 25441; ++id)
    if (id != 25409 && id != 25417) expected.insert(id);
  std::set<UINT> got;
  for (const auto& [id, bar] : tree().toolbars) got.insert(id);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(tree().toolbars.size() + tree().namedToolbars.size(), 105u);
  for (const auto& [id, bar] : tree().toolbars) {
    const bool small = id == 25067 || id == 25458;
    EXPECT_EQ(bar.width, small ? 16 : 24) << id;
    EXPECT_EQ(bar.height, small ? 14 : 24) << id;
    if (id >= 14000 && id <= 14056) {
      size_t buttons = bar.items.size() - std::count(bar.items.begin(), bar.items.end(), 0);
      EXPECT_TRUE(buttons >= 2 && buttons <= 7) << id << ": " << buttons;
    }
  }
}

// at() throws for an unknown bar, so callers first assert that the bar exists.
bool hasButton(UINT bar, WORD cmd) {
  const auto& items = tree().toolbars.at(bar).items;
  return std::find(items.begin(), items.end(), cmd) != items.end();
}

// Every toolbar the main frame makes at creation exists (a missing one fails
// the frame), with the buttons it turns into drop-downs or watches.
TEST(LingpakTree, ToolbarsOfTheMainFrame) {
  for (UINT id : {25410u, 25456u, 25451u, 25401u, 25415u, 25435u, 25411u, 25412u, 25433u, 25441u, 25437u, 14021u,
                  14018u, 14019u, 25413u, 25432u, 25452u})
    ASSERT_TRUE(tree().toolbars.count(id)) << id;
  EXPECT_TRUE(hasButton(25401, 7873));
  EXPECT_TRUE(hasButton(25435, 7873));
  EXPECT_TRUE(hasButton(25435, 7874));
  EXPECT_TRUE(hasButton(25437, 27955));
  for (UINT stage : {25410u, 25451u}) {
    for (WORD cmd : {2410, 224}) EXPECT_TRUE(hasButton(stage, cmd)) << stage << "/" << cmd;
  }
}

// Walks a menu depth first and gathers its command ids. A node with children contributes only
// those, and a leaf with id 0 is skipped. Repeated commands merge in the set. The set is not
// cleared, so several menus can be gathered into one.
void commandsOf(const std::vector<MenuNode>& menu, std::set<UINT>& out) {
  for (const auto& n : menu) {
    if (!n.popup.empty()) commandsOf(n.popup, out);
    else if (n.id) out.insert(n.id);
  }
}

TEST(LingpakTree, MenusOfTheRegisteredDocuments) {
  // The second number counts the entries of the menu's top level, the third the commands in the
  // whole menu as menuCommandCount reports them.
  struct Shape {
    UINT id;
    size_t top;
    int commands;
  };
  for (const Shape& m : {Shape{112, 2, 10}, Shape{12678, 6, 45}, Shape{12680, 8, 71}, Shape{152, 6, 46},
                         Shape{12681, 5, 34}, Shape{465, 2, 20}, Shape{471, 1, 7}, Shape{110, 6, 58},
                         Shape{111, 4, 41}, Shape{12769, 2, 26}, Shape{12572, 6, 55}}) {
    ASSERT_TRUE(tree().menus.count(m.id)) << m.id;
    EXPECT_EQ(tree().menus.at(m.id).size(), m.top) << m.id;
    EXPECT_EQ(menuCommandCount(tree().menus.at(m.id)), m.commands) << m.id;
  }
  // The parts tree's design menu: its first popup holds the two items the
  // 3D view rewrites.
  std::set<UINT> parts;
  commandsOf(tree().menus.at(12939).at(0).popup, parts);
  EXPECT_EQ(parts, (std::set<UINT>{29680, 29681}));
  // The defaults editor's shortcuts reach commands of its menus.
  std::set<UINT> editor;
  // Both menus go into one set, because a shortcut passes when its command is in either of them.
  commandsOf(tree().menus.at(465), editor);
  commandsOf(tree().menus.at(471), editor);
  for (const AccelEntry& e : tree().accelerators.at(465)) EXPECT_TRUE(editor.count(e.cmd)) << e.cmd;
  std::set<UINT> search;
  commandsOf(tree().menus.at(12572), search);
  for (const AccelEntry& e : tree().accelerators.at(12572)) EXPECT_TRUE(search.count(e.cmd)) << e.cmd;
  for (const auto& [id, menu] : tree().menus) {
    std::set<UINT> cmds;
    commandsOf(menu, cmds);
    // The knowledge base (28365) and e-learning (29777) help commands have
    // no string of their own: their usage events carry an empty name.
    for (UINT c : cmds) {
      if (c == 28365 || c == 29777) {
        EXPECT_FALSE(tree().strings.count(c)) << c;
        continue;
      }
      EXPECT_TRUE(tree().strings.count(c)) << "menu " << id << " command " << c;
    }
  }
  // The registered templates each have a menu, a template string and an icon.
  for (UINT id : {112u, 12678u, 12680u, 152u}) EXPECT_TRUE(tree().icons.count(id)) << id;
  EXPECT_FALSE(tree().icons.count(121));  // the program's own icon
}

// The file prompts' types: description and pattern strings by number; the
// strings the numbering leaves out load as empty texts.
TEST(LingpakTree, FileTypeStrings) {
  const auto& s = tree().strings;
  // The description only has to be present and non-empty, as its wording may differ between
  // copies. The pattern must match to the character, including the space that ends the one for
  // 24834. Two rows share description 18818 but list the same extensions in opposite order.
  struct Type {
    UINT description, pattern;
    const char* text;
  };
  for (const Type& t : {Type{21548, 21549, ".DS2"}, Type{21541, 22051, ".ASI"}, Type{20207, 20206, "*.EPS;*.AI"},
                        Type{21542, 21538, ".DXF"}, Type{24912, 24915, ".WSP"}, Type{21559, 22219, ".X3Q"},
                        Type{21562, 21563, ".PRN"}, Type{21860, 21862, ".CF2"}, Type{22297, 22298, ".XRQ"},
                        Type{19710, 19709, ".XCQ"}, Type{22607, 22609, ".MFG"},
                        Type{9606, 9607, "*.JPG;*.TIF;*.PNG;*.BMP;*.DIB"}, Type{23096, 23095, ".HPG"},
                        Type{23658, 23659, ".MFG"}, Type{23948, 23949, ".CTL"}, Type{23961, 23962, ".N"},
                        Type{21611, 21610, ".WRL"}, Type{26929, 26930, "*.PDF;*.AI"}, Type{18139, 18140, ".DD3"},
                        Type{24833, 24834, "*.sat;*.sab;*.asat;*.asab "}, Type{24835, 24836, "*.stp;*.step"},
                        Type{24843, 24844, "*.prt;*.asm;*.prt.*;*.asm.*"}, Type{18479, 24895, ".PRT"},
                        Type{26825, 18218, ".JPG"}, Type{26823, 24885, ".PNG"}, Type{18089, 18080, ".PPT"},
                        Type{18091, 18090, ".DOC"}, Type{9608, 9609, ".PDF"}, Type{25208, 25005, ".U3D"},
                        Type{26933, 26934, "*.SCB;*.VLM"}, Type{18714, 18712, ".AVI"}, Type{18715, 18713, ".MOV"},
                        Type{20682, 20681, ".MP4"}, Type{18818, 18819, "*.DAE;*.ZAE"}, Type{18818, 18825, "*.ZAE;*.DAE"},
                        Type{18820, 18821, "*.OBJ"}, Type{18831, 18832, "*.DWG"}, Type{19825, 19826, "*.stl"},
                        Type{20493, 20494, "*.jt"}, Type{20509, 20508, ".ZIP"}, Type{26931, 26932, "*.*"},
                        Type{20543, 20544, "*.XRQ;*.XCQ"}, Type{25287, 25288, "*.JSON"}, Type{20730, 20731, "*.gltf"},
                        Type{20733, 20734, "*.glb"}}) {
    // The count is tested first so that at() is not reached for an absent id.
    EXPECT_FALSE(s.count(t.description) == 0 || s.at(t.description).empty()) << t.description;
    ASSERT_TRUE(s.count(t.pattern)) << t.pattern;
    EXPECT_EQ(s.at(t.pattern), t.text) << t.pattern;
  }
  for (UINT id : {26876u, 24082u, 24551u, 24579u, 29502u, 26877u, 24083u, 24552u, 24580u, 29503u})
    EXPECT_TRUE(s.count(id)) << id;
  // Left out: both strings of type 23, the pattern of the older designs, and
  // text 31999 (the "no text" of the engine's message numbers).
  for (UINT id : {23598u, 23599u, 31999u}) EXPECT_FALSE(s.count(id)) << id;
}

TEST(LingpakTree, LayerClassTexts) {
  for (UINT id : {22128u, 22129u, 22130u, 22131u, 22132u, 22133u, 22134u, 22135u, 22136u, 22137u, 22138u, 22222u,
                  22924u, 24248u, 24448u, 24449u, 24470u, 24540u, 24542u, 24684u, 24685u, 24686u, 18595u, 18596u,
                  28155u, 28156u, 18387u})
    EXPECT_FALSE(tree().strings.count(id) == 0 || tree().strings.at(id).empty()) << id;
}

// The menus outside the telling rows are context menus: one popup with 1 to
// 26 commands. The parts tree's three and the stage bars' grain menu hold the
// commands their code handles.
TEST(LingpakTree, ContextMenus) {
  // Menus listed here are exempt from the one-popup rule. A new menu with several top-level
  // entries has to be added, or the loop below fails on it.
  const std::set<UINT> telling = {110, 111, 112, 129, 130, 140, 141, 152, 426, 465, 471, 730, 12572,
                                  12672, 12673, 12675, 12676, 12678, 12680, 12681, 12682, 12769};
  for (const auto& [id, menu] : tree().menus) {
    if (telling.count(id)) continue;
    EXPECT_EQ(menu.size(), 1u) << id;
    int n = menuCommandCount(menu);
    EXPECT_TRUE(n >= 1 && n <= 26) << id << ": " << n;
  }
  // The commands are a required subset: the menu may hold more. This differs from the check of
  // menu 12939 above, which allows no others.
  struct Expect {
    UINT menu;
    std::set<UINT> commands;
  };
  for (const Expect& e : {Expect{12810, {28372, 28386, 28387, 29668, 29670, 29679, 28375, 28383, 29691, 29693, 28381,
                                          28392, 28622, 26542, 29687}},
                          Expect{12868, {29677, 29638, 29833}}, Expect{12870, {29647, 29642, 29652}},
                          Expect{13031, {224, 227}}}) {
    ASSERT_TRUE(tree().menus.count(e.menu)) << e.menu;
    std::set<UINT> got;
    commandsOf(tree().menus.at(e.menu), got);
    for (UINT c : e.commands) EXPECT_TRUE(got.count(c)) << e.menu << "/" << c;
  }
}

TEST(LingpakTree, NumericComboListsOfDialogs) {
  // Items are compared as text and in order, so "1.5" stays as written and a reordered list fails.
  struct List {
    UINT dialog;
    WORD control;
    std::vector<std::string> items;
  };
  const List lists[] = {
      {675, 3884, {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"}},
      {675, 3885, {"5", "6", "7", "8"}},
      {675, 3894, {"1", "1.5", "2"}},
      {754, 4870, {"0", "1", "2", "3", "4", "5", "6"}},
      {841, 5396, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
      {12112, 5865, {"60", "70", "80", "90", "100", "110", "120", "130", "140"}},
      {57702, 57701, {"1", "2", "3", "4", "12", "24", "48"}},
  };
  for (const List& l : lists) {
    std::vector<std::string> got;
    // One dialog's records can serve several controls, as 675 does with three lists, so they are
    // filtered by control and by message. Their stored order becomes the order of the list.
    for (const auto& r : tree().dlgInit.at(l.dialog))
      if (r.control == l.control && r.message == DLGINIT_ADDSTRING) got.push_back(r.data);
    EXPECT_EQ(got, l.items) << l.dialog << "/" << l.control;
  }
  // Every record must name a control that its dialog really has; otherwise its text would have
  // nowhere to go. This covers all dialogs with init data, not just those listed above.
  for (const auto& [id, records] : tree().dlgInit) {
    ASSERT_TRUE(tree().dialogs.count(id)) << "dialog of init data " << id;
    for (const auto& r : records) {
      const auto& controls = tree().dialogs.at(id).controls;
      EXPECT_TRUE(std::any_of(controls.begin(), controls.end(), [&](const DialogControl& c) { return c.id == r.control; }))
          << id << "/" << r.control;
    }
  }
  EXPECT_EQ(tree().dialogs.at(675).controls.size(), 12u);
}

struct Box {
  UINT id;
  int x, y, w, h;
};

// Checks the position and size of selected controls, found by id; controls not listed are ignored.
// An absent control ends only this helper, so the remaining boxes go unchecked while the calling
// test carries on.
void expectLayout(UINT dialog, std::initializer_list<Box> boxes) {
  const auto& controls = tree().dialogs.at(dialog).controls;
  for (const Box& b : boxes) {
    auto it = std::find_if(controls.begin(), controls.end(), [&](const DialogControl& c) { return c.id == b.id; });
    ASSERT_NE(it, controls.end()) << dialog << "/" << b.id;
    EXPECT_EQ((std::array<int, 4>{it->x, it->y, it->w, it->h}), (std::array<int, 4>{b.x, b.y, b.w, b.h}))
        << dialog << "/" << b.id;
  }
}

TEST(LingpakTree, DialogTemplatesTheToolsOpen) {
  for (UINT id : {194u, 285u, 311u, 373u, 618u}) {
    ASSERT_TRUE(tree().dialogs.count(id)) << id;
    EXPECT_EQ(tree().dialogs.at(id).fontFace, "MS Shell Dlg") << id;
    EXPECT_EQ(tree().dialogs.at(id).fontSize, 8) << id;
  }
  // The control panes' font carrier is an empty child dialog.
  EXPECT_TRUE(tree().dialogs.at(194).controls.empty());
  // The style is held as text, so the flag is looked up by name rather than by bit.
  EXPECT_NE(tree().dialogs.at(194).style.find("WS_CHILD"), std::string::npos);
  const DialogTemplate& calc = tree().dialogs.at(373);
  EXPECT_EQ((std::array<int, 2>{calc.w, calc.h}), (std::array<int, 2>{262, 105}));
  expectLayout(373, {{2082, 5, 3, 251, 14}, {7271, 136, 24, 47, 14}, {2114, 192, 22, 64, 78}, {1, 135, 82, 47, 18},
                     {2083, 4, 22, 18, 18}, {2116, 24, 82, 18, 18}, {2108, 110, 22, 18, 18}, {2111, 110, 82, 18, 18}});
  // The eight boxes above are only a sample. The total of 28 notices a control gained or lost
  // among the other twenty.
  EXPECT_EQ(calc.controls.size(), 4u + 24u);
  const DialogTemplate& edit = tree().dialogs.at(311);
  EXPECT_EQ((std::array<int, 2>{edit.w, edit.h}), (std::array<int, 2>{159, 53}));
  // The boxes fit the 159 by 53 dialog: the right button ends at 85 + 57 = 142 and both buttons at
  // 32 + 14 = 46. Changing the dialog's size or a box means checking these sums again.
  expectLayout(311, {{1734, 4, 13, 27, 8}, {1733, 33, 10, 121, 14}, {1, 17, 32, 58, 14}, {2, 85, 32, 57, 14}});
}

TEST(LingpakTree, PicturesByNumber) {
  for (UINT id : {7958u, 7959u, 7960u, 7961u, 7962u, 7963u, 7964u, 7965u, 12774u, 12775u, 12776u, 27175u})
    EXPECT_TRUE(tree().pngs.count(id)) << id;
  // Twelve ids are asked for above, so this count leaves room for no other PNG. The bitmap, icon
  // and cursor lists below have no such total and accept extra entries.
  EXPECT_EQ(tree().pngs.size(), 12u);
  EXPECT_TRUE(tree().namedBitmaps.count("IDB_IC_CCE2"));
  EXPECT_TRUE(tree().namedBitmaps.count("IDB_IC_CCE3"));
  EXPECT_TRUE(tree().namedDialogs.count("IDD_MFG_DIALOGBAR"));
  EXPECT_TRUE(tree().namedDialogs.count("IDD_PROJECTS_DLG_DELETE_CTRLS"));
  // Pictures the controls, the frame and the splash window load by number.
  for (UINT id : {273u, 274u, 12021u, 13094u, 12179u, 12180u, 12189u, 12190u, 12227u, 12234u, 12235u, 12335u, 12336u,
                  26580u, 26581u, 26582u, 26583u, 26584u, 26585u, 13015u, 7792u, 7998u})
    EXPECT_TRUE(tree().bitmaps.count(id)) << "bitmap " << id;
  for (UINT id : {129u, 413u, 414u, 642u, 12917u, 13125u, 13128u, 13155u, 13156u, 13157u})
    EXPECT_TRUE(tree().icons.count(id)) << "icon " << id;
  // The cursors the view tools and the 3D view load.
  for (UINT id : {146u, 196u, 1043u, 1044u, 1045u, 7267u, 12801u, 12802u, 12803u, 12804u, 12805u, 12806u})
    EXPECT_TRUE(tree().cursors.count(id)) << id;
}

}  // namespace lingpak_tree_test
}  // namespace
}  // namespace pal::res
