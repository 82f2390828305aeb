// A pin board of short notes. Anyone allowed adds a note (in a random paper
// colour), its writer or a moderator changes it, moderators archive and
// delete notes. The board's notes come with the dashboard.
import { Plus } from "lucide-react";
import { useState } from "react";
import type { NoteBoardItem } from "../../../contract";
import { cn } from "../../../ui/cn";
import { useWidgetActions, type WidgetBodyProps } from "../../dashboard/widgetFramework";
import { WidgetNote } from "../shared/WidgetNote";
import { NoteCard } from "./NoteCard";
import { NoteEditorDialog } from "./NoteEditorDialog";
import {
  accentBar,
  boardIdOf,
  DEFAULT_PLACEHOLDER,
  isModerator,
  mayAddNote,
  mayEditNote,
  randomNoteColor,
  type BoardViewer,
} from "./noteBoard";

type Editor = { kind: "new" } | { kind: "edit"; note: NoteBoardItem };

const NOBODY: BoardViewer = { sessionToken: null, canManageNoteBoard: false, actorUserId: null };

export function NotesBoardWidget({ widget }: WidgetBodyProps) {
  const actions = useWidgetActions();
  const [editor, setEditor] = useState<Editor | null>(null);
  if (widget.widgetType !== "notes.board") return null;
  const settings = widget.settings;
  const data = widget.renderData;
  if (!data) return <WidgetNote>Notizen werden geladen.</WidgetNote>;

  const viewer: BoardViewer = actions
    ? { sessionToken: actions.sessionToken, canManageNoteBoard: actions.canManageNoteBoard, actorUserId: actions.actorUserId }
    : NOBODY;
  const moderator = isModerator(viewer);
  const mayAdd = actions !== null && mayAddNote(viewer, settings.allowAnonymous);
  const boardId = boardIdOf(settings.boardId, data.boardId);

  const save = (text: string): Promise<boolean> | null => {
    if (!actions || !editor) return null;
    if (editor.kind === "edit") return actions.onUpdateNote(editor.note.id, text);
    // Without a board there is nowhere to pin the note: the editor stays as it is.
    if (boardId === "") return null;
    return actions.onCreateNote(boardId, text, randomNoteColor());
  };

  return (
    <div className={cn("flex flex-col gap-3", !settings.adjustHeight && "h-full")}>
      <div className="flex items-center gap-3">
        <span aria-hidden="true" data-testid="note-accent-bar" className={cn("h-2 flex-1 rounded-full", accentBar(settings.accent))} />
        {mayAdd && (
          <button
            type="button"
            data-testid="note-add-button"
            title="Notiz hinzufügen"
            aria-label="Notiz hinzufügen"
            onClick={() => setEditor({ kind: "new" })}
            className="widget-action flex size-11 items-center justify-center rounded-full bg-slate-900 text-white shadow"
          >
            <Plus aria-hidden="true" className="size-5" />
          </button>
        )}
      </div>
      <div className={cn("rounded-2xl", !settings.adjustHeight && "min-h-0 flex-1 overflow-y-auto")}>
        {data.items.length === 0 ? (
          <p className="rounded-2xl bg-slate-100 py-8 text-center text-slate-500">Noch keine Zettel.</p>
        ) : (
          <ul className="flex flex-wrap items-start gap-5 p-3">
            {data.items.map((note, index) => (
              <NoteCard
                key={note.id}
                note={note}
                index={index}
                editable={actions !== null && mayEditNote(viewer, note)}
                moderator={moderator}
                onEdit={(item) => setEditor({ kind: "edit", note: item })}
                onArchive={(item) => void actions?.onArchiveNote(item.id)}
                onDelete={(item) => void actions?.onDeleteNote(item.id)}
              />
            ))}
          </ul>
        )}
      </div>
      {editor && actions && (
        <NoteEditorDialog
          key={editor.kind === "edit" ? editor.note.id : "new"}
          heading={editor.kind === "edit" ? "Notiz bearbeiten" : "Notiz hinzufügen"}
          initialText={editor.kind === "edit" ? editor.note.text : ""}
          placeholder={settings.placeholder || DEFAULT_PLACEHOLDER}
          pending={actions.noteCreatePending || actions.noteUpdatePending}
          onSave={save}
          onClose={() => setEditor(null)}
        />
      )}
    </div>
  );
}
