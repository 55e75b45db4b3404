import { Eye, User, Wrench, X } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { formatAmount, fullName } from '../../calc/format';
import type { Client } from '../../calc/records';
import type { ModeKey } from '../../modes/modeTable';
import { DepositFields } from '../../screens/deposits/DepositFields';
import { NO_DEPOSIT, type DepositEntry } from '../../screens/deposits/depositEntry';
import { LabelledInput } from '../blocks';
import { DialogFrame } from '../DialogFrame';
import { dailyTotal, typeOneTimeDays, typeSaleDays, type DossierEntry, type RepairOption } from './dossierEntry';
import { TAKEOVER_START_HINT } from './takeoverDues';

export interface DossierFormProps {
  open: boolean;
  editing: boolean;
  mode: ModeKey;
  modeTitle: string;
  tabLabel: string;
  /** The clients of the current tab, in listing order. */
  tabClients: readonly Client[];
  selectedRate: number;
  entry: DossierEntry;
  saving: boolean;
  onChange: (change: Partial<DossierEntry>) => void;
  /** Opens the client viewer; an id that is no listed client (none chosen) gives the viewer's message. */
  onViewClient: (clientId: number | string) => void;
  onSubmit: () => void;
  onClose: () => void;
  /** The optional deposit taken with a new dossier. */
  deposit?: DepositEntry;
  onDepositChange?: (entry: DepositEntry) => void;
  /** The choice of a vehicle of the register, drawn beside the vehicle's name. */
  vehicleChoice?: ComponentChildren;
}

type FieldProps = Pick<DossierFormProps, 'entry' | 'onChange'>;

const NOTICE: Record<ModeKey, string> = {
  daily: 'Location journalière simple : pas de date de fin et pas de reste client final affiché.',
  onetime: 'Location simple : le client paye une seule fois à la fin du contrat. Le contrat est clôturé automatiquement quand tout est payé.',
  sale: 'Vente location : le reste client passe à 0 après paiement total, puis le contrat est clôturé automatiquement.',
};

const REPAIR_CHOICES: { option: Exclude<RepairOption, ''>; label: string }[] = [
  { option: 'owner', label: 'À la charge du propriétaire' },
  { option: 'client', label: 'À la charge du client' },
  { option: 'reimburse', label: 'À rembourser aux versements' },
];

function FormHeading({ editing, tabLabel, modeTitle, onClose }: { editing: boolean; tabLabel: string; modeTitle: string; onClose: () => void }) {
  return (
    <div class="flex items-start justify-between gap-3">
      <div>
        <h2 class="text-lg font-black tracking-tight">{`${editing ? 'Modifier dossier' : 'Nouveau dossier'} — ${tabLabel}`}</h2>
        <p class="text-xs font-bold uppercase tracking-wider text-slate-500">{modeTitle}</p>
      </div>
      <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
        <X size={18} />
      </button>
    </div>
  );
}

function ClientChoice({ entry, onChange, tabClients, tabLabel, onViewClient }: FieldProps & Pick<DossierFormProps, 'tabClients' | 'tabLabel' | 'onViewClient'>) {
  const choose = (id: string) => {
    const client = tabClients.find((candidate) => String(candidate.id) === id);
    onChange({ client_id: id, name: client ? fullName(client) : '' });
  };
  return (
    <div>
      <label class="label-mini" for="dossier-client">
        <User size={12} />
        Nom & prénom du client
      </label>
      <div class="flex gap-2">
        <select id="dossier-client" class="input-dark w-full" required value={entry.client_id} onChange={(event) => choose((event.currentTarget as HTMLSelectElement).value)}>
          <option value="">{`-- Choisir dans la liste ${tabLabel} --`}</option>
          {tabClients.map((client) => (
            <option key={client.id} value={String(client.id)}>
              {fullName(client)}
            </option>
          ))}
        </select>
        <button
          type="button"
          class="btn-light shrink-0 px-3"
          title="Voir le client"
          aria-label="Voir le client"
          onClick={() => onViewClient(entry.client_id)}
        >
          <Eye size={16} />
        </button>
      </div>
    </div>
  );
}

function SaleFields({ entry, onChange }: FieldProps) {
  return (
    <>
      <LabelledInput caption="Délai de vie en jours hors dimanche" type="number" value={entry.contract_days} onChange={(text) => onChange(typeSaleDays(entry, text))} />
      <LabelledInput caption="Reste jours actuel à payer (ancien contrat depuis cahier)" type="number" value={entry.initial_remaining_days} onChange={(text) => onChange({ initial_remaining_days: text })} />
      {entry.initial_remaining_days.trim() !== '' && (
        <div>
          <LabelledInput
            caption="Vraie date de départ du client (ancien contrat depuis cahier)"
            type="date"
            required
            value={entry.old_real_start_date}
            onChange={(text) => onChange({ old_real_start_date: text })}
          />
          <p class="mt-1 text-xs font-semibold text-slate-500" data-testid="takeover-start-hint">
            {TAKEOVER_START_HINT}
          </p>
        </div>
      )}
    </>
  );
}

function Tick({ caption, checked, onChange }: { caption: string; checked: boolean; onChange: (checked: boolean) => void }) {
  return (
    <label class="flex items-center gap-2 text-sm font-bold">
      <input type="checkbox" checked={checked} onChange={(event) => onChange((event.currentTarget as HTMLInputElement).checked)} />
      {caption}
    </label>
  );
}

function AmountBox({ children }: { children: ComponentChildren }) {
  return <div class="rounded-xl border border-slate-900/20 bg-white/70 px-3 py-2 text-sm font-black">{children}</div>;
}

function RepairAmounts({ entry, onChange, selectedRate }: FieldProps & { selectedRate: number }) {
  if (entry.repair_option === 'owner' || entry.repair_option === 'client') {
    const side = entry.repair_option;
    return (
      <div class="grid gap-3 md:grid-cols-3">
        <LabelledInput caption="Montant minimum" type="number" value={entry[`${side}_min`]} onChange={(text) => onChange({ [`${side}_min`]: text })} />
        <LabelledInput caption="Montant maximum" type="number" value={entry[`${side}_max`]} onChange={(text) => onChange({ [`${side}_max`]: text })} />
        <Tick caption="Tous les montants" checked={entry[`${side}_all`]} onChange={(checked) => onChange({ [`${side}_all`]: checked })} />
      </div>
    );
  }
  if (entry.repair_option === 'reimburse') {
    return (
      <div class="grid gap-3 md:grid-cols-2">
        <LabelledInput caption="Montant total à rembourser" type="number" value={entry.reimbursement_total} onChange={(text) => onChange({ reimbursement_total: text })} />
        <LabelledInput caption="Montant journalier remboursement" type="number" value={entry.reimbursement_daily} onChange={(text) => onChange({ reimbursement_daily: text })} />
        <div class="md:col-span-2">
          <AmountBox>{`Versement total journalier : ${formatAmount(dailyTotal(entry, 'daily', selectedRate))}`}</AmountBox>
        </div>
      </div>
    );
  }
  return null;
}

function DailyFields({ entry, onChange, selectedRate }: FieldProps & { selectedRate: number }) {
  return (
    <>
      <LabelledInput caption="Versement journalier location" type="number" required value={entry.daily_rate} onChange={(text) => onChange({ daily_rate: text })} />
      <section class="flex flex-col gap-3 rounded-2xl border border-slate-900/10 bg-white/50 p-3" aria-label="Achat des matériaux en cas de défaillance ou panne">
        <h3 class="flex items-center gap-2 text-xs font-black uppercase tracking-wider">
          <Wrench size={14} />
          Achat des matériaux en cas de défaillance ou panne
        </h3>
        <div class="flex flex-wrap gap-2">
          {REPAIR_CHOICES.map(({ option, label }) => (
            <button
              key={option}
              type="button"
              class={`choice-btn ${entry.repair_option === option ? 'choice-active' : ''}`}
              aria-pressed={entry.repair_option === option}
              onClick={() => onChange({ repair_option: option })}
            >
              {label}
            </button>
          ))}
        </div>
        <RepairAmounts entry={entry} onChange={onChange} selectedRate={selectedRate} />
      </section>
    </>
  );
}

function OneTimeFields({ entry, onChange }: FieldProps) {
  const total = (Number(entry.contract_days || 0) || 0) * (Number(entry.daily_rate || 0) || 0);
  return (
    <>
      <LabelledInput caption="Nombre de jours de location" type="number" required value={entry.contract_days} onChange={(text) => onChange(typeOneTimeDays(entry, text))} />
      <LabelledInput caption="Tarif par jour" type="number" required value={entry.daily_rate} onChange={(text) => onChange({ daily_rate: text })} />
      <AmountBox>{`Total à payer une seule fois à la fin : ${formatAmount(total)}`}</AmountBox>
    </>
  );
}

/**
 * The notes, and beside them the optional deposit of a new dossier: a button until a deposit is
 * asked for (the form keeps its height), then its fields below.
 */
function DepositBlock({ notes, deposit, onChange }: { notes: ComponentChildren; deposit: DepositEntry; onChange: (entry: DepositEntry) => void }) {
  return (
    <div class="flex flex-col gap-2" data-testid="dossier-deposit-block">
      <div class="flex items-end gap-3">
        <div class="flex-1">{notes}</div>
        {deposit.kind === '' ? (
          <button type="button" class="btn-light" onClick={() => onChange({ ...deposit, kind: 'especes' })}>
            Ajouter une caution
          </button>
        ) : (
          <button type="button" class="btn-dark" onClick={() => onChange(NO_DEPOSIT)}>
            Sans caution
          </button>
        )}
      </div>
      {deposit.kind !== '' && (
        <fieldset class="rounded-2xl border border-slate-900/10 p-3">
          <legend class="label-mini px-1">Caution</legend>
          <DepositFields entry={deposit} onChange={onChange} />
        </fieldset>
      )}
    </div>
  );
}

/** The dialog in which a dossier is opened or changed, in the open mode. */
export function DossierForm(props: DossierFormProps) {
  const { open, editing, mode, entry, onChange, onClose } = props;
  const submit = (event: Event) => {
    event.preventDefault();
    if (!props.saving) props.onSubmit();
  };
  const notes = <LabelledInput caption="Notes" value={entry.notes} onChange={(text) => onChange({ notes: text })} />;
  return (
    <DialogFrame open={open} onClose={onClose} width="48rem" label={editing ? 'Modifier dossier' : 'Nouveau dossier'} testId="dialog-dossierForm">
      <form class="flex flex-col gap-4" onSubmit={submit}>
        <FormHeading editing={editing} tabLabel={props.tabLabel} modeTitle={props.modeTitle} onClose={onClose} />
        <ClientChoice entry={entry} onChange={onChange} tabClients={props.tabClients} tabLabel={props.tabLabel} onViewClient={props.onViewClient} />
        <div class={props.vehicleChoice ? 'grid gap-3 md:grid-cols-2' : undefined}>
          <LabelledInput caption={mode === 'onetime' ? 'Véhicule / matériel loué' : 'Marque et modèle'} required value={entry.brand} onChange={(text) => onChange({ brand: text })} />
          {props.vehicleChoice}
        </div>
        <div class="grid gap-3 md:grid-cols-2">
          <LabelledInput caption="Date de début" type="date" required value={entry.start_date} onChange={(text) => onChange({ start_date: text })} />
          {mode !== 'daily' && <LabelledInput caption="Date fin" type="date" required value={entry.end_date} onChange={(text) => onChange({ end_date: text })} />}
        </div>
        {mode === 'sale' && <SaleFields entry={entry} onChange={onChange} />}
        {mode === 'daily' && <DailyFields entry={entry} onChange={onChange} selectedRate={props.selectedRate} />}
        {mode === 'onetime' && <OneTimeFields entry={entry} onChange={onChange} />}
        {editing || !props.deposit || !props.onDepositChange ? notes : <DepositBlock notes={notes} deposit={props.deposit} onChange={props.onDepositChange} />}
        <p class="text-sm font-bold text-red-600">{NOTICE[mode]}</p>
        <div class="flex gap-3">
          <button type="button" class="btn-dark" onClick={onClose}>
            Annuler
          </button>
          <button type="submit" class="btn-light" disabled={props.saving}>
            {editing ? 'Mettre à jour' : 'Lancer location'}
          </button>
        </div>
      </form>
    </DialogFrame>
  );
}
