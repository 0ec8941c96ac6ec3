import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { ActiveMeetingNotice } from "./ActiveMeetingNotice";

describe("active meeting notice", () => {
  // Proves the names are bold and the link opens the other meeting.
  it("names the other meeting and links to it", () => {
    render(
      <LanguageProvider>
        <ActiveMeetingNotice
          meeting={{ id: "m 2", name: "Budget", project_name: "Finance", created_by: "u1" }}
          userId="u1"
          action="resume"
        />
      </LanguageProvider>,
    );
    const notice = screen.getByRole("alert");
    expect(notice).toHaveTextContent(
      "You already have the meeting Budget in project Finance. End that meeting before resuming another one.",
    );
    expect([...notice.querySelectorAll("strong")].map((bold) => bold.textContent)).toEqual([
      "Budget",
      "Finance",
    ]);
    expect(screen.getByRole("link", { name: "Open that meeting" })).toHaveAttribute(
      "href",
      "/recordings/detail?id=m+2",
    );
  });
});
