import { Trash2, X } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { todayDate } from '../../calc/dates';
import { formatAmount, formatDate } from '../../calc/format';
import { DialogFrame } from '../../dialogs/DialogFrame';
import { showMessage } from '../../dialogs/messageCenter';
import { deleteFollowUp, readFollowUps, recordFollowUp, type ArrearsRow, type FollowUp, type NewFollowUp } from './arrearsData';
import { CHANNELS, channelLabel, promiseStateLabel } from './arrearsLabels';

export const FOLLOW_UP_TITLE = 'Relance';
export const FOLLOW_UP_SAVE = 'Enregistrer la relance';
export const FOLLOW_UP_DELETE_FAILED = 'La relance n’a pas été supprimée.';

interface Entry {
  date: string;
  channel: string;
  note: string;
  promiseDate: string;
  promiseAmount: string;
}

const freshEntry = (): Entry => ({ date: todayDate(), channel: 'appel', note: '', promiseDate: '', promiseAmount: '' });

function requestOf(entry: Entry): NewFollowUp {
  const request: NewFollowUp = { date: entry.date, channel: entry.channel, note: entry.note };
  if (entry.promiseDate !== '' || entry.promiseAmount !== '') {
    request.promise_date = entry.promiseDate;
    request.promise_amount = Number(entry.promiseAmount);
  }
  return request;
}

function FollowUpLine({ followUp, onDelete }: { followUp: FollowUp; onDelete: () => void }) {
  const promise = followUp.promise_date
    ? ` — Promesse : ${formatDate(followUp.promise_date)}, ${formatAmount(followUp.promise_amount)} (${promiseStateLabel(followUp.promise_state)})`
    : '';
  return (
    <li class="flex items-start justify-between gap-2 rounded-lg border border-slate-200 px-3 py-2 text-sm" data-testid="follow-up">
      <span>
        <b>{formatDate(followUp.date)}</b> · {channelLabel(followUp.channel)}
        {followUp.note ? ` · ${followUp.note}` : ''}
        {promise}
      </span>
      <button type="button" class="rounded p-1 text-slate-500 hover:bg-slate-100" aria-label="Supprimer la relance" title="Supprimer" onClick={onDelete}>
        <Trash2 size={14} />
      </button>
    </li>
  );
}

/** A call, visit or message to a late client, with what was promised; the dossier's follow-ups under it. */
export function FollowUpDialog({ row, onClose, onSaved }: { row: ArrearsRow | null; onClose: () => void; onSaved: () => void }) {
  const [entry, setEntry] = useState<Entry>(freshEntry);
  const [followUps, setFollowUps] = useState<FollowUp[]>([]);
  const [saving, setSaving] = useState(false);
  const dossierId = row?.rental_id ?? null;

  const load = async (id: number) => {
    try {
      setFollowUps(await readFollowUps(id));
    } catch (failure) {
      void showMessage(failure instanceof Error ? failure.message : String(failure));
    }
  };
  useEffect(() => {
    setEntry(freshEntry());
    setFollowUps([]);
    if (dossierId !== null) void load(dossierId);
  }, [dossierId]);

  const change = (part: Partial<Entry>) => setEntry((current) => ({ ...current, ...part }));
  const save = async (event: Event) => {
    event.preventDefault();
    if (dossierId === null || saving) return;
    setSaving(true);
    const refusal = await recordFollowUp(dossierId, requestOf(entry)).finally(() => setSaving(false));
    if (refusal) {
      void showMessage(refusal);
      return;
    }
    setEntry(freshEntry());
    await load(dossierId);
    onSaved();
  };
  const remove = async (followUp: FollowUp) => {
    if (!(await deleteFollowUp(followUp.id))) void showMessage(FOLLOW_UP_DELETE_FAILED);
    if (dossierId !== null) await load(dossierId);
    onSaved();
  };
  const field = 'input-light w-full rounded-lg border border-slate-300 px-3 py-2 text-sm';
  return (
    <DialogFrame open={row !== null} onClose={onClose} width="42rem" label={FOLLOW_UP_TITLE} testId="follow-up-dialog">
      <form class="flex flex-col gap-3" onSubmit={(event) => void save(event)}>
        <header class="flex items-center justify-between gap-3">
          <h2 class="text-xl font-black tracking-tight">
            {FOLLOW_UP_TITLE} — {row?.name}
          </h2>
          <button type="button" class="rounded-full p-2 text-slate-500 hover:bg-slate-100" aria-label="Fermer" title="Fermer" onClick={onClose}>
            <X size={20} />
          </button>
        </header>
        <div class="grid gap-3 md:grid-cols-2">
          <label class="text-sm font-bold">
            Date
            <input type="date" class={field} required value={entry.date} onInput={(event) => change({ date: event.currentTarget.value })} data-testid="follow-up-date" />
          </label>
          <label class="text-sm font-bold">
            Canal
            <select class={field} value={entry.channel} onChange={(event) => change({ channel: event.currentTarget.value })} data-testid="follow-up-channel">
              {CHANNELS.map((channel) => (
                <option key={channel.value} value={channel.value}>
                  {channel.label}
                </option>
              ))}
            </select>
          </label>
        </div>
        <label class="text-sm font-bold">
          Note
          <textarea class={field} rows={2} value={entry.note} onInput={(event) => change({ note: event.currentTarget.value })} data-testid="follow-up-note" />
        </label>
        <fieldset class="grid gap-3 rounded-lg border border-slate-200 p-3 md:grid-cols-2">
          <legend class="px-1 text-sm font-black">Promesse de paiement</legend>
          <label class="text-sm font-bold">
            Date promise
            <input type="date" class={field} value={entry.promiseDate} onInput={(event) => change({ promiseDate: event.currentTarget.value })} data-testid="follow-up-promise-date" />
          </label>
          <label class="text-sm font-bold">
            Montant promis
            <input type="number" min="1" class={field} value={entry.promiseAmount} onInput={(event) => change({ promiseAmount: event.currentTarget.value })} data-testid="follow-up-promise-amount" />
          </label>
        </fieldset>
        <div class="flex justify-end">
          <button type="submit" class="primary-action rounded-xl px-4 py-2 text-sm font-black" disabled={saving}>
            {FOLLOW_UP_SAVE}
          </button>
        </div>
        <ul class="flex flex-col gap-2" aria-label="Relances du dossier">
          {followUps.map((followUp) => (
            <FollowUpLine key={followUp.id} followUp={followUp} onDelete={() => void remove(followUp)} />
          ))}
        </ul>
      </form>
    </DialogFrame>
  );
}
