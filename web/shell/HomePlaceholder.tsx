/** A branded start page that stands in until the project dashboard is mounted at "/". */
export function HomePlaceholder() {
  return (
    <main className="flex min-h-dvh flex-col items-center justify-center gap-4 p-6 text-center">
      <img src="/tavrel-logo.png" alt="" width={96} height={96} className="rounded-card" />
      <h1 className="font-display text-headline font-bold text-brand-700 dark:text-brand-300">
        Tavrel
      </h1>
      <p className="max-w-md text-lead text-muted">
        AI-powered meeting recorder with live web demo generation
      </p>
    </main>
  );
}
