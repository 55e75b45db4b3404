import { DAILY_FLAG, hasFlag, ONE_TIME_FLAG } from '../../calc/notes';
import { cedeVehicle } from './fleet/vehicleHolding';
import { today } from '../clock';
import { dossierFigures } from '../dossierFigures';
import { cleanText, findById, member, numberOf, textOf } from '../recordValues';
import { DOSSIER_NOT_FOUND } from './dossierRoutes';
import { addMovement } from './movementWriter';
import { requestedMethod, requestedReference } from './paymentMethod';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';

/** The answer's message for a payment that leaves its dossier open with nothing remaining (a daily dossier). */
export const DAILY_PAYMENT_RECORDED = 'Paiement enregistré.';

/** The payment dialog's note for paying off every due at once. */
const ALL_DUES_WORDS = 'tous les dus';

/**
 * POST /api/rentals/{id}/payment: the whole days the amount buys are added to
 * the dossier (what is left of the amount is not carried), a payment movement
 * is written and, when nothing remains, the dossier is closed with a closure
 * movement after it. A daily dossier never closes.
 */
export function recordPayment(call: RouteCall): RouteAnswer {
  const { body, document } = call;
  const dossier = findById(document.rentals, call.id);
  if (!dossier) return refused(404, DOSSIER_NOT_FOUND);
  const method = requestedMethod(body);
  if ('refusal' in method) return refused(400, method.refusal);
  const amount = numberOf(member(body, 'amount'));
  const rate = numberOf(dossier.daily_rate);
  const days = rate > 0 ? Math.floor(amount / rate) : 0;
  dossier.paid_days = numberOf(dossier.paid_days) + days;

  const after = dossierFigures(dossier, today());
  const note = cleanText(member(body, 'note'));
  const date = textOf(member(body, 'date')) || today();
  addMovement(document, dossier, {
    movement_date: date,
    type: note.includes(ALL_DUES_WORDS) ? 'paiement_capitaux' : 'versement',
    amount,
    days_count: days,
    remaining_days: after.remaining_days,
    remaining_amount: after.remaining_amount,
    note,
    payment_method: method.method,
    payment_reference: requestedReference(body),
  });

  const closing = !hasFlag(textOf(dossier.notes), DAILY_FLAG) && after.remaining_days <= 0 && numberOf(dossier.is_completed) === 0;
  if (closing) {
    dossier.is_completed = 1;
    addMovement(document, dossier, {
      movement_date: date,
      type: 'cloture',
      amount: 0,
      days_count: 0,
      remaining_days: 0,
      remaining_amount: 0,
      note: `Dossier clôturé automatiquement le ${date}`,
    });
    // The payment that closes a sale-rental makes its vehicle the client's.
    if (typeof dossier.vehicle_id === 'number' && !hasFlag(textOf(dossier.notes), ONE_TIME_FLAG)) cedeVehicle(document, dossier.vehicle_id, call.id, date);
  }
  // A daily dossier stays open with nothing shown as remaining: without a
  // message the payment dialog would tell the user it was closed.
  if (numberOf(dossier.is_completed) === 0 && after.remaining_amount <= 0) {
    return answered({ success: true, days_count: days, remaining_amount: after.remaining_amount, message: DAILY_PAYMENT_RECORDED });
  }
  return answered({ success: true, days_count: days, remaining_amount: after.remaining_amount });
}
