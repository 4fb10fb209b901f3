// Fixed tile of one drill figure (value over label); the value shows as given, so 0 reads "0".
export interface ResultTileProps {
  label: string;
  value: number | string;
}

export function ResultTile({ label, value }: ResultTileProps) {
  return (
    <div className="rounded-xl bg-muted p-3 text-center">
      <p className="text-2xl font-bold">{value}</p>
      <p className="text-xs text-muted-foreground">{label}</p>
    </div>
  );
}
