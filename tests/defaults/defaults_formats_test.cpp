// The stored forms of the defaults: the text form, the XML package, JSON node
// descriptions; round trips, files made by python3's own modules, and the
// refusals that keep bad input and unstorable values from doing harm.
#include <gtest/gtest.h>

#include "defaults/defaults_formats.h"
#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "defaults/zip_files.h"
#include "defaults_fixture.h"

namespace defaults_test {
namespace {
namespace defaults_formats_test {

using namespace defaults;

constexpr const char* kSampleText =
    "DEFAULTS\n"
    "Defaults\n"
    "\n"
    "Options\n"
    "UseSnap=1\n"
    "SnapTolerance=5\n"
    "Gutter=41186666\n"
    "Title=Box\n"
    "SetFile=sets\\Board.adf\n"
    "Recent=\n"
    "\n"
    "Inner\n"
    "UseSnap=1\n"
    "SnapTolerance=5\n"
    "Gutter=41186666\n"
    "Title=Box\n"
    "SetFile=sets\\Board.adf\n"
    "Recent=\n"
    "\n"
    "_\n"
    "_\n"
    "Styles\n"
    "\n"
    "#A\n"
    "Board=E-flute\n"
    "Depth=3f800000\n"
    "\n"
    "_\n"
    "_\n"
    "_\n";

class DefaultsFormats : public ScratchTest {};

TEST_F(DefaultsFormats, WritesTheTextFormLineByLine) {
  SampleTree tree;
  tree.setAllInUse();
  tree.styles->AddItem(u"A")->inUse = true;
  ASSERT_EQ(writeDefaultsFile(tree.root, path("all.adf")), 0);
  EXPECT_EQ(readFile("all.adf"), kSampleText);
}

TEST_F(DefaultsFormats, ContainersNotInUseAreLeftOut) {
  SampleTree tree;
  tree.setAllInUse();
  tree.inner->inUse = false;
  tree.inner->text->valueText = u"Changed";
  tree.styles->inUse = false;
  ASSERT_EQ(writeDefaultsFile(tree.root, path("some.adf")), 0);
  const std::string text = readFile("some.adf");
  EXPECT_EQ(text.find("Inner"), std::string::npos);
  EXPECT_EQ(text.find("Styles"), std::string::npos);
  EXPECT_NE(text.find("Options"), std::string::npos);
}

// Sets values of every kind that the forms must carry unchanged.
void changeValues(SampleTree& tree) {
  tree.setAllInUse();
  tree.options->flag->valueWord = 0;
  tree.options->count->valueWord = static_cast<std::uint32_t>(-1);
  tree.options->length->SetFloat(0.5f);
  tree.options->text->valueText = u"a=b=c caf\u00e9";
  tree.options->list->stringList = {u"one", u"two words"};
  tree.inner->text->valueText = u"";
  auto* item = static_cast<BoxItem*>(tree.styles->AddItem(u"Tray"));
  item->board->valueText = u"B-flute";
  item->depth->SetFloat(-2.25f);
  item->inUse = true;
  auto* folder = tree.styles->AddSubTable(u"Folder");
  folder->inUse = true;
  folder->AddItem(u"Lid")->inUse = true;
}

void expectChangedValues(SampleTree& tree) {
  EXPECT_EQ(tree.options->flag->valueWord, 0u);
  EXPECT_EQ(tree.options->count->GetInt(), -1);
  EXPECT_EQ(tree.options->length->GetFloat(), 0.5f);
  EXPECT_EQ(tree.options->text->valueText, u"a=b=c caf\u00e9");
  EXPECT_EQ(tree.options->list->stringList, (std::vector<WText>{u"one", u"two words"}));
  EXPECT_EQ(tree.inner->text->valueText, u"");
  EXPECT_TRUE(tree.inner->inUse);
  ASSERT_EQ(tree.styles->children.size(), 2u);
  auto* item = dynamic_cast<BoxItem*>(tree.styles->children[0].get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetName(), u"Tray");
  EXPECT_EQ(item->board->valueText, u"B-flute");
  EXPECT_EQ(item->depth->GetFloat(), -2.25f);
  auto* folder = dynamic_cast<BoxTable*>(tree.styles->children[1].get());
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->GetName(), u"Folder");
  ASSERT_EQ(folder->children.size(), 1u);
  EXPECT_EQ(folder->children[0]->GetName(), u"Lid");
}

TEST_F(DefaultsFormats, TreesRoundTripThroughTheTextFormAndThePackage) {
  for (const char* name : {"round.adf", "round.zip", "ROUND2.ZIP"}) {
    SampleTree written;
    changeValues(written);
    ASSERT_EQ(writeDefaultsFile(written.root, path(name)), 0) << name;
    SampleTree read;
    read.root.originKind = kOriginExample;
    EXPECT_EQ(read.root.LoadFile(path(name)), 0) << name;
    expectChangedValues(read);
    EXPECT_EQ(read.options->text->originKind, kOriginExample) << "values take the reader's origin";
    EXPECT_TRUE(read.root.loaded);
  }
}

TEST_F(DefaultsFormats, FileValuesMatchTheExtensionOfTheFileWritten) {
  struct Case {
    const char* file;
    const char16_t* value;
    const char16_t* stored;
  } cases[] = {
      {"m1.zip", u"sets\\Board.adf", u"sets\\Board.zip"},
      {"m2.adf", u"sets\\Board.zip", u"sets\\Board.adf"},
      {"m3.adf", u"sets\\Board.ADF", u"sets\\Board.ADF"},
      {"m4.zip", u"sets\\Board.txt", u"sets\\Board.txt"},
  };
  for (const Case& c : cases) {
    SampleTree written;
    written.setAllInUse();
    written.options->file->valueText = c.value;
    ASSERT_EQ(writeDefaultsFile(written.root, path(c.file)), 0);
    SampleTree read;
    read.root.LoadFile(path(c.file));
    EXPECT_EQ(read.options->file->valueText, c.stored) << c.file;
  }
  Json object;
  SampleGroup group(nullptr);
  group.file->WriteJSON(object);
  EXPECT_EQ(object["SetFile"], "sets\\Board.adf") << "JSON writes paths as they stand";
}

TEST_F(DefaultsFormats, ValuesTheFormCannotHoldFailTheSave) {
  struct Case {
    const char* file;
    void (*spoil)(SampleTree&);
  } cases[] = {
      {"lf.adf", [](SampleTree& t) { t.inner->text->valueText = u"two\nlines"; }},
      {"cr.adf", [](SampleTree& t) { t.inner->text->valueText = u"two\rlines"; }},
      {"list.adf", [](SampleTree& t) { t.options->list->stringList = {u"a;b"}; }},
      {"list.zip", [](SampleTree& t) { t.options->list->stringList = {u"a;b"}; }},
      {"name.adf", [](SampleTree& t) { t.styles->AddItem(u"x\ny")->inUse = true; }},
  };
  for (const Case& c : cases) {
    SampleTree good;
    good.setAllInUse();
    ASSERT_EQ(writeDefaultsFile(good.root, path(c.file)), 0);
    const std::string before = readFile(c.file);
    SampleTree bad;
    bad.setAllInUse();
    c.spoil(bad);
    EXPECT_EQ(writeDefaultsFile(bad.root, path(c.file)), 13) << c.file;
    EXPECT_EQ(readFile(c.file), before) << c.file << ": the old file stays";
    EXPECT_NE(lastDefaultsErrorText().find(u"cannot be stored"), WText::npos) << c.file;
  }
  SampleTree lineInZip;
  lineInZip.setAllInUse();
  lineInZip.options->text->valueText = u"two\nlines";
  ASSERT_EQ(writeDefaultsFile(lineInZip.root, path("lines.zip")), 0) << "XML holds line breaks";
  SampleTree read;
  read.root.LoadFile(path("lines.zip"));
  EXPECT_EQ(read.options->text->valueText, u"two\nlines");
}

TEST_F(DefaultsFormats, TextFormReadingRules) {
  // Carriage returns, capitals in the sought section name and in hex digits, a text holding
  // "=", a line without "=", an unknown section and no line feed at the end.
  writeFile("rules.adf",
            "DEFAULTS\r\n"
            "defaults\r\n\r\n"
            "Unknown\r\nTitle=Wrong\r\n\r\nDeeper\r\n\r\n_\r\n_\r\n"
            "Options\r\n"
            "Gutter=3F000000\r\nTitle=x=y\r\nRecent\r\nNoSuchKey=1\r\n\r\n_\r\n_");
  SampleTree tree;
  EXPECT_EQ(tree.root.LoadFile(path("rules.adf")), 0);
  EXPECT_EQ(tree.options->length->GetFloat(), 0.5f);
  EXPECT_EQ(tree.options->text->valueText, u"x=y");
  EXPECT_EQ(tree.options->list->stringList, std::vector<WText>{u"Recent"}) << "no '=': the line is key and value";
  EXPECT_TRUE(tree.options->inUse);
  EXPECT_TRUE(tree.root.inUse);
}

TEST_F(DefaultsFormats, AMissingMiddlePartIsPassedOverAmongTheSameChildren) {
  // The path of the group "Inner" is Defaults\Options\Inner; "Options" is
  // missing below "Defaults", so "Inner" is sought among the same children
  // and found there.
  writeFile("middle.adf", "DEFAULTS\nDefaults\n\nInner\nTitle=Found\n\n_\n_\n");
  SampleTree tree;
  EXPECT_EQ(tree.inner->LoadFile(path("middle.adf")), 0);
  EXPECT_EQ(tree.inner->text->valueText, u"Found");
}

TEST_F(DefaultsFormats, TruncatedSectionsFailTheirRead) {
  writeFile("short.adf", "DEFAULTS\nDefaults\n\nOptions\nTitle=Cut\n");
  SampleTree tree;
  EXPECT_EQ(tree.root.LoadFile(path("short.adf")), 0);
  EXPECT_EQ(tree.options->text->valueText, u"Cut");
  EXPECT_FALSE(tree.options->loaded) << "a section without its end is not marked read";
}

TEST_F(DefaultsFormats, FilesWithAnotherFirstLineAreRefused) {
  writeFile("bad.adf", "DEFAULT\nDefaults\n\n_\n");
  SampleTree tree;
  tree.root.originKind = kOriginShared;
  EXPECT_EQ(tree.root.LoadFile(path("bad.adf")), 13);
  EXPECT_EQ(lastDefaultsErrorText(), u"Unable to restore defaults from file " + path("bad.adf") +
                                         u"(Defaults). Verify that the pathname is correct.");
}

TEST_F(DefaultsFormats, PythonMadePackageWithAnotherEntryName) {
  runPython(R"(
root = ET.Element('DEFAULTS', LastSavedVersion='26.01', HighestSavedVersion='27.2')
top = ET.SubElement(root, 'DFOLDER', Name='Defaults')
opts = ET.SubElement(top, 'DFOLDER', Name='Options')
ET.SubElement(opts, 'DVALUE', Name='Title', Value='Tray \u00e9\u4e2d')
ET.SubElement(opts, 'DVALUE', Name='Gutter', Value='41186666')
ET.SubElement(opts, 'DVALUE', Name='Secret', Value='kept')
ET.SubElement(opts, 'DVALUE', Name='NoValue')
ET.SubElement(opts, 'DFOLDER', Name='Later', Extra='1')
ET.SubElement(opts, 'DVIS', Shown='yes')
ET.SubElement(top, 'DFOLDER', Name='options')
table = ET.SubElement(top, 'DTABLE', Name='Styles')
item = ET.SubElement(table, 'DTABLEITEM', Name='Tray')
ET.SubElement(item, 'DVALUE', Name='Board', Value='C-flute')
with zipfile.ZipFile(os.path.join(folder, 'made.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('../../not-a-path/whatever.xml', ET.tostring(root, encoding='utf-8', xml_declaration=True))
)");
  SampleTree tree;
  EXPECT_EQ(tree.root.LoadFile(path("made.zip")), 0);
  EXPECT_EQ(tree.options->text->valueText, u"Tray \u00e9\u4e2d");
  EXPECT_FLOAT_EQ(tree.options->length->GetFloat(), 9.525f);
  EXPECT_EQ(tree.root.lastSavedVersion, u"26.01");
  EXPECT_EQ(tree.root.highestSavedVersion, u"27.2");
  ASSERT_EQ(tree.styles->children.size(), 1u);
  EXPECT_EQ(static_cast<BoxItem*>(tree.styles->children[0].get())->board->valueText, u"C-flute");
  EXPECT_EQ(tree.options->preservedElements.size(), 3u) << "unknown value, folder and DVIS are kept";
  EXPECT_FALSE(fs::exists(dir.parent_path() / "not-a-path"));

  // Written back, the kept elements follow the group's own; python reads it.
  tree.options->text->valueText = u"Lid";
  ASSERT_EQ(writeDefaultsFile(tree.root, path("again.zip")), 0);
  runPython(R"(
with zipfile.ZipFile(os.path.join(folder, 'again.zip')) as z:
    infos = z.infolist()
    assert [i.filename for i in infos] == ['again.xml'], infos
    assert infos[0].flag_bits & 0x800 and infos[0].compress_type == zipfile.ZIP_DEFLATED
    assert infos[0].create_version == 0x2D and infos[0].create_system == 0x0A, infos[0]
    root = ET.fromstring(z.read('again.xml'))
assert root.tag == 'DEFAULTS' and root.get('LastSavedVersion') == '26.07'
assert root.get('HighestSavedVersion') == '27.2', root.attrib
opts = root.find("DFOLDER[@Name='Defaults']/DFOLDER[@Name='Options']")
kids = [(c.tag, c.get('Name')) for c in opts]
assert kids[-3:] == [('DVALUE', 'Secret'), ('DFOLDER', 'Later'), ('DVIS', None)], kids
assert opts.find("DFOLDER[@Name='Later']").get('Extra') == '1'
assert opts.find("DVALUE[@Name='Title']").get('Value') == 'Lid'
)");
}

TEST_F(DefaultsFormats, PythonMadeTextFileAndElementPathsMatchCase) {
  runPython(R"(
with open(os.path.join(folder, 'made.adf'), 'wb') as f:
    f.write('DEFAULTS\nDefaults\n\noptions\nTitle=Caf\u00e9\n\n_\n_\n'.encode('cp1252'))
root = ET.Element('DEFAULTS')
top = ET.SubElement(root, 'DFOLDER', Name='Defaults')
ET.SubElement(ET.SubElement(top, 'DFOLDER', Name='options'), 'DVALUE', Name='Title', Value='lower')
with zipfile.ZipFile(os.path.join(folder, 'case.zip'), 'w') as z:
    z.writestr('case.xml', ET.tostring(root))
)");
  SampleTree text;
  text.options->LoadFile(path("made.adf"));
  EXPECT_EQ(text.options->text->valueText, u"Caf\u00e9") << "sections match without regard to case";
  SampleTree xml;
  xml.options->LoadFile(path("case.zip"));
  EXPECT_EQ(xml.options->text->valueText, u"Box") << "elements match with case";
}

TEST_F(DefaultsFormats, HostileOrBrokenPackagesAreRefused) {
  runPython(R"(
def package(name, xml, **kw):
    with zipfile.ZipFile(os.path.join(folder, name), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('d.xml', xml)
secret = os.path.join(folder, 'secret.txt')
open(secret, 'w').write('leaked')
package('entity.zip', '<?xml version="1.0"?><!DOCTYPE DEFAULTS [<!ENTITY x SYSTEM "file://' + secret +
        '">]><DEFAULTS><DFOLDER Name="Defaults"><DFOLDER Name="Options">'
        '<DVALUE Name="Title" Value="&x;"/></DFOLDER></DFOLDER></DEFAULTS>')
package('broken.zip', '<DEFAULTS><DFOLDER Name="Defaults">')
package('other.zip', '<OTHER/>')
with zipfile.ZipFile(os.path.join(folder, 'empty.zip'), 'w') as z:
    pass
with zipfile.ZipFile(os.path.join(folder, 'huge.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    with z.open('d.xml', 'w', force_zip64=True) as entry:
        block = b' ' * (1 << 20)
        for i in range(65):
            entry.write(block)
package('locked.zip', '<DEFAULTS/>')
data = bytearray(open(os.path.join(folder, 'locked.zip'), 'rb').read())
for signature, offset in ((b'PK\x03\x04', 6), (b'PK\x01\x02', 8)):
    at = data.find(signature)
    data[at + offset] |= 1
open(os.path.join(folder, 'locked.zip'), 'wb').write(bytes(data))
open(os.path.join(folder, 'notzip.zip'), 'wb').write(b'DEFAULTS\n')
package('deep.zip', '<DEFAULTS><DFOLDER Name="Defaults"><DFOLDER Name="Options">' +
        '<DFOLDER Name="x">' * 300 + '</DFOLDER>' * 300 + '</DFOLDER></DFOLDER></DEFAULTS>')
)");
  for (const char* name : {"entity.zip", "broken.zip", "other.zip", "empty.zip", "huge.zip", "locked.zip",
                           "notzip.zip", "missing.zip", "deep.zip"}) {
    SampleTree tree;
    EXPECT_EQ(tree.root.LoadFile(path(name)), 13) << name;
    EXPECT_EQ(tree.options->text->valueText, u"Box") << name;
  }
}

TEST_F(DefaultsFormats, DeeplyNestedUnknownSectionsAreSkipped) {
  std::string text = "DEFAULTS\nDefaults\n\nUnknown\n\n";
  for (int i = 0; i < 200000; ++i) text += "x\n\n";
  for (int i = 0; i < 200001; ++i) text += "_\n";
  text += "Options\nTitle=After\n\n_\n_\n";
  writeFile("deep.adf", text);
  SampleTree tree;
  EXPECT_EQ(tree.root.LoadFile(path("deep.adf")), 0);
  EXPECT_EQ(tree.options->text->valueText, u"After");
  EXPECT_TRUE(tree.root.loaded);
}

TEST(DefaultsJson, NodeDescriptions) {
  CTableDefaults table(nullptr, u"T");
  EXPECT_EQ(table.GetNodeJSON(), R"({"nodeType":"CAD:CADDefaults","properties":{}})");

  struct Set : CParameterSetTableData {
    Set(CTableDefaults* owner, const WText& name) : CParameterSetTableData(owner, name) {
      pathName = &Add<CTextDefault>(u"PathName", u"Parameters.zip");
      Add<CFloatDefault>(u"Scale", 1.0f);
      Add<CStringArrayDefault>(u"Tags", std::vector<WText>{u"a", u"b"});
    }
    WText GetPathNameText() const override { return pathName->valueText; }
    CTextDefault* GetPathNameSetting() override { return pathName; }
    CTextDefault* pathName;
  } set(&table, u"S");
  EXPECT_EQ(set.GetNodeJSON(),
            "{\n"
            "    \"nodeType\": \"CAD:CADDefaults\",\n"
            "    \"properties\": {\n"
            "        \"options\": {\n"
            "            \"PathName\": \"Parameters.zip\",\n"
            "            \"Scale\": \"3f800000\",\n"
            "            \"Tags\": \"a;b;\"\n"
            "        }\n"
            "    }\n"
            "}");
}

TEST_F(DefaultsFormats, PythonMadeNodeOptionsSetValues) {
  runPython(R"(
node = {'nodeType': 'CAD:CADDefaults', 'properties': {'options': {
    'Title': 'Caf\u00e9', 'Gutter': '3f000000', 'SnapTolerance': 'zz', 'UseSnap': 0,
    'Recent': 'x;;y;', 'PathName': 'ignored.zip'}}}
json.dump(node, open(os.path.join(folder, 'node.json'), 'w'))
)");
  SampleGroup group(nullptr);
  auto& pathName = group.Add<CTextDefault>(u"PathName", u"Parameters.zip");
  ASSERT_TRUE(readNodeOptions(group, readFile("node.json")));
  EXPECT_EQ(group.text->valueText, u"Caf\u00e9");
  EXPECT_EQ(group.length->GetFloat(), 0.5f);
  EXPECT_EQ(group.count->GetInt(), 5) << "not a hexadecimal number";
  EXPECT_EQ(group.flag->valueWord, 1u) << "not a string";
  EXPECT_EQ(group.list->stringList, (std::vector<WText>{u"x", u"y"}));
  EXPECT_EQ(pathName.valueText, u"Parameters.zip");
  EXPECT_FALSE(readNodeOptions(group, "[1,2"));
}

}  // namespace defaults_formats_test
}  // namespace
}  // namespace defaults_test
