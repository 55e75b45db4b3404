import type { ComponentChildren } from 'preact';

/** A panel of the mode screen shown on demand from the search row. */
export function ModePanel({ title, testId, children }: { title: string; testId: string; children?: ComponentChildren }) {
  return (
    <section class="panel-card rounded-3xl p-5" data-testid={testId}>
      <h2 class="text-sm font-black uppercase tracking-wider">{title}</h2>
      {children}
    </section>
  );
}

export function ClosedContractsPanel() {
  return <ModePanel title="Contrats clôturés" testId="closed-panel" />;
}
