/** A tab id made from a label: "Tuk Tuk 2" gives tuk_tuk_2, "VÉLO" gives velo. */
export function tabIdSlug(label: string, nowMs: number = Date.now()): string {
  const slug = label
    .trim()
    .toLowerCase()
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^a-z0-9]+/g, '_')
    .replace(/^_+|_+$/g, '');
  return slug || `onglet_${nowMs}`;
}
