import { ArrowLeft, Bike, Settings } from 'lucide-preact';
import type { AppMode } from '../modes/modeTable';
import { ShortcutListButton } from './ShortcutListButton';

interface TopBarProps {
  mode: AppMode;
  onBack: () => void;
  onOpenSettings: () => void;
  onOpenShortcuts: () => void;
  onOpenFleet: () => void;
}

const ICON_BUTTON = 'rounded-xl bg-white/70 p-2 text-slate-900 hover:bg-white';

export function TopBar({ mode, onBack, onOpenSettings, onOpenShortcuts, onOpenFleet }: TopBarProps) {
  return (
    <header class="top-bar sticky top-0 z-20 border-b border-slate-900/10 backdrop-blur">
      <div class="mx-auto flex max-w-7xl items-center gap-3 px-4 py-3">
        <button type="button" class="rounded-xl bg-white/70 p-2 text-slate-900 hover:bg-white" aria-label="Retour à l’accueil" title="Retour" onClick={onBack}>
          <ArrowLeft size={20} />
        </button>
        <span class="flex h-10 w-10 items-center justify-center rounded-xl bg-slate-900 text-[10px] font-black tracking-widest text-white">VORA</span>
        <div class="min-w-0 flex-1">
          <h1 class="truncate text-base font-black tracking-tight md:text-lg">{mode.title}</h1>
          <p class="truncate text-xs font-semibold text-slate-600">{mode.subtitle}</p>
        </div>
        <ShortcutListButton onOpen={onOpenShortcuts} look={ICON_BUTTON} />
        <button type="button" class={`${ICON_BUTTON} flex items-center gap-2 text-sm font-black`} aria-label="Parc" title="Parc des véhicules" onClick={onOpenFleet}>
          <Bike size={20} />
          Parc
        </button>
        <button type="button" class={ICON_BUTTON} aria-label="Paramètres" title="Paramètres" onClick={onOpenSettings}>
          <Settings size={20} />
        </button>
      </div>
    </header>
  );
}
