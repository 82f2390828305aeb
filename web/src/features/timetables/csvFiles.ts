// CSV text in and out of the browser. The core reads and writes the CSV; the
// page only passes the text on, so a file's characters must arrive intact.

/**
 * A chosen file's text: UTF-8 when it is valid UTF-8, else Windows-1252,
 * the form a German spreadsheet program saves, so that umlauts survive.
 */
export function decodeCsvBytes(bytes: ArrayBuffer): string {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder("windows-1252").decode(bytes);
  }
}

/** Offers a text as a file download through a temporary link; the object address is released at once. */
export function downloadText(text: string, fileName: string, mediaType: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: mediaType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
}
