// "Ort": the saved locations and a place search, shared by the four weather
// settings forms. The search runs 350 ms after the last keystroke and from
// two characters on; choosing an entry stores its id as the location and ends
// the search: the label it puts into the field is no search text.
import { useEffect, useRef, useState } from "react";
import { cn } from "../../../ui/cn";
import { useWidgetSettingsData } from "../../dashboard/widgetFramework";
import { newSearchResults, orderSavedLocations } from "./locationOrder";
import { FieldLabel } from "./settingsFields";
import { useDebouncedText } from "./useDebouncedText";
import { MIN_SEARCH_LENGTH, useWeatherLocationSearch } from "./weatherSearchQueries";

const RESULTS_ID = "weather-location-results";
const SEARCHING = "Orte werden gesucht...";

export function WeatherLocationPicker({ locationId, onChoose }: { locationId: string | null; onChoose: (id: string) => void }) {
  const { locations } = useWidgetSettingsData();
  const [text, setText] = useState("");
  /** What the user typed to search for; empty once an entry is chosen. */
  const [typed, setTyped] = useState("");
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const settled = useDebouncedText(typed);
  const searchText = typed.trim() === "" ? "" : settled;
  const search = useWeatherLocationSearch(searchText);
  const searching = searchText.length >= MIN_SEARCH_LENGTH && search.isFetching;

  const saved = orderSavedLocations(locations);
  const chosen = locations.find((location) => location.id === locationId);
  const results = searchText.length >= MIN_SEARCH_LENGTH ? newSearchResults(search.data ?? [], saved) : [];
  const searchEnded = searchText.length >= MIN_SEARCH_LENGTH && !search.isFetching && (search.isSuccess || search.isError);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (rootRef.current && !rootRef.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPointerDown);
    return () => document.removeEventListener("pointerdown", onPointerDown);
  }, [open]);

  const choose = (id: string, label: string) => {
    onChoose(id);
    setText(label);
    setTyped("");
    setOpen(false);
  };

  const entry = (location: { id: string; label: string; admin1?: string | null }) => (
    <li key={location.id}>
      <button
        type="button"
        data-testid={`widget-setting-weather-location-${location.id}`}
        aria-current={location.id === locationId ? "true" : undefined}
        className={cn(
          "w-full rounded-lg px-3 py-2 text-left text-sm hover:bg-slate-100",
          location.id === locationId && "bg-sky-100 font-semibold",
        )}
        onClick={() => choose(location.id, location.label)}
      >
        {location.label}
        {location.admin1 ? <span className="text-slate-500">, {location.admin1}</span> : null}
      </button>
    </li>
  );

  return (
    <div ref={rootRef} className="relative flex flex-col gap-1">
      <FieldLabel>Ort</FieldLabel>
      <input
        type="text"
        role="combobox"
        aria-controls={RESULTS_ID}
        aria-expanded={open}
        aria-autocomplete="list"
        aria-label="Ort"
        data-testid="widget-setting-weather-location-search"
        className="rounded-lg border border-slate-300 px-3 py-2"
        placeholder={chosen?.label ?? "Ort suchen, z.B. Köln"}
        value={text}
        onFocus={() => setOpen(true)}
        onChange={(event) => {
          setText(event.target.value);
          setTyped(event.target.value);
          setOpen(true);
        }}
        onKeyDown={(event) => {
          if (event.key === "Escape" && open) {
            // The list closes first; the dialog's Escape only on the next press.
            event.stopPropagation();
            setOpen(false);
          }
        }}
      />
      {searching ? <p className="text-xs text-slate-500">{SEARCHING}</p> : null}
      {open ? (
        <ul
          id={RESULTS_ID}
          role="listbox"
          className="absolute left-0 right-0 top-full z-10 mt-1 max-h-64 overflow-y-auto rounded-xl border border-slate-200 bg-white p-1 shadow-lg"
        >
          {saved.map(entry)}
          {searching ? <li className="px-3 py-2 text-sm text-slate-500">{SEARCHING}</li> : null}
          {results.map(entry)}
          {searchEnded && results.length === 0 ? <li className="px-3 py-2 text-sm text-slate-500">Kein Ort gefunden.</li> : null}
        </ul>
      ) : null}
    </div>
  );
}
