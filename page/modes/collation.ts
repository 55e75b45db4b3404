const frenchCollator = new Intl.Collator('fr', { sensitivity: 'base', numeric: true });

/** French order, ignoring case and accents, runs of digits compared by value. */
export function frenchCompare(a: string, b: string): number {
  return frenchCollator.compare(a, b);
}
