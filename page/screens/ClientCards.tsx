import { Eye, Pencil, Plus, Search, Trash2 } from 'lucide-preact';
import { fullName } from '../calc/format';
import type { Client } from '../calc/records';
import { clientCards, clientsOfTab } from './clientCardsList';
import { LOADING_CLIENTS } from './loadingTexts';

interface ClientCardsProps {
  clients: Client[];
  /** The first reading of the lists has not answered yet. */
  loading: boolean;
  tabId: string;
  tabLabel: string;
  searchText: string;
  onSearch: (text: string) => void;
  onAdd: () => void;
  onView: (client: Client) => void;
  onEdit: (client: Client) => void;
  onDelete: (client: Client) => void;
}

interface ClientCardProps {
  client: Client;
  onView: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

function ClientCard({ client, onView, onEdit, onDelete }: ClientCardProps) {
  return (
    <div class="flex items-start justify-between gap-2 rounded-2xl bg-yellow-200 px-4 py-3 raised-line" data-testid="client-card">
      <div class="min-w-0">
        <div class="truncate font-black uppercase italic">{fullName(client)}</div>
        <div class="font-mono text-xs">CIN: {client.cin || '—'}</div>
      </div>
      <div class="flex shrink-0 gap-1">
        <button type="button" class="rounded-lg bg-white/80 p-1.5 hover:bg-white" title="Voir" aria-label="Voir" onClick={onView}>
          <Eye size={14} />
        </button>
        <button type="button" class="rounded-lg bg-white/80 p-1.5 hover:bg-white" title="Modifier" aria-label="Modifier" onClick={onEdit}>
          <Pencil size={14} />
        </button>
        <button type="button" class="rounded-lg bg-red-600 p-1.5 text-white hover:bg-red-700" title="Supprimer client" aria-label="Supprimer client" onClick={onDelete}>
          <Trash2 size={14} />
        </button>
      </div>
    </div>
  );
}

export function ClientCards({ clients, loading, tabId, tabLabel, searchText, onSearch, onAdd, onView, onEdit, onDelete }: ClientCardsProps) {
  const shown = clientCards(clients, tabId, searchText);
  const noneInTab = clientsOfTab(clients, tabId).length === 0;
  return (
    <section class="panel-card rounded-3xl p-5" data-testid="client-cards">
      <div class="flex flex-wrap items-end justify-between gap-3">
        <div>
          <p class="text-[10px] font-black uppercase tracking-[0.2em] text-slate-500">RENSEIGNEMENT CLIENT LOCATION</p>
          <h2 class="text-lg font-black">Fiches clients — {tabLabel}</h2>
        </div>
        <div class="flex flex-wrap items-center gap-2">
          <label class="relative">
            <Search size={16} class="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-slate-500" />
            <input
              class="input-dark w-64 py-2 pl-9"
              placeholder="Recherche client par nom ou prénom..."
              value={searchText}
              onInput={(event) => onSearch((event.currentTarget as HTMLInputElement).value)}
            />
          </label>
          <button type="button" class="primary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-black" onClick={onAdd}>
            <Plus size={16} />
            Ajouter client
          </button>
        </div>
      </div>
      {loading ? (
        <p class="mt-4 text-sm font-semibold text-slate-500" role="status" data-testid="clients-loading">
          {LOADING_CLIENTS}
        </p>
      ) : noneInTab ? (
        <p class="mt-4 text-sm font-semibold text-slate-500">Aucun client enregistré pour cette section.</p>
      ) : (
        <div class="mt-4 grid gap-3 md:grid-cols-3">
          {shown.map((client) => (
            <ClientCard
              key={client.id}
              client={client}
              onView={() => onView(client)}
              onEdit={() => onEdit(client)}
              onDelete={() => onDelete(client)}
            />
          ))}
        </div>
      )}
    </section>
  );
}
