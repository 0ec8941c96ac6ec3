// The floating toolbox: owns the tool, colour and width, sends them to the overlay over the
// annotation channel, and switches drawing on and off through the local annotation API.
import { annotationRequest, annotationState } from "./api.js";
import { DEFAULT_STYLE, TYPE, message, openChannel } from "./channel.js";
import { loadShellRuntime } from "./shell-runtime.js";
import { pickLanguage, textsFor } from "./toolbox-text.js";
import { createWindowFitter } from "./window-fit.js";

const COLORS = ["#ff3b30", "#ffcc00", "#34c759", "#0a84ff", "#ffffff"];
const WIDTHS = [
  { name: "thin", value: 0.003, icon: "stroke-thin.png" },
  { name: "medium", value: 0.006, icon: "stroke-medium.png" },
  { name: "thick", value: 0.012, icon: "stroke-thick.png" },
];
const KEY_TOOLS = {
  KeyP: "pen",
  KeyH: "highlighter",
  KeyK: "laser",
  KeyL: "line",
  KeyA: "arrow",
  KeyR: "rect",
  KeyO: "ellipse",
  KeyT: "text",
  KeyE: "eraser",
  KeyZ: "zoom",
};
const KEY_HINTS = {
  cursor: "V / Esc",
  color: "1–5",
  width: "[ / ]",
  undo: "Ctrl+Z",
  redo: "Ctrl+Y",
  clear: "Delete",
  pen: "P",
  highlighter: "H",
  laser: "K",
  line: "L",
  arrow: "A",
  rect: "R",
  ellipse: "O",
  text: "T",
  eraser: "E",
  zoom: "Z",
};
const SHAPE_TOOLS = ["line", "arrow", "rect", "ellipse"];
// A click on the toolbox while the overlay has focus can arrive twice.
const ZOOM_REPEAT_MS = 400;
const BAR_HEIGHT = 42;
const MENU_GAP = 4;

const language = pickLanguage(new URLSearchParams(location.search).get("lang"));
const text = textsFor(language);
const channel = openChannel();

const style = { ...DEFAULT_STYLE };
let drawing = false;
let zoomed = false;
let lastZoomClick = -Infinity;

const $ = (id) => document.getElementById(id);
const bar = $("bar");
const menus = [...document.querySelectorAll(".menu")];
const fitWindow = createWindowFitter({
  runtime: loadShellRuntime(),
  barHeight: BAR_HEIGHT,
  barWidth: () => Math.round(bar.getBoundingClientRect().width),
});

function labelled(key) {
  return KEY_HINTS[key] ? `${text[key]} — ${KEY_HINTS[key]}` : text[key];
}

function setLabel(element, label) {
  element.title = label;
  element.setAttribute("aria-label", label);
}

function select(element, selected) {
  element.classList.toggle("on", selected);
  element.setAttribute("aria-pressed", String(selected));
}

function checkMark() {
  const check = document.createElement("img");
  check.className = "check";
  check.src = "icons/check.png";
  check.alt = "";
  return check;
}

function menuItem(parts) {
  const item = document.createElement("button");
  item.className = "item";
  item.append(...parts, checkMark());
  return item;
}

function span(className, content) {
  const element = document.createElement("span");
  if (className) element.className = className;
  element.textContent = content;
  return element;
}

function post(built) {
  channel.postMessage(built);
}

function postStyle() {
  post(message.style(style));
}

// --- texts and menus built at start-up ---

function applyTexts() {
  document.documentElement.lang = language;
  bar.setAttribute("aria-label", text.toolbar);
  for (const element of bar.querySelectorAll("[data-label]")) {
    setLabel(element, labelled(element.dataset.label));
  }
  for (const element of document.querySelectorAll("[data-text]")) {
    element.textContent = text[element.dataset.text];
  }
  for (const item of $("shapes-menu").querySelectorAll(".item")) {
    item.append(span("hint", KEY_HINTS[item.dataset.tool]), checkMark());
  }
}

function buildColorMenu() {
  COLORS.forEach((color, index) => {
    const swatch = span("item-swatch", "");
    swatch.style.background = color;
    const item = menuItem([swatch, span("", text.colors[index])]);
    item.dataset.color = color;
    item.addEventListener("click", () => chooseColor(color));
    $("color-menu").append(item);
  });
}

function buildWidthMenu() {
  for (const width of WIDTHS) {
    const icon = document.createElement("img");
    icon.src = `icons/${width.icon}`;
    icon.alt = "";
    const item = menuItem([icon, span("", text[width.name])]);
    item.dataset.width = String(width.value);
    item.addEventListener("click", () => chooseWidth(width.value));
    $("width-menu").append(item);
  }
}

async function buildScreenMenu() {
  const state = await annotationState("state");
  if (!state || !Array.isArray(state.screens) || state.screens.length < 2) return;
  const menu = $("screen-menu");
  for (const screen of state.screens) {
    const label = `${text.screen} ${screen.index + 1} (${screen.width}×${screen.height})`;
    const item = menuItem([span("", label)]);
    item.dataset.screen = String(screen.index);
    select(item, screen.index === state.screen);
    item.addEventListener("click", () => moveToScreen(screen.index));
    menu.append(item);
  }
  $("screen").hidden = false;
}

// --- actions ---

function closeMenus() {
  for (const menu of menus) if (menu.matches(":popover-open")) menu.hidePopover();
}

function openMenu() {
  return menus.find((menu) => menu.matches(":popover-open"));
}

// Each switch waits for the one before it: the host serves requests on several threads, so two
// in flight could land in either order and leave drawing on after a later "off".
let drawingSwitches = Promise.resolve();

function setDrawing(enabled) {
  drawingSwitches = drawingSwitches.then(async () => {
    const state = await annotationState("draw", { enabled });
    if (!state) return;
    drawing = state.drawing;
    refresh();
  });
  return drawingSwitches;
}

function toggleDrawing() {
  return setDrawing(!drawing);
}

function chooseTool(tool) {
  closeMenus();
  if (tool === "zoom") {
    pressZoom();
    return;
  }
  selectTool(tool);
}

function selectTool(tool) {
  style.tool = tool;
  postStyle();
  refresh();
  setDrawing(true);
}

// A blue zoom button (the zoom tool in use) returns to the pointer; a grey one (a region shown)
// removes the region and keeps the tool; otherwise the zoom tool is chosen.
function pressZoom() {
  const now = performance.now();
  if (now - lastZoomClick < ZOOM_REPEAT_MS) return;
  lastZoomClick = now;
  const zoomSelected = drawing && style.tool === "zoom";
  if (zoomSelected || zoomed) {
    zoomed = false;
    post(message.zoomClear());
    refresh();
    if (zoomSelected) setDrawing(false);
    return;
  }
  selectTool("zoom");
}

function chooseColor(color) {
  closeMenus();
  style.color = color;
  postStyle();
  refresh();
}

function chooseWidth(width) {
  closeMenus();
  style.width = width;
  postStyle();
  refresh();
}

function stepWidth(step) {
  const index = WIDTHS.findIndex((width) => width.value === style.width) + step;
  if (index >= 0 && index < WIDTHS.length) chooseWidth(WIDTHS[index].value);
}

async function moveToScreen(index) {
  closeMenus();
  const state = await annotationState("screen", { screen: index });
  if (!state) return;
  for (const item of $("screen-menu").querySelectorAll(".item")) {
    select(item, Number(item.dataset.screen) === state.screen);
  }
}

function closeTools() {
  post(message.zoomClear());
  post(message.closed());
  annotationRequest("close").catch((error) => console.warn("annotation close failed", error));
}

// --- visual state ---

function refresh() {
  select($("pointer"), !drawing);
  for (const element of document.querySelectorAll("[data-tool]")) {
    select(element, drawing && element.dataset.tool === style.tool);
  }
  const zoom = $("zoom");
  zoom.classList.toggle("zoomed", zoomed && !zoom.classList.contains("on"));

  const shape = drawing && SHAPE_TOOLS.includes(style.tool);
  select($("shapes"), shape);
  setLabel($("shapes"), shape ? `${text.shapes} · ${text[style.tool]}` : text.shapes);

  for (const item of $("color-menu").querySelectorAll(".item")) {
    select(item, item.dataset.color === style.color);
  }
  const red = style.color === COLORS[0];
  $("color-red").hidden = !red;
  document.querySelector("#color .swatch").style.background = red ? "transparent" : style.color;
  const colorName = text.colors[COLORS.indexOf(style.color)];
  setLabel($("color"), `${text.color} · ${colorName} — ${KEY_HINTS.color}`);

  for (const item of $("width-menu").querySelectorAll(".item")) {
    select(item, Number(item.dataset.width) === style.width);
  }
  const width = WIDTHS.find((candidate) => candidate.value === style.width);
  if (width) {
    $("width-icon").src = `icons/${width.icon}`;
    setLabel($("width"), `${text.width} · ${text[width.name]} — ${KEY_HINTS.width}`);
  }
}

// --- keyboard: the toolbox's own keys and the keys the overlay forwards ---

function press(button) {
  if (!button.disabled) button.click();
}

/** Runs the shortcut of a key code; false when the code has none. */
function runShortcut(code) {
  const digit = /^Digit([1-5])$/.exec(code);
  if (Object.hasOwn(KEY_TOOLS, code)) chooseTool(KEY_TOOLS[code]);
  else if (digit) chooseColor(COLORS[Number(digit[1]) - 1]);
  else if (code === "BracketLeft") stepWidth(-1);
  else if (code === "BracketRight") stepWidth(1);
  else if (code === "Delete") press($("clear"));
  else if (code === "KeyV" || code === "Escape") setDrawing(false);
  else return false;
  return true;
}

function onKeyDown(event) {
  if (event.ctrlKey || event.metaKey) {
    const letter = event.key.toLowerCase();
    if (letter === "z" && !event.shiftKey) press($("undo"));
    else if (letter === "y" || letter === "z") press($("redo"));
    else return;
    event.preventDefault();
    return;
  }
  if (event.altKey || openMenu()) return;
  if (runShortcut(event.code)) event.preventDefault();
}

function onMenuKeyDown(event) {
  const items = [...event.currentTarget.querySelectorAll(".item:not([hidden])")];
  const index = items.indexOf(document.activeElement);
  const targets = {
    ArrowDown: (index + 1) % items.length,
    ArrowUp: (index - 1 + items.length) % items.length,
    Home: 0,
    End: items.length - 1,
  };
  if (!Object.hasOwn(targets, event.key) || items.length === 0) return;
  event.preventDefault();
  items[targets[event.key]].focus();
}

// Menus hang from the right edge of their button. A menu wider than the room left of that
// edge moves right instead, so that it stays MENU_GAP inside the window on both sides (a menu
// is never wider than the window less two gaps).
function placeMenu(menu, opener) {
  const rightEdge = Math.max(opener.getBoundingClientRect().right, MENU_GAP + closedWidth(menu));
  menu.style.right = `${Math.max(MENU_GAP, window.innerWidth - rightEdge)}px`;
}

// A closed popover has no box; shown unseen for a moment, it measures as it will open.
function closedWidth(menu) {
  menu.style.display = "flex";
  menu.style.visibility = "hidden";
  const width = menu.getBoundingClientRect().width;
  menu.style.display = "";
  menu.style.visibility = "";
  return width;
}

function onMenuToggle(event) {
  const menu = event.currentTarget;
  const opener = document.querySelector(`[popovertarget="${menu.id}"]`);
  const open = event.newState === "open";
  opener.setAttribute("aria-expanded", String(open));
  if (open) {
    const items = [...menu.querySelectorAll(".item:not([hidden])")];
    (items.find((item) => item.classList.contains("on")) ?? items[0])?.focus();
  }
  const current = openMenu();
  fitWindow(current ? Math.ceil(current.getBoundingClientRect().bottom) + MENU_GAP : BAR_HEIGHT);
}

function attachHandlers() {
  $("pointer").addEventListener("click", () => setDrawing(false));
  for (const element of document.querySelectorAll("[data-tool]")) {
    element.addEventListener("click", () => chooseTool(element.dataset.tool));
  }
  $("undo").addEventListener("click", () => post(message.undo()));
  $("redo").addEventListener("click", () => post(message.redo()));
  $("clear").addEventListener("click", () => post(message.clear()));
  $("close").addEventListener("click", closeTools);
  for (const menu of menus) {
    const opener = document.querySelector(`[popovertarget="${menu.id}"]`);
    opener.setAttribute("aria-expanded", "false");
    menu.addEventListener("beforetoggle", (event) => {
      if (event.newState === "open") placeMenu(menu, opener);
    });
    menu.addEventListener("toggle", onMenuToggle);
    menu.addEventListener("keydown", onMenuKeyDown);
  }
  window.addEventListener("blur", closeMenus);
  window.addEventListener("keydown", onKeyDown);
  channel.addEventListener("message", ({ data }) => {
    switch (data?.t) {
      case TYPE.history:
        $("undo").disabled = data.canUndo !== true;
        $("redo").disabled = data.canRedo !== true;
        break;
      case TYPE.drawing:
        if (data.on === false) setDrawing(false);
        break;
      case TYPE.zoom:
        zoomed = true;
        refresh();
        break;
      case TYPE.key:
        runShortcut(data.code);
        break;
    }
  });
}

// Reached by a global hotkey where the host registers one.
window.toggleDrawing = toggleDrawing;

applyTexts();
buildColorMenu();
buildWidthMenu();
attachHandlers();
loadShellRuntime();
buildScreenMenu();
postStyle();
refresh();
