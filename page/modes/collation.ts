const frenchLabelCollator = new Intl.Collator('fr', { sensitivity: 'base', numeric: true });
const frenchNameCollator = new Intl.Collator('fr', { sensitivity: 'base' });

/** Order of tab labels: French, ignoring case and accents, runs of digits compared by value (MOTO 2 before MOTO 10). */
export function frenchCompare(a: string, b: string): number {
  return frenchLabelCollator.compare(a, b);
}

/** Order of client names in the dossier table: French, ignoring case and accents; digits compare as characters. */
export function frenchNameCompare(a: string, b: string): number {
  return frenchNameCollator.compare(a, b);
}
