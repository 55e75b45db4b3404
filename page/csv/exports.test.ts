import { describe, expect, it, vi } from 'vitest';
import type { Dossier } from '../calc/records';
import type { CashReport } from '../dialogs/cashJournal/cashReport';
import type { SaveFilePicker } from '../dialogs/backup/saveBackupFile';
import { rowFigures, tableTotals } from '../screens/tableFigures';
import type { ModeKey } from '../modes/modeTable';
import { dossiersCsvRows, dossiersFileName } from './dossiersCsv';
import { journalCsvRows, journalFileName } from './journalCsv';
import { MESSAGE_CSV_SAVED, saveCsvFile } from './saveCsvFile';

const TODAY = '2024-05-15';

function tableOf(mode: ModeKey, dossiers: Dossier[]) {
  const rows = dossiers.map((dossier) => rowFigures(dossier, mode, TODAY));
  return dossiersCsvRows(mode, rows, tableTotals(rows));
}

describe('dossiers CSV', () => {
  it('writes the sale table: two columns for client and vehicle, due, advance, paid today and what remains, then the totals', () => {
    const late: Dossier = {
      id: 1, name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-06-04', contract_days: 30, daily_rate: 8000,
      unpaid_amount: 32000.4, advance_amount: 0, paid_today: 8000, remaining_days: 25, remaining_amount: 200000,
    };
    const ahead: Dossier = {
      id: 2, name: '=Koto', brand: 'VTT', start_date: '2024-05-10', end_date: null, contract_days: 10, daily_rate: 4000,
      unpaid_amount: 0, advance_amount: 6000, remaining_days: 3, remaining_amount: 12000,
    };
    expect(tableOf('sale', [late, ahead])).toEqual([
      ['Client', 'Matériel', 'Date début', 'Date fin', 'Jours contrat', 'Tarif', 'Jour à payer', 'Montant à payer', 'Avance', 'Paiement effectué', 'Reste client jours', 'Reste client montant'],
      ['Rabe', 'Honda', '06/05/2024', '04/06/2024', 30, 8000, 5, 32000, 0, 8000, 25, 200000],
      ['=Koto', 'VTT', '10/05/2024', '', 10, 4000, 0, 0, 6000, 0, 3, 12000],
      ['Totaux', '', '', '', '', '', 5, 32000, '', 8000, 28, 212000],
    ]);
  });

  it.each([
    ['before its end date, nothing is due yet', '2024-05-20', [0, 'À la fin', 0]],
    ['from its end date on, what is unpaid is due', '2024-05-15', [2, 60000, 0]],
  ])('writes a one-time contract %s', (_case, end_date, due) => {
    const car: Dossier = { id: 3, name: 'Soa', brand: 'Toyota', start_date: '2024-05-10', end_date, contract_days: 5, daily_rate: 30000, unpaid_amount: 60000 };
    expect(tableOf('onetime', [car])[1].slice(6, 9)).toEqual(due);
  });

  it('writes the daily table with its long-term type and breakdown clause', () => {
    const daily: Dossier = { id: 4, name: 'Hery', brand: 'Tricycle', start_date: '2024-05-13', daily_rate: 5000, unpaid_amount: 10000, notes: 'APP_MODE=DAILY_SIMPLE|PANNE=moteur|x' };
    const plain: Dossier = { id: 5, name: 'Lova', brand: 'Moto', start_date: '2024-05-14', daily_rate: 5000, notes: 'APP_MODE=DAILY_SIMPLE', paid_today: 5000 };
    expect(tableOf('daily', [daily, plain])).toEqual([
      ['Client', 'Matériel', 'Date début', 'Type long terme', 'Tarif', 'Jour à payer', 'Montant à payer', 'Avance', 'Paiement effectué', 'Achat / panne'],
      ['Hery', 'Tricycle', '13/05/2024', 'Sans date fin', 5000, 2, 10000, 0, 0, 'moteur'],
      ['Lova', 'Moto', '14/05/2024', 'Sans date fin', 5000, 0, 0, 0, 5000, ''],
      ['Totaux', '', '', '', '', 2, 10000, '', 5000, ''],
    ]);
  });

  it('names the file after the mode and the day', () => {
    expect(dossiersFileName('onetime', new Date(2024, 4, 15, 23, 59))).toBe('DOSSIERS_onetime_2024-05-15.csv');
  });
});

const REPORT: CashReport = {
  from: '2024-05-14',
  to: '2024-05-15',
  count: 3,
  days: [
    { date: '2024-05-14', count: 1, total: 8000 },
    { date: '2024-05-15', count: 2, total: 17000.5 },
  ],
  payments: [
    { id: 4, amount: 8000, brand: 'Honda', client_name: 'Rabe', created_at: '2024-05-15 09:30:00', mode: 'sale', movement_date: '2024-05-14', note: '', payment_method: 'especes', payment_reference: null, rental_id: 1, rental_type: 'moto', type: 'versement' },
    { id: 9, amount: 5000, brand: '', client_name: 'Parti', created_at: '2024-05-15 10:00:00', mode: 'daily', movement_date: '2024-05-15', note: '-remise', payment_method: null, payment_reference: null, rental_id: null, rental_type: 'daily_simple', type: 'versement' },
    { id: 12, amount: 12000.5, brand: 'Toyota', client_name: 'Soa; "fils"', created_at: '2024-05-15 16:45:10', mode: 'onetime', movement_date: '2024-05-15', note: 'solde', payment_method: 'mvola', payment_reference: '0341234567', rental_id: 3, rental_type: 'one_time_voiture', type: 'paiement_capitaux' },
  ],
  totals: { sale: 8000, daily: 5000, onetime: 12000.5, all: 25000.5 },
  method_totals: { airtel_money: 0, cheque: 0, especes: 8000, mvola: 12000.5, non_precise: 5000, orange_money: 0, virement: 0 },
  deposits: [],
};

describe('cash journal CSV', () => {
  it('writes one line per payment with its mode of payment and reference, then the totals of each mode and of all, with the number of payments, then of each mode of payment', () => {
    expect(journalCsvRows(REPORT)).toEqual([
      ['Date', 'Heure', 'Client', 'Matériel', 'Mode', 'Type', 'Montant', 'Note', 'Mode de paiement', 'Référence'],
      // Recorded on the 15th for the 14th: no hour of that day is known.
      ['14/05/2024', '', 'Rabe', 'Honda', 'VENTE LOCATION', 'Versement', 8000, '', 'Espèces', ''],
      ['15/05/2024', '10:00', 'Parti', '', 'LOCATION JOURNALIERE SIMPLE', 'Versement', 5000, '-remise', 'Non précisé', ''],
      ['15/05/2024', '16:45', 'Soa; "fils"', 'Toyota', 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', 'Paiement total / clôture', 12001, 'solde', 'MVola', '0341234567'],
      ['Total', '', '', '', 'VENTE LOCATION', '', 8000, '', '', ''],
      ['Total', '', '', '', 'LOCATION JOURNALIERE SIMPLE', '', 5000, '', '', ''],
      ['Total', '', '', '', 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', '', 12001, '', '', ''],
      ['Total', '', '', '', 'Tous les modes', '3 versement(s)', 25001, '', '', ''],
      ['Total', '', '', '', '', '', 8000, '', 'Espèces', ''],
      ['Total', '', '', '', '', '', 12001, '', 'MVola', ''],
      ['Total', '', '', '', '', '', 5000, '', 'Non précisé', ''],
    ]);
    expect(journalFileName(REPORT.from, REPORT.to)).toBe('JOURNAL_CAISSE_2024-05-14_2024-05-15.csv');
  });
});

describe('saving a CSV file', () => {
  it.each([
    ['through the save-file dialog, announced', true, [MESSAGE_CSV_SAVED]],
    ['as a download, not announced', false, []],
  ])('%s', async (_case, withPicker, messages) => {
    const asked: unknown[] = [];
    const files: { text: string; type: string }[] = [];
    const picker: SaveFilePicker = async (options) => {
      asked.push(options);
      return { createWritable: async () => ({ write: async (data) => void files.push({ text: new TextDecoder('utf-8', { ignoreBOM: true }).decode(await data.arrayBuffer()), type: data.type }), close: async () => undefined }) };
    };
    const shown: string[] = [];
    await saveCsvFile('\uFEFFa;b\r\n', 'JOURNAL_CAISSE_2024-05-15_2024-05-15.csv', {
      targets: { picker: withPicker ? picker : undefined, download: (text, name, type) => void files.push({ text: `${name}:${text}`, type: type ?? '' }) },
      show: (text) => shown.push(text),
    });
    expect(shown).toEqual(messages);
    if (withPicker) {
      expect(asked).toEqual([{ suggestedName: 'JOURNAL_CAISSE_2024-05-15_2024-05-15.csv', types: [{ description: 'Fichier CSV', accept: { 'text/csv': ['.csv'] } }] }]);
      // The file's bytes start with the UTF-8 byte-order mark.
      expect(files).toEqual([{ text: '\uFEFFa;b\r\n', type: 'text/csv' }]);
    } else {
      expect(files).toEqual([{ text: 'JOURNAL_CAISSE_2024-05-15_2024-05-15.csv:\uFEFFa;b\r\n', type: 'text/csv' }]);
    }
  });

  it('writes nothing and says nothing when the dialog is cancelled', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const shown: string[] = [];
    const downloads: string[] = [];
    await saveCsvFile('x', 'f.csv', {
      targets: { picker: async () => Promise.reject(new DOMException('annulé', 'AbortError')), download: (text) => void downloads.push(text) },
      show: (text) => shown.push(text),
    });
    expect([shown, downloads]).toEqual([[], []]);
  });
});
