"use client";

// The help page: the questions of the current language with a search, one open at a time, and
// the assistant chat beside them.
import { ChevronDown } from "lucide-react";
import { useSearchParams } from "next/navigation";
import { useState } from "react";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { useMainNavItems } from "@/shell/page/useMainNavItems";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { HelpChat } from "./HelpChat";
import { filterHelpEntries, helpEntriesOf, initialHelpSearch } from "./helpRules";
import { helpTexts } from "./texts";

/** The "/faq" page; the query "topic" (with "code") chooses the search it opens with. */
export function HelpView() {
  const params = useSearchParams();
  const { user } = useAuth({ requireAuth: true });
  const { language } = useLanguage();
  const texts = useTexts(helpTexts);
  const navItems = useMainNavItems();
  const entries = helpEntriesOf(language);
  const [search, setSearch] = useState(() =>
    initialHelpSearch(params.get("topic"), params.get("code"), entries),
  );
  const [open, setOpen] = useState(0);

  useShellConfig({ title: texts.title, navItems });
  if (!user) return null;

  const shown = filterHelpEntries(entries, search);
  const changeSearch = (value: string) => {
    setSearch(value);
    setOpen(0);
  };
  return (
    <div className="mx-auto grid max-w-5xl gap-6 p-4 lg:grid-cols-[3fr_2fr] lg:p-6">
      <section className="flex flex-col gap-3">
        <input
          type="search"
          aria-label={texts.search}
          placeholder={texts.search}
          value={search}
          onChange={(event) => changeSearch(event.target.value)}
          className="rounded-control border border-border bg-surface px-3 py-2 text-body"
        />
        {shown.length === 0 ? <p className="text-body text-muted">{texts.noResults}</p> : null}
        <ul className="flex flex-col gap-2">
          {shown.map((entry, index) => {
            const expanded = index === open;
            const panel = `help-answer-${index}`;
            return (
              <li key={entry.question} className="rounded-card border border-border bg-surface">
                <button
                  type="button"
                  aria-expanded={expanded}
                  aria-controls={panel}
                  onClick={() => setOpen(expanded ? -1 : index)}
                  className="flex w-full items-center justify-between gap-3 px-4 py-3 text-left"
                >
                  <span>
                    <span className="block text-caption text-muted">{entry.category}</span>
                    <span className="block text-body font-semibold">{entry.question}</span>
                  </span>
                  <ChevronDown
                    size={16}
                    aria-hidden
                    className={expanded ? "rotate-180 transition" : "transition"}
                  />
                </button>
                {expanded ? (
                  <p id={panel} className="px-4 pb-4 text-body">
                    {entry.answer}
                  </p>
                ) : null}
              </li>
            );
          })}
        </ul>
      </section>
      <HelpChat key={language} language={language} />
    </div>
  );
}
