/*
 * Holds a tree of named destinations in which a table may contain both destinations and further
 * tables of its own kind. The two Create methods supply the types of these children, and the
 * registration walk tells them apart by type. The walk changes the tree in memory, because it
 * writes each spool name back into the destination's row.
 */
#include "defaults/output_destination_table.h"

#include "defaults/defaults_services.h"
#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"

namespace defaults {

namespace {
constexpr std::int32_t kLabel = 22614;  // "Default"
}  // namespace

COutputDestinationItem::COutputDestinationItem(CDefaultContainer* parentTable, const WText& name)
    : CTableData(parentTable, name) {
  // The order of these calls must match the Row enum, whose values index children directly.
  Add<CTextDefault>(u"Hostname", WText(), std::string{}, kLabel);
  Add<CTextDefault>(u"Portname", WText(), std::string{}, kLabel);
  Add<CIntegerDefault>(u"Porttype", 0, std::string{}, kLabel);
  Add<CTextDefault>(u"Shortname", WText(), std::string{}, kLabel);
  Add<CIntegerDefault>(u"Bps", 9600, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Databits", 8, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Parity", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Stopbits", 0, std::string{}, kLabel);
  Add<CIntegerDefault>(u"Flowcontrol", 0, std::string{}, kLabel);
  displayName = name;
}

WText COutputDestinationItem::GetSpoolName() const {
  const WText shortName = TextAt(*this, kShortname);
  if (!shortName.empty()) return shortName;
  const WText name = GetName();
  // Without a blank, find answers npos and substr takes the whole name: "Cutter North" and
  // "Cutter" both give "Cutter1.$$$".
  return name.substr(0, name.find(u' ')) + u"1.$$$";
}

std::int32_t COutputDestinationItem::RegisterDestination() const { return -1; }

COutputDestinationTable::COutputDestinationTable(CDefaultContainer* parent, const WText& key)
    : CTableDefaults(parent, key) {
  labelId = kStrOutputDestination;
}

std::unique_ptr<CTableDefaults> COutputDestinationTable::CreateSubTable(const WText& name) {
  return std::make_unique<COutputDestinationTable>(this, name);
}

std::unique_ptr<CDefaultContainer> COutputDestinationTable::CreateItem(const WText& name) {
  return std::make_unique<COutputDestinationItem>(this, name);
}

void COutputDestinationTable::RegisterDestinations() {
  const std::int32_t shared = sharedDefaultsOrigin();
  for (auto& child : children) {
    if (auto* folder = dynamic_cast<COutputDestinationTable*>(child.get())) {
      folder->RegisterDestinations();
      continue;
    }
    auto* destination = dynamic_cast<COutputDestinationItem*>(child.get());
    if (destination == nullptr) continue;
    auto* shortName = dynamic_cast<CTextDefault*>(destination->children[COutputDestinationItem::kShortname].get());
    // Clearing has to come before GetSpoolName, which prefers a non-empty Shortname: a leftover
    // "old.spl" would simply be answered again. For the shared and user origins a short name that
    // is set is written back unchanged.
    if (destination->originKind != shared && destination->originKind != kOriginUser) shortName->valueText.clear();
    shortName->valueText = destination->GetSpoolName();
    (void)destination->RegisterDestination();
  }
}

}  // namespace defaults
