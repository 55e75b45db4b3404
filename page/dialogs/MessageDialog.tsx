import { useEffect, useState } from 'preact/hooks';
import { DialogFrame, MESSAGE_LAYER } from './DialogFrame';
import { currentMessage, subscribeToMessages, type PendingMessage } from './messageCenter';

/** The message and confirmation dialog, drawn above every other dialog. */
export function MessageDialog() {
  const [pending, setPending] = useState<PendingMessage | null>(currentMessage());
  const [shown, setShown] = useState<PendingMessage | null>(pending);
  useEffect(() => subscribeToMessages(setPending), []);
  useEffect(() => {
    if (pending) setShown(pending);
  }, [pending]);

  const answer = (yes: boolean) => pending?.answer(yes);
  // The open request is drawn at once; the last one stays drawn while the dialog fades out.
  const visible = pending ?? shown;
  return (
    <DialogFrame open={pending !== null} onClose={() => answer(false)} width="28rem" layer={MESSAGE_LAYER} label="MESSAGE IMPORTANT" testId="message-dialog">
      {visible && (
        <div class="flex flex-col gap-5">
          <h2 class="text-xs font-black uppercase tracking-[0.2em] text-slate-500">MESSAGE IMPORTANT</h2>
          {/* Read out by assistive technology as each message or refusal opens (kept a paragraph for them). */}
          <p class="dialog-text text-base font-semibold leading-relaxed" aria-live="assertive">{visible.text}</p>
          <div class="flex gap-3">
            {visible.kind === 'confirmation' && (
              <button type="button" class="btn-dark" onClick={() => answer(false)}>
                {visible.buttons?.no ?? 'Annuler'}
              </button>
            )}
            <button type="button" class="btn-light" data-autofocus onClick={() => answer(true)}>
              {visible.buttons?.yes ?? 'OK'}
            </button>
          </div>
        </div>
      )}
    </DialogFrame>
  );
}
