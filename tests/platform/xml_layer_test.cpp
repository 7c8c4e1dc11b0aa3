// The XML layer: parsing files and buffers into shared documents with the
// error texts callers show, building and writing documents, the node and
// attribute helpers of both flavours, and the library's life by references.
#include "platform/xml_layer.h"

#include <gtest/gtest.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/strings.h"
#include "testkit/scratch_folder.h"

namespace {
namespace xml_layer_test {

namespace fs = std::filesystem;
using namespace platform;

// Each test writes its input into a scratch folder, hands the path or the bytes to the parsing
// functions, and checks the resulting document through the lookup and attribute helpers. The main
// cases go through both the UTF-8 and the UTF-16 functions, which must agree on contents and error
// texts. SetUp makes the folder before each test body and TearDown deletes it with its contents,
// so tests share no files. Documents are held in local variables of the test bodies and are
// released before TearDown runs.
class XmlLayer : public ::testing::Test {
 protected:
  void SetUp() override { dir = testkit::testScratchFolder("zoreza-xml-"); }
  void TearDown() override { fs::remove_all(dir); }
  // Binary mode keeps the bytes exactly as given. The stream is a temporary, closed at the end of
  // its statement, so the file is complete before its path is returned. Writing to an existing
  // name replaces its contents.
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  static std::u16string wide(const std::string& text) { return utf8StringToWide(text); }
  fs::path dir;
};

// There are two LAYER elements on purpose: "Foldup" lies deep but comes first in the document,
// "second" is a direct child of TOP. A search in depth and a search of direct children therefore
// give different answers. The comment and line breaks are nodes too, which element lookups have to
// pass over.
const char kRules[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TOP><!-- rules -->\n"
    "  <MAIN_MODEL><LAYER_SKIP_LIST><ENTRY><LAYER name=\"Foldup\"/></ENTRY></LAYER_SKIP_LIST></MAIN_MODEL>\n"
    "  <IN_ATTS type=\"12abc\" big=\"2147483647\" small=\"-2147483648\" neg=\"-7\" pointage=\"1.5\" huge=\"1e999\""
    " name=\"K\xC3\xA4stchen &amp; &lt;Box&gt;\" word=\"ABCDEFGH\"/>\n"
    "  <LAYER name=\"second\"/>\n"
    "</TOP>\n";

TEST_F(XmlLayer, AFileReadsIntoADocumentWalkedByNameAndAttribute) {
  const std::string path = write("ScoreTuning.xml", kRules);
  // A preset text shows that a successful parse does not clear or overwrite the caller's error
  // string.
  std::string error = "untouched";
  XmlUtf8Document doc = xmlParseFileUtf8(path.c_str(), &error);
  ASSERT_TRUE(doc);
  EXPECT_EQ(error, "untouched");

  // Depth first in document order, from the document itself.
  DOMNode* layer = xmlFindNodeUtf8(doc->get(), "LAYER");
  ASSERT_NE(layer, nullptr);
  std::string name;
  ASSERT_TRUE(xmlAttributeUtf8(static_cast<DOMElement*>(layer), "name", name));
  EXPECT_EQ(name, "Foldup");
  EXPECT_EQ(xmlFindNodeUtf8(doc->get(), "MISSING"), nullptr);
  EXPECT_EQ(xmlFindNodeUtf8(layer, "TOP"), nullptr);  // only below the start
  // The list holds one ENTRY with no white space around it, so the count is exactly 1; a line
  // break in the markup there would add a text node. An element without children gives null, not
  // an empty list.
  DOMNodeList* children = xmlChildNodes(xmlFindNodeUtf8(doc->get(), "LAYER_SKIP_LIST"));
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->getLength(), 1u);
  EXPECT_EQ(xmlChildNodes(layer), nullptr);

  auto* atts = static_cast<DOMElement*>(xmlFindNodeUtf8(doc->get(), "IN_ATTS"));
  ASSERT_NE(atts, nullptr);
  struct IntCase {
    const char* attribute;
    bool found;
    std::int32_t value;
  };
  // Reading stops at the first character that is no digit, so "12abc" gives 12. The two limits of
  // a 32-bit integer count as not found, although both would fit, and every refusal leaves the
  // caller's 99 in place.
  for (const IntCase& c : {IntCase{"type", true, 12}, IntCase{"neg", true, -7}, IntCase{"big", false, 99},
                           IntCase{"small", false, 99}, IntCase{"absent", false, 99}}) {
    std::int32_t value = 99;
    EXPECT_EQ(xmlAttributeInt(atts, c.attribute, value), c.found) << c.attribute;
    EXPECT_EQ(value, c.value) << c.attribute;
  }
  double real = -1;
  EXPECT_TRUE(xmlAttributeDouble(atts, "pointage", real));
  EXPECT_EQ(real, 1.5);
  // 1e999 is beyond the range of a double: the call fails and the 1.5 from the call before stays.
  EXPECT_FALSE(xmlAttributeDouble(atts, "huge", real));
  EXPECT_EQ(real, 1.5);

  // Texts are cut to size - 1 bytes; a character is never cut in two.
  char buffer[9] = "xxxxxxxx";
  // A cut text still counts as success. Size 8 leaves room for seven letters and the terminator;
  // size 9 holds all eight letters.
  EXPECT_TRUE(xmlAttributeText(atts, "word", buffer, 8));
  EXPECT_STREQ(buffer, "ABCDEFG");
  EXPECT_TRUE(xmlAttributeText(atts, "word", buffer, 9));
  EXPECT_STREQ(buffer, "ABCDEFGH");
  EXPECT_TRUE(xmlAttributeText(atts, "name", buffer, 3));
  EXPECT_STREQ(buffer, "K");  // "K" and the two bytes of the umlaut do not fit in 2
  std::string decoded;
  ASSERT_TRUE(xmlAttributeUtf8(atts, "name", decoded));
  EXPECT_EQ(decoded, "K\xC3\xA4stchen & <Box>");
  // A missing attribute leaves the buffer alone, so it still holds the "K" of the previous call.
  EXPECT_FALSE(xmlAttributeText(atts, "absent", buffer, 9));
  EXPECT_STREQ(buffer, "K");

  // The wide side of the same file.
  std::u16string wideError = u"untouched";
  XmlWDocument wdoc = xmlParseFile(wide(path), &wideError);
  ASSERT_TRUE(wdoc);
  EXPECT_EQ(wideError, u"untouched");
  DOMElement* top = wdoc->get()->getDocumentElement();
  // This search also matches the node it starts from, unlike xmlFindNodeUtf8, which looks only
  // below its start.
  EXPECT_EQ(xmlFindChildNamed(top, u"TOP"), top);
  EXPECT_EQ(xmlNodeName(xmlFindChildNamed(top, u"LAYER")), u"LAYER");  // a direct child only
  EXPECT_EQ(xmlFindChildNamed(top, u"LAYER_SKIP_LIST"), nullptr);
  // The comment and the white space ahead of MAIN_MODEL are skipped, as they are not elements.
  EXPECT_EQ(xmlNodeName(xmlFirstChildElement(top)), u"MAIN_MODEL");
  std::u16string value;
  EXPECT_TRUE(xmlGetAttribute(static_cast<DOMElement*>(xmlFindChildNamed(top, u"IN_ATTS")), u"name", value));
  EXPECT_EQ(value, u"K\u00e4stchen & <Box>");
  EXPECT_FALSE(xmlGetAttribute(top, u"name", value));
}

// Nothing from outside the file is read: no DTD, no entity, no URL.
TEST_F(XmlLayer, DamagedAndHostileFilesGiveNoDocumentAndTheErrorText) {
  // The file really exists, so a missing target cannot be what makes the external entity fail.
  const std::string secret = write("secret.txt", "the secret");
  struct Case {
    const char* name;
    std::string bytes;
    const char* errorStart;
  };
  const Case cases[] = {
      {"syntax.xml", "<a><b></a>", "SAXException: "},
      {"internal.xml", "<!DOCTYPE a [<!ENTITY x 'y'>]><a>&x;</a>", "SAXException: "},
      {"external.xml", "<!DOCTYPE a [<!ENTITY x SYSTEM 'file://" + secret + "'>]><a>&x;</a>", "SAXException: "},
      {"dtd.xml", "<!DOCTYPE a SYSTEM 'http://127.0.0.1:9/rules.dtd'><a/>", "SAXException: "},
      {"undeclared.xml", "<a>&x;</a>", "SAXException: "},
      {"empty.xml", "", "SAXException: "},
  };
  // The same bytes go in by narrow path, by wide path and from memory. Both path forms must give
  // the same error text, and the buffer form must accept a null error pointer.
  for (const Case& c : cases) {
    const std::string path = write(c.name, c.bytes);
    std::string error;
    EXPECT_FALSE(xmlParseFileUtf8(path.c_str(), &error)) << c.name;
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.name << ": " << error;
    std::u16string wideError;
    EXPECT_FALSE(xmlParseFile(wide(path), &wideError)) << c.name;
    EXPECT_EQ(wstringToUtf8(wideError), error) << c.name;
    EXPECT_FALSE(xmlParseBuffer(c.bytes.data(), c.bytes.size(), u"UTF-8", nullptr)) << c.name;
  }

  // A missing file, and a path that reads like a URL, are local files that are not there.
  for (const std::string& path : {(dir / "missing.xml").string(), std::string("http://127.0.0.1:9/rules.xml")}) {
    std::string error;
    EXPECT_FALSE(xmlParseFileUtf8(path.c_str(), &error));
    // Only the common part of the text is checked, because the kind of exception is left open for
    // files that cannot be opened.
    EXPECT_NE(error.find("Exception: "), std::string::npos) << error;
  }

  // Elements nested past the limit: refused with the count text and the path
  // exactly as given.
  std::string deep;
  // Every element is closed properly, so nothing but the depth can cause the refusal. Two levels
  // too many leave open how a depth of exactly the limit is treated.
  for (int i = 0; i < kMaxXmlDepth + 2; ++i) deep += "<e>";
  for (int i = 0; i < kMaxXmlDepth + 2; ++i) deep += "</e>";
  const std::string path = write("deep.xml", deep);
  std::string error;
  EXPECT_FALSE(xmlParseFileUtf8(path.c_str(), &error));
  EXPECT_EQ(error, "1 error found when parsing file: " + path);
  std::u16string wideError;
  // With a size of 0 the nested text is still read, up to its terminating zero: the error is the
  // one for depth, not the one for empty input.
  EXPECT_FALSE(xmlParseBuffer(deep.c_str(), 0, u"", &wideError));
  EXPECT_EQ(wideError, u"1 error found when parsing xml. ");
}

TEST_F(XmlLayer, BuiltDocumentsAreWrittenToFilesAndStrings) {
  XmlWDocument doc = xmlCreateDocument();
  ASSERT_TRUE(doc);
  DOMElement* root = xmlAppendElement(doc, doc->get(), u"DEFAULTS");
  DOMElement* value = xmlAppendElement(doc, root, u"DVALUE");
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(xmlSetAttribute(value, u"Name", u"Grösse"));
  // The value mixes characters that need escaping in an attribute with one outside the 16-bit
  // range, which takes a surrogate pair in UTF-16. Both must survive the file and the string form.
  EXPECT_TRUE(xmlSetAttribute(value, u"Value", u"a<b & \"c\" \U0001F600"));
  // A space is not allowed in an XML name, so no element is made and the result is null.
  EXPECT_EQ(xmlAppendElement(doc, root, u"bad name"), nullptr);
  EXPECT_EQ(xmlAppendElement(nullptr, root, u"X"), nullptr);
  EXPECT_FALSE(xmlSetAttribute(nullptr, u"Name", u"x"));

  const std::string path = (dir / "out.xml").string();
  write("out.xml", "keep me");
  // The third argument decides whether an existing file may be replaced: with false the call fails
  // and the old bytes stay, with true the same path is overwritten.
  EXPECT_FALSE(xmlWriteFile(doc, wide(path), false, true));
  EXPECT_EQ(testkit::readWholeFile(path), "keep me");
  ASSERT_TRUE(xmlWriteFile(doc, wide(path), true, true));
  const std::string written = testkit::readWholeFile(path);
  EXPECT_EQ(written.rfind("<?xml ", 0), 0u) << written;
  // An independent parser checks that the file is well formed. The xmllint program must be
  // installed, since a command the shell cannot find also returns a nonzero status.
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << written;

  XmlWDocument back = xmlParseFile(wide(path));
  ASSERT_TRUE(back);
  std::u16string text;
  EXPECT_TRUE(xmlGetAttribute(xmlFirstChildElement(back->get()->getDocumentElement()), u"Value", text));
  EXPECT_EQ(text, u"a<b & \"c\" \U0001F600");

  std::u16string markup;
  // Writing a node gives its markup alone, without an XML declaration, which is why one is put in
  // front before parsing it again below.
  ASSERT_TRUE(xmlWriteToString(root, markup));
  EXPECT_EQ(markup.find(u"<?xml"), std::u16string::npos);
  EXPECT_NE(markup.find(u"<DEFAULTS>"), std::u16string::npos) << wstringToUtf8(markup);
  EXPECT_FALSE(xmlWriteToString(nullptr, markup));
  // A wide string parses as UTF-16 whatever its declaration says.
  XmlWDocument again = xmlParseWString(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + markup);
  ASSERT_TRUE(again);
  EXPECT_TRUE(xmlGetAttribute(xmlFirstChildElement(again->get()->getDocumentElement()), u"Name", text));
  EXPECT_EQ(text, u"Grösse");
}

// The library is up exactly while something of it is held.
TEST_F(XmlLayer, TheLastReferenceTerminatesTheLibraryAndTheNextStartsIt) {
  // The count has to start at zero, so anything still holding a document or string from an earlier
  // test would fail this one here.
  ASSERT_EQ(xmlReferenceCount(), 0);
  const std::string path = write("a.xml", "<a x=\"1\"/>");
  {
    XmlUtf8Document doc = xmlParseFileUtf8(path.c_str());
    ASSERT_TRUE(doc);
    XmlUtf8Document shared = doc;
    XUTF8String name("x\xC3\xA9");
    EXPECT_EQ(name.ToString(), "x\xC3\xA9");
    // Copying the document adds nothing to the count, because both copies share one holder.
    // Resetting the first copy therefore keeps the library running through the second.
    EXPECT_EQ(xmlReferenceCount(), 2);  // the holder and the string
    doc.reset();
    EXPECT_NE(XERCES_CPP_NAMESPACE::XMLPlatformUtils::fgMemoryManager, nullptr);
  }
  EXPECT_EQ(xmlReferenceCount(), 0);
  // Xerces sets this global pointer when it is initialised and clears it on termination, so null
  // shows that the library was really shut down and not merely that the count fell to zero.
  EXPECT_EQ(XERCES_CPP_NAMESPACE::XMLPlatformUtils::fgMemoryManager, nullptr);
  XmlUtf8Document again = xmlParseFileUtf8(path.c_str());
  ASSERT_TRUE(again);
  std::int32_t x = 0;
  EXPECT_TRUE(xmlAttributeInt(again->get()->getDocumentElement(), "x", x));
  EXPECT_EQ(x, 1);
}

}  // namespace xml_layer_test
}  // namespace
