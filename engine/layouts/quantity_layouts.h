#pragma once
// Multi-quantity layouts: a layout worked out for up to ten order quantities
// at once, each with its quantity layout (ups, their places, sheet size and
// run), stored under "LAYMQ." and held in the layout record; selecting a
// quantity gives the order items its figures and searches its run.
#include <vector>

#include "engine/layouts/layout_record.h"

namespace engine {

struct EngineContext;

// 1 when the quantity layouts were read; 0 when "LAYMQ.NQUANT" is not above
// 1 (nothing changes) or a quantity lacks its ups or run (none is kept).
int readQuantityLayouts(EngineContext* workspace);
// The current quantity as a layout is loaded: every quantity selected in
// turn, then the one of "LAYMQ.ILAY" made current and refreshed.
void selectLoadedQuantity(EngineContext* workspace);
// Rewrites "LAYMQ." from the record; deletes it when there are no quantity
// layouts.
void writeQuantityLayouts(EngineContext* workspace);
// A quantity layout of that many ups with the up numbers 1..ups.
QuantityLayout newQuantityLayout(EngineContext* workspace, int ups, int run, float sheetX, float sheetY);
// The up numbers of each item type: offset + 1 .. offset + count, the offset
// growing by the type's up quota.
void assignUpsToItems(EngineContext* workspace, const std::vector<int16_t>& typeUps,
                      std::vector<int16_t>& upSet);
// Makes quantity n (from 1) the one whose figures the order items hold and
// finds its run; adjust first brings the run to the make-ready allowance
// where the layout cannot carry it.
void selectQuantityLayout(EngineContext* workspace, bool adjust, int n);
// Selects the current quantity when the order items hold another one's
// figures, and works out the run for it.
void refreshCurrentQuantityLayout(EngineContext* workspace);
// Makes quantity n current and refreshes.
void setCurrentQuantityLayout(EngineContext* workspace, int n);
// Clears the valid flag of the current quantity's quantity layout.
void invalidateCurrentQuantityLayout(EngineContext* workspace);
// The quantity layout of quantity q (from 1): the shared one (taking q's
// run and valid flag) when the quantities share one, else the q-th; null
// when there is none.
QuantityLayout* quantityLayoutOf(LayoutRecord& layout, int q);

}  // namespace engine
