// One labelled select row of the settings page. A stored value missing from the options
// shows the first option without being rewritten.
import { useId } from "react";

export interface SettingSelectProps {
  label: string;
  value: string;
  options: readonly string[];
  onChange: (value: string) => void;
}

export function SettingSelect({ label, value, options, onChange }: SettingSelectProps) {
  const labelId = useId();
  const shown = options.includes(value) ? value : options[0];
  return (
    <div className="flex items-center justify-between">
      <p id={labelId} className="text-sm font-medium">
        {label}
      </p>
      <select
        aria-labelledby={labelId}
        value={shown}
        onChange={(event) => onChange(event.target.value)}
        className="rounded-md border border-input bg-background px-3 py-1.5 text-sm focus:ring-2 focus:ring-ring focus:outline-none"
      >
        {options.map((option) => (
          <option key={option} value={option}>
            {option}
          </option>
        ))}
      </select>
    </div>
  );
}
