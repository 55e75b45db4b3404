"""Scripts run inside the application's page by the large-store benchmark.

Each timed script takes its start with performance.now() right before the
click, then watches the document (MutationObserver, and every animation
frame) until the expected outcome is in it, and stops the clock on the second
animation frame after that: by then the frame that shows the outcome has been
laid out and drawn. The answer is {ms} or {error}.

Elements are found by their test ids where the page has them, else by their
role and label or their exact text, so that the scripts work on pages from
before and after the test ids were added.
"""

PRELUDE = r"""
const done = arguments[arguments.length - 1];
const textOf = (element) => (element.textContent || '').replace(/\s+/g, ' ').trim();
const byText = (root, selector, text) =>
  root ? [...root.querySelectorAll(selector)].find((element) => textOf(element) === text) || null : null;
const dialog = (testId, label) => {
  const tagged = document.querySelector(`[data-testid="${testId}"]`);
  if (tagged) return tagged;
  const panel = document.querySelector(`[role="dialog"][aria-label="${label}"]`);
  return panel ? panel.parentElement : null;
};
const messageDialog = () => dialog('message-dialog', 'MESSAGE IMPORTANT');
const paymentDialog = () => dialog('dialog-payment', 'Versement client');
const dossierForm = () => dialog('dialog-dossierForm', 'Nouveau dossier');
const passwordGate = () => document.querySelector('[data-testid="dialog-passwordGate"]');
const historyPanel = () => document.querySelector('[data-testid="history-panel"]')
  || [...document.querySelectorAll('section')].find((section) =>
    [...section.querySelectorAll('h2')].some((h) => textOf(h) === 'Historique synthétique des mouvements')) || null;
const dossierRows = () => document.querySelectorAll('tr[data-dossier-id]');
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
const drawn = async () => { await nextFrame(); await nextFrame(); return performance.now(); };

/** Resolves with the time of the second frame after condition() first holds. */
function until(condition, timeoutMs) {
  return new Promise((resolve, reject) => {
    let settled = false;
    const check = () => {
      if (settled) return;
      let holds = false;
      try { holds = Boolean(condition()); } catch (failure) { holds = false; }
      if (!holds) return;
      settled = true;
      observer.disconnect();
      clearTimeout(timer);
      drawn().then(resolve);
    };
    const observer = new MutationObserver(check);
    observer.observe(document.documentElement, { childList: true, subtree: true, characterData: true });
    const everyFrame = () => { if (!settled) { check(); requestAnimationFrame(everyFrame); } };
    const timer = setTimeout(() => {
      if (!settled) { settled = true; observer.disconnect(); reject(new Error('délai dépassé')); }
    }, timeoutMs);
    check();
    requestAnimationFrame(everyFrame);
  });
}

function typeInto(input, text) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  setter.call(input, text);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

function captionedInput(root, caption) {
  const label = [...root.querySelectorAll('label')].find((element) =>
    [...element.querySelectorAll('span')].some((span) => textOf(span) === caption));
  return label ? label.querySelector('input') : null;
}

function scrollContainerOf(element) {
  for (let node = element.parentElement; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if ((overflow === 'auto' || overflow === 'scroll') && node.scrollHeight > node.clientHeight) return node;
  }
  return document.scrollingElement;
}

function shownInside(element, container) {
  if (!element || !element.isConnected) return false;
  const box = element.getBoundingClientRect();
  const view = container === document.scrollingElement
    ? { top: 0, bottom: window.innerHeight } : container.getBoundingClientRect();
  return box.height > 0 && box.bottom > view.top && box.top < view.bottom;
}

const fail = (failure) => done({ error: String(failure && failure.message || failure) });
const TIMEOUT = arguments[0];
"""


def script(body):
    return PRELUDE + "\n(async () => {\n" + body + "\n})().catch(fail);\n"


# Opens the sale mode; the clock runs from the page's own start (its navigation),
# so the figure covers the first data reload up to the drawn dossier table.
OPEN_SALE_MODE = script(r"""
const card = [...document.querySelectorAll('button')].find((button) =>
  [...button.querySelectorAll('h2')].some((h) => textOf(h) === 'VENTE LOCATION'));
if (!card) throw new Error('carte VENTE LOCATION introuvable');
card.click();
const end = await until(() => dossierRows().length > 0, TIMEOUT);
done({ ms: end, rows: dossierRows().length });
""")

# "+ Nouveau Dossier": the page reads its lists again, then shows the dossier form.
NEW_DOSSIER = script(r"""
const button = byText(document, 'button', '+ Nouveau Dossier');
if (!button) throw new Error('bouton « + Nouveau Dossier » introuvable');
const start = performance.now();
button.click();
const end = await until(() => { const form = dossierForm(); return form && form.querySelector('form'); }, TIMEOUT);
done({ ms: end - start });
""")

CLOSE_DOSSIER_FORM = script(r"""
const form = dossierForm();
if (!form) throw new Error('formulaire de dossier absent');
byText(form, 'button', 'Annuler').click();
await until(() => !dossierForm(), TIMEOUT);
done({ ms: 0 });
""")

# The payment dialog of the first dossier row: open it (timed), type the amount,
# then "Valider versement" (timed) until the message dialog shows the answer.
PAYMENT = script(r"""
const amount = arguments[1];
const row = dossierRows()[0];
if (!row) throw new Error('aucune ligne de dossier');
const open = byText(row, 'button', 'Versement');
if (!open) throw new Error('bouton « Versement » introuvable');
const opened = performance.now();
open.click();
const shown = await until(() => { const d = paymentDialog(); return d && captionedInput(d, 'Montant versé'); }, TIMEOUT);
typeInto(captionedInput(paymentDialog(), 'Montant versé'), amount);
await until(() => captionedInput(paymentDialog(), 'Montant versé').value === amount, TIMEOUT);
await drawn();  // the typed amount is in the page's state before the submission
const submit = byText(paymentDialog(), 'button', 'Valider versement');
const start = performance.now();
submit.click();
const end = await until(() => { const m = messageDialog(); return m && /Paiement enregistré/.test(textOf(m)); }, TIMEOUT);
const text = messageDialog().querySelector('p');
done({ ms: end - start, open_ms: shown - opened, message: text ? textOf(text) : textOf(messageDialog()) });
""")

CLOSE_MESSAGE = script(r"""
const message = messageDialog();
if (!message) throw new Error('aucun message');
byText(message, 'button', 'OK').click();
await until(() => !messageDialog() && !paymentDialog(), TIMEOUT);
done({ ms: 0 });
""")

# A modification of the first dossier row: "Modifier", the action password typed
# in its gate, a new "Marque et modèle" typed in the form, then "Mettre à jour"
# (timed) until the row shows the new brand read back from the store, and on
# until the form's closing fade is over and the form gone.
MODIFICATION = script(r"""
const pin = arguments[1];
const row = dossierRows()[0];
if (!row) throw new Error('aucune ligne de dossier');
const id = row.getAttribute('data-dossier-id');
row.querySelector('button[aria-label="Modifier"]').click();
await until(() => { const gate = passwordGate(); return gate && captionedInput(gate, 'Mot de passe Action'); }, TIMEOUT);
typeInto(captionedInput(passwordGate(), 'Mot de passe Action'), pin);
await drawn();
byText(passwordGate(), 'button', 'Valider').click();
await until(() => { const form = document.querySelector('[data-testid="dialog-dossierForm"]'); return form && byText(form, 'button', 'Mettre à jour'); }, TIMEOUT);
const form = document.querySelector('[data-testid="dialog-dossierForm"]');
const brand = `Modèle ${Math.floor(performance.now())}`;
typeInto(captionedInput(form, 'Marque et modèle'), brand);
await drawn();
const start = performance.now();
byText(form, 'button', 'Mettre à jour').click();
const shown = await until(() => {
  const changed = document.querySelector(`tr[data-dossier-id="${id}"]`);
  return changed !== null && changed.textContent.includes(brand);
}, TIMEOUT);
const gone = await until(() => !document.querySelector('[data-testid="dialog-dossierForm"]'), TIMEOUT);
done({ ms: shown - start, closed_ms: gone - start });
""")

# "Historique": until its first row is drawn; then its scroll container to the
# end, until the row of the oldest movement is drawn inside it.
HISTORY = script(r"""
const lastId = arguments[1];
const button = byText(document, 'button', 'Historique');
if (!button) throw new Error('bouton « Historique » introuvable');
const start = performance.now();
button.click();
const firstRow = () => { const panel = historyPanel(); return panel && panel.querySelector('tr[data-movement-id]'); };
const first = await until(firstRow, TIMEOUT);
const rows = historyPanel().querySelectorAll('tr[data-movement-id]').length;
const container = scrollContainerOf(firstRow());
const scrolled = performance.now();
container.scrollTop = container.scrollHeight;
const lastRow = () => historyPanel().querySelector(`tr[data-movement-id="${lastId}"]`);
const end = await until(() => {
  const atEnd = container.scrollTop + container.clientHeight >= container.scrollHeight - 2;
  if (!atEnd) container.scrollTop = container.scrollHeight;  // a list that grows while it is scrolled
  return atEnd && shownInside(lastRow(), container);
}, TIMEOUT);
done({ ms: first - start, scroll_ms: end - scrolled, rows_in_document: rows });
""")

HIDE_HISTORY = script(r"""
const button = byText(document, 'button', 'Masquer');
if (!button) throw new Error('bouton « Masquer » introuvable');
const start = performance.now();
button.click();
const end = await until(() => !historyPanel(), TIMEOUT);
done({ ms: end - start });
""")
