// The foundation library's path names: normalisation (a table shared with
// a check against Python's own), roots, parents and file names, extensions,
// joining, comparison and the native forms. Nothing here touches the disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace foundation {
namespace {

// Checks GPathName in memory, reading results back as UTF-8 text through the small helpers here.
// Path literals go in as C strings, construction normalises them, and the tests then read the
// generic form, its parts or the native form. Several tests loop over a local table and print the
// path on failure, so a new case is usually one more row. The helpers return an empty std::string
// for zero length without converting, because an empty string may carry no encoding. The tests
// share no objects, so they need no particular order.
std::string text(const GString& s) { return s.Length() == 0 ? std::string() : s.ToStdString(GEncoding::UTF8()); }
std::string generic(const GPathName& p) { return text(p.GetPath()); }
std::string generic(const char* p) { return generic(GPathName(p)); }

TEST(PathNames, NormalisationFollowsTheTable) {
  std::ifstream table(ZOREZA_PATH_NORMALISATION);
  ASSERT_TRUE(table) << ZOREZA_PATH_NORMALISATION;
  int rows = 0;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t first = line.find('\t');
    // A row is the given path, a tab, the expected path and a second tab; what follows is not read
    // here. With no tab at all, first is npos and first + 1 wraps to 0, so this search fails too
    // and the one assertion below catches both malformed kinds.
    const size_t second = line.find('\t', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    const std::string given = line.substr(0, first);
    // For a row starting "C:/a/./b", tab, "C:/a/b", tab, the tabs are at 8 and 15, so 15 - 8 - 1 =
    // 6 characters are taken.
    const std::string expected = line.substr(first + 1, second - first - 1);
    EXPECT_EQ(generic(given.c_str()), expected) << given;
    ++rows;
  }
  // Without a minimum, a table holding only comments would pass with nothing compared.
  EXPECT_GE(rows, 20);
}

TEST(PathNames, ANormalPathKeepsItsBytesAndARewrittenOneIsUtf8) {
  const GPathName normal("C:/dir/file");
  EXPECT_EQ(normal.GetPath().Encoding(), GEncoding::ASCII());
  const GPathName rewritten("C:/dir/./file");
  EXPECT_EQ(rewritten.GetPath().Encoding(), GEncoding::UTF8());
  // Backslashes are ordinary characters of the generic form.
  const GPathName backslashes("C:\\dir\\file");
  EXPECT_EQ(generic(backslashes), "C:\\dir\\file");
  // Only "C:" is recognised as a root name here, and with no "/" after it the rest is one single
  // component.
  EXPECT_EQ(text(backslashes.GetFileName()), "\\dir\\file");
  // A moved-from path is empty; a copy is independent.
  GPathName source("C:/a");
  GPathName copy(source);
  GPathName moved(std::move(source));
  EXPECT_TRUE(source.IsEmpty());  // NOLINT(bugprone-use-after-move)
  copy.AppendComponent(GString("b"));
  EXPECT_EQ(generic(moved), "C:/a");
  EXPECT_EQ(generic(copy), "C:/a/b");
}

TEST(PathNames, RootsAndRelativePaths) {
  struct Case {
    const char* path;
    // Counts the leading slashes or the colon but not the separator after the name:
    // "//server/share" gives 2 + 6 = 8 and "Work:" gives 5.
    int32_t rootName;
    bool separator;
    // True just where there is neither a root name nor a root separator. "C:dir" lacks the
    // separator but is still not relative.
    bool relative;
  };
  const Case cases[] = {
      {"//server/share", 8, true, false}, {"//server", 8, false, false}, {"C:dir", 2, false, false},
      {"C:", 2, false, false},            {"C:/x", 2, true, false},      {"Work:", 5, false, false},
      {"dir", 0, false, true},            {"a/b", 0, false, true},       {"", 0, false, true},
      // The POSIX root: a single "/" makes a path absolute on this system.
      {"/dir", 0, true, false},           {"/", 0, true, false},
  };
  for (const Case& c : cases) {
    const GPathName p(c.path);
    EXPECT_EQ(p.GetRootNameLength(), c.rootName) << c.path;
    EXPECT_EQ(p.HasRootSeparator(), c.separator) << c.path;
    EXPECT_EQ(p.IsRelative(), c.relative) << c.path;
  }
  EXPECT_THROW(GPathName("a/b").RequireAbsolute(), GSimpleException);
  try {
    GPathName().RequireAbsolute();
    FAIL();
  } catch (const GSimpleException& e) {
    // The empty path counts as relative, so it is refused as well.
    EXPECT_EQ(e.GetCode(), 40068);
  }
  EXPECT_NO_THROW(GPathName("/home/u").RequireAbsolute());
}

TEST(PathNames, ParentsFileNamesAndComponentCounts) {
  struct Case {
    const char* path;
    const char* parent;
    const char* fileName;
    // The root is not counted, so "//server/share" has one component and "C:/" has none.
    int32_t components;
  };
  const Case cases[] = {
      {"C:/dir", "C:/", "dir", 1},
      {"C:/", "C:/", "", 0},
      {"C:/a/b", "C:/a", "b", 2},
      {"//server/share", "//server/", "share", 1},
      {"//server/share/x", "//server/share", "x", 2},
      {"//server", "//server", "", 0},
      {"dir", "", "dir", 1},
      {"a/b", "a", "b", 2},
      {"/dir", "/", "dir", 1},
      {"/home/u/box.xrq", "/home/u", "box.xrq", 3},
      {"C:dir", "C:", "dir", 1},
  };
  for (const Case& c : cases) {
    const GPathName p(c.path);
    // A bare root is its own parent, while "a" has the empty path as parent. A loop that climbs
    // with GetParent must therefore stop when the path no longer changes, not only when it is
    // empty.
    EXPECT_EQ(generic(p.GetParent()), c.parent) << c.path;
    EXPECT_EQ(text(p.GetFileName()), c.fileName) << c.path;
    EXPECT_EQ(p.CountComponents(), c.components) << c.path;
  }
  // -1 means that there is only a root. Otherwise the result is an offset from the start of the
  // path, 3 for "C:/dir".
  EXPECT_EQ(GPathName("C:/").GetLastComponentStart(), -1);
  EXPECT_EQ(GPathName("//server").GetLastComponentStart(), -1);
  EXPECT_EQ(GPathName("C:/dir").GetLastComponentStart(), 3);
}

TEST(PathNames, ExtensionsAndBaseNames) {
  struct Case {
    const char* path;
    const char* extension;
    const char* baseName;
  };
  // The last dot divides the name, so "a.b.c" gives "a.b" and "c". A dot that opens the name does
  // not start an extension.
  const Case cases[] = {{"C:/x/a.txt", "txt", "a"}, {"C:/x/a.b.c", "c", "a.b"}, {"C:/x/.profile", "", ".profile"}};
  for (const Case& c : cases) {
    EXPECT_EQ(text(GPathName(c.path).GetExtension()), c.extension) << c.path;
    EXPECT_EQ(text(GPathName(c.path).GetBaseName()), c.baseName) << c.path;
  }
  // A name set on an empty path is stored as it is, trailing dot and all.
  GPathName dotted;
  dotted.SetFileName(GString("file."));
  EXPECT_EQ(generic(dotted), "file.");
  EXPECT_EQ(text(dotted.GetExtension()), "");
  EXPECT_EQ(text(dotted.GetBaseName()), "file");
  // The trailing dot is reused as the separator, giving "file.dll" and not "file..dll".
  dotted.SetExtension(GString("dll"));
  EXPECT_EQ(generic(dotted), "file.dll");

  struct Change {
    const char* path;
    const char* result;
  };
  // An existing extension is replaced and a missing one added, ".profile" counting as having none.
  // A path with no file name is left alone.
  const Change extensions[] = {{"C:/x/a.txt", "C:/x/a.dll"},
                               {"C:/x/.profile", "C:/x/.profile.dll"},
                               {"C:/x/noext", "C:/x/noext.dll"},
                               {"C:/", "C:/"}};
  for (const Change& c : extensions) {
    GPathName p(c.path);
    p.SetExtension(GString("dll"));
    EXPECT_EQ(generic(p), c.result) << c.path;
  }
  // The last component is replaced, but a bare root has none to replace and gains the name
  // instead.
  const Change names[] = {{"C:/x/a", "C:/x/b.txt"}, {"a", "b.txt"}, {"/a", "/b.txt"}, {"C:/", "C:/b.txt"}};
  for (const Change& c : names) {
    GPathName p(c.path);
    p.SetFileName(GString("b.txt"));
    EXPECT_EQ(generic(p), c.result) << c.path;
  }
}

TEST(PathNames, JoiningAndComparison) {
  EXPECT_EQ(generic(GPathName(GPathName("C:/a"), GPathName("b/c"))), "C:/a/b/c");
  // A root already ends in its separator, so joining adds no second one.
  EXPECT_EQ(generic(GPathName(GPathName("C:/"), GPathName("b"))), "C:/b");
  EXPECT_EQ(generic(GPathName(GPathName("C:/a"), GPathName())), "C:/a");
  // Dot components are resolved across the join: ".." in the second path removes "u" from the
  // first.
  EXPECT_EQ(generic(GPathName(GPathName("/home/u"), GPathName("../v/./x"))), "/home/v/x");
  // An absolute second path is refused and the first stays as it was.
  GPathName base("C:/a");
  for (const char* absolute : {"D:/b", "/b", "//server/share"}) {
    try {
      base.Append(GPathName(absolute));
      // A non-fatal failure lets the loop go on to the remaining absolute forms.
      ADD_FAILURE() << absolute;
    } catch (const GSimpleException& e) {
      EXPECT_EQ(e.GetCode(), 40066) << absolute;
    }
  }
  EXPECT_EQ(generic(base), "C:/a");

  // Comparison ignores letter case but keeps "\" and "/" distinct, as the third check shows.
  EXPECT_TRUE(GPathName("C:/Dir/File") == GPathName("c:/dir/FILE"));
  EXPECT_FALSE(GPathName("C:/a") == GPathName("C:/a/b"));
  EXPECT_FALSE(GPathName("C:\\a") == GPathName("C:/a"));

  struct Within {
    const char* path;
    const char* other;
    bool within;
  };
  // Containment goes by whole components, so "C:/ab" is not within "C:/a" although the text begins
  // with it. A path is within itself, and case is ignored.
  const Within cases[] = {{"C:/ab", "C:/a", false}, {"C:/a/b", "C:/a", true},   {"C:/a/b", "C:/", true},
                          {"C:/a", "c:/A", true},   {"//srv/sh/x", "//", true}, {"C:/a", "C:/a/b", false},
                          {"/home/u/x", "/home/u", true}, {"/home/ux", "/home/u", false}};
  for (const Within& c : cases) EXPECT_EQ(GPathName(c.path).IsWithin(GPathName(c.other)), c.within) << c.path;
}

TEST(PathNames, NativeFormsAndTheLongPathPrefix) {
  EXPECT_EQ(text(GPathName("C:/dir/file").GetNativePath()), "C:\\dir\\file");
  EXPECT_EQ(text(GPathName("//srv/sh/x").GetNativePath()), "\\\\srv\\sh\\x");
  // A POSIX path is its own native form.
  EXPECT_EQ(text(GPathName("/home/u/box.xrq").GetNativePath()), "/home/u/box.xrq");
  EXPECT_EQ(GPathName().GetNativePath().Encoding(), nullptr);

  GPathName fromLong;
  // Reading a native path strips the long-path prefix; the UNC variant gets its two leading
  // slashes back.
  fromLong.SetNativePath(GString("\\\\?\\C:\\x"));
  EXPECT_EQ(generic(fromLong), "C:/x");
  fromLong.SetNativePath(GString("\\\\?\\UNC\\srv\\sh\\x"));
  EXPECT_EQ(generic(fromLong), "//srv/sh/x");
  fromLong.SetNativePath(GString("C:\\dir\\sub\\"));
  EXPECT_EQ(generic(fromLong), "C:/dir/sub");

  // Native lengths 246 and 247: "C:/" and the rest.
  const std::string at246 = "C:/" + std::string(243, 'a');
  // 3 + 243 = 246 units is the longest form here left without the prefix; one more unit adds it.
  EXPECT_EQ(text(GPathName(at246.c_str()).GetLongNativePath()), "C:\\" + std::string(243, 'a'));
  const std::string at247 = at246 + "b";
  EXPECT_EQ(text(GPathName(at247.c_str()).GetLongNativePath()), "\\\\?\\C:\\" + std::string(243, 'a') + "b");
  // 6 + 241 = 247 units, so the prefix appears. Its UNC form takes the place of the two leading
  // backslashes.
  const std::string server = "//srv/" + std::string(241, 's');
  EXPECT_EQ(text(GPathName(server.c_str()).GetLongNativePath()), "\\\\?\\UNC\\srv\\" + std::string(241, 's'));
  const std::string posix = "/" + std::string(300, 'p');
  EXPECT_EQ(text(GPathName(posix.c_str()).GetLongNativePath()), posix);
}

TEST(PathNames, CharacterRulesWorkOnUtf16Units) {
  // "é" is two bytes of UTF-8 and one unit: the root and the components are
  // counted in units.
  GPathName accented(GString("C:/\xC3\xA9t\xC3\xA9/caf\xC3\xA9.txt", GEncoding::UTF8()));
  // "C:/" is 3 units, "été" 3 and the slash 1, giving 7; counted in UTF-8 bytes the start would be
  // 9.
  EXPECT_EQ(accented.GetLastComponentStart(), 7);
  EXPECT_EQ(text(accented.GetBaseName()), "caf\xC3\xA9");
  EXPECT_EQ(accented.GetPath().Encoding(), GEncoding::Unicode());
  EXPECT_TRUE(accented == GPathName(GString("c:/\xC3\xA9T\xC3\xA9/CAF\xC3\xA9.TXT", GEncoding::UTF8())));
}

}  // namespace
}  // namespace foundation
