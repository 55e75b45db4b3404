import { isPaymentMethod, UNKNOWN_METHOD_MESSAGE } from '../../calc/paymentMethods';
import { numberOf, textOf } from '../recordValues';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';
import { PAYMENT_TYPES } from '../../calc/records';

/**
 * GET /api/payment-references?method=M&reference=R: the latest payment of
 * mode M that carries reference R, or null; an unknown mode is refused.
 */
export function findPaymentReference(call: RouteCall): RouteAnswer {
  const method = call.query.value('method').trim();
  if (!isPaymentMethod(method)) return refused(400, UNKNOWN_METHOD_MESSAGE);
  const reference = call.query.value('reference').trim();
  if (reference === '') return answered({ duplicate: null });
  let latest: Record<string, unknown> | null = null;
  for (const movement of call.document.rental_movements) {
    if (movement.payment_method !== method || movement.payment_reference !== reference) continue;
    if (!PAYMENT_TYPES.has(textOf(movement.type))) continue;
    if (latest === null || numberOf(movement.id) > numberOf(latest.id)) latest = movement;
  }
  if (latest === null) return answered({ duplicate: null });
  return answered({
    duplicate: {
      amount: numberOf(latest.amount),
      client_name: textOf(latest.client_name),
      id: Number(latest.id),
      movement_date: textOf(latest.movement_date),
      rental_id: latest.rental_id === undefined ? null : latest.rental_id,
    },
  });
}
