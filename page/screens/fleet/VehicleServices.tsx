import { Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { todayDate } from '../../calc/dates';
import { formatAmount, formatDate } from '../../calc/format';
import { LabelledInput } from '../../dialogs/blocks';
import { SelectField } from './SelectField';
import { SERVICE_KINDS, serviceKindLabel, type Service, type ServiceKind } from './fleetRecords';
import { wholeOrNull } from './vehicleDraft';

interface VehicleServicesProps {
  services: readonly Service[];
  totalCost: number;
  /** Answers true once the service is recorded, so that the form is emptied. */
  onAdd: (service: Record<string, unknown>) => Promise<boolean>;
  onDelete: (service: Service) => void;
}

function emptyDraft() {
  return { date: todayDate(), kind: 'vidange' as ServiceKind, cost: '', odometer: '', garage: '', note: '' };
}

/** A vehicle's service log, newest first, its total cost and the small form that records one. */
export function VehicleServices({ services, totalCost, onAdd, onDelete }: VehicleServicesProps) {
  const [draft, setDraft] = useState(emptyDraft);
  const change = (partial: Partial<ReturnType<typeof emptyDraft>>) => setDraft((previous) => ({ ...previous, ...partial }));
  const submit = async (event: Event) => {
    event.preventDefault();
    if (await onAdd({ ...draft, cost: wholeOrNull(draft.cost) ?? 0, odometer: wholeOrNull(draft.odometer) })) setDraft(emptyDraft());
  };
  return (
    <section class="flex flex-col gap-2" data-testid="vehicle-services">
      <h3 class="text-sm font-black tracking-wider">
        Entretiens et réparations — total <span data-testid="services-total">{formatAmount(totalCost)}</span>
      </h3>
      {services.length === 0 ? (
        <p class="text-sm text-slate-600">Aucun entretien enregistré.</p>
      ) : (
        <ul class="flex flex-col gap-1">
          {services.map((service) => (
            <li key={service.id} class="flex items-center justify-between gap-2 rounded-xl border border-slate-200 px-3 py-2 text-sm">
              <span>
                {formatDate(service.date)} — <b>{serviceKindLabel(service.kind)}</b> — {formatAmount(service.cost)}
                {service.odometer !== null ? ` — ${service.odometer} km` : ''}
                {service.garage ? ` — ${service.garage}` : ''}
                {service.note ? ` · ${service.note}` : ''}
              </span>
              <button type="button" class="rounded-lg p-1.5 hover:bg-slate-100" aria-label="Supprimer l’entretien" title="Supprimer" onClick={() => onDelete(service)}>
                <Trash2 size={14} />
              </button>
            </li>
          ))}
        </ul>
      )}
      <form class="grid gap-2 md:grid-cols-3" onSubmit={(event) => void submit(event)} aria-label="Ajouter un entretien">
        <LabelledInput caption="Date de l’entretien" type="date" required value={draft.date} onChange={(date) => change({ date })} />
        <SelectField caption="Type d’entretien" value={draft.kind} choices={SERVICE_KINDS.map((entry) => ({ value: entry.kind, label: entry.label }))} onChange={(kind) => change({ kind })} />
        <LabelledInput caption="Coût (Ar)" type="number" value={draft.cost} onChange={(cost) => change({ cost })} />
        <LabelledInput caption="Compteur (km)" type="number" value={draft.odometer} onChange={(odometer) => change({ odometer })} />
        <LabelledInput caption="Garage" value={draft.garage} onChange={(garage) => change({ garage })} />
        <LabelledInput caption="Note" value={draft.note} onChange={(note) => change({ note })} />
        <div class="flex items-end md:col-span-3">
          <button type="submit" class="btn-light">
            Ajouter l’entretien
          </button>
        </div>
      </form>
    </section>
  );
}
