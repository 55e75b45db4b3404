/**
 * The receipt's own stylesheet: a narrow column that fits the roll of an
 * 80 mm receipt printer and stays readable, centred, on an A4 sheet. The
 * page's length is the receipt's own, set once the receipt is laid out
 * (see receiptPage.ts): a page size cannot say "as long as the content".
 */
export const RECEIPT_STYLE = [
  '@page { margin: 4mm; }',
  'body { font-family: Arial, sans-serif; color: #111; font-size: 12px; line-height: 1.35; max-width: 72mm; margin: 0 auto; padding: 12px 0; }',
  'h1 { font-size: 15px; text-align: center; letter-spacing: 0.04em; margin: 8px 0 2px; }',
  '.agency { text-align: center; padding-bottom: 6px; border-bottom: 1px dashed #333; }',
  '.small { font-size: 11px; color: #333; }',
  '.number { text-align: center; margin: 0 0 8px; }',
  '.row { display: flex; justify-content: space-between; gap: 8px; margin: 3px 0; }',
  '.label { font-weight: bold; white-space: nowrap; }',
  '.value { text-align: right; overflow-wrap: anywhere; }',
  '.amount { text-align: center; margin: 8px 0; padding: 6px 0; border-top: 1px dashed #333; border-bottom: 1px dashed #333; }',
  '.amount b { display: block; font-size: 18px; }',
  '.means { text-align: center; margin: 0 0 8px; }',
  '.note { overflow-wrap: anywhere; white-space: pre-wrap; margin: 6px 0; }',
  '.sign { margin-top: 28px; text-align: right; }',
  'button { margin-bottom: 8px; }',
  '@media print { button { display: none; } body { padding: 0; } }',
].join('\n');
