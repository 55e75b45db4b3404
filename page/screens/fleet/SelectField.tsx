/** A small caption above a list to choose from, as the register's forms show them. */
export function SelectField<T extends string>({ caption, value, choices, onChange }: { caption: string; value: T; choices: readonly { value: T; label: string }[]; onChange: (value: T) => void }) {
  return (
    <label class="block">
      <span class="label-mini">{caption}</span>
      <select class="input-dark w-full" value={value} onChange={(event) => onChange((event.currentTarget as HTMLSelectElement).value as T)}>
        {choices.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </select>
    </label>
  );
}
