// The settings page: the account, the practice defaults and the reset. Every change is
// stored at once; a control shows a new value only once it has been stored.
import { useUser } from "@clerk/react";
import { RotateCcw } from "lucide-react";
import { useId, type ReactNode } from "react";
import { Button, Card, CardContent, CardHeader, CardTitle, Switch } from "../../kit";
import { useSettings, type SettingKey } from "../../store";
import { PageHead } from "../PageHead";
import { FLASH_ROWS, LISTENING_ROWS, type SelectRow } from "./settingOptions";
import { SettingSelect } from "./SettingSelect";

const ignoreFailure = () => {};

function SettingsCard({ title, children }: { title: string; children: ReactNode }) {
  return (
    <Card>
      <CardHeader>
        <CardTitle className="text-base">{title}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">{children}</CardContent>
    </Card>
  );
}

export function SettingsPage() {
  const { user } = useUser();
  const { settings, setSetting, resetToDefaults } = useSettings();
  const subtractionId = useId();
  const hintId = useId();
  const account = user?.emailAddresses?.[0]?.emailAddress ?? user?.username ?? "User";
  // The store has already left its state as it was when a write fails; nothing to show.
  const store = (key: SettingKey) => (value: string) => void setSetting(key, value).catch(ignoreFailure);
  const selects = (rows: readonly SelectRow[]) =>
    rows.map(({ label, key, options }) => (
      <SettingSelect key={key} label={label} value={String(settings[key])} options={options} onChange={store(key)} />
    ));

  return (
    <div className="space-y-6">
      <PageHead title="Settings" subtitle="Customize your experience" />

      <SettingsCard title="Account">
        <div>
          <p className="text-sm font-medium">Signed in as</p>
          <p className="text-xs text-muted-foreground">{account}</p>
        </div>
      </SettingsCard>

      <SettingsCard title="Listening Defaults">
        {selects(LISTENING_ROWS)}
        <div className="flex items-center justify-between">
          <div>
            <p id={subtractionId} className="text-sm font-medium">
              Subtraction
            </p>
            <p id={hintId} className="text-xs text-muted-foreground">
              Include negative numbers in custom mode
            </p>
          </div>
          <Switch
            aria-labelledby={subtractionId}
            aria-describedby={hintId}
            checked={settings.listening_subtraction}
            onCheckedChange={(checked) => store("listening_subtraction")(checked ? "true" : "false")}
          />
        </div>
      </SettingsCard>

      <SettingsCard title="Flash Defaults">{selects(FLASH_ROWS)}</SettingsCard>

      <SettingsCard title="Data">
        <Button variant="outline" size="sm" onClick={() => void resetToDefaults().catch(ignoreFailure)}>
          <RotateCcw className="mr-2 h-4 w-4" /> Reset All Settings
        </Button>
      </SettingsCard>
    </div>
  );
}
