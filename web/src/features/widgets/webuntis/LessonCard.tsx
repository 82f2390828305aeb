// One WebUntis lesson as a pressable card, coloured by its change.
import type { WebuntisLesson } from "../../../contract";
import { cn } from "../../../ui/cn";
import { changeLabel, lessonTimes, lessonTitle, showsChangeBadge } from "./webuntisText";

export interface LessonCardProps {
  lesson: WebuntisLesson;
  highlightChanges: boolean;
  onOpen(lesson: WebuntisLesson): void;
}

export function LessonCard({ lesson, highlightChanges, onOpen }: LessonCardProps) {
  const change = highlightChanges ? lesson.change : null;
  const title = lessonTitle(lesson);
  const kind = change?.kind ?? "NONE";
  const amber = kind === "REPLACED" || kind === "IRREGULAR" || kind === "SHIFTED";
  return (
    <button
      type="button"
      data-testid={`webuntis-lesson-${lesson.id}`}
      data-change={kind}
      onClick={() => onOpen(lesson)}
      className={cn(
        "widget-action h-full w-full rounded-xl border p-2 text-left text-sm",
        kind === "CANCELLED" ? "border-red-300 bg-red-50 text-red-900" : amber ? "border-amber-300 bg-amber-50" : "border-slate-200 bg-white",
      )}
    >
      <span className="flex flex-wrap items-center gap-1">
        <span className={cn("font-semibold", kind === "CANCELLED" && "line-through")}>{title}</span>
        {change && amber && showsChangeBadge(change) && (
          <span className="rounded-full bg-amber-200 px-2 py-0.5 text-xs font-semibold text-amber-900">{changeLabel(change)}</span>
        )}
      </span>
      {kind === "CANCELLED" ? (
        <span className="block text-xs">{`${lessonTimes(lesson)}${change?.info ? ` · ${change.info}` : ""}`}</span>
      ) : (
        <>
          <span className="block text-xs text-slate-600">
            <span className={cn(kind === "SHIFTED" && "font-semibold text-amber-700")}>
              {`${lessonTimes(lesson)}${kind === "SHIFTED" ? " (verschoben)" : ""}`}
            </span>
            {lesson.room && ` · ${lesson.room}`}
            {lesson.teacher && ` · ${lesson.teacher}`}
          </span>
          {change?.info && change.info !== title && <span className="block text-xs text-amber-700">{change.info}</span>}
        </>
      )}
    </button>
  );
}
