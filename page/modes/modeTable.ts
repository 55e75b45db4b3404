export type ModeKey = 'sale' | 'daily' | 'onetime';

export interface AppMode {
  key: ModeKey;
  title: string;
  subtitle: string;
  description: string;
  themeClass: string;
  icon: 'shell' | 'calendar' | 'car';
  entryTab: string;
}

/** The three application modes, in the order of the home screen's cards. */
export const MODES: readonly AppMode[] = [
  {
    key: 'sale',
    title: 'VENTE LOCATION',
    subtitle: 'Contrats avec échéance et reste client',
    description:
      'Interface originale du système moto/bicyclette avec tranches, versements et clôture automatique.',
    themeClass: 'sage-app',
    icon: 'shell',
    entryTab: 'moto',
  },
  {
    key: 'daily',
    title: 'LOCATION JOURNALIERE SIMPLE',
    subtitle: 'Location longue durée sans date de fin',
    description:
      'Suivi des versements journaliers, sans reste client final, avec gestion achat matériel / panne.',
    themeClass: 'violet-app',
    icon: 'calendar',
    entryTab: 'daily_simple',
  },
  {
    key: 'onetime',
    title: 'LOCATION SIMPLE A PAYER UNE SEULE FOIS',
    subtitle: 'Voiture, moto, tuctuc, bicyclette, autres',
    description: 'Contrat de jours de location avec règlement unique à la fin du contrat.',
    themeClass: 'blue-yellow-app',
    icon: 'car',
    entryTab: 'one_time_voiture',
  },
];

export function modeByKey(key: ModeKey): AppMode {
  return MODES.find((mode) => mode.key === key)!;
}
