#pragma once
// The table "Output Destination": named device ports to which outputs are
// sent (a network host and port, or a serial port with its line settings).
// When the application applies the user defaults each destination gets its
// spool-file name and is announced to the output system.
#include <cstdint>

#include "defaults/defaults_tree.h"

namespace defaults {

inline constexpr std::int32_t kStrOutputDestination = 22625;

// One destination: Hostname, Portname, Porttype, Shortname (the spool-file
// name), Bps (9600), Databits (8), Parity, Stopbits, Flowcontrol.
class COutputDestinationItem : public CTableData {
 public:
  COutputDestinationItem(CDefaultContainer* parentTable, const WText& name);
  enum Row : size_t { kHostname, kPortname, kPorttype, kShortname, kBps, kDatabits, kParity, kStopbits, kFlowcontrol };
  // Shortname when set; else the name up to its first blank, then "1.$$$".
  virtual WText GetSpoolName() const;
  // Announces the destination to the output system (which keeps no
  // destinations in this edition: the announcement answers -1).
  virtual std::int32_t RegisterDestination() const;
};

class COutputDestinationTable : public CTableDefaults {
 public:
  explicit COutputDestinationTable(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Output Destination") : key; }
  std::int32_t GetDisplayNameId() const { return kStrOutputDestination; }
  std::unique_ptr<CTableDefaults> CreateSubTable(const WText& name) override;
  std::unique_ptr<CDefaultContainer> CreateItem(const WText& name) override;

  // Depth first, in child order: a destination that comes neither from the
  // shared nor from the user's defaults loses its Shortname; each then takes
  // its spool name as Shortname and is announced.
  void RegisterDestinations();
  // The output system forgets the destinations (nothing to forget here): -1.
  std::int32_t UnregisterDestinations() { return -1; }
};

}  // namespace defaults
