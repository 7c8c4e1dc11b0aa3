#pragma once
// Items from the records of a stored design's item stream.
namespace engine {

struct FileLayer;
struct Item;
struct ItemStreamState;
struct CodePageConverter;

// For an item record of the current record: makes the item, stores it in
// *out and returns true. Attribute records are applied to the attributes;
// they, skipped foreign records (type 0) and records that make nothing
// return false with *out null. Statuses of the image reading stay set.
bool buildItemFromRecord(Item** out, FileLayer& fl, ItemStreamState& state,
                         const CodePageConverter& converter);

}  // namespace engine
