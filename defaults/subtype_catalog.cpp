// The subtype catalog and its items.
#include "defaults/subtype_catalog.h"

namespace defaults {

// Both rows are remembered as pointers for the getters; the entry owns them as children. The key
// "SuntypeName" must keep its spelling, or stored names would no longer be found.
CSubtypeItemData::CSubtypeItemData(CDefaultContainer* parent, const WText& key) : CDefaultData(parent, key) {
  subtype_ = &Add<CIntegerDefault>(u"Subtype", 0);
  name_ = &Add<CTextDefault>(u"SuntypeName", u"");
}

CSubtypeItem::CSubtypeItem(CDefaultContainer* table, const WText& name) : CTableData(table, name) {
  count_ = &Add<CIntegerDefault>(u"SubtypeCount", 0);
}

// Searches in child order, so of two entries with the same number the first one wins. The count
// row is skipped by the type test.
WText CSubtypeItem::GetSubtypeName(std::int32_t subtype) const {
  for (const auto& child : children)
    if (const auto* entry = dynamic_cast<const CSubtypeItemData*>(child.get()))
      if (entry->GetSubtype() == subtype) return entry->GetSubtypeName();
  return {};
}

// An existing child is always preferred. A new entry is made only between OnBeforeRead and
// SyncInUseFlags, so an ordinary lookup of an unknown name returns null and leaves the item
// unchanged.
CDefault* CSubtypeItem::FindChild(const WText& name, std::int32_t originKind) {
  if (CDefault* found = CTableData::FindChild(name, originKind)) return found;
  if (!reading_ || name.empty()) return nullptr;
  int entries = 0;
  // Counts the entry groups alone, so SubtypeCount does not use up one of the 256 places.
  for (const auto& child : children) entries += dynamic_cast<CSubtypeItemData*>(child.get()) ? 1 : 0;
  if (entries >= kMaxEntries) return nullptr;
  return &Add<CSubtypeItemData>(name);
}

CSubtypeCatalog::CSubtypeCatalog(CDefaultContainer* parent, const WText& key) : CTableDefaults(parent, key) {}

WText CSubtypeCatalog::GetName() const { return key.empty() ? WText(u"Subtype Catalog") : key; }

// A folder inside the catalog is itself a catalog, so items can be nested to further levels.
std::unique_ptr<CTableDefaults> CSubtypeCatalog::CreateSubTable(const WText& name) {
  return std::make_unique<CSubtypeCatalog>(this, name);
}

std::unique_ptr<CDefaultContainer> CSubtypeCatalog::CreateItem(const WText& name) {
  return std::make_unique<CSubtypeItem>(this, name);
}

const CSubtypeItem* CSubtypeCatalog::FirstItem() const {
  for (const auto& child : children)
    if (const auto* item = dynamic_cast<const CSubtypeItem*>(child.get())) return item;
  return nullptr;
}

}  // namespace defaults
