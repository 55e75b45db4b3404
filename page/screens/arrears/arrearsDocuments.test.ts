import { describe, expect, it } from 'vitest';
import { csvText } from '../../csv/csvText';
import { emptyAgencyIdentity } from '../../modes/agencyIdentity';
import type { ArrearsRow } from './arrearsData';
import { arrearsCsvRows, arrearsFileName } from './arrearsCsv';
import { lateNoticeText, parText, shownRows } from './arrearsLabels';
import { buildArrearsSheet } from './arrearsSheet';

function row(change: Partial<ArrearsRow>): ArrearsRow {
  return {
    rental_id: 1, client_id: 3, name: 'Rasoa Hanta', phone: '034 11 222 33', type: 'moto', mode: 'sale', brand: 'Honda',
    daily_rate: 8000, days_late: 4, amount_late: 32000, paid_until: '2024-01-05', last_payment_date: '2024-01-05',
    last_payment_amount: 40000, remaining_amount: 200000, bucket: '1-7', promise: { date: '2024-01-12', amount: 16000, state: 'en_cours' },
    ...change,
  };
}

const ROWS = [
  row({}),
  row({ rental_id: 2, name: '=HYPERLINK("x") <b>', phone: '', brand: 'Yamaha', days_late: 40, amount_late: 320000.5, bucket: '31-60', paid_until: '', last_payment_date: null, last_payment_amount: null, promise: null }),
];

describe('the collection sheet', () => {
  const sheet = buildArrearsSheet({ agency: { ...emptyAgencyIdentity(), raison_sociale: 'VORA & Fils' }, modeTitle: 'VENTE LOCATION', day: '2024-01-11', rows: ROWS });

  it('holds the agency, the day, each row with its figures and a blank column for the collector', () => {
    expect(sheet).toContain('<b>VORA &amp; Fils</b>');
    expect(sheet).toContain('<h1>Feuille de relance — VENTE LOCATION</h1>');
    expect(sheet).toContain('Au 11/01/2024 · 2 dossier(s) · Retards arrêtés à la veille ; l’échéance du jour n’est pas comptée.');
    expect(sheet).toContain('<th>Observations</th>');
    expect(sheet).toContain(
      '<tr><td>Rasoa Hanta</td><td>034 11 222 33</td><td>Honda</td><td>4</td><td>32.000 Ar</td><td>05/01/2024</td><td>05/01/2024 · 40.000 Ar</td><td>12/01/2024 · 16.000 Ar · En cours</td><td class="observations"></td></tr>',
    );
    // Names are text, never markup; missing values show a dash.
    expect(sheet).toContain('<td>=HYPERLINK(&quot;x&quot;) &lt;b&gt;</td><td>—</td><td>Yamaha</td><td>40</td><td>320.001 Ar</td><td>—</td><td>—</td><td>—</td>');
    expect(sheet).toContain('@page { size: A4;');
  });
});

describe('the CSV of the list', () => {
  it('writes one line per row with whole amounts, and guards a text that a spreadsheet would run', () => {
    const lines = csvText(arrearsCsvRows(ROWS)).split('\r\n');
    expect(lines[0]).toBe('\uFEFFClient;Téléphone;Matériel;Jours de retard;Montant en retard;Payé jusqu’au;Dernier versement;Montant du dernier versement;Reste à payer;Promesse;Montant promis;État de la promesse');
    expect(lines[1]).toBe('Rasoa Hanta;034 11 222 33;Honda;4;32000;05/01/2024;05/01/2024;40000;200000;12/01/2024;16000;En cours');
    expect(lines[2]).toBe('"\'=HYPERLINK(""x"") <b>";;Yamaha;40;320001;—;—;;200000;;;');
    expect(arrearsFileName('sale', '2024-01-11')).toBe('RETARDS_sale_2024-01-11.csv');
  });
});

describe('the labels of the screen', () => {
  it('writes the portfolio at risk as a French percentage with one decimal', () => {
    expect([parText(30, 0.124), parText(30, 0), parText(7, 1), parText(7, 0.12345), parText(30, 0.0005)]).toEqual([
      'PAR 30 : 12,4 %', 'PAR 30 : 0,0 %', 'PAR 7 : 100,0 %', 'PAR 7 : 12,3 %', 'PAR 30 : 0,1 %',
    ]);
  });

  it('counts the late dossiers on the home screen in words', () => {
    expect([lateNoticeText(1), lateNoticeText(9)]).toEqual(['1 dossier en retard de plus de 7 jours', '9 dossiers en retard de plus de 7 jours']);
  });

  it('filters the rows by bucket and by the search on name, telephone and vehicle', () => {
    const ids = (rows: ArrearsRow[]) => rows.map((shown) => shown.rental_id);
    expect(ids(shownRows(ROWS, '', null))).toEqual([1, 2]);
    expect(ids(shownRows(ROWS, '', '31-60'))).toEqual([2]);
    expect(ids(shownRows(ROWS, ' 034 11 ', null))).toEqual([1]);
    expect(ids(shownRows(ROWS, 'yamaha', null))).toEqual([2]);
    expect(ids(shownRows(ROWS, 'rasoa', '31-60'))).toEqual([]);
  });
});
