import { useEffect, useState } from 'preact/hooks';
import { readSecondFolder } from './copiesPort';
import { secondFolderWarning } from './copyTexts';

/**
 * One quiet line at the foot of the screen while no copy has reached the
 * second folder for a week: read at start and again whenever the settings
 * dialog closes (where the folder is chosen).
 */
export function SecondFolderLine({ settingsOpen }: { settingsOpen: boolean }) {
  const [line, setLine] = useState<string | null>(null);
  useEffect(() => {
    if (settingsOpen) return;
    void readSecondFolder().then((state) => setLine(state.ok ? secondFolderWarning(state.value) : null));
  }, [settingsOpen]);
  if (!line) return null;
  return (
    <p class="pointer-events-none fixed bottom-2 left-3 z-10 text-xs font-semibold text-slate-500" role="status" data-testid="second-folder-line">
      {line}
    </p>
  );
}
