import { Bike, CalendarDays, Car, Settings, Shell } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { MODES, type AppMode, type ModeKey } from '../modes/modeTable';
import { ShortcutListButton } from './ShortcutListButton';

const MODE_ICON: Record<AppMode['icon'], ComponentChildren> = {
  shell: <Shell size={28} />,
  calendar: <CalendarDays size={28} />,
  car: <Car size={28} />,
};

function ModeCard({ mode, onOpen, first }: { mode: AppMode; onOpen: () => void; first: boolean }) {
  return (
    <button
      type="button"
      data-focus-home={first ? '' : undefined}
      class={`home-card home-card-${mode.key} flex flex-col items-start gap-3 rounded-[2rem] border p-7 text-left shadow-xl transition hover:-translate-y-1 hover:shadow-2xl`}
      onClick={onOpen}
    >
      <span class="flex h-14 w-14 items-center justify-center rounded-2xl bg-white/70 text-slate-900 shadow">{MODE_ICON[mode.icon]}</span>
      <h2 class="text-xl font-black leading-tight tracking-tight text-slate-900">{mode.title}</h2>
      <p class="text-sm font-bold text-slate-700">{mode.subtitle}</p>
      <p class="text-sm leading-relaxed text-slate-600">{mode.description}</p>
      <span class="mt-auto pt-4 text-xs font-black tracking-wider text-slate-900">Ouvrir cette interface →</span>
    </button>
  );
}

interface HomeScreenProps {
  onOpenMode: (mode: ModeKey) => void;
  onOpenSettings: () => void;
  onOpenShortcuts: () => void;
  onOpenFleet: () => void;
  /** A line under the mode cards, when there is something to tell. */
  notice?: ComponentChildren;
  children?: ComponentChildren;
}

export function HomeScreen({ onOpenMode, onOpenSettings, onOpenShortcuts, onOpenFleet, notice, children }: HomeScreenProps) {
  return (
    <div class="home-app min-h-screen px-4 py-8 md:px-10">
      <header class="mx-auto flex max-w-6xl flex-wrap items-center justify-between gap-4">
        <div class="flex items-center gap-4">
          <span class="flex h-14 w-14 items-center justify-center rounded-2xl bg-slate-900 text-sm font-black tracking-widest text-white shadow-lg">VORA</span>
          <div>
            <p class="text-xs font-black tracking-[0.25em] text-slate-500">Application de location</p>
            <h1 class="text-2xl font-black tracking-tight text-slate-900 md:text-3xl">CHOISIR LE TYPE DE LOCATION</h1>
          </div>
        </div>
        <div class="flex items-center gap-2">
          <ShortcutListButton onOpen={onOpenShortcuts} look="secondary-action rounded-xl p-2" />
          <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold" onClick={onOpenFleet}>
            <Bike size={16} />
            Parc
          </button>
          <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold" onClick={onOpenSettings}>
            <Settings size={16} />
            Paramètres
          </button>
        </div>
      </header>
      <main class="mx-auto mt-10 grid max-w-6xl gap-6 md:grid-cols-3">
        {MODES.map((mode, index) => (
          <ModeCard key={mode.key} mode={mode} first={index === 0} onOpen={() => onOpenMode(mode.key)} />
        ))}
      </main>
      {notice}
      {children}
    </div>
  );
}
