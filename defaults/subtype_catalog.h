#pragma once
// The subtype catalog: a table of the defaults tree that names the subtypes
// of die-making rules. Each table item holds a count ("SubtypeCount") and
// one entry group per named subtype with the integer "Subtype" and the text
// "SuntypeName" (the key is spelled so in the stored files). The measure
// tool loads one catalog from the user defaults and one from the shared
// defaults and asks them for the name of a line's subtype.
//
// Ownership as everywhere in the tree: a container owns its children.
#include <cstdint>
#include <memory>

#include "defaults/defaults_tree.h"

namespace defaults {

// Label id of the catalog's display name ("Subtype Mapping Catalog").
inline constexpr std::int32_t kStrSubtypeCatalog = 24151;

// One named subtype.
class CSubtypeItemData : public CDefaultData {
 public:
  CSubtypeItemData(CDefaultContainer* parent, const WText& key);
  std::int32_t GetSubtype() const { return subtype_->GetInt(); }
  const WText& GetSubtypeName() const { return name_->valueText; }

 private:
  CIntegerDefault* subtype_;
  CTextDefault* name_;
};

// A table item of the catalog: its entries are read from the stored files,
// one group each, whatever their keys.
class CSubtypeItem : public CTableData {
 public:
  CSubtypeItem(CDefaultContainer* table, const WText& name);

  // The name of the first entry whose number is the subtype; empty when none.
  WText GetSubtypeName(std::int32_t subtype) const;

  // While the item is being read, an entry group it does not have yet is
  // added (up to kMaxEntries) so that its values can be read into it.
  CDefault* FindChild(const WText& name, std::int32_t originKind) override;
  void OnBeforeRead() override { reading_ = true; }
  void SyncInUseFlags() override { reading_ = false; }

  // Subtypes are 8-bit numbers: more entries than that cannot name anything.
  static constexpr int kMaxEntries = 256;

 private:
  CIntegerDefault* count_;
  bool reading_ = false;
};

class CSubtypeCatalog : public CTableDefaults {
 public:
  // With an empty key the catalog answers the name "Subtype Catalog".
  CSubtypeCatalog(CDefaultContainer* parent, const WText& key);

  WText GetName() const override;
  std::int32_t GetLabelId() const override { return kStrSubtypeCatalog; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;
  // The catalog is stored as an entry of its own.
  bool IsPackageEntry() const override { return true; }

  // The first table item of the catalog (its own, not a folder's); null
  // when it has none.
  const CSubtypeItem* FirstItem() const;
};

}  // namespace defaults
