import { describe, expect, it } from 'vitest';
import type { Client, Dossier, Movement } from '../calc/records';
import { emptyAgencyIdentity, type AgencyIdentity } from '../modes/agencyIdentity';
import { buildSummaryDocument, type SummaryInputs } from './summaryDocument';

const DOSSIER: Dossier = {
  id: 7,
  client_id: 3,
  name: 'Rabe Koto',
  brand: 'Honda Wave',
  daily_rate: 8000,
  type: 'moto',
  start_date: '2024-05-06',
  end_date: '2024-06-05',
  contract_days: 30,
  notes: '',
  is_completed: 0,
  remaining_days: 25,
  remaining_amount: 200000,
};

const CLIENT: Client = { id: 3, nom: 'RABE', prenoms: 'Koto', cin: '101234567890', phone: '034 11 222 33', address: 'Lot II A 12 Antsirabe' };

function movement(id: number, movement_date: string, type: string, amount: number, more: Partial<Movement> = {}): Movement {
  return { id, rental_id: 7, movement_date, type, amount, days_count: 0, remaining_days: 0, remaining_amount: 0, note: '', ...more };
}

type Change = Partial<Omit<SummaryInputs, 'dossier' | 'agency'>> & { dossier?: Partial<Dossier>; agency?: Partial<AgencyIdentity> };

function summary(change: Change = {}): string {
  return buildSummaryDocument({
    client: CLIENT,
    movements: [],
    modeTitle: 'VENTE LOCATION',
    today: '2024-05-15',
    ...change,
    dossier: { ...DOSSIER, ...change.dossier },
    agency: { ...emptyAgencyIdentity(), ...change.agency },
  });
}

/** The lines of the box that opens with that bold caption. */
function boxLines(html: string, caption: string): string[] {
  const box = new RegExp(`<div class="box"><b>${caption}</b><br>(.*?)</div>`).exec(html);
  if (!box) throw new Error(`pas de cadre ${caption}`);
  return box[1].split('<br>');
}

function agencyBox(html: string): { name: string; lines: string[] } {
  const box = /<div class="box"><b>(.*?)<\/b><br><span class="small">(.*?)<\/span><\/div>/.exec(html);
  if (!box) throw new Error('pas de cadre agence');
  return { name: box[1], lines: box[2].split('<br>') };
}

/** The cells of each row of the movements table, as written in the HTML. */
function movementRows(html: string): string[][] {
  const body = /<tbody>(.*?)<\/tbody>/.exec(html)![1];
  return [...body.matchAll(/<tr>(.*?)<\/tr>/g)].map((row) => [...row[1].matchAll(/<td>(.*?)<\/td>/g)].map((cell) => cell[1]));
}

describe('dossier summary document', () => {
  it('holds its parts in order, with the title, the character set, its stylesheet and no script', () => {
    const html = summary();
    const parts = [
      '<meta charset="utf-8">',
      '<title>Résumé PDF location</title>',
      '<style>',
      '<button type="button" id="print-button">Imprimer / Enregistrer en PDF</button>',
      '<h1>RÉSUMÉ DE SITUATION CLIENT LOCATION</h1>',
      '<div class="box"><b>AGENCE / INDIVIDUEL DE LOCATION</b>',
      '<div class="grid"><div class="box"><b>Client</b>',
      '<div class="box"><b>Contrat</b>',
      '<div class="box"><b>Situation</b>',
      '<h2>Historique des versements et mouvements</h2>',
      '<table><thead><tr><th>Date</th><th>Type</th><th>Montant</th><th>Jours</th><th>Reste jours</th><th>Reste montant</th><th>Note</th></tr></thead>',
      '<div class="sign">Fait le 15/05/2024<br><br>Signature</div>',
    ];
    const positions = parts.map((part) => html.indexOf(part));
    expect(positions).not.toContain(-1);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
    expect(html).not.toMatch(/<script/i);
    for (const rule of [
      'body { font-family: Arial, sans-serif; color: #111; padding: 24px; }',
      'h1 { font-size: 22px; text-align: center; margin: 0 0 12px; }',
      '.box { border: 1px solid #222; padding: 10px; margin: 10px 0; border-radius: 8px; }',
      '.grid { display: grid; grid-template-columns: 1fr 1fr; gap: 8px; }',
      'table { width: 100%; border-collapse: collapse; margin-top: 10px; }',
      'th, td { border: 1px solid #333; padding: 6px; font-size: 12px; }',
      '@media print { button { display: none; } }',
    ]) {
      expect(html).toContain(rule);
    }
  });

  it.each([
    ['nothing set', {}, 'AGENCE / INDIVIDUEL DE LOCATION'],
    ['only a raison sociale, nom and prénoms ignored', { raison_sociale: 'VORA SARL', nom: 'RAKOTO', prenoms: 'Jean' }, 'VORA SARL'],
    ['nom and prénoms', { nom: 'RAKOTO', prenoms: 'Jean' }, 'RAKOTO Jean'],
    ['prénoms alone, trimmed', { prenoms: 'Jean' }, 'Jean'],
    ['nom alone, trimmed', { nom: 'RAKOTO' }, 'RAKOTO'],
    ['a raison sociale with markup characters', { raison_sociale: 'Rabe & Fils <"Location">' }, 'Rabe &amp; Fils &lt;&quot;Location&quot;&gt;'],
  ])('names the agency: %s', (_case, agency, name) => {
    expect(agencyBox(summary({ agency })).name).toBe(name);
  });

  it('writes the agency lines, "—" for every empty value', () => {
    expect(agencyBox(summary({ agency: { telephone: '020 22 333 44', nif: '4001234567' } })).lines).toEqual([
      'Téléphone : 020 22 333 44 · Email : —',
      'Adresse : —',
      'NIF : 4001234567 · STAT : —',
    ]);
  });

  it('writes the client, the contract and the situation of an open dossier', () => {
    const movements = [movement(1, '2024-05-06', 'creation', 0), movement(2, '2024-05-06', 'versement', 40000)];
    const html = summary({ movements });
    expect(boxLines(html, 'Client')).toEqual(['Rabe Koto', 'CIN : 101234567890', 'Téléphone : 034 11 222 33', 'Adresse : Lot II A 12 Antsirabe']);
    expect(boxLines(html, 'Contrat')).toEqual([
      'Type : VENTE LOCATION',
      'Matériel : Honda Wave',
      'Date début : 06/05/2024',
      'Date fin : 05/06/2024',
      'Jours contrat : 30',
      'Tarif : 8.000 Ar',
    ]);
    expect(boxLines(html, 'Situation')).toEqual([
      'Total versé : 40.000 Ar',
      'Reste client : 25 jour(s) — 200.000 Ar',
      'Statut : EN COURS',
      'Notes : —',
    ]);
  });

  it.each([
    ['closed', 1, 'Statut : CLÔTURÉ'],
    ['open', 0, 'Statut : EN COURS'],
  ])('gives the status of a %s dossier', (_case, is_completed, line) => {
    expect(boxLines(summary({ dossier: { is_completed } }), 'Situation')).toContain(line);
  });

  it('prints "—" for the client values when the client no longer exists, the name still from the dossier', () => {
    expect(boxLines(summary({ client: null }), 'Client')).toEqual(['Rabe Koto', 'CIN : —', 'Téléphone : —', 'Adresse : —']);
  });

  it.each([
    ['an empty end date', ''],
    ['no end date', null],
  ])('prints "—" after "Date fin : " for %s (daily mode)', (_case, end_date) => {
    const html = summary({ dossier: { end_date, type: 'daily_simple' }, modeTitle: 'LOCATION JOURNALIERE SIMPLE' });
    expect(boxLines(html, 'Contrat').slice(0, 4)).toEqual(['Type : LOCATION JOURNALIERE SIMPLE', 'Matériel : Honda Wave', 'Date début : 06/05/2024', 'Date fin : —']);
  });

  it('escapes &, <, > and double quotes of every value, not the single quote', () => {
    const text = `Rabe & Fils <b>"gros"</b> l'aîné`;
    const escaped = `Rabe &amp; Fils &lt;b&gt;&quot;gros&quot;&lt;/b&gt; l'aîné`;
    const html = summary({
      dossier: { name: text, brand: text, notes: text },
      client: { ...CLIENT, cin: text, address: text },
      movements: [movement(1, '2024-05-06', 'versement', 1000, { note: text })],
      agency: { adresse: text },
    });
    expect(boxLines(html, 'Client')).toEqual([escaped, `CIN : ${escaped}`, 'Téléphone : 034 11 222 33', `Adresse : ${escaped}`]);
    expect(boxLines(html, 'Contrat')[1]).toBe(`Matériel : ${escaped}`);
    expect(boxLines(html, 'Situation')[3]).toBe(`Notes : ${escaped}`);
    expect(agencyBox(html).lines[1]).toBe(`Adresse : ${escaped}`);
    expect(movementRows(html)[0][6]).toBe(escaped);
    expect(html).not.toContain('<b>"gros"');
  });

  it('lists only the dossier’s movements, by date then by id, each with its columns', () => {
    const movements = [
      movement(12, '2024-05-10', 'versement', 8000, { days_count: 1, remaining_days: 28, remaining_amount: 224000, note: 'espèces' }),
      movement(4, '2024-05-10', 'modification', 0, { note: 'tarif' }),
      movement(9, '2024-05-06', 'creation', 0, { days_count: undefined, remaining_days: undefined, remaining_amount: null, note: null }),
      movement(5, '2024-05-08', 'versement', 500, { rental_id: 8 }),
      movement(30, '2024-05-12', 'paiement_capitaux', 224000, { rental_id: '7' as unknown as number }),
    ];
    expect(movementRows(summary({ movements }))).toEqual([
      ['06/05/2024', 'creation', '0 Ar', '0', '0', '0 Ar', ''],
      ['10/05/2024', 'modification', '0 Ar', '0', '0', '0 Ar', 'tarif'],
      ['10/05/2024', 'versement', '8.000 Ar', '1', '28', '224.000 Ar', 'espèces'],
      ['12/05/2024', 'paiement_capitaux', '224.000 Ar', '0', '0', '0 Ar', ''],
    ]);
  });

  it.each([
    [12500.4, '12.500 Ar'],
    [999, '999 Ar'],
    [1000, '1.000 Ar'],
  ])('prints a payment of %s as %s, in the table and in the total paid', (amount, printed) => {
    const html = summary({ movements: [movement(1, '2024-05-06', 'versement', amount)] });
    expect(movementRows(html)[0][2]).toBe(printed);
    expect(boxLines(html, 'Situation')[0]).toBe(`Total versé : ${printed}`);
  });

  it('counts simple payments and capital settlements in the total paid, no other movement', () => {
    const movements = [
      movement(1, '2024-05-06', 'creation', 5000),
      movement(2, '2024-05-07', 'versement', 8000),
      movement(3, '2024-05-08', 'modification', 3000),
      movement(4, '2024-05-09', 'paiement_capitaux', 16000),
      movement(5, '2024-05-09', 'cloture', 2000),
    ];
    expect(boxLines(summary({ movements }), 'Situation')[0]).toBe('Total versé : 24.000 Ar');
  });

  it('prints the header row alone and 0 Ar paid for a dossier without movements', () => {
    const html = summary({ movements: [] });
    expect(html).toContain('<tbody></tbody>');
    expect(boxLines(html, 'Situation')[0]).toBe('Total versé : 0 Ar');
  });
});
