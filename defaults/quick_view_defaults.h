#pragma once
// The 3D view's quick views in the defaults: the start-up group "3D Quick
// Views" holds two parallel lists, QuickViewNames and QuickViewAngles
// (entry i of both is one quick view; the angles are the text
// "azimuth elevation roll" in degrees).
#include <cstdint>
#include <string>
#include <vector>

#include "defaults/defaults_tree.h"

namespace defaults {

class CQuickViews3D : public CDefaultData {
 public:
  static constexpr std::int32_t kLabel = 25049;
  explicit CQuickViews3D(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"3D Quick Views") : key; }
  CStringArrayDefault& Names();
  CStringArrayDefault& Angles();
};

// The level a quick view comes from.
inline constexpr std::int32_t kQuickViewShared = 1;
inline constexpr std::int32_t kQuickViewUser = 2;

struct QuickViewRecord {
  std::string name;    // UTF-8
  std::string angles;  // the stored angles text
  std::int32_t level = kQuickViewShared;
};

// The quick views of the shared defaults (level 1), then those of the
// user's (level 2), each in its file's order; a user's quick view whose
// name another one has already is named "%s (%d)" with the lowest number
// from 1 that makes it unique. A missing file gives none. When a file
// cannot be read, *error gets the defaults' error text and the list is
// empty.
std::vector<QuickViewRecord> collectQuickViews(std::string* error);

// The user's quick views written into the user defaults file (made when
// there is none), in place of those it holds. False, with the defaults'
// error text in *error, when the file cannot be located, read or written.
bool saveUserQuickViews(const std::vector<QuickViewRecord>& views, std::string* error);

}  // namespace defaults
