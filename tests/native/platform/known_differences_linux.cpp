// The Linux build is the reference (ICU): no difference.
#include "platform/known_differences.hpp"

namespace vora::testing {

std::span<const CollationAnswer> known_collation_differences() { return {}; }

}  // namespace vora::testing
