import { FileSpreadsheet } from 'lucide-preact';

/** The "Exporter CSV" button of the dossier table and of the cash journal. */
export function ExportCsvButton({ onExport, disabled, testId }: { onExport: () => void; disabled?: boolean; testId?: string }) {
  return (
    <button
      type="button"
      class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold disabled:cursor-not-allowed disabled:opacity-40"
      onClick={onExport}
      disabled={disabled}
      data-testid={testId}
    >
      <FileSpreadsheet size={16} />
      Exporter CSV
    </button>
  );
}
