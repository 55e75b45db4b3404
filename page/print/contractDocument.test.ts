import { describe, expect, it } from 'vitest';
import type { Deposit } from '../calc/depositKinds';
import type { Client, Dossier } from '../calc/records';
import { emptyAgencyIdentity } from '../modes/agencyIdentity';
import { buildContractDocument, signaturePlace, type ContractInputs } from './contractDocument';
import { vehicleOfAnswer } from './contractVehicle';

const AGENCY = { ...emptyAgencyIdentity(), raison_sociale: 'VORA LOCATION', adresse: 'Lot II A 23, Antananarivo', telephone: '034 00 000 00' };

const CLIENT: Client = {
  id: 4, nom: 'RABE', prenoms: 'Jean', cin: '101 234 567 890', cin_date: '2015-06-01', cin_place: 'Antsirabe',
  birth_date: '1990-02-03', birth_place: 'Ambositra', address: 'Lot 12 Isotry', phone: '034 11 222 33',
};

const DOSSIERS: Record<'sale' | 'daily' | 'onetime', Dossier> = {
  sale: { id: 7, client_id: 4, name: 'RABE Jean', brand: 'Honda Wave', daily_rate: 8000, start_date: '2026-01-05', end_date: '2026-06-30', contract_days: 150, notes: 'PANNE=à la charge du client' },
  daily: { id: 8, client_id: 4, name: 'RABE Jean', brand: 'Vélo VTT', daily_rate: 10000, start_date: '2026-03-02', end_date: '', contract_days: 0, notes: 'APP_MODE=DAILY_SIMPLE|PANNE=partagée' },
  onetime: { id: 9, client_id: 4, name: 'RABE Jean', brand: 'Toyota Yaris', daily_rate: 30000, start_date: '2026-03-02', end_date: '2026-03-04', contract_days: 3, notes: 'APP_MODE=ONE_TIME' },
};

const deposit = (fields: Partial<Deposit>): Deposit => ({
  id: 1, rental_id: 8, kind: 'especes', amount: 50000, reference: '', document: '', deposit_date: '2026-03-02', note: '',
  returned_date: null, returned_amount: 0, kept_amount: 0, kept_reason: null, created_at: null, returned_at: null, ...fields,
});

const inputs = (fields: Partial<ContractInputs>): ContractInputs => ({
  dossier: DOSSIERS.daily, client: CLIENT, vehicle: null, deposits: [], agency: AGENCY, clauses: '', today: '2026-03-05', ...fields,
});

/** The document's text as a reader sees it: tags left out, blanks folded. */
function textOf(html: string): string {
  return html.replace(/<style>[\s\S]*?<\/style>/, '').replace(/<br>|<\/p>|<\/tr>|<\/h\d>/g, '\n').replace(/<[^>]+>/g, ' ').replace(/[ \t]+/g, ' ');
}

describe('the printed contract', () => {
  it.each([
    ['sale', 'Clause de vente : 7 jours sans paiement', ['Location-vente', 'Loyer journalier 8.000 Ar', 'Date de fin 30/06/2026', 'Jours de contrat 150', 'Prix total 1.200.000 Ar (8.000 Ar × 150 jours)', 'En cas de panne à la charge du client']],
    ['daily', 'Clause journalière : retour du véhicule', ['Location journalière sans date de fin', 'Loyer journalier 10.000 Ar', 'Date de début 02/03/2026', 'En cas de panne partagée']],
    ['onetime', 'Clause ponctuelle : paiement au retour', ['Location ponctuelle', 'Du 02/03/2026', 'Au 04/03/2026', 'Nombre de jours 3', 'Total à payer 90.000 Ar']],
  ] as const)('gives the terms of a %s dossier and the clauses as edited', (mode, clause, terms) => {
    const text = textOf(buildContractDocument(inputs({ dossier: DOSSIERS[mode], clauses: `1. ${clause}\n\n2. Seconde clause` })));
    for (const term of terms) expect(text).toContain(term);
    expect(text).toContain(`1. ${clause}`);
    expect(text).toContain('2. Seconde clause');
    expect(text).toContain('VORA LOCATION');
    expect(text).toContain('CIN 101 234 567 890 du 01/06/2015 à Antsirabe');
    expect(text).toContain('Né(e) le 03/02/1990 à Ambositra');
    expect(text).toContain('Adresse Lot 12 Isotry');
    expect(text).toContain('Téléphone 034 11 222 33');
    expect(text).toContain('Fait à Antananarivo, le 05/03/2026');
    expect(text).toContain('Le client');
    expect(text).toContain('Pour l’agence');
    if (mode !== 'sale') expect(text).not.toContain('Prix total');
  });

  it('prints the deposits still held, money and documents, and none given back', () => {
    const held = textOf(buildContractDocument(inputs({
      deposits: [
        deposit({}),
        deposit({ id: 2, kind: 'document', amount: 0, document: 'CIN originale' }),
        deposit({ id: 3, kind: 'mvola', amount: 20000, reference: 'MP240302', returned_date: '2026-03-04', returned_amount: 20000 }),
      ],
    })));
    expect(held).toContain('50.000 Ar — Espèces');
    expect(held).toContain('Document laissé : CIN originale');
    expect(held).not.toContain('MP240302');
    expect(textOf(buildContractDocument(inputs({})))).toContain('Aucune caution.');
  });

  it('adds the registered vehicle’s numbers when the dossier is tied to one', () => {
    const vehicle = vehicleOfAnswer([{ id: 3, plate: '1234 TAB', chassis_number: 'ABC123', engine_number: 'ENG9' }, { id: 4, plate: 'x' }], 3);
    const text = textOf(buildContractDocument(inputs({ vehicle })));
    expect(text).toContain('Immatriculation 1234 TAB');
    expect(text).toContain('N° de châssis ABC123');
    expect(text).toContain('N° de moteur ENG9');
    expect(vehicleOfAnswer([{ id: 3, plate: '', chassis_number: 'C' }], 3)).toEqual({ plate: null, chassis_number: 'C', engine_number: null });
    expect(vehicleOfAnswer({ error: 'Route native inconnue' }, 3)).toBeNull();
    expect(textOf(buildContractDocument(inputs({})))).not.toContain('Immatriculation');
  });

  it('escapes every stored text', () => {
    const html = buildContractDocument(inputs({
      dossier: { ...DOSSIERS.daily, name: '<script>alert(1)</script>', brand: 'Moto "R&D"' },
      clauses: '<img src=x onerror=alert(1)>',
      deposits: [deposit({ kind: 'document', document: '<b>carte</b>' })],
      agency: { ...AGENCY, raison_sociale: '<i>Agence</i>' },
    }));
    expect(html).not.toMatch(/<script>|<img|<b>carte|<i>Agence/);
    expect(html).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
    expect(html).toContain('Moto &quot;R&amp;D&quot;');
  });

  it('signs where the agency is: the last part of its address', () => {
    expect(signaturePlace('Lot II A 23, Antananarivo')).toBe('Antananarivo');
    expect(signaturePlace('Toamasina')).toBe('Toamasina');
    expect(signaturePlace(' , ')).toBe('…………………');
  });
});
