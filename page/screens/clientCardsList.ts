import { fullName } from '../calc/format';
import type { Client } from '../calc/records';

export const CLIENT_CARDS_SHOWN = 6;

export function clientsOfTab(clients: readonly Client[], tabId: string): Client[] {
  return clients.filter((client) => !client.rental_type || client.rental_type === tabId);
}

/** The first six clients of the tab whose full name holds the search text as typed. */
export function clientCards(clients: readonly Client[], tabId: string, searchText: string): Client[] {
  const wanted = searchText.toLowerCase();
  const blank = searchText.trim() === '';
  return clientsOfTab(clients, tabId)
    .filter((client) => blank || fullName(client).toLowerCase().includes(wanted))
    .slice(0, CLIENT_CARDS_SHOWN);
}
