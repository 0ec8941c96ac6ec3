// The fonts Chromium really draws a page's text with, read through its DevTools protocol.

/** Family names of the platform fonts that draw the text of `selector`'s first match. */
export async function renderingFonts(page, selector) {
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send("DOM.enable");
    await cdp.send("CSS.enable");
    const { root } = await cdp.send("DOM.getDocument");
    const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector });
    if (!nodeId) throw new Error(`no element matches ${selector}`);
    const { fonts } = await cdp.send("CSS.getPlatformFontsForNode", { nodeId });
    return fonts.map((font) => font.familyName);
  } finally {
    await cdp.detach();
  }
}

/** The CJK family the annotation pages name in their font stacks. */
export const CJK_FAMILY = "Noto Sans CJK JP";
