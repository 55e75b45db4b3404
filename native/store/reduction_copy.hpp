#pragma once
// The copy made before the stored photographs are shrunk: the page shrinks
// them one client at a time afterwards, and the originals stay in this copy.

#include "router/route_context.hpp"

namespace vora::store {

// POST /api/copies/before-photo-reduction: the copy "…-avant-reduction.db"
// written beside the store, answered as {`name`, `size`}; 409 with the reason
// when it cannot be written (the page then shrinks nothing).
CommandOutcome copy_before_photo_reduction(const RouteContext& context);

}  // namespace vora::store
