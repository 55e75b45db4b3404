import { TriangleAlert } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { alertLineText } from './fleetRecords';
import { readPaperAlerts } from './fleetRequests';

/**
 * The home screen's quiet line when papers of the fleet end within 30 days or
 * have ended: "3 papiers de véhicules à renouveler", which opens the register
 * on them. Nothing is drawn while there is none, or when the read fails.
 */
export function PaperAlertLine({ generation, onOpen }: { generation: number; onOpen: () => void }) {
  const [count, setCount] = useState(0);
  useEffect(() => {
    let current = true;
    readPaperAlerts()
      .then((alerts) => {
        if (current) setCount(alerts.length);
      })
      .catch((failure) => console.error('VORA : lecture des alertes du parc impossible.', failure));
    return () => {
      current = false;
    };
  }, [generation]);
  if (count === 0) return null;
  return (
    <div class="mx-auto mt-6 flex max-w-6xl justify-center">
      <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold text-red-700" data-testid="paper-alert-line" onClick={onOpen}>
        <TriangleAlert size={16} />
        {alertLineText(count)}
      </button>
    </div>
  );
}
