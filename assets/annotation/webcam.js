// The webcam bubble: the meeting's camera filling a small floating window that the user can
// drag, resize from its edges and turn off.
import { annotationRequest } from "./api.js";
import { message, openChannel } from "./channel.js";
import { loadShellRuntime } from "./shell-runtime.js";

const TEXTS = {
  en: { close: "Turn off camera", failed: "Could not open the camera." },
  vi: { close: "Tắt webcam", failed: "Không mở được webcam." },
  ja: { close: "カメラをオフ", failed: "カメラを開けません。" },
};

const params = new URLSearchParams(location.search);
const language = Object.hasOwn(TEXTS, params.get("lang")) ? params.get("lang") : "en";
const text = TEXTS[language];
const video = document.getElementById("camera");
const failureText = document.getElementById("message");
const closeButton = document.getElementById("close");
let stream = null;

// The meeting's device first; if it has gone, any camera.
async function openCamera(camera) {
  if (camera) {
    try {
      return await navigator.mediaDevices.getUserMedia({ video: { deviceId: { exact: camera } } });
    } catch (error) {
      console.warn("camera by id failed, trying any camera", error);
    }
  }
  return navigator.mediaDevices.getUserMedia({ video: true });
}

async function start() {
  try {
    stream = await openCamera(params.get("camera") ?? "");
    video.srcObject = stream;
  } catch (error) {
    console.warn("no camera", error);
    failureText.textContent = text.failed;
    failureText.hidden = false;
  }
}

closeButton.addEventListener("click", () => {
  for (const track of stream?.getTracks() ?? []) track.stop();
  const channel = openChannel();
  channel.postMessage(message.webcamClosed());
  channel.close();
  // The host closes this window; if the request fails there is nothing left to undo.
  annotationRequest("webcam-close").catch((error) => console.warn("webcam-close failed", error));
});

document.documentElement.lang = language;
closeButton.title = text.close;
closeButton.setAttribute("aria-label", text.close);
loadShellRuntime();
start();
