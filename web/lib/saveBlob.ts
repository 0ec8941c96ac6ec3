// Hands bytes to the web view as a download under a given name; the browser or the desktop
// shell decides where the file lands.

/** Starts the download of `blob` as `fileName`. */
export function saveBlob(fileName: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    // The download has taken the data once the click's task ends.
    window.setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}
