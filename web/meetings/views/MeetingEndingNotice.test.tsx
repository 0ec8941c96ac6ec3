import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import { supportedLanguages } from "@/i18n";
import { recordingTexts } from "../recording/texts";
import { MeetingEndingNotice } from "./MeetingEndingNotice";
import { meetingTexts } from "./texts";

const meeting = (fields: Partial<Meeting>): Meeting =>
  ({ id: "m1", project_id: "p1", name: "Weekly", status: "done", ...fields }) as Meeting;

describe("the ending of a finished meeting", () => {
  // Proves a failed meeting shows its code's text and its end reason in each language.
  it.each(supportedLanguages)("in %s", (language) => {
    const texts = meetingTexts[language];
    const errorTexts = recordingTexts[language];
    render(
      <MeetingEndingNotice
        meeting={meeting({
          status: "error",
          error_code: 532,
          auto_finalized_reason: "owner_disconnected",
        })}
        texts={texts}
        errorTexts={errorTexts}
      />,
    );
    const notice = screen.getByRole("region", { name: texts.ending.title });
    expect(notice).toHaveTextContent(`532: ${errorTexts.codes[532]}`);
    expect(notice).toHaveTextContent(texts.ending.reasons.owner_disconnected);
  });

  // Proves the reason texts are written in each language, not copied from English.
  it("has its own words in every language", () => {
    const [first, ...others] = supportedLanguages.map((language) => meetingTexts[language].ending);
    for (const other of others) {
      expect(other.title).not.toBe(first!.title);
      expect(Object.values(other.reasons)).not.toEqual(Object.values(first!.reasons));
    }
  });

  it("shows nothing for a meeting that simply ended", () => {
    const { container } = render(
      <MeetingEndingNotice
        meeting={meeting({})}
        texts={meetingTexts.en}
        errorTexts={recordingTexts.en}
      />,
    );
    expect(container).toBeEmptyDOMElement();
  });
});
