// Everything about one lesson, over the whole page.
import { X } from "lucide-react";
import type { WebuntisLesson } from "../../../contract";
import { Button } from "../../../ui/Button";
import { Modal } from "../../../ui/Modal";
import { changeDetailText, detailTimeText, lessonTitle } from "./webuntisText";

export function LessonDetailDialog({ lesson, onClose }: { lesson: WebuntisLesson; onClose(): void }) {
  const rows: Array<[string, string]> = [["Zeit", detailTimeText(lesson)]];
  if (lesson.lessonNumber !== null) rows.push(["Stunde", String(lesson.lessonNumber)]);
  rows.push(["Fach", lesson.subject ?? "-"]);
  if (lesson.topic) rows.push(["Thema", lesson.topic]);
  rows.push(["Lehrer", lesson.teacherName ?? lesson.teacher ?? "-"]);
  rows.push(["Ort", lesson.roomName ?? lesson.room ?? "-"]);
  if (lesson.change) rows.push(["Änderung", changeDetailText(lesson.change)]);
  return (
    <Modal labelledBy="webuntis-lesson-detail-title" onDismiss={onClose} testId="webuntis-lesson-detail" backdropTestId="webuntis-lesson-detail-backdrop">
      <div className="flex items-start justify-between gap-4">
        <h2 id="webuntis-lesson-detail-title" className="text-xl font-bold">{lessonTitle(lesson)}</h2>
        <button
          type="button"
          aria-label="Schliessen"
          data-testid="webuntis-lesson-detail-close"
          onClick={onClose}
          className="rounded-full p-2 text-slate-500 hover:bg-slate-100"
        >
          <X aria-hidden="true" className="size-5" />
        </button>
      </div>
      <dl className="mt-4 grid grid-cols-[auto_1fr] gap-x-4 gap-y-2">
        {rows.map(([term, value]) => (
          <div key={term} className="contents">
            <dt className="font-semibold text-slate-600">{term}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <div className="mt-6 flex justify-end">
        <Button data-testid="webuntis-lesson-detail-done" onClick={onClose}>
          Schliessen
        </Button>
      </div>
    </Modal>
  );
}
