import type { CopyCounts, SecondFolderState, StoredCopy } from './copiesPort';

const REASONS: Record<string, string> = {
  quotidienne: 'Quotidienne',
  'avant-restauration': 'Avant restauration',
  'avant-reinitialisation': 'Avant réinitialisation',
  'avant-reduction': 'Avant réduction des photos',
  'avant-import': 'Avant import',
};

export function reasonLabel(reason: string): string {
  return REASONS[reason] ?? reason;
}

/** "2027-03-14 08:15" → "14/03/2027 à 08:15". */
export function madeAtLabel(madeAt: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}:\d{2})$/.exec(madeAt);
  return match ? `${match[3]}/${match[2]}/${match[1]} à ${match[4]}` : madeAt;
}

/** Bytes as "840 Ko" or "61,4 Mo". */
export function sizeLabel(bytes: number): string {
  if (bytes < 1024 * 1024) return `${Math.max(1, Math.round(bytes / 1024))} Ko`;
  return `${(bytes / (1024 * 1024)).toFixed(1).replace('.', ',')} Mo`;
}

function counted(count: number, one: string, many: string): string {
  return `${count} ${count === 1 ? one : many}`;
}

export function countsLabel(counts: CopyCounts | null): string {
  if (!counts) return 'illisible';
  return [counted(counts.clients, 'client', 'clients'), counted(counts.dossiers, 'dossier', 'dossiers'), counted(counts.payments, 'paiement', 'paiements')].join(' · ');
}

export function copyLabel(copy: StoredCopy): string {
  return `${madeAtLabel(copy.made_at)} — ${reasonLabel(copy.reason)}`;
}

/** The main screen's quiet line, or null while a copy reached the second folder less than 7 days ago. */
export function secondFolderWarning(state: SecondFolderState | null): string | null {
  if (!state?.warning || state.days_without_copy === null) return null;
  return `Aucune copie hors de cet ordinateur depuis ${counted(state.days_without_copy, 'jour', 'jours')}`;
}

/** What the settings say of the second folder. */
export function secondFolderStatus(state: SecondFolderState): string {
  if (!state.folder) return 'Aucun second dossier choisi : les copies restent sur cet ordinateur.';
  const last = state.last_written_at ? `Dernière copie écrite le ${madeAtLabel(state.last_written_at)}.` : 'Aucune copie écrite pour l’instant.';
  return state.failure ? `${last} Dernier essai sans succès : ${state.failure}.` : last;
}

export function restoreQuestion(copy: StoredCopy): string {
  return `La copie du ${madeAtLabel(copy.made_at)} (${countsLabel(copy.counts)}) remplacera toutes les données actuelles : clients, contrats, historiques et paramètres. Les données actuelles seront d’abord copiées. Continuer ?`;
}

export const MESSAGE_COPY_RESTORED = 'Copie restaurée.';
