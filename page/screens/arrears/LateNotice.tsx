import { AlarmClock } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import type { ModeKey } from '../../modes/modeTable';
import { readArrears, type ArrearsRow } from './arrearsData';
import { lateNoticeText } from './arrearsLabels';

/** The home screen's quiet line when dossiers are late by more than 7 days; it opens their list. */
export function LateNotice({ onOpen }: { onOpen: (mode: ModeKey) => void }) {
  const [late, setLate] = useState<ArrearsRow[]>([]);
  useEffect(() => {
    let current = true;
    readArrears(null)
      .then((arrears) => current && setLate(arrears.rows.filter((row) => row.days_late > 7)))
      .catch((failure) => console.error('VORA : lecture des retards impossible.', failure));
    return () => {
      current = false;
    };
  }, []);
  if (late.length === 0) return null;
  return (
    <p class="mx-auto mt-6 max-w-6xl">
      <button type="button" class="flex items-center gap-2 text-sm font-bold text-amber-800 underline-offset-2 hover:underline" onClick={() => onOpen(late[0].mode)} data-testid="late-notice">
        <AlarmClock size={16} />
        {lateNoticeText(late.length)}
      </button>
    </p>
  );
}
