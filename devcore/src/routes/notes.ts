// Note boards. A board takes notes without a session only where one of its
// widgets allows anonymous notes.
import type { App } from "../app.ts";
import { hasPermission } from "../auth/permissions.ts";
import type { Session } from "../auth/sessions.ts";
import { NoteInput, NotePatch, type NoteBoardItem, type NoteColor } from "../contract.ts";
import type { RequestContext } from "../http/context.ts";
import { forbidden, notFound, unauthorized } from "../http/errors.ts";
import { data, list } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { newId } from "../time.ts";

export function registerNoteRoutes(router: Router, app: App): void {
  const boardWidgets = (boardId: string) =>
    app.state.layouts
      .flatMap((layout) => layout.widgets)
      .filter((widget) => widget.widgetType === "notes.board" && widget.settings.boardId === boardId);
  const anonymousAllowed = (boardId: string) => boardWidgets(boardId).some((widget) => widget.settings.allowAnonymous === true);
  const findItem = (ctx: RequestContext) => {
    const item = app.state.notes.find((candidate) => candidate.id === ctx.param("itemId"));
    if (!item) throw notFound("Note");
    return item;
  };
  // The writer of a note and the board's managers may archive or delete it.
  const requireChanger = (session: Session | undefined, item: NoteBoardItem) => {
    if (!session) throw unauthorized();
    if (item.createdByUserId === session.user.id || hasPermission(session.user, "noteBoard.manage")) return session.user;
    throw forbidden("Only the note's writer or a board manager may change it");
  };
  // Its text may also be changed by anyone who sees the board when the note
  // is anonymous: signed in, or without a session on a board open to
  // anonymous notes.
  const requireEditor = (session: Session | undefined, item: NoteBoardItem) => {
    if (item.createdByUserId !== null) return requireChanger(session, item);
    if (session) return session.user;
    if (anonymousAllowed(item.boardId)) return null;
    throw unauthorized();
  };
  const changed = (ctx: RequestContext, item: NoteBoardItem, event: string) => {
    item.updatedAt = app.now().toISOString();
    ctx.emit(event, { noteId: item.id, boardId: item.boardId });
    return data(item);
  };

  router.get("/note-boards/:boardId/items", (ctx) =>
    list(app.state.notes.filter((item) => item.boardId === ctx.param("boardId") && item.status === "OPEN")),
  );

  router.post("/note-boards/:boardId/items", (ctx) => {
    const boardId = ctx.param("boardId");
    const session = ctx.optionalSession();
    if (!session && !anonymousAllowed(boardId)) throw unauthorized("Notes on this board need a session");
    const input = ctx.input(NoteInput);
    const accent = boardWidgets(boardId)[0]?.settings.accent as NoteColor | undefined;
    const at = app.now().toISOString();
    const item: NoteBoardItem = {
      id: newId("note"),
      familyId: app.family().id,
      boardId,
      text: input.text,
      color: input.color ?? accent ?? "YELLOW",
      status: "OPEN",
      createdByUserId: session?.user.id ?? null,
      createdByDisplayName: session?.user.displayName ?? null,
      createdAt: at,
      updatedAt: at,
      archivedAt: null,
    };
    app.state.notes.push(item);
    app.audit(session?.user ?? null, "NOTE_CREATED", "NOTE_BOARD_ITEM", item.id, { boardId });
    return changed(ctx, item, "note.created");
  });

  router.patch("/note-board-items/:itemId", (ctx) => {
    const item = findItem(ctx);
    const actor = requireEditor(ctx.optionalSession(), item);
    Object.assign(item, ctx.input(NotePatch));
    app.audit(actor, "NOTE_UPDATED", "NOTE_BOARD_ITEM", item.id);
    return changed(ctx, item, "note.updated");
  });

  router.post("/note-board-items/:itemId/archive", (ctx) => {
    const item = findItem(ctx);
    const actor = requireChanger(ctx.session(), item);
    item.status = "ARCHIVED";
    item.archivedAt = app.now().toISOString();
    app.audit(actor, "NOTE_ARCHIVED", "NOTE_BOARD_ITEM", item.id);
    return changed(ctx, item, "note.archived");
  });

  router.delete("/note-board-items/:itemId", (ctx) => {
    const item = findItem(ctx);
    const actor = requireChanger(ctx.session(), item);
    app.state.notes = app.state.notes.filter((candidate) => candidate.id !== item.id);
    app.audit(actor, "NOTE_DELETED", "NOTE_BOARD_ITEM", item.id);
    return changed(ctx, item, "note.deleted");
  });
}
