/*
 * Holds one constant column table per kind of fleet row and hands each out as a store::RecordForm.
 * Each entry gives a column's name, its type and what a null in it leads to.
 */
#include "fleet/fleet_forms.hpp"

#include <array>

namespace vora::fleet {

namespace {

using enum store::ColumnKind;
using enum store::WhenNull;

// Besides id, the columns marked fails are those vehicle_fields.cpp makes sure of: type and status
// get a default when empty, and an empty label is refused.
constexpr std::array<store::ColumnForm, 16> vehicle_columns = {{
    {"id", integer, fails},
    {"type", text, fails},
    {"label", text, fails},
    {"plate", text, gives_null},
    {"chassis_number", text, gives_null},
    {"engine_number", text, gives_null},
    {"colour", text, gives_null},
    {"year", integer, gives_null},
    {"purchase_date", text, gives_null},
    {"purchase_price", integer, gives_null},
    {"status", text, fails},
    {"notes", text, gives_null},
    {"ceded_rental_id", integer, gives_null},
    {"ceded_date", text, gives_null},
    {"status_before_cession", text, gives_null},
    {"created_at", text, gives_null},
}};

constexpr std::array<store::ColumnForm, 8> paper_columns = {{
    {"id", integer, fails},
    {"vehicle_id", integer, fails},
    {"kind", text, fails},
    {"number", text, gives_null},
    {"valid_from", text, gives_null},
    {"valid_until", text, gives_null},
    {"note", text, gives_null},
    {"created_at", text, gives_null},
}};

// A null cost reads as 0, unlike a null odometer, which stays null, so an unknown reading is not
// shown as 0.
constexpr std::array<store::ColumnForm, 9> service_columns = {{
    {"id", integer, fails},
    {"vehicle_id", integer, fails},
    {"date", text, fails},
    {"kind", text, fails},
    {"cost", integer, gives_zero},
    {"odometer", integer, gives_null},
    {"garage", text, gives_null},
    {"note", text, gives_null},
    {"created_at", text, gives_null},
}};

}  // namespace

store::RecordForm vehicle_form() { return vehicle_columns; }
store::RecordForm paper_form() { return paper_columns; }
store::RecordForm service_form() { return service_columns; }

}  // namespace vora::fleet
