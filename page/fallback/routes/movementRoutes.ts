import { byIdDescending, withoutId } from '../recordValues';
import { movementView } from './movementViews';
import { answered, SUCCESS, type RouteAnswer, type RouteCall } from './routeCall';

/** GET /api/rental-movements: every movement, highest id first, or the view its query asks for. */
export function listMovements(call: RouteCall): RouteAnswer {
  const movements = call.document.rental_movements;
  return movementView(movements, call.query) ?? answered([...movements].sort(byIdDescending));
}

/** DELETE /api/rental-movements/{id}: any movement, of any type. */
export function deleteMovement(call: RouteCall): RouteAnswer {
  call.document.rental_movements = withoutId(call.document.rental_movements, call.id);
  return SUCCESS;
}
