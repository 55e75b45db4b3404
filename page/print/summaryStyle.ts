/** The summary's own stylesheet: plain boxes and a bordered table, the print button left off paper. */
export const SUMMARY_STYLE = [
  'body { font-family: Arial, sans-serif; color: #111; padding: 24px; }',
  'h1 { font-size: 22px; text-align: center; margin: 0 0 12px; }',
  '.box { border: 1px solid #222; padding: 10px; margin: 10px 0; border-radius: 8px; }',
  '.grid { display: grid; grid-template-columns: 1fr 1fr; gap: 8px; }',
  'table { width: 100%; border-collapse: collapse; margin-top: 10px; }',
  'th, td { border: 1px solid #333; padding: 6px; font-size: 12px; }',
  'th { background: #eee; }',
  '.small { font-size: 12px; color: #333; }',
  '.sign { margin-top: 50px; text-align: right; }',
  '@media print { button { display: none; } }',
].join('\n');
