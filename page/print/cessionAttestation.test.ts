import { describe, expect, it } from 'vitest';
import { emptyAgencyIdentity } from '../modes/agencyIdentity';
import type { Vehicle } from '../screens/fleet/fleetRecords';
import { buildCessionAttestation } from './cessionAttestation';

const VEHICLE = {
  id: 1, type: 'moto', label: 'Honda <CG> & "125"', plate: '1234 TBA', chassis_number: 'ME4JC', engine_number: null, colour: '',
  status: 'cede', ceded_rental_id: 3, ceded_date: '2027-03-14',
} as unknown as Vehicle;

const INPUTS = {
  dossier: { id: 3, name: 'RAKOTO <Jean>', start_date: '2026-01-05', end_date: '2027-03-10', contract_days: 370, daily_rate: 10000 },
  client: null,
  vehicle: VEHICLE,
  agency: { ...emptyAgencyIdentity(), nom: 'RABE', prenoms: 'Koto' },
  totalPaid: 3700000,
  closingDate: '2027-03-14',
  today: '2027-03-15',
};

describe('the handover attestation', () => {
  const html = buildCessionAttestation(INPUTS);

  it('writes the values as text, with a dash for what is not known', () => {
    expect(html).toContain('Modèle : <b>Honda &lt;CG&gt; &amp; &quot;125&quot;</b>');
    expect(html).toContain('Nom : <b>RAKOTO &lt;Jean&gt;</b>');
    expect(html).not.toContain('<Jean>');
    expect(html).toContain('Numéro de moteur : —');
    expect(html).toContain('Couleur : —');
    expect(html).toContain('CIN : — du — à —');
  });

  it('gives the contract, the amounts and the dates as the agency reads them, and room for both signatures', () => {
    expect(html).toContain('Tarif journalier : 10.000 Ar');
    expect(html).toContain('Total versé : <b>3.700.000 Ar</b>');
    expect(html).toContain('Date de clôture : 14/03/2027');
    expect(html).toContain('<b>RABE Koto</b>');
    expect(html).toContain('Fait le 15/03/2027, en deux exemplaires.');
    expect(html).toContain('<div class="signature">Le client</div><div class="signature">Pour l\'agence</div>');
    expect(html).toContain('size: A4');
    expect(html).not.toContain('<script');
  });
});
