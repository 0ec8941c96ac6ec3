import Link from "next/link";

const logoClass = "flex shrink-0 items-center gap-2";

/**
 * The small logo with the product's name, as the title bar and the header show it; with `href`
 * it is a link there (the header's way home from any page).
 */
export function Brand({ name, href }: { name: string; href?: string }) {
  const content = (
    <>
      <img src="/tavrel-logo.png" alt="" width={24} height={24} className="rounded-md" />
      <span className="font-display text-lead font-bold text-brand-700 dark:text-brand-300">
        {name}
      </span>
    </>
  );
  if (href === undefined) return <span className={logoClass}>{content}</span>;
  return (
    <Link
      href={href}
      className={`no-drag rounded-control ${logoClass} focus-visible:outline-2 focus-visible:outline-brand-500`}
    >
      {content}
    </Link>
  );
}
