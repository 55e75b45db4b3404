import { refused, type RouteAnswer } from './routeCall';

export const COPIES_NEED_THE_APPLICATION =
  'Copies automatiques indisponibles en mode navigateur : elles sont des fichiers que seule l’application installée peut écrire et lire.';

/**
 * The routes of the automatic copies (list, restore, store condition and
 * recovery, second folder): the browser keeps no file, so each is refused
 * with 501 and a French reason.
 */
export function copiesRefused(): RouteAnswer {
  return refused(501, COPIES_NEED_THE_APPLICATION);
}
