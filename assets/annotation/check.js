// Manual check of the drawing tools without a meeting: open them, preview a screen capture (the
// drawing shows, the toolbox does not) and log every message on the annotation channel.
import { annotationRequest } from "./api.js";
import { openChannel } from "./channel.js";

const preview = document.getElementById("preview");
const logArea = document.getElementById("log");
let capture = null;

function log(line) {
  logArea.append(`${line}\n`);
}

document.getElementById("open").addEventListener("click", async () => {
  try {
    const response = await annotationRequest("open", { lang: "vi" });
    log(`open: ${response.status} ${await response.text()}`);
  } catch (error) {
    log(`open failed: ${error}`);
  }
});

document.getElementById("capture").addEventListener("click", async () => {
  try {
    capture = await navigator.mediaDevices.getDisplayMedia({
      video: { displaySurface: "monitor" },
      audio: false,
    });
    preview.srcObject = capture;
    log(`capture ok ${JSON.stringify(capture.getVideoTracks()[0]?.getSettings())}`);
  } catch (error) {
    log(`capture failed: ${error}`);
  }
});

document.getElementById("stop").addEventListener("click", () => {
  for (const track of capture?.getTracks() ?? []) track.stop();
  capture = null;
  preview.srcObject = null;
  annotationRequest("close").catch((error) => console.warn("close failed", error));
});

openChannel().addEventListener("message", ({ data }) => {
  log(`bus: ${JSON.stringify(data)}`);
});
