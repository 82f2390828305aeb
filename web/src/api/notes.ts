// Note boards and their notes.
import { NoteBoardItem, type NoteInput, type NotePatch } from "../contract/index.js";
import { type CoreHttp, dataOf, listOf, optionalTokenHeaders, path, type SessionTokenInput, tokenHeaders } from "./http.js";

const readItems = listOf(NoteBoardItem);
const readItem = dataOf(NoteBoardItem);

export function notesApi(http: CoreHttp) {
  return {
    async listNoteBoardItems(boardId: string) {
      return readItems(await http.send("GET", path`/note-boards/${boardId}/items`));
    },
    async createNoteBoardItem(boardId: string, input: NoteInput, token?: SessionTokenInput) {
      return readItem(
        await http.send("POST", path`/note-boards/${boardId}/items`, { body: input, headers: optionalTokenHeaders(token) }),
      );
    },
    async updateNoteBoardItem(itemId: string, patch: NotePatch, token?: SessionTokenInput) {
      return readItem(
        await http.send("PATCH", path`/note-board-items/${itemId}`, { body: patch, headers: optionalTokenHeaders(token) }),
      );
    },
    async archiveNoteBoardItem(itemId: string, token: string) {
      return readItem(await http.send("POST", path`/note-board-items/${itemId}/archive`, { headers: tokenHeaders(token) }));
    },
    async deleteNoteBoardItem(itemId: string, token: string) {
      return readItem(await http.send("DELETE", path`/note-board-items/${itemId}`, { headers: tokenHeaders(token) }));
    },
  };
}
