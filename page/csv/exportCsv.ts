import type { CashReport } from '../dialogs/cashJournal/cashReport';
import type { ModeKey } from '../modes/modeTable';
import type { ArrearsRow } from '../screens/arrears/arrearsData';
import { arrearsCsvRows, arrearsFileName } from '../screens/arrears/arrearsCsv';
import type { RowFigures, TableTotals } from '../screens/tableFigures';
import { csvText } from './csvText';
import { dossiersCsvRows, dossiersFileName } from './dossiersCsv';
import { journalCsvRows, journalFileName } from './journalCsv';
import { saveCsvFile } from './saveCsvFile';

function reportFailure(failure: unknown) {
  console.error('VORA : export CSV impossible.', failure);
}

/** The dossier table as shown, saved as DOSSIERS_{mode}_{today}.csv. */
export function exportDossiersCsv(mode: ModeKey, rows: readonly RowFigures[], totals: TableTotals): void {
  saveCsvFile(csvText(dossiersCsvRows(mode, rows, totals)), dossiersFileName(mode)).catch(reportFailure);
}

/** The cash journal of the period, saved as JOURNAL_CAISSE_{from}_{to}.csv. */
export function exportJournalCsv(report: CashReport): void {
  saveCsvFile(csvText(journalCsvRows(report)), journalFileName(report.from, report.to)).catch(reportFailure);
}

/** The late dossiers as listed in the arrears panel, saved as RETARDS_{mode}_{day}.csv. */
export function exportArrearsCsv(mode: ModeKey, day: string, rows: readonly ArrearsRow[]): void {
  saveCsvFile(csvText(arrearsCsvRows(rows)), arrearsFileName(mode, day)).catch(reportFailure);
}
