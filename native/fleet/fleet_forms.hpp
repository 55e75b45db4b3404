#pragma once
// The JSON forms of the fleet register's rows: one member per column, read
// with the same strict rules as the dossier tables.

#include "store/record_forms.hpp"

namespace vora::fleet {

// One row of `vehicles`.
store::RecordForm vehicle_form();
// One row of `vehicle_papers`: an insurance, inspection, registration card...
store::RecordForm paper_form();
// One row of `vehicle_services`: a repair or a routine service.
store::RecordForm service_form();

}  // namespace vora::fleet
