import { DEFAULT_FOOTBALL_LEAGUES, type FootballDay } from "../../../contract";
import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { draftBoolean, draftList } from "../weather/draftValues";
import { CheckboxGroup, CheckboxSetting, toggled } from "../weather/settingsFields";

const ALL_DAYS: readonly FootballDay[] = ["YESTERDAY", "TODAY", "TOMORROW"];
const DAY_CHOICES: ReadonlyArray<{ day: FootballDay; label: string }> = [
  { day: "YESTERDAY", label: "Gestern" },
  { day: "TODAY", label: "Heute" },
  { day: "TOMORROW", label: "Morgen" },
];
const ALL_LEAGUE_IDS: readonly number[] = DEFAULT_FOOTBALL_LEAGUES.map((league) => league.id);

export function FootballSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const showDateToggle = draftBoolean(draft, "showDateToggle", true);
  const showLeagueFilter = draftBoolean(draft, "showLeagueFilter", true);
  const visibleDates = draftList<FootballDay>(draft, "visibleDates", ALL_DAYS);
  const leagueIds = draftList<number>(draft, "leagueIds", ALL_LEAGUE_IDS);
  return (
    <div className="flex flex-col gap-3">
      <CheckboxSetting
        label="API-Nutzung anzeigen"
        testId="widget-setting-football-show-quota"
        checked={draftBoolean(draft, "showQuota", true)}
        onChange={(showQuota) => update({ showQuota })}
      />
      <CheckboxSetting
        label="Vereinslogos anzeigen"
        testId="widget-setting-football-show-logos"
        checked={draftBoolean(draft, "showLogos", true)}
        onChange={(showLogos) => update({ showLogos })}
      />
      <CheckboxSetting
        label="Höhe automatisch an Inhalt anpassen"
        testId="widget-setting-adjust-height"
        checked={draftBoolean(draft, "adjustHeight", false)}
        onChange={(adjustHeight) => update({ adjustHeight })}
      />
      <CheckboxSetting
        label="Datumsumschalter anzeigen"
        testId="widget-setting-football-show-date-toggle"
        checked={showDateToggle}
        onChange={(on) => update({ showDateToggle: on })}
      />
      {showDateToggle ? null : (
        <div className="rounded-xl border border-slate-200 p-3">
          <CheckboxGroup title="Angezeigte Tage">
            {DAY_CHOICES.map(({ day, label }) => (
              <CheckboxSetting
                key={day}
                label={label}
                testId={`widget-setting-football-visible-date-${day}`}
                checked={visibleDates.includes(day)}
                onChange={(on) => update({ visibleDates: toggled(visibleDates, day, on) })}
              />
            ))}
          </CheckboxGroup>
        </div>
      )}
      <CheckboxSetting
        label="Liga-Umschalter anzeigen"
        testId="widget-setting-football-show-league-filter"
        checked={showLeagueFilter}
        onChange={(on) => update({ showLeagueFilter: on })}
      />
      {showLeagueFilter ? null : (
        <div className="rounded-xl border border-slate-200 p-3">
          <CheckboxGroup title="Angezeigte Ligen">
            {DEFAULT_FOOTBALL_LEAGUES.map((league) => (
              <CheckboxSetting
                key={league.id}
                label={league.name}
                testId={`widget-setting-football-league-${league.id}`}
                checked={leagueIds.includes(league.id)}
                onChange={(on) => {
                  const next = toggled(leagueIds, league.id, on);
                  // At least one competition stays chosen.
                  if (next.length > 0) update({ leagueIds: next });
                }}
              />
            ))}
          </CheckboxGroup>
        </div>
      )}
    </div>
  );
}
