import { listArrears } from './routes/arrearsRoutes';
import { listCashCloses, recordCashClose } from './routes/cashCloses';
import { cashReport } from './routes/cashReport';
import { listDeposits, listDossierDeposits, returnDeposit, takeDeposit } from './routes/deposits';
import { copiesRefused } from './routes/copyRoutes';
import { listClientsAsAsked, readClient } from './routes/clientReads';
import { createClient, deleteClient, updateClient } from './routes/clientRoutes';
import { createDossier, deleteDossier, listDossiers, modifyDossier } from './routes/dossierRoutes';
import { importSheet } from './routes/importRoute';
import { deleteMovement, listMovements } from './routes/movementRoutes';
import { deleteFollowUp, listFollowUps, recordFollowUp } from './routes/followUpRoutes';
import { findPaymentReference } from './routes/paymentReferences';
import { recordPayment } from './routes/paymentRoute';
import type { RouteHandler } from './routes/routeCall';
import { readSetting, SETTINGS_PREFIX, writeSetting } from './routes/settingsRoutes';
import { backup, reset, restore } from './routes/storeRoutes';
import { noStoreVersion } from './routes/storeVersion';
import { undoLastChange } from './routes/undoRoute';
import { paperAlerts } from './routes/fleet/paperAlerts';
import { addPaper, deletePaper, listPapers } from './routes/fleet/vehiclePapers';
import { createVehicle, deleteVehicle, listVehicles, updateVehicle } from './routes/fleet/vehicleRegister';
import { addService, deleteService, listServices } from './routes/fleet/vehicleServices';

/** A matched path: the text of its {id} segment, empty when it has none. */
type PathMatch = { segment: string } | null;

export interface Route {
  method: string;
  match(path: string): PathMatch;
  /** A route that changes data writes the document back before it answers. */
  changes: boolean;
  handler: RouteHandler;
}

const exact = (expected: string) => (path: string): PathMatch => (path === expected ? { segment: '' } : null);

const startingWith = (prefix: string) => (path: string): PathMatch => (path.startsWith(prefix) ? { segment: '' } : null);

/** prefix + one path segment (the id) + suffix. */
const withId = (prefix: string, suffix = '') => (path: string): PathMatch => {
  if (!path.startsWith(prefix) || !path.endsWith(suffix) || path.length < prefix.length + suffix.length) return null;
  const segment = path.slice(prefix.length, path.length - suffix.length);
  return segment.includes('/') ? null : { segment };
};

const read = (method: string, match: Route['match'], handler: RouteHandler): Route => ({ method, match, changes: false, handler });
const change = (method: string, match: Route['match'], handler: RouteHandler): Route => ({ method, match, changes: true, handler });

/** Tried in this order; the first route whose method and path match answers. */
export const ROUTES: readonly Route[] = [
  read('GET', startingWith(SETTINGS_PREFIX), readSetting),
  change('POST', exact('/api/settings'), writeSetting),
  read('GET', exact('/api/rental-clients'), listClientsAsAsked),
  change('POST', exact('/api/rental-clients'), createClient),
  change('PUT', withId('/api/rental-clients/'), updateClient),
  change('DELETE', withId('/api/rental-clients/'), deleteClient),
  read('GET', exact('/api/rentals'), listDossiers),
  read('GET', exact('/api/rental-movements'), listMovements),
  read('GET', exact('/api/reports/cash'), cashReport),
  read('GET', exact('/api/payment-references'), findPaymentReference),
  read('GET', exact('/api/cash-closes'), listCashCloses),
  change('POST', exact('/api/cash-closes'), recordCashClose),
  change('DELETE', withId('/api/rental-movements/'), deleteMovement),
  change('POST', exact('/api/rentals'), createDossier),
  change('POST', withId('/api/rentals/', '/undo-last-change'), undoLastChange),
  change('POST', withId('/api/rentals/', '/payment'), recordPayment),
  change('PUT', withId('/api/rentals/'), modifyDossier),
  change('DELETE', withId('/api/rentals/'), deleteDossier),
  change('POST', exact('/api/reset/all'), reset),
  read('GET', startingWith('/api/backup/'), backup),
  change('POST', startingWith('/api/restore/'), restore),
  read('GET', exact('/api/store/version'), noStoreVersion),
  read('GET', exact('/api/store/condition'), copiesRefused),
  read('POST', exact('/api/store/recover'), copiesRefused),
  read('GET', exact('/api/copies'), copiesRefused),
  read('POST', exact('/api/copies/restore'), copiesRefused),
  read('GET', exact('/api/copies/second-folder'), copiesRefused),
  read('POST', exact('/api/copies/second-folder'), copiesRefused),
  read('GET', exact('/api/arrears'), listArrears),
  read('GET', withId('/api/rentals/', '/follow-ups'), listFollowUps),
  change('POST', withId('/api/rentals/', '/follow-ups'), recordFollowUp),
  change('DELETE', withId('/api/follow-ups/'), deleteFollowUp),
  read('GET', withId('/api/rental-clients/'), readClient),
  read('POST', exact('/api/copies/before-photo-reduction'), copiesRefused),
  change('POST', withId('/api/rentals/', '/deposits'), takeDeposit),
  read('GET', withId('/api/rentals/', '/deposits'), listDossierDeposits),
  change('POST', withId('/api/deposits/', '/return'), returnDeposit),
  read('GET', exact('/api/deposits'), listDeposits),
  // The fleet register: the alerts before the routes of one vehicle.
  read('GET', exact('/api/vehicles'), listVehicles),
  read('GET', exact('/api/vehicles/alerts'), paperAlerts),
  read('GET', withId('/api/vehicles/', '/papers'), listPapers),
  read('GET', withId('/api/vehicles/', '/services'), listServices),
  change('POST', exact('/api/vehicles'), createVehicle),
  change('POST', withId('/api/vehicles/', '/papers'), addPaper),
  change('POST', withId('/api/vehicles/', '/services'), addService),
  change('PUT', withId('/api/vehicles/'), updateVehicle),
  change('DELETE', withId('/api/vehicles/'), deleteVehicle),
  change('DELETE', withId('/api/vehicle-papers/'), deletePaper),
  change('DELETE', withId('/api/vehicle-services/'), deleteService),
  change('POST', exact('/api/import'), importSheet),
];

export interface FoundRoute {
  route: Route;
  /** The id named by the path, read as a number. */
  id: number;
}

export function findRoute(method: string, path: string): FoundRoute | null {
  for (const route of ROUTES) {
    if (route.method !== method) continue;
    const matched = route.match(path);
    if (matched) return { route, id: Number(matched.segment) };
  }
  return null;
}
