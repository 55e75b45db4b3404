import type { ComponentChildren } from 'preact';

interface LabelledInputProps {
  caption: ComponentChildren;
  value: string;
  onChange: (text: string) => void;
  type?: 'text' | 'date' | 'number' | 'password';
  required?: boolean;
  maxLength?: number;
  autoFocus?: boolean;
}

/** A small caption above an input. */
export function LabelledInput({ caption, value, onChange, type = 'text', required, maxLength, autoFocus }: LabelledInputProps) {
  return (
    <label class="block">
      <span class="label-mini">{caption}</span>
      <input
        class="input-dark w-full"
        type={type as "text"}
        value={value}
        required={required}
        maxLength={maxLength}
        autoFocus={autoFocus}
        onInput={(event) => onChange((event.currentTarget as HTMLInputElement).value)}
      />
    </label>
  );
}

/** A small upper-case caption above a bold value. */
export function InformationTile({ caption, value }: { caption: string; value: ComponentChildren }) {
  return (
    <div class="rounded-xl border border-slate-200 bg-slate-50 px-3 py-2">
      <div class="text-[10px] font-black uppercase tracking-wider text-slate-500">{caption}</div>
      <div class="font-bold break-words">{value}</div>
    </div>
  );
}
