import type { ComponentChildren } from 'preact';

export type CardColour = 'red' | 'dark' | 'blue';

const CARD_COLOUR: Record<CardColour, string> = {
  red: 'text-red-600',
  dark: 'text-slate-900',
  blue: 'text-blue-700',
};

/** A small upper-case caption (written in capitals, amounts kept as "Ar") above a large value in a given colour. */
export function SummaryCard({ caption, value, colour, testId }: { caption: string; value: string; colour: CardColour; testId?: string }) {
  return (
    <div class="panel-card rounded-2xl px-4 py-3" data-testid={testId}>
      <div class="text-[10px] font-black tracking-wider text-slate-500">{caption}</div>
      <div class={`mt-1 font-mono text-xl font-black md:text-2xl ${CARD_COLOUR[colour]}`}>{value}</div>
    </div>
  );
}

/** An icon followed by a label; dark when active. */
export function TabButton({ icon, label, active, onClick }: { icon: ComponentChildren; label: string; active: boolean; onClick: () => void }) {
  const look = active ? 'bg-slate-900 text-white raised-line' : 'bg-white/70 text-slate-700 hover:bg-white';
  return (
    <button
      type="button"
      class={`flex items-center gap-2 rounded-xl px-4 py-2 text-xs font-black uppercase tracking-wider transition ${look}`}
      aria-pressed={active}
      onClick={onClick}
    >
      {icon}
      {label}
    </button>
  );
}
