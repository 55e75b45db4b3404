/** One line of an imported sheet, read and checked: its client and, with contract values, its dossier. */
import { inclusiveDays, workingDaysBetween } from '../../../calc/dates';
import { DAILY_FLAG, ONE_TIME_FLAG } from '../../../calc/notes';
import { parseCustomTabs } from '../../../modes/customTabs';
import { tabIdSlug } from '../../../modes/slug';
import { BIKE_TAB, DAILY_TABS, MOTO_TAB, ONE_TIME_TABS } from '../../../modes/tabs';
import { isPlainObject } from '../../recordValues';
import { TAKEOVER_FLAG } from '../dossierRoutes';
import { folded, readSheetAmount, readSheetDate, readSheetDays } from './sheetValues';

export type ImportMode = 'sale' | 'daily' | 'onetime';

export interface LineError {
  column: string;
  line: number;
  message: string;
}

export interface ImportedClient {
  nom: string;
  prenoms: string;
  cin: string;
  phone: string;
  address: string;
  rental_type: string;
}

export interface ImportedDossier {
  mode: ImportMode;
  type: string;
  brand: string;
  daily_rate: number;
  start_date: string;
  end_date: string;
  contract_days: number;
  remaining_days: number | null;
  due_from: string;
}

export interface ImportLine {
  line: number;
  client: ImportedClient;
  dossier: ImportedDossier | null;
}

export interface Tab {
  id: string;
  label: string;
}

export type AgencyTabs = Record<ImportMode, Tab[]>;

/** The dossier form keeps a daily rental open this many days. */
const DAILY_CONTRACT_DAYS = 36500;

const DOSSIER_MEMBERS = ['brand', 'daily_rate', 'start_date', 'end_date', 'contract_days', 'remaining_days', 'due_from'];
const ALL_MEMBERS = ['nom', 'prenoms', 'cin', 'phone', 'address', 'mode', 'type', ...DOSSIER_MEMBERS];

/** The sale tabs with the agency's own (setting `rental_custom_tabs`), the daily tab, the one-time tabs. */
export function agencyTabs(customTabsText: string | undefined): AgencyTabs {
  const custom = parseCustomTabs(customTabsText, [], []).map(({ id, label }) => ({ id, label }));
  return {
    sale: [MOTO_TAB, BIKE_TAB, ...custom].map(({ id, label }) => ({ id, label })),
    daily: DAILY_TABS.map(({ id, label }) => ({ id, label })),
    onetime: ONE_TIME_TABS.map(({ id, label }) => ({ id, label })),
  };
}

/** "vente", "journaliere", "ponctuelle" (case, accents and blanks ignored); empty text is "vente". */
export function readImportMode(text: string): ImportMode | null {
  const word = folded(text);
  if (['', 'vente', 'ventelocation', 'sale'].includes(word)) return 'sale';
  if (['journaliere', 'locationjournaliere', 'daily'].includes(word)) return 'daily';
  if (['ponctuelle', 'onetime'].includes(word)) return 'onetime';
  return null;
}

function slug(text: string): string {
  return tabIdSlug(text, 0);
}

/** The mode's tab named by its id or its label; the mode's first tab for empty text. */
export function findTab(tabs: AgencyTabs, mode: ImportMode, text: string): Tab | null {
  if (folded(text) === '') return tabs[mode][0];
  const wanted = slug(text);
  return tabs[mode].find((tab) => text === tab.id || wanted === tab.id || wanted === slug(tab.label)) ?? null;
}

/** The text of a cell: a text trimmed, a number written as a sheet shows it. */
function cellText(row: unknown, name: string): string {
  if (!isPlainObject(row)) return '';
  const value = row[name];
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return typeof value === 'string' ? value.trim() : '';
}

const inGuillemets = (value: string) => `« ${value} »`;

class LineReader {
  readonly errors: LineError[] = [];
  constructor(private readonly row: unknown, private readonly line: number) {}

  text(name: string): string {
    return cellText(this.row, name);
  }

  refuse(column: string, message: string): void {
    this.errors.push({ column, line: this.line, message });
  }

  date(name: string): string | null {
    const value = this.text(name);
    if (value === '') return '';
    const date = readSheetDate(value);
    if (date === null) this.refuse(name, `Date illisible : ${inGuillemets(value)}.`);
    return date;
  }

  days(name: string): number | null {
    const value = this.text(name);
    if (value === '') return null;
    const days = readSheetDays(value);
    if (days === null) this.refuse(name, `Nombre de jours illisible : ${inGuillemets(value)}.`);
    return days;
  }

  hasAnyOf(names: readonly string[]): boolean {
    return names.some((name) => this.text(name) !== '');
  }
}

function readClient(reader: LineReader): ImportedClient {
  const client = {
    nom: reader.text('nom'),
    prenoms: reader.text('prenoms'),
    cin: reader.text('cin'),
    phone: reader.text('phone'),
    address: reader.text('address'),
    rental_type: '',
  };
  if (client.nom === '') reader.refuse('nom', 'Nom obligatoire.');
  if (client.prenoms === '') reader.refuse('prenoms', 'Prénoms obligatoires.');
  return client;
}

function readRate(reader: LineReader, dossier: ImportedDossier): void {
  const rate = reader.text('daily_rate');
  if (rate === '') return reader.refuse('daily_rate', 'Tarif obligatoire.');
  const amount = readSheetAmount(rate);
  if (amount === null) return reader.refuse('daily_rate', `Tarif illisible : ${inGuillemets(rate)}.`);
  dossier.daily_rate = amount;
}

function readDates(reader: LineReader, dossier: ImportedDossier): void {
  const start = reader.date('start_date');
  const end = reader.date('end_date');
  const due = reader.date('due_from');
  if (start !== null) dossier.start_date = start;
  if (end !== null) dossier.end_date = end;
  if (due !== null) dossier.due_from = due;
  if (start === '') reader.refuse('start_date', 'Date début obligatoire.');
  if (start && end && end < start) reader.refuse('end_date', `Date fin avant la date début : ${inGuillemets(reader.text('end_date'))}.`);
}

/** The contract days as the dossier form counts them in each mode. */
function readContractDays(reader: LineReader, dossier: ImportedDossier): void {
  const given = reader.days('contract_days');
  dossier.remaining_days = reader.days('remaining_days');
  if (dossier.remaining_days !== null && dossier.mode !== 'sale') {
    reader.refuse('remaining_days', 'Reste (jours) possible seulement pour un contrat de vente.');
  }
  if (dossier.mode === 'daily') {
    dossier.end_date = '';
    dossier.contract_days = DAILY_CONTRACT_DAYS;
  } else if (dossier.mode === 'onetime') {
    const days = given ?? inclusiveDays(dossier.start_date, dossier.end_date);
    dossier.contract_days = days === 0 ? 1 : days;
  } else if (dossier.remaining_days !== null) {
    dossier.contract_days = dossier.remaining_days;
  } else {
    dossier.contract_days = given ?? workingDaysBetween(dossier.start_date, dossier.end_date);
    if (reader.text('contract_days') === '' && reader.text('end_date') === '') reader.refuse('contract_days', 'Jours ou date fin obligatoire.');
  }
}

function readDossier(reader: LineReader, tabs: AgencyTabs, client: ImportedClient): ImportedDossier | null {
  const modeText = reader.text('mode');
  const mode = readImportMode(modeText);
  if (mode === null) reader.refuse('mode', `Mode inconnu : ${inGuillemets(modeText)}.`);
  const typeText = reader.text('type');
  const tab = mode === null ? null : findTab(tabs, mode, typeText);
  if (mode !== null && tab === null) reader.refuse('type', `Onglet inconnu : ${inGuillemets(typeText)}.`);
  const dossier: ImportedDossier = {
    mode: mode ?? 'sale',
    type: tab?.id ?? '',
    brand: '',
    daily_rate: 0,
    start_date: '',
    end_date: '',
    contract_days: 0,
    remaining_days: null,
    due_from: '',
  };
  client.rental_type = dossier.type;
  if (!reader.hasAnyOf(DOSSIER_MEMBERS)) return null;
  dossier.brand = reader.text('brand');
  readRate(reader, dossier);
  readDates(reader, dossier);
  readContractDays(reader, dossier);
  return dossier;
}

export interface CheckedLine {
  /** Null for a line of blank cells, or a line refused. */
  line: ImportLine | null;
  errors: LineError[];
}

/** One row of the request; `position` is its line number when the row gives none, `today` the departure of a takeover without "Dû à partir du". */
export function checkLine(row: unknown, position: number, tabs: AgencyTabs, today: string): CheckedLine {
  const stated = isPlainObject(row) ? Number(row.line) : NaN;
  const line = Number.isFinite(stated) ? Math.trunc(stated) : position;
  const reader = new LineReader(row, line);
  if (!reader.hasAnyOf(ALL_MEMBERS)) return { line: null, errors: [] };
  const client = readClient(reader);
  const dossier = readDossier(reader, tabs, client);
  if (dossier && dossier.remaining_days !== null && dossier.due_from === '') dossier.due_from = today;
  if (reader.errors.length > 0) return { line: null, errors: reader.errors };
  return { line: { line, client, dossier }, errors: [] };
}

/** The request body the dossier form would send for this dossier. */
export function dossierFormBody(dossier: ImportedDossier, clientId: number, name: string): Record<string, unknown> {
  const takeover = dossier.remaining_days !== null;
  let notes = '';
  if (dossier.mode === 'daily') notes = DAILY_FLAG;
  if (dossier.mode === 'onetime') notes = ONE_TIME_FLAG;
  if (takeover) notes = `${TAKEOVER_FLAG}|DEPART=${dossier.due_from}`;
  return {
    client_id: clientId,
    name,
    brand: dossier.brand,
    daily_rate: dossier.daily_rate,
    type: dossier.type,
    start_date: dossier.start_date,
    end_date: dossier.end_date,
    contract_days: dossier.contract_days,
    initial_remaining_days: takeover ? dossier.remaining_days : null,
    old_real_start_date: takeover ? dossier.due_from : null,
    notes,
  };
}
