// One paper note, slightly tilted, its text written as plain text with its
// line breaks.
import { Archive, Trash2 } from "lucide-react";
import type { NoteBoardItem } from "../../../contract";
import { cardAction } from "../../../ui/cardAction";
import { cn } from "../../../ui/cn";
import { noteCard, tiltOf } from "./noteBoard";

export interface NoteCardProps {
  note: NoteBoardItem;
  index: number;
  editable: boolean;
  moderator: boolean;
  onEdit(note: NoteBoardItem): void;
  onArchive(note: NoteBoardItem): void;
  onDelete(note: NoteBoardItem): void;
}

const smallButton =
  "widget-action flex size-9 items-center justify-center rounded-full bg-white/80 text-slate-600 shadow-sm hover:bg-white";

export function NoteCard({ note, index, editable, moderator, onEdit, onArchive, onDelete }: NoteCardProps) {
  return (
    <li
      data-testid={`note-${note.id}`}
      data-tilt={tiltOf(index)}
      onDoubleClick={editable ? () => onEdit(note) : undefined}
      style={{ transform: `rotate(${tiltOf(index)}deg)` }}
      className={cn(
        "relative flex min-w-28 flex-col rounded-md px-4 pt-5 pb-2 shadow-md",
        noteCard(note.color),
        editable && "cursor-pointer",
      )}
    >
      <span aria-hidden="true" className="absolute -top-2 left-1/2 h-4 w-12 -translate-x-1/2 rotate-[-2deg] bg-white/60 shadow-sm" />
      <p
        data-testid={`note-text-${note.id}`}
        className="max-w-80 text-xl leading-snug font-bold break-words whitespace-pre-wrap text-slate-800"
      >
        {note.text}
      </p>
      {note.createdByDisplayName && (
        <span data-testid={`note-author-${note.id}`} className="mt-2 self-end text-xs text-slate-600">
          {note.createdByDisplayName}
        </span>
      )}
      {moderator && (
        <div className="mt-2 flex justify-end gap-2">
          <button type="button" title="Archivieren" aria-label="Archivieren" className={smallButton} {...cardAction(() => onArchive(note))}>
            <Archive aria-hidden="true" className="size-4" />
          </button>
          <button type="button" title="Löschen" aria-label="Löschen" className={smallButton} {...cardAction(() => onDelete(note))}>
            <Trash2 aria-hidden="true" className="size-4" />
          </button>
        </div>
      )}
    </li>
  );
}
