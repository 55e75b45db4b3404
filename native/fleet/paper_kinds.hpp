#pragma once
// The kinds of a vehicle's papers and of its services.

#include <array>
#include <string_view>

namespace vora::fleet {

inline constexpr std::array<std::string_view, 4> paper_kinds = {"assurance", "visite_technique", "carte_grise",
                                                                "autre"};
inline constexpr std::array<std::string_view, 5> service_kinds = {"vidange", "pneus", "freins", "reparation",
                                                                  "autre"};

}  // namespace vora::fleet
