// One log record: time, severity, component and stream, its message (cut
// after a few thousand characters, the whole text in a dialog, part by part),
// its fields.
import { useMemo, useState } from "react";
import type { SystemLogEntry } from "../../contract";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import { Modal } from "../../ui/Modal";
import { messageParts, messagePreview } from "./logMessage";
import { SmallButton } from "./SystemCard";

const RECORD_TIME = new Intl.DateTimeFormat("de-DE", {
  day: "2-digit",
  month: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
});

const SEVERITY_BADGE: Record<string, string> = {
  error: "bg-red-100 text-red-800",
  warn: "bg-amber-100 text-amber-800",
  debug: "bg-slate-200 text-slate-700",
};

/**
 * The whole message, a part at a time: "Mehr anzeigen" adds the next. Lines
 * wrap only where they have room to break; a word longer than the box scrolls
 * sideways instead of being broken after every character, which is what kept
 * a page busy for seconds.
 */
function FullMessageDialog({ record, onClose }: { record: SystemLogEntry; onClose(): void }) {
  const [partCount, setPartCount] = useState(1);
  const parts = useMemo(() => messageParts(record.message, partCount), [record.message, partCount]);
  const shownLength = parts.reduce((length, part) => length + part.length, 0);
  return (
    <Modal labelledBy={`log-message-title-${record.id}`} testId="log-message-dialog" widthClassName="max-w-5xl" onDismiss={onClose}>
      <div className="mb-3 flex items-center justify-between gap-4">
        <h2 id={`log-message-title-${record.id}`} className="text-xl font-bold">
          Ganze Meldung
        </h2>
        <Button variant="secondary" onClick={onClose}>
          Schliessen
        </Button>
      </div>
      <div
        data-testid="log-message-full"
        className="max-h-[60vh] overflow-auto rounded-xl bg-slate-50 p-3 font-mono text-sm whitespace-pre-wrap [overflow-wrap:normal] [word-break:normal]"
      >
        {parts.map((part, index) => (
          // Each part a block of its own, laid out on its own.
          <div key={index}>{part}</div>
        ))}
      </div>
      {shownLength < record.message.length && (
        <div className="mt-3">
          <SmallButton data-testid="log-message-more" onClick={() => setPartCount((count) => count + 1)}>
            Mehr anzeigen
          </SmallButton>
        </div>
      )}
    </Modal>
  );
}

export function LogRecordCard({ record }: { record: SystemLogEntry }) {
  const [showingAll, setShowingAll] = useState(false);
  const hasFields = Object.keys(record.fields).length > 0;
  const preview = messagePreview(record.message);
  return (
    <li>
      <Card className="flex flex-col gap-2 p-4" data-testid={`log-record-${record.id}`}>
        <div className="flex flex-wrap items-center gap-2 text-sm">
          <span className="font-mono text-slate-600">{RECORD_TIME.format(new Date(record.timestamp))}</span>
          <span className={cn("rounded-full px-2 py-0.5 text-xs font-semibold", SEVERITY_BADGE[record.severity] ?? "bg-green-100 text-green-800")}>
            {record.severity}
          </span>
          <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs">{record.component}</span>
          <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs">{record.stream}</span>
          {record.pid !== null && <span className="ml-auto text-xs text-slate-500">PID {record.pid}</span>}
        </div>
        <p className={cn("break-all", preview.cut && "max-h-60 overflow-y-auto")} data-testid={`log-message-${record.id}`}>
          {preview.text}
        </p>
        {preview.cut && (
          <div>
            <SmallButton data-testid={`log-show-all-${record.id}`} onClick={() => setShowingAll(true)}>
              Ganze Meldung anzeigen
            </SmallButton>
          </div>
        )}
        {hasFields && (
          <pre className="max-h-72 overflow-auto rounded-xl bg-slate-900 p-3 text-xs text-slate-100">
            {JSON.stringify(record.fields, null, 2)}
          </pre>
        )}
      </Card>
      {showingAll && <FullMessageDialog record={record} onClose={() => setShowingAll(false)} />}
    </li>
  );
}
