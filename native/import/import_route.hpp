#pragma once
// POST /api/import: clients and running contracts taken from a spreadsheet.
//
// Body: `dry_run` (true: check only) and `rows`, one object per line of the
// sheet with the text of its cells. Answer: {clients_created,
// clients_matched, dossiers_created, errors: [{column, line, message}]}. With
// any error, or a dry run, nothing is written (the counts then say what the
// import would do); otherwise a copy of the store is made ("…-avant-import.db")
// and every client and dossier is written in one transaction.

#include "router/route_context.hpp"

namespace vora::import {

CommandOutcome import_sheet(const RouteContext& context);

}  // namespace vora::import
