#pragma once
// A vehicle's data as a request body gives it, and the register's rules on it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "router/native_request.hpp"
#include "store/database.hpp"

namespace vora::fleet {

inline constexpr std::string_view available_status = "disponible";
inline constexpr std::string_view ceded_status = "cede";

struct VehicleFields {
  std::string type;
  std::string label;
  std::optional<std::string> plate;  // none when blank
  std::string chassis_number;
  std::string engine_number;
  std::string colour;
  std::optional<std::int64_t> year;
  std::string purchase_date;
  std::optional<std::int64_t> purchase_price;
  std::string status;
  std::string notes;
};

VehicleFields read_vehicle_fields(const nlohmann::json& body);

// A JSON integer, or a text of digits; nothing for anything else.
std::optional<std::int64_t> optional_whole(const nlohmann::json& body, std::string_view name);

// The first rule the fields break, as its error answer: the label, the status
// (a person never sets "cede"; `stored_status` is the vehicle's own status
// when it is modified), the plate's uniqueness among the other vehicles.
std::optional<CommandOutcome> refusal_of_fields(const store::Database& db, const VehicleFields& fields,
                                                std::optional<std::int64_t> own_id,
                                                std::string_view stored_status = {});

// Binds the eleven fields to parameters 1 to 11, in the order of the struct.
void bind_vehicle_fields(store::Statement& statement, const VehicleFields& fields);

}  // namespace vora::fleet
