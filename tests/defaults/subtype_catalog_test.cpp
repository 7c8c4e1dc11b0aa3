// The subtype catalog: its name and label, its factories, and its items read
// from the stored forms with their entries.
#include <gtest/gtest.h>

#include "defaults/subtype_catalog.h"
#include "defaults_fixture.h"

namespace {
namespace subtype_catalog_test {

using defaults::CSubtypeCatalog;
using defaults::CSubtypeItem;
using namespace defaults_test;

// Checks a catalog built in memory and two read from scratch files, one in the text form and one
// as zipped XML. Both reading tests go through LoadFile and then ask an item for a subtype's name,
// so reading and lookup are covered together. An empty name given to the constructor falls back to
// the fixed one, while a given name is kept.
TEST(SubtypeCatalog, NameLabelAndFactories) {
  CSubtypeCatalog nameless(nullptr, u"");
  EXPECT_EQ(nameless.GetName(), u"Subtype Catalog");
  EXPECT_EQ(nameless.GetLabelId(), 24151);
  EXPECT_TRUE(nameless.IsPackageEntry());
  EXPECT_EQ(nameless.GetLegacyName(), "");
  EXPECT_EQ(nameless.FirstItem(), nullptr);

  CSubtypeCatalog keyed(nullptr, u"Plant");
  EXPECT_EQ(keyed.GetName(), u"Plant");
  auto folder = keyed.CreateSubTable(u"Folder");
  ASSERT_NE(dynamic_cast<CSubtypeCatalog*>(folder.get()), nullptr);
  EXPECT_EQ(folder->parent, &keyed);
  EXPECT_EQ(folder->GetName(), u"Folder");
  auto item = keyed.CreateItem(u"Map");
  ASSERT_NE(dynamic_cast<CSubtypeItem*>(item.get()), nullptr);
  // A fresh item already holds its SubtypeCount setting, before any file is read.
  EXPECT_NE(defaults::findValueByKey(*item, u"SubtypeCount"), nullptr);
}

class SubtypeCatalogFile : public ScratchTest {};

TEST_F(SubtypeCatalogFile, ItemsAndTheirEntriesAreReadFromTheTextForm) {
  // Each bare _ closes one open section: one after every entry, one more after its item, and the
  // last for the catalog. Keep the key SuntypeName as spelled, since the expected names are read
  // from it.
  writeFile("catalog.adf",
            "DEFAULTS\nSubtype Catalog\n\n"
            "#Map\nSubtypeCount=3\n\n"
            "A\nSubtype=3\nSuntypeName=Score\n\n_\n"
            "B\nSubtype=7\nSuntypeName=Perforation\n\n_\n"
            "C\nSubtype=3\nSuntypeName=Second\n\n_\n_\n"
            "#Other\nSubtypeCount=0\n\n_\n_\n");
  CSubtypeCatalog catalog(nullptr, u"");
  EXPECT_EQ(catalog.LoadFile(path("catalog.adf")), defaults::kLoadDone);
  ASSERT_EQ(catalog.CountItems(), 2);
  const CSubtypeItem* item = catalog.FirstItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetName(), u"Map");
  EXPECT_EQ(item->GetSubtypeName(3), u"Score");  // the first entry of the number
  EXPECT_EQ(item->GetSubtypeName(7), u"Perforation");
  // A number without an entry gives an empty name.
  EXPECT_EQ(item->GetSubtypeName(4), u"");
  // Entries are made only while the item reads.
  EXPECT_EQ(const_cast<CSubtypeItem*>(item)->FindChild(u"D", defaults::kOriginSharedThenUser), nullptr);
}

TEST_F(SubtypeCatalogFile, EntriesAreReadFromThePackagedForm) {
  // The script builds the same nesting as elements: DTABLE for the catalog, DTABLEITEM for the
  // item, DFOLDER for an entry.
  runPython(
      "root = ET.Element('DEFAULTS')\n"
      "table = ET.SubElement(root, 'DTABLE', Name='Subtype Catalog')\n"
      "item = ET.SubElement(table, 'DTABLEITEM', Name='Map')\n"
      "ET.SubElement(item, 'DVALUE', Name='SubtypeCount', Value='1')\n"
      "entry = ET.SubElement(item, 'DFOLDER', Name='First')\n"
      "ET.SubElement(entry, 'DVALUE', Name='Subtype', Value='c')\n"
      "ET.SubElement(entry, 'DVALUE', Name='SuntypeName', Value='Zipper')\n"
      "with zipfile.ZipFile(os.path.join(folder, 'catalog.zip'), 'w') as z:\n"
      "    z.writestr('catalog.xml', ET.tostring(root))\n");
  CSubtypeCatalog catalog(nullptr, u"");
  EXPECT_EQ(catalog.LoadFile(path("catalog.zip")), defaults::kLoadDone);
  ASSERT_NE(catalog.FirstItem(), nullptr);
  // The stored value c is read as hexadecimal, so the entry answers to 12.
  EXPECT_EQ(catalog.FirstItem()->GetSubtypeName(12), u"Zipper");
}

}  // namespace subtype_catalog_test
}  // namespace
