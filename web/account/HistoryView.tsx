"use client";

// The activity history across the user's projects: 20 entries a page, searched when the user
// presses "Search", each titled by the notification texts of its type.
import Link from "next/link";
import { useEffect, useState, type FormEvent } from "react";
import { fetchHistory, historyPageSize, type HistoryPage } from "@/api/history";
import { localeOf } from "@/i18n/languages";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { parseBackendDate } from "@/lib/dates";
import { useMainNavItems } from "@/shell/page/useMainNavItems";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { buttonClass } from "@/ui/Button";
import { FormMessage, linkClass } from "@/ui/FormControls";
import { historyRow, pageCount } from "./historyRules";
import { accountTexts } from "./texts";

type Request = { page: number; q: string };
type Loaded = { request: Request; result: HistoryPage | null };

/** The "/history" page. */
export function HistoryView() {
  const { user } = useAuth({ requireAuth: true });
  const { language } = useLanguage();
  const texts = useTexts(accountTexts);
  const navItems = useMainNavItems();
  const [typed, setTyped] = useState("");
  const [request, setRequest] = useState<Request>({ page: 1, q: "" });
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const signedIn = user !== null;

  useShellConfig({ title: texts.historyTitle, navItems });

  useEffect(() => {
    if (!signedIn) return;
    let current = true;
    const shown = (result: HistoryPage | null) => {
      if (current) setLoaded({ request, result });
    };
    fetchHistory(request.page, request.q).then(shown, () => shown(null));
    return () => {
      current = false;
    };
  }, [request, signedIn]);

  if (!signedIn) return null;
  const search = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    setRequest({ page: 1, q: typed.trim() });
  };
  const clear = () => {
    setTyped("");
    setRequest({ page: 1, q: "" });
  };
  const result = loaded?.request === request ? loaded.result : undefined;
  const pages = result ? pageCount(result.total, historyPageSize) : 1;
  const locale = localeOf(language);

  return (
    <div className="mx-auto flex max-w-3xl flex-col gap-4 p-4 lg:p-6">
      <form onSubmit={search} role="search" className="flex flex-wrap gap-2">
        <input
          type="search"
          aria-label={texts.historySearch}
          placeholder={texts.historySearch}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          className="min-w-0 flex-1 rounded-control border border-border bg-surface px-3 py-2 text-body"
        />
        <button type="submit" className={buttonClass("primary")}>
          {texts.search}
        </button>
        {request.q !== "" || typed !== "" ? (
          <button type="button" className={buttonClass("secondary")} onClick={clear}>
            {texts.clearSearch}
          </button>
        ) : null}
      </form>
      {result === undefined ? <p className="text-body text-muted">{texts.loading}</p> : null}
      {result === null ? <FormMessage tone="error">{texts.historyFailed}</FormMessage> : null}
      {result && result.items.length === 0 ? (
        <p className="text-body text-muted">{texts.historyEmpty}</p>
      ) : null}
      {result && result.items.length > 0 ? (
        <ol className="flex flex-col gap-2">
          {result.items.map((entry) => {
            const row = historyRow(entry, language, texts);
            const when = parseBackendDate(row.createdAt);
            return (
              <li key={row.id} className="rounded-card border border-border bg-surface p-3">
                <p className="text-body font-semibold">{row.title}</p>
                {row.body ? <p className="text-body">{row.body}</p> : null}
                <p className="mt-1 flex flex-wrap gap-x-3 text-caption text-muted">
                  {row.projectHref ? (
                    <Link href={row.projectHref} className={linkClass}>
                      {row.projectName}
                    </Link>
                  ) : (
                    <span>{row.projectName}</span>
                  )}
                  <span>{row.actor}</span>
                  <span>{row.type}</span>
                  {when ? (
                    <time dateTime={when.toISOString()}>{when.toLocaleString(locale)}</time>
                  ) : null}
                </p>
              </li>
            );
          })}
        </ol>
      ) : null}
      {result && result.total > historyPageSize ? (
        <nav aria-label={texts.pageOf(request.page, pages)} className="flex items-center gap-3">
          <button
            type="button"
            className={buttonClass("secondary")}
            disabled={request.page <= 1}
            onClick={() => setRequest({ ...request, page: request.page - 1 })}
          >
            {texts.previousPage}
          </button>
          <span className="text-body">{texts.pageOf(request.page, pages)}</span>
          <button
            type="button"
            className={buttonClass("secondary")}
            disabled={request.page >= pages}
            onClick={() => setRequest({ ...request, page: request.page + 1 })}
          >
            {texts.nextPage}
          </button>
        </nav>
      ) : null}
    </div>
  );
}
