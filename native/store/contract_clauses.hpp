/*
 * Holds three setting keys and the first French text for each, as compile-time constants paired by
 * the ending of their names. Each text is one string of four numbered clauses separated by line
 * breaks, with none after the last. The keys begin with "rental_", so the backup document's
 * settings query carries the stored texts too.
 */
#pragma once
// The agency's clauses printed on each dossier's contract, one text per
// application mode, kept as settings that the user edits. A store gets these
// first texts once; the user's own texts survive every start.

#include <string_view>

namespace vora::store {

// The name under which a text is stored: changing it would leave a text saved under the old key
// unread.
inline constexpr std::string_view contract_clauses_sale_key = "rental_contract_clauses_sale";
inline constexpr std::string_view contract_clauses_daily_key = "rental_contract_clauses_daily";
inline constexpr std::string_view contract_clauses_onetime_key = "rental_contract_clauses_onetime";

// The compiler joins the adjacent pieces, so each piece that breaks inside a sentence must keep
// its final space.
inline constexpr std::string_view contract_clauses_sale =
    "1. Le client verse le loyer convenu chaque jour ouvrable (du lundi au samedi), jusqu’au paiement complet du "
    "prix du véhicule.\n"
    "2. Le client prend soin du véhicule, en assure l’entretien courant et répond de tout dommage survenu pendant "
    "la durée du contrat.\n"
    "3. Après sept jours sans paiement, l’agence peut reprendre le véhicule ; les sommes déjà versées restent "
    "acquises à l’agence.\n"
    "4. Le véhicule devient la propriété du client une fois le prix entièrement payé ; jusque-là, il reste la "
    "propriété de l’agence.";

// Unlike the sale text, this one has the vehicle returned and sets what is owed against the
// deposit.
inline constexpr std::string_view contract_clauses_daily =
    "1. Le client verse le loyer convenu chaque jour ouvrable (du lundi au samedi), tant qu’il garde le "
    "véhicule.\n"
    "2. Le client prend soin du véhicule, en assure l’entretien courant et répond de tout dommage survenu pendant "
    "la location.\n"
    "3. Après sept jours sans paiement, l’agence peut reprendre le véhicule et retenir sur la caution ce qui lui "
    "est dû.\n"
    "4. Le client rend le véhicule à l’agence, propre et en bon état, à la fin de la location ; la caution lui est "
    "alors rendue, déduction faite des dommages constatés.";

// The seven days are plain wording, so changing a rule in code does not change them here.
inline constexpr std::string_view contract_clauses_onetime =
    "1. Le client paie le prix total de la location au plus tard le jour du retour du véhicule.\n"
    "2. Le client prend soin du véhicule et répond de tout dommage survenu pendant la location.\n"
    "3. Tout jour de retard au-delà de la date de fin est dû au tarif journalier ; après sept jours de retard sans "
    "paiement, l’agence peut reprendre le véhicule.\n"
    "4. Le client rend le véhicule à l’agence à la date de fin, propre et en bon état ; la caution lui est alors "
    "rendue, déduction faite des dommages constatés.";

}  // namespace vora::store
