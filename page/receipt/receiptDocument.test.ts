import { describe, expect, it } from 'vitest';
import type { Movement } from '../calc/records';
import { emptyAgencyIdentity, type AgencyIdentity } from '../modes/agencyIdentity';
import type { WindowOpener } from '../print/summaryWindow';
import { printPaymentReceipt } from './printPaymentReceipt';
import { buildReceiptDocument, type ReceiptInputs } from './receiptDocument';
import { recordedAt, remainingAfter, vehicleOf } from './receiptFigures';
import { receiptPageRule } from './receiptPage';

const PAYMENT: Movement = {
  id: 42,
  rental_id: 7,
  client_name: 'Rabe Koto',
  rental_type: 'moto',
  movement_date: '2024-05-10',
  type: 'versement',
  amount: 12500.4,
  days_count: 1,
  remaining_days: 25,
  remaining_amount: 200000,
  note: 'espèces',
  created_at: '2024-05-15 09:05:33',
  payment_method: 'mvola',
  payment_reference: '0123456789',
};

type Change = Partial<Omit<ReceiptInputs, 'movement' | 'agency'>> & { movement?: Partial<Movement>; agency?: Partial<AgencyIdentity> };

function receipt(change: Change = {}): string {
  return buildReceiptDocument({
    vehicle: 'Honda Wave',
    modeTitle: 'VENTE LOCATION',
    today: '2024-05-15',
    ...change,
    movement: { ...PAYMENT, ...change.movement },
    agency: { ...emptyAgencyIdentity(), ...change.agency },
  });
}

/** Each "label … value" line of the receipt, as written in the HTML. */
function rows(html: string): [string, string][] {
  return [...html.matchAll(/<div class="row"><span class="label">(.*?)<\/span><span class="value">(.*?)<\/span><\/div>/g)].map((m) => [m[1], m[2]]);
}

describe('payment receipt document', () => {
  it('holds, in order, the agency, the number, the payment, the amount, what remains, the note and the signature', () => {
    const html = receipt({ agency: { raison_sociale: 'VORA SARL', telephone: '034 00 000 00', nif: '4001234567' } });
    const parts = [
      '<meta charset="utf-8">',
      '<title>Reçu de paiement</title>',
      '@page { margin: 4mm; }',
      '<button type="button" id="print-button">Imprimer / Enregistrer en PDF</button>',
      '<div class="agency"><b>VORA SARL</b><br><span class="small">Tél : 034 00 000 00<br>Email : —<br>Adresse : —<br>NIF : 4001234567 · STAT : —</span></div>',
      '<h1>REÇU DE PAIEMENT</h1>',
      '<p class="number">N° 42</p>',
      '<div class="amount">Montant versé<b>12.500 Ar</b></div>',
      '<div class="means">Mode : MVola — Réf. 0123456789</div>',
      '<div class="note"><span class="label">Note :</span> espèces</div>',
      '<div class="sign">Fait le 15/05/2024<br><br>Signature</div>',
    ];
    const positions = parts.map((part) => html.indexOf(part));
    expect(positions).not.toContain(-1);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
    expect(html).not.toMatch(/<script/i);
    expect(rows(html)).toEqual([
      ['Date', '10/05/2024'],
      ['Enregistré le', '15/05/2024 à 09:05'],
      ['Client', 'Rabe Koto'],
      ['Matériel', 'Honda Wave'],
      ['Type', 'VENTE LOCATION'],
      ['Opération', 'Versement'],
      ['Reste', '25 jour(s) — 200.000 Ar'],
    ]);
  });

  it.each([
    ['a payment of a sale contract', { rental_type: 'moto' }, '25 jour(s) — 200.000 Ar'],
    ['the settling payment', { type: 'paiement_capitaux', remaining_days: 0, remaining_amount: 0 }, '0 jour(s) — 0 Ar'],
    ['a movement without remaining figures', { remaining_days: undefined, remaining_amount: null }, '0 jour(s) — 0 Ar'],
    ['a one-time contract', { rental_type: 'one_time_voiture', remaining_days: 3, remaining_amount: 60000.5 }, '3 jour(s) — 60.001 Ar'],
    ['a daily contract, which has no end', { rental_type: 'daily_simple', remaining_days: 12, remaining_amount: 60000 }, 'Long terme'],
  ])('tells what remains after %s', (_case, movement, text) => {
    expect(remainingAfter({ ...PAYMENT, ...movement })).toBe(text);
    expect(rows(receipt({ movement }))).toContainEqual(['Reste', text]);
  });

  it.each([
    ['cash', { payment_method: 'especes', payment_reference: null }, 'Espèces'],
    ['a cheque with its number', { payment_method: 'cheque', payment_reference: '0004512' }, 'Chèque — Réf. 0004512'],
    ['a transfer without reference', { payment_method: 'virement', payment_reference: null }, 'Virement bancaire'],
    ['a payment recorded without mode', { payment_method: null, payment_reference: null }, 'Non précisé'],
    ['a payment of an older store, without the members', { payment_method: undefined, payment_reference: undefined }, 'Non précisé'],
    ['an escaped reference', { payment_method: 'airtel_money', payment_reference: 'A<1>&' }, 'Airtel Money — Réf. A&lt;1&gt;&amp;'],
  ])('writes the mode of %s under the amount', (_case, movement, text) => {
    const html = receipt({ movement });
    expect(html).toContain(`<b>12.500 Ar</b></div>\n<div class="means">Mode : ${text}</div>`);
  });

  it.each([
    ['versement', 'Versement'],
    ['paiement_capitaux', 'Paiement total / clôture'],
  ])('names a %s payment %s', (type, label) => {
    expect(rows(receipt({ movement: { type } }))).toContainEqual(['Opération', label]);
  });

  it.each([
    ['2024-05-15 09:05:33', '15/05/2024 à 09:05'],
    ['2024-05-15T23:59:00', '15/05/2024 à 23:59'],
    ['2024-05-15', '15/05/2024'],
    ['', ''],
    [null, ''],
  ])('writes the recording time %s as "%s"', (createdAt, text) => {
    expect(recordedAt(createdAt)).toBe(text);
  });

  it('prints "—" for what is unknown: a gone dossier’s vehicle, an empty note, no recording time, an empty client', () => {
    const html = receipt({ vehicle: '', movement: { note: null, created_at: null, client_name: '' } });
    expect(Object.fromEntries(rows(html))).toMatchObject({ Matériel: '—', 'Enregistré le': '—', Client: '—' });
    expect(html).toContain('<span class="label">Note :</span> —</div>');
  });

  it('escapes &, <, > and double quotes of every value, not the single quote', () => {
    const text = `Rabe & Fils <b>"gros"</b> l'aîné`;
    const escaped = `Rabe &amp; Fils &lt;b&gt;&quot;gros&quot;&lt;/b&gt; l'aîné`;
    const html = receipt({ vehicle: text, movement: { client_name: text, note: text }, agency: { raison_sociale: text, adresse: text } });
    expect(Object.fromEntries(rows(html))).toMatchObject({ Client: escaped, Matériel: escaped });
    expect(html).toContain(`<span class="label">Note :</span> ${escaped}</div>`);
    expect(html).toContain(`<div class="agency"><b>${escaped}</b>`);
    expect(html).toContain(`Adresse : ${escaped}`);
    expect(html).not.toContain('<b>"gros"');
  });
});

describe('the payment’s vehicle', () => {
  const dossiers = [
    { id: 7, brand: 'Honda Wave' },
    { id: 8, brand: 'VTT' },
  ];
  it.each([
    ['its dossier, found by number', { rental_id: '8' as unknown as number }, 'VTT'],
    ['a dossier no longer listed', { rental_id: 99 }, ''],
    ['a movement without dossier', { rental_id: null }, ''],
  ])('comes from %s', (_case, movement, brand) => {
    expect(vehicleOf({ ...PAYMENT, ...movement }, dossiers)).toBe(brand);
  });
});

describe('the receipt’s page', () => {
  it.each([
    // 96 px make 25.4 mm; 8 mm of margins and 2 mm of slack are added to the content's length.
    [0, '@page { size: 80mm 10mm; }'],
    [96, '@page { size: 80mm 36mm; }'],
    [378, '@page { size: 80mm 111mm; }'],
    [-5, '@page { size: 80mm 10mm; }'],
  ])('for %s px of content is %s', (height, rule) => {
    expect(receiptPageRule(height)).toBe(rule);
  });
});

describe('printing a receipt', () => {
  it('writes the receipt into a new window, then schedules its print; a blocked window is told', () => {
    const written: string[] = [];
    const messages: string[] = [];
    const scheduled: number[] = [];
    const fakeWindow = {
      closed: false,
      print() {},
      document: { open() {}, write: (text: string) => written.push(text), close() {}, querySelector: () => ({ sheet: {} }), getElementById: () => null },
    } as unknown as Window;
    let openable = true;
    const opener: WindowOpener = {
      open: () => (openable ? fakeWindow : null),
      showMessage: (text) => messages.push(text),
      later: (_action, milliseconds) => scheduled.push(milliseconds),
    };
    const request = { movement: PAYMENT, dossiers: [{ id: 7, brand: 'Yamaha' }], agency: emptyAgencyIdentity(), modeTitle: 'VENTE LOCATION' };

    expect(printPaymentReceipt(request, opener, new Date(2024, 4, 16, 8))).toBe(true);
    expect(written).toHaveLength(1);
    expect(rows(written[0])).toContainEqual(['Matériel', 'Yamaha']);
    expect(written[0]).toContain('Fait le 16/05/2024');
    expect(scheduled).toEqual([500]);

    openable = false;
    expect(printPaymentReceipt(request, opener)).toBe(false);
    expect(messages).toEqual(['Impossible d’ouvrir la fenêtre PDF. Autorisez les fenêtres pop-up pour cette application.']);
  });
});
