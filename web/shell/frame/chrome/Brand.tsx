// The small logo with the product's name, as the title bar and the header show it.
export function Brand({ name }: { name: string }) {
  return (
    <span className="flex shrink-0 items-center gap-2">
      <img src="/tavrel-logo.png" alt="" width={24} height={24} className="rounded-md" />
      <span className="font-display text-lead font-bold text-brand-700 dark:text-brand-300">
        {name}
      </span>
    </span>
  );
}
