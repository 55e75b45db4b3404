interface RuledInputProps {
  caption: string;
  value: string;
  onChange: (text: string) => void;
  /** Turns what was typed into what the field keeps. */
  rule?: (text: string) => string;
  type?: 'text' | 'date';
  required?: boolean;
  maxLength?: number;
  inputMode?: 'numeric' | 'tel';
}

/**
 * Puts the kept text back into the field at once, even when it equals the
 * previous value (a letter typed into a digits-only field leaves it as it was),
 * with the caret where the user left it.
 */
function keepRuledText(input: HTMLInputElement, kept: string) {
  if (input.value === kept) return;
  const caret = input.selectionStart ?? kept.length;
  const removed = input.value.length - kept.length;
  input.value = kept;
  const at = Math.max(0, Math.min(kept.length, caret - Math.max(0, removed)));
  input.setSelectionRange(at, at);
}

/** A small upper-case caption above a full-width input whose text may follow a rule. */
export function RuledInput({ caption, value, onChange, rule, type = 'text', required, maxLength, inputMode }: RuledInputProps) {
  const typed = (event: Event) => {
    const input = event.currentTarget as HTMLInputElement;
    const kept = rule ? rule(input.value) : input.value;
    if (rule && input.type !== 'date') keepRuledText(input, kept);
    onChange(kept);
  };
  return (
    <label class="block">
      <span class="label-mini">{caption}</span>
      <input
        class="input-dark w-full"
        type={type as 'text'}
        value={value}
        required={required}
        maxLength={maxLength}
        inputMode={inputMode}
        onInput={typed}
      />
    </label>
  );
}
