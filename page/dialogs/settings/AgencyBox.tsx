import { Building2 } from 'lucide-preact';
import { AGENCY_KEYS, type AgencyIdentity, type AgencyKey } from '../../modes/agencyIdentity';
import { LabelledInput } from '../blocks';

const CAPTIONS: Record<AgencyKey, string> = {
  nom: 'Nom',
  prenoms: 'Prénoms',
  raison_sociale: 'Raison sociale',
  telephone: 'Numéro téléphone',
  adresse: 'Adresse complète',
  email: 'Email',
  nif: 'NIF',
  stat: 'STAT',
};

/** The eight fields of the agency identity, printed at the head of every dossier summary. */
export function AgencyBox({ agency, onChange }: { agency: AgencyIdentity; onChange: (key: AgencyKey, text: string) => void }) {
  return (
    <section class="rounded-2xl border border-slate-200 bg-slate-50/70 p-4" data-testid="agency-box">
      <h3 class="mb-3 flex items-center gap-2 text-sm font-black">
        <Building2 size={16} />
        Agence ou individuel de location
      </h3>
      <div class="grid gap-3 md:grid-cols-2">
        {AGENCY_KEYS.map((key) => (
          <LabelledInput key={key} caption={CAPTIONS[key]} value={agency[key]} onChange={(text) => onChange(key, text)} />
        ))}
      </div>
    </section>
  );
}
