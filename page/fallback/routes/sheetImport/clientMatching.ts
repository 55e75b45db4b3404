/**
 * Which client an imported line names: one of the register (same card number, blanks
 * removed; or same surname, first names and phone, case and blanks ignored), one an
 * earlier line of the sheet brings, or a new one.
 */
import { fullName } from '../../../calc/format';
import { numberOf, textOf, type StoredRecord } from '../../recordValues';
import type { ImportedClient } from './importLine';
import { folded, withoutBlanks } from './sheetValues';

export interface ClientChoice {
  existingId: number | null;
  /** Else the index among the sheet's new clients. */
  newClient: number;
  /** The client's full name, as a dossier shows it. */
  name: string;
}

interface Known extends ClientChoice {
  card: string;
}

const nameAndPhone = (nom: string, prenoms: string, phone: string) => `${folded(nom)}\u001f${folded(prenoms)}\u001f${withoutBlanks(phone)}`;

export class ClientMatcher {
  readonly newClients: ImportedClient[] = [];
  private readonly byCard = new Map<string, Known>();
  private readonly byNameAndPhone = new Map<string, Known>();
  private readonly matched = new Set<number>();

  /** Read newest first, so that of two clients sharing a card or a name the oldest, remembered last, is chosen. */
  constructor(register: readonly StoredRecord[]) {
    const newestFirst = [...register].sort((a, b) => numberOf(b.id) - numberOf(a.id));
    for (const record of newestFirst) {
      const client = { nom: textOf(record.nom), prenoms: textOf(record.prenoms), cin: textOf(record.cin), phone: textOf(record.phone) };
      this.remember(client, { existingId: numberOf(record.id), newClient: 0, name: fullName(client), card: withoutBlanks(client.cin) });
    }
  }

  get matchedCount(): number {
    return this.matched.size;
  }

  choose(client: ImportedClient): ClientChoice {
    const known = this.find(client);
    if (known) {
      if (known.existingId !== null) this.matched.add(known.existingId);
      return { existingId: known.existingId, newClient: known.newClient, name: known.name };
    }
    const fresh: Known = { existingId: null, newClient: this.newClients.length, name: fullName(client), card: withoutBlanks(client.cin) };
    this.newClients.push(client);
    this.remember(client, fresh);
    return { existingId: null, newClient: fresh.newClient, name: fresh.name };
  }

  private remember(client: Pick<ImportedClient, 'nom' | 'prenoms' | 'phone'>, known: Known): void {
    if (known.card !== '') this.byCard.set(known.card, known);
    this.byNameAndPhone.set(nameAndPhone(client.nom, client.prenoms, client.phone), known);
  }

  private find(client: ImportedClient): Known | undefined {
    const card = withoutBlanks(client.cin);
    const byCard = card === '' ? undefined : this.byCard.get(card);
    if (byCard) return byCard;
    const byName = this.byNameAndPhone.get(nameAndPhone(client.nom, client.prenoms, client.phone));
    // Two card numbers that differ are two people, whatever their names.
    if (byName && card !== '' && byName.card !== '' && byName.card !== card) return undefined;
    return byName;
  }
}
