// The XML form's file objects: finding a node's element by its path,
// parsing over a held document, saving a built one (checked with xmllint)
// and the registry of parsed files.
#include "defaults/defaults_xml_file.h"

#include "defaults_fixture.h"

namespace defaults_test {
namespace {

using defaults::CDefaultsXMLFile;
using defaults::CDefaultsXMLSaveFile;

WText valueOf(const defaults::DOMElement* element) {
  WText value;
  return element != nullptr && defaults::xmlGetAttribute(element, u"Value", value) ? value : u"<none>";
}

TEST_F(ScratchTest, ElementsAreFoundByRootNameAndTheFirstExactNameOnThePath) {
  // The comment, the text and the nameless folder stand before the named ones, so the search has
  // to pass over nodes that are no elements and elements without a Name. The folder "defaults"
  // comes before "Defaults" and would be returned if case were ignored.
  writeFile("tree.xml",
            "<?xml version=\"1.0\"?><DEFAULTS Value=\"root\"><!-- note -->text"
            "<DFOLDER Value=\"nameless\"/>"
            "<DFOLDER Name=\"defaults\" Value=\"lower\"/>"
            "<DFOLDER Name=\"Defaults\" Value=\"first\"><DVALUE Name=\"Gutter\" Value=\"41186666\"/></DFOLDER>"
            "<DFOLDER Name=\"Defaults\" Value=\"second\"/></DEFAULTS>");
  writeFile("params.xml", "<PARAMETERS Value=\"params\"><DFOLDER Name=\"Defaults\" Value=\"p\"/></PARAMETERS>");
  writeFile("broken.xml", "<DEFAULTS><DFOLDER>");
  CDefaultsXMLFile file(u"tree", nullptr);
  EXPECT_EQ(file.GetRootElement(), nullptr);
  EXPECT_EQ(file.FindElement(u"DEFAULTS", u""), nullptr) << "no document";
  ASSERT_TRUE(file.Parse((dir / "tree.xml").string()));
  EXPECT_EQ(valueOf(file.FindElement(u"DEFAULTS", u"")), u"root");
  EXPECT_EQ(valueOf(file.FindElement(u"DEFAULTS", u"Defaults")), u"first") << "the first of two siblings";
  // Backslashes separate the path's parts, each matched against the Name of a child of the element
  // found before it; the step goes from a DFOLDER to a DVALUE.
  EXPECT_EQ(valueOf(file.FindElement(u"DEFAULTS", u"Defaults\\Gutter")), u"41186666");
  EXPECT_EQ(file.FindElement(u"DEFAULTS", u"DEFAULTS"), nullptr) << "a name differing in case";
  // Gutter does exist directly under Defaults, but a part that is not found ends the search and is
  // not skipped.
  EXPECT_EQ(file.FindElement(u"DEFAULTS", u"Defaults\\Missing\\Gutter"), nullptr);
  EXPECT_EQ(file.FindElement(u"defaults", u""), nullptr) << "the root name counts case";
  EXPECT_FALSE(file.Parse((dir / "broken.xml").string()));
  EXPECT_EQ(valueOf(file.GetRootElement()), u"root") << "a failed parse keeps the document held";
  // A successful parse replaces the document held, so the old root name is no longer found.
  ASSERT_TRUE(file.Parse((dir / "params.xml").string()));
  EXPECT_EQ(file.FindElement(u"DEFAULTS", u"Defaults"), nullptr);
  EXPECT_EQ(valueOf(file.FindElement(u"PARAMETERS", u"Defaults")), u"p");
}

TEST_F(ScratchTest, ASavedDocumentIsWellFormedAndHandedOverAsAParsedFile) {
  // Without Create there is no document to write: Save fails and must not leave an empty file
  // behind.
  CDefaultsXMLSaveFile none;
  EXPECT_FALSE(none.Save((dir / "none.xml").string()));
  EXPECT_FALSE(fs::exists(dir / "none.xml"));
  CDefaultsXMLSaveFile save;
  ASSERT_TRUE(save.Create(u"C:\\Defaults\\Pack.zip"));
  auto* root = defaults::xmlAppendElement(save.GetDocument(), save.GetDocument()->get(), u"DEFAULTS");
  auto* value = defaults::xmlAppendElement(save.GetDocument(), root, u"DVALUE");
  ASSERT_TRUE(defaults::xmlSetAttribute(value, u"Name", u"Title"));
  ASSERT_TRUE(defaults::xmlSetAttribute(value, u"Value", u"<a & \"b\">\u00e9"));
  // Save has to replace what is there; old text kept in front of the root would make xmllint fail.
  writeFile("out.xml", "old");
  ASSERT_TRUE(save.Save((dir / "out.xml").string()));
  runPython(R"(
import subprocess
out = os.path.join(folder, 'out.xml')
subprocess.run(['xmllint', '--noout', out], check=True)
root = ET.parse(out).getroot()
assert root.tag == 'DEFAULTS', root.tag
assert root[0].get('Value') == '<a & "b">\u00e9', root[0].attrib
)");
  std::shared_ptr<CDefaultsXMLFile> taken = save.TakeDocument();
  EXPECT_EQ(taken->GetName(), u"C:\\Defaults\\Pack.zip");
  EXPECT_EQ(valueOf(taken->FindElement(u"DEFAULTS", u"Title")), u"<a & \"b\">\u00e9");
  EXPECT_FALSE(save.Save((dir / "again.xml").string())) << "the save file holds no document after the hand-over";
}

TEST(DefaultsXmlRegistry, ANameDifferingOnlyInCaseReplacesTheEntry) {
  // The registry outlives the test, so the entry is dropped again at the end. Only the names
  // matter here, hence no documents.
  auto first = std::make_shared<CDefaultsXMLFile>(u"/Sets/Pack.ZIP", nullptr);
  auto second = std::make_shared<CDefaultsXMLFile>(u"/sets/pack.zip", nullptr);
  defaults::cacheXMLFile(first);
  EXPECT_EQ(defaults::findCachedXMLFile(u"/SETS/PACK.zip"), first);
  defaults::cacheXMLFile(second);
  EXPECT_EQ(defaults::findCachedXMLFile(u"/Sets/Pack.ZIP"), second);
  // A null file and an empty name are both ignored, and the entry stays.
  defaults::cacheXMLFile(nullptr);
  defaults::dropCachedXMLFile(u"");
  EXPECT_EQ(defaults::findCachedXMLFile(u"/sets/pack.zip"), second);
  defaults::dropCachedXMLFile(u"/SETS/pack.zip");
  EXPECT_EQ(defaults::findCachedXMLFile(u"/sets/pack.zip"), nullptr);
}

}  // namespace
}  // namespace defaults_test
