/** Nearest whole number (halves upward), "." between groups of three digits, then " Ar". */
export function formatAmount(value: unknown): string {
  const number = Number(value);
  const rounded = Number.isFinite(number) ? Math.round(number) : 0;
  const digits = BigInt(Math.abs(rounded)).toString();
  const grouped = digits.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
  return `${rounded < 0 ? '-' : ''}${grouped} Ar`;
}

/** dd/mm/yyyy, or "—" when there is no date. */
export function formatDate(text: string | null | undefined): string {
  if (!text) return '—';
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(text);
  if (!match) return text;
  return `${match[3]}/${match[2]}/${match[1]}`;
}

export interface NamedClient {
  nom?: string | null;
  prenoms?: string | null;
}

export function fullName(client: NamedClient): string {
  return `${client.nom ?? ''} ${client.prenoms ?? ''}`.trim().replace(/ +/g, ' ');
}
