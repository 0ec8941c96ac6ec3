"use client";

// The "/release-notes" page: every release with its items, newest first.
import { ArrowLeft } from "lucide-react";
import Link from "next/link";
import { localeOf } from "@/i18n";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { shellTexts } from "@/shell/frame/texts";
import { formatReleaseDate, releaseSections } from "./releaseNotes";
import { ReleaseItemView } from "./ReleaseItemView";
import { releases } from "./releases";

/** All release notes, in the current language. */
export function ReleaseNotesView() {
  const { language } = useLanguage();
  const texts = useTexts(shellTexts);
  return (
    <main className="mx-auto w-full max-w-3xl px-6 py-10">
      <Link
        href="/dashboard"
        className="mb-6 inline-flex items-center gap-2 text-body text-muted hover:text-text"
      >
        <ArrowLeft size={16} aria-hidden />
        {texts.backToApp}
      </Link>
      <h1 className="mb-8 font-display text-headline font-bold">{texts.releaseNotes}</h1>
      <div className="space-y-10">
        {releases.map((release) => {
          const sections = releaseSections(release);
          return (
            <section key={release.version} aria-labelledby={`release-${release.version}`}>
              <div className="mb-4 flex flex-wrap items-baseline gap-x-3 border-b border-border pb-2">
                <h2
                  id={`release-${release.version}`}
                  className="font-display text-title font-semibold"
                >
                  {texts.version(release.version)}
                </h2>
                <time dateTime={release.date} className="text-body text-muted">
                  {formatReleaseDate(release.date, localeOf(language))}
                </time>
              </div>
              {sections.featured.length > 0 ? (
                <ul className="mb-4 grid gap-3 sm:grid-cols-2">
                  {sections.featured.map((item) => (
                    <ReleaseItemView
                      key={item.text.en.title}
                      item={item}
                      language={language}
                      card
                    />
                  ))}
                </ul>
              ) : null}
              {(
                [
                  [texts.changed, sections.changed],
                  [texts.added, sections.added],
                ] as const
              ).map(([heading, items]) =>
                items.length === 0 ? null : (
                  <div key={heading} className="mb-3">
                    <h3 className="text-caption font-semibold tracking-wide text-muted uppercase">
                      {heading}
                    </h3>
                    <ul>
                      {items.map((item) => (
                        <ReleaseItemView key={item.text.en.title} item={item} language={language} />
                      ))}
                    </ul>
                  </div>
                ),
              )}
            </section>
          );
        })}
      </div>
    </main>
  );
}
