#pragma once
// One line of an imported sheet, read and checked: the client it names and,
// when it carries contract values, the dossier to open for that client.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "import/import_tabs.hpp"

namespace vora::import {

// A refused value: the sheet's line, the member of the row and a French message.
struct LineError {
  std::int64_t line = 0;
  std::string column;
  std::string message;
};

struct ImportedClient {
  std::string nom;
  std::string prenoms;
  std::string cin;
  std::string phone;
  std::string address;
  std::string rental_type;
};

struct ImportedDossier {
  ImportMode mode = ImportMode::sale;
  std::string type;
  std::string brand;
  std::int64_t daily_rate = 0;
  std::string start_date;
  std::string end_date;
  std::int64_t contract_days = 0;
  std::optional<std::int64_t> remaining_days;  // set for a contract taken over from the paper ledger
  std::string due_from;
};

struct ImportLine {
  std::int64_t line = 0;
  ImportedClient client;
  std::optional<ImportedDossier> dossier;
};

struct CheckedLine {
  std::optional<ImportLine> line;  // none for a line of blank cells
  std::vector<LineError> errors;
};

// Reads one row of the request; `position` is its place in `rows` (its line
// number when the row gives none) and `today` the date of the import (the
// departure of a taken-over contract without "Dû à partir du").
CheckedLine check_line(const nlohmann::json& row, std::int64_t position, const AgencyTabs& tabs,
                       const std::string& today);

// The request body the dossier form would send for this dossier.
nlohmann::json dossier_form_body(const ImportedDossier& dossier, std::int64_t client_id, const std::string& name);

}  // namespace vora::import
