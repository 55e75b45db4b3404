import { Plus, X } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { formatDate } from '../../calc/format';
import type { Dossier } from '../../calc/records';
import { DialogFrame } from '../../dialogs/DialogFrame';
import type { CustomTab } from '../../modes/tabs';
import { daysLeftText, matchesSearch, nextPaperText, paperKindLabel, servicesTotalText, statusText, type PaperAlert, type Vehicle } from './fleetRecords';
import { fleetTabs, type FleetTab } from './fleetTabs';
import { useFleetRegister } from './useFleetRegister';
import { VehicleDetail } from './VehicleDetail';
import { VehicleForm } from './VehicleForm';

export interface FleetRegisterProps {
  open: boolean;
  /** Opened from the home screen's alert line: only the vehicles whose papers are to renew. */
  alertsOnly: boolean;
  dossiers: readonly Dossier[];
  customTabs: readonly CustomTab[];
  /** The tab a new vehicle is put in first. */
  currentTab: string;
  onClose: () => void;
  /** Told after every change, for the lines that count the papers to renew. */
  onChanged: () => void;
}

function AlertList({ alerts, onShow }: { alerts: readonly PaperAlert[]; onShow: (id: number) => void }) {
  if (alerts.length === 0) return null;
  return (
    <section class="rounded-2xl border border-red-200 bg-red-50 p-3" data-testid="fleet-alerts">
      <h3 class="mb-1 text-xs font-black uppercase tracking-wider text-red-700">Papiers à renouveler</h3>
      <ul class="flex flex-col gap-1 text-sm">
        {alerts.map((alert) => (
          <li key={`${alert.vehicle_id}-${alert.kind}`}>
            <button type="button" class="text-left hover:underline" onClick={() => onShow(alert.vehicle_id)}>
              <b>{alert.label}</b> {alert.plate ?? ''} — {paperKindLabel(alert.kind)} jusqu’au {formatDate(alert.valid_until)} ({daysLeftText(alert.days_left)})
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}

function VehicleTable({ tab, vehicles, dossiers, onShow }: { tab: FleetTab; vehicles: readonly Vehicle[]; dossiers: readonly Dossier[]; onShow: (id: number) => void }) {
  return (
    <section class="flex flex-col gap-1" data-testid={`fleet-tab-${tab.id}`}>
      <h3 class="text-xs font-black uppercase tracking-wider text-slate-600">{tab.label}</h3>
      <table class="w-full text-left text-sm">
        <thead>
          <tr class="text-[10px] uppercase tracking-wider text-slate-500">
            <th class="py-1">Modèle</th>
            <th>Immatriculation</th>
            <th>État</th>
            <th>Prochain papier</th>
            <th>Entretiens</th>
          </tr>
        </thead>
        <tbody>
          {vehicles.map((vehicle) => (
            <tr key={vehicle.id} class="cursor-pointer border-t border-slate-200 hover:bg-slate-50" data-vehicle-id={vehicle.id} onClick={() => onShow(vehicle.id)}>
              <td class="py-2 font-bold">
                <button type="button" class="text-left hover:underline" onClick={() => onShow(vehicle.id)}>
                  {vehicle.label}
                </button>
              </td>
              <td>{vehicle.plate ?? '—'}</td>
              <td>{statusText(vehicle, dossiers)}</td>
              <td>{nextPaperText(vehicle)}</td>
              <td>{servicesTotalText(vehicle)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

/** "Parc": the register of the agency's vehicles, a table per tab, each vehicle with its papers and services. */
export function FleetRegister({ open, alertsOnly, dossiers, customTabs, currentTab, onClose, onChanged }: FleetRegisterProps) {
  const register = useFleetRegister(open, onChanged);
  const [search, setSearch] = useState('');
  const tabs = fleetTabs(customTabs);
  const alerted = new Set(register.alerts.map((alert) => alert.vehicle_id));
  const listed = register.vehicles.filter((vehicle) => matchesSearch(vehicle, search) && (!alertsOnly || alerted.has(vehicle.id)));
  const knownIds = new Set(tabs.map((tab) => tab.id));
  const orphanTabs = [...new Set(listed.map((vehicle) => vehicle.type).filter((type) => !knownIds.has(type)))].map((id) => ({ id, label: id }));
  const shownTabs = [...tabs, ...orphanTabs].filter((tab) => listed.some((vehicle) => vehicle.type === tab.id));
  return (
    <>
      <DialogFrame open={open} onClose={onClose} width="56rem" label="Parc des véhicules" testId="dialog-fleet">
        <div class="flex flex-col gap-4">
          <div class="flex items-start justify-between gap-3">
            <div>
              <h2 class="text-lg font-black tracking-tight">Parc des véhicules</h2>
              <p class="text-xs font-bold uppercase tracking-wider text-slate-500">Papiers, entretiens et dossiers de chaque véhicule</p>
            </div>
            <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
              <X size={18} />
            </button>
          </div>
          {register.shown ? (
            <VehicleDetail vehicle={register.shown} dossiers={dossiers} register={register} />
          ) : (
            <>
              <div class="flex flex-wrap items-center gap-2">
                <input
                  class="input-dark min-w-[14rem] flex-1"
                  type="search"
                  placeholder="Rechercher un modèle, une immatriculation, un châssis…"
                  aria-label="Rechercher un véhicule"
                  value={search}
                  onInput={(event) => setSearch((event.currentTarget as HTMLInputElement).value)}
                />
                <button type="button" class="primary-action flex items-center gap-2 rounded-xl px-4 py-3 text-xs font-black" onClick={() => register.openNew(knownIds.has(currentTab) ? currentTab : 'moto')}>
                  <Plus size={14} /> Ajouter un véhicule
                </button>
              </div>
              <AlertList alerts={register.alerts} onShow={register.show} />
              {shownTabs.length === 0 ? (
                <p class="text-sm font-semibold text-slate-600">{register.vehicles.length === 0 ? 'Aucun véhicule enregistré dans le parc.' : 'Aucun véhicule ne correspond.'}</p>
              ) : (
                shownTabs.map((tab) => <VehicleTable key={tab.id} tab={tab} vehicles={listed.filter((vehicle) => vehicle.type === tab.id)} dossiers={dossiers} onShow={register.show} />)
              )}
            </>
          )}
        </div>
      </DialogFrame>
      <VehicleForm
        open={register.form.open}
        editing={register.form.editing}
        ceded={register.form.draft.status === 'cede'}
        draft={register.form.draft}
        tabs={tabs}
        saving={register.form.saving}
        onChange={register.changeDraft}
        onSubmit={register.saveVehicle}
        onClose={register.closeForm}
      />
    </>
  );
}
