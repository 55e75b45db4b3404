import { sizeLabel } from '../copies/copyTexts';
import type { ReductionProgress, ReductionResult } from './reducePhotos';

export const REDUCE_BUTTON = 'Réduire les photos';

export const REDUCTION_QUESTION =
  'Les photos des pièces justificatives enregistrées seront réduites à 1600 pixels de côté (JPEG), lisibles comme avant. Une copie de la base est faite d’abord : les photos d’origine y restent. Continuer ?';

export function progressLabel({ done, total }: ReductionProgress): string {
  return `Réduction des photos : ${done} / ${total} ${total === 1 ? 'client' : 'clients'}`;
}

function counted(count: number, one: string, many: string): string {
  return `${count} ${count === 1 ? one : many}`;
}

/** What the person is told at the end: what was shrunk, the space saved, where the originals are. */
export function resultMessage(result: ReductionResult): string {
  const kept = result.copyName ? ` Les photos d’origine restent dans la copie « ${result.copyName} ».` : '';
  const done =
    result.photos === 0
      ? 'Aucune photo à réduire : toutes sont déjà à la taille de lecture.'
      : `Photos réduites : ${counted(result.photos, 'photo', 'photos')} de ${counted(result.clients, 'client', 'clients')}, ${sizeLabel(result.savedBytes)} gagnés.`;
  const stopped = result.stoppedOn ? ` Réduction arrêtée au client ${result.stoppedOn.name} : ${result.stoppedOn.error}` : '';
  return done + stopped + kept;
}

export function refusedMessage(error: string): string {
  return `Réduction des photos impossible, rien n’a été changé : ${error}`;
}
