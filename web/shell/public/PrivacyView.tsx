"use client";

import { ArrowLeft } from "lucide-react";
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { Suspense, useState } from "react";
import { isSupportedLanguage, supportedLanguages, type LanguageCode } from "@/i18n/languages";
import { safeInternalPath } from "@/lib/routes";
import { useLanguage } from "@/i18n/LanguageProvider";
import { privacyPolicies } from "./privacyPolicy";

/** "/privacy": the policy in the language of "l" (else the interface's), with a back link to "returnTo". */
export function PrivacyView() {
  return (
    <Suspense fallback={null}>
      <PrivacyPolicyPage />
    </Suspense>
  );
}

function PrivacyPolicyPage() {
  const params = useSearchParams();
  const { language: interfaceLanguage, messages } = useLanguage();
  const requested = params.get("l")?.trim().toLowerCase();
  const [chosen, setChosen] = useState<LanguageCode | null>(null);
  const language = chosen ?? (isSupportedLanguage(requested) ? requested : interfaceLanguage);
  const policy = privacyPolicies[language];
  const back = safeInternalPath(params.get("returnTo"), "/dashboard");
  const names: Record<LanguageCode, string> = {
    en: messages.common.english,
    ja: messages.common.japanese,
    vi: messages.common.vietnamese,
  };

  return (
    <main lang={language} className="mx-auto flex max-w-3xl flex-col gap-6 px-5 py-8">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <Link
          href={back}
          className="inline-flex items-center gap-2 rounded-control px-2 py-1 font-medium text-brand-600 hover:bg-brand-50 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500 dark:text-brand-300 dark:hover:bg-brand-900"
        >
          <ArrowLeft aria-hidden="true" className="size-4" />
          {policy.back}
        </Link>
        <div role="group" aria-label={policy.language} className="flex gap-1">
          {supportedLanguages.map((code) => (
            <button
              key={code}
              type="button"
              aria-pressed={code === language}
              onClick={() => setChosen(code)}
              className={`rounded-control px-3 py-1 text-caption focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500 ${
                code === language
                  ? "bg-brand-600 text-white"
                  : "border border-border hover:bg-surface-muted"
              }`}
            >
              {names[code]}
            </button>
          ))}
        </div>
      </div>
      <header className="flex items-center gap-4">
        <img src="/tavrel-logo.png" alt="" width={48} height={48} className="rounded-control" />
        <div>
          <h1 className="font-display text-headline font-bold">{policy.title}</h1>
          <p className="text-muted">{policy.updated}</p>
        </div>
      </header>
      <p className="text-lead">{policy.intro}</p>
      {policy.sections.map((section) => (
        <section key={section.heading} className="flex flex-col gap-2">
          <h2 className="font-display text-title font-semibold">{section.heading}</h2>
          {section.paragraphs.map((paragraph) => (
            <p key={paragraph} className="leading-relaxed">
              {paragraph}
            </p>
          ))}
        </section>
      ))}
    </main>
  );
}
