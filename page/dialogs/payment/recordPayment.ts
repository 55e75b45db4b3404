import { requestJson, type JsonAnswer } from '../../bridge/readJson';
import type { Dossier } from '../../calc/records';
import { askConfirmation, showMessage } from '../messageCenter';
import { findEarlierReference, REPEATED_REFERENCE_BUTTONS, repeatedReferenceQuestion } from './repeatedReference';
import { paymentToSend, sentReference, type PaymentEntry, type PaymentKind } from './paymentEntry';
import { PAYMENT_FAILED, paymentRecordedMessage } from './paymentMessage';

export interface AfterPayment<A> {
  /** Closes the dialog and resets its kind and entry. */
  closeDialog(): void;
  /** Asks for the dossier as stored, right behind the payment: the core answers in the order asked. */
  askReadBack(): A;
  /** Shows the dossier that read answers (or reads the lists again). */
  reload(asked: A): Promise<void>;
}

async function sendPayment(dossier: Dossier, kind: PaymentKind, entry: PaymentEntry): Promise<JsonAnswer | null> {
  try {
    return await requestJson(`/native/rentals/${dossier.id}/payment`, 'POST', paymentToSend(kind, entry, dossier));
  } catch {
    return null;
  }
}

/**
 * Records one payment. Refused: the error message, and the dialog stays as it is.
 * Recorded: the dialog closes, the dossier is read back (asked right behind the payment), then the outcome is told.
 * Answers whether the payment was recorded.
 */
export async function recordPayment<A>(dossier: Dossier, kind: PaymentKind, entry: PaymentEntry, after: AfterPayment<A>): Promise<boolean> {
  // A reference already recorded for this mode: nothing is saved until the person chooses.
  const reference = sentReference(entry);
  if (reference !== null) {
    const earlier = await findEarlierReference(entry.method, reference);
    if (earlier && !(await askConfirmation(repeatedReferenceQuestion(entry.method, earlier), REPEATED_REFERENCE_BUTTONS))) return false;
  }
  const sent = sendPayment(dossier, kind, entry);
  // Asked before the payment's answer is taken in, the read does not wait for it (nor for a frame being drawn meanwhile).
  const readBack = after.askReadBack();
  const answer = await sent;
  if (!answer?.ok) {
    void showMessage(PAYMENT_FAILED);
    return false;
  }
  after.closeDialog();
  try {
    await after.reload(readBack);
  } catch (failure) {
    console.error('VORA : rechargement des listes impossible après le versement.', failure);
  }
  void showMessage(paymentRecordedMessage(answer.data as object | null));
  return true;
}
