import { CLAUSE_KEYS } from '../print/contractDocument';

/**
 * The agency's first contract clauses, one text per application mode: the
 * texts the core seeds a new store with (native/store/contract_clauses.hpp),
 * until the user writes their own in the settings.
 */
export const CONTRACT_CLAUSE_DEFAULTS: Readonly<Record<string, string>> = {
  [CLAUSE_KEYS.sale]:
    '1. Le client verse le loyer convenu chaque jour ouvrable (du lundi au samedi), jusqu’au paiement complet du prix du véhicule.\n2. Le client prend soin du véhicule, en assure l’entretien courant et répond de tout dommage survenu pendant la durée du contrat.\n3. Après sept jours sans paiement, l’agence peut reprendre le véhicule ; les sommes déjà versées restent acquises à l’agence.\n4. Le véhicule devient la propriété du client une fois le prix entièrement payé ; jusque-là, il reste la propriété de l’agence.',
  [CLAUSE_KEYS.daily]:
    '1. Le client verse le loyer convenu chaque jour ouvrable (du lundi au samedi), tant qu’il garde le véhicule.\n2. Le client prend soin du véhicule, en assure l’entretien courant et répond de tout dommage survenu pendant la location.\n3. Après sept jours sans paiement, l’agence peut reprendre le véhicule et retenir sur la caution ce qui lui est dû.\n4. Le client rend le véhicule à l’agence, propre et en bon état, à la fin de la location ; la caution lui est alors rendue, déduction faite des dommages constatés.',
  [CLAUSE_KEYS.onetime]:
    '1. Le client paie le prix total de la location au plus tard le jour du retour du véhicule.\n2. Le client prend soin du véhicule et répond de tout dommage survenu pendant la location.\n3. Tout jour de retard au-delà de la date de fin est dû au tarif journalier ; après sept jours de retard sans paiement, l’agence peut reprendre le véhicule.\n4. Le client rend le véhicule à l’agence à la date de fin, propre et en bon état ; la caution lui est alors rendue, déduction faite des dommages constatés.',
};
