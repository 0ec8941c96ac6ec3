"use client";

// Another member's public profile, read only; the user's own id shows the own profile instead.
import { useSearchParams } from "next/navigation";
import { useEffect, useState } from "react";
import { resolveAvatarUrl } from "@/api/media";
import { fetchPublicProfile, type PublicProfile } from "@/api/users";
import { useTexts } from "@/i18n/LanguageProvider";
import { useMainNavItems } from "@/shell/page/useMainNavItems";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { FormMessage } from "@/ui/FormControls";
import { ProfileView } from "./ProfileView";
import { backPathOf, shortUserId } from "./profileRules";
import { accountTexts } from "./texts";

type Loaded = { id: string; profile: PublicProfile | null };

/** The "/profile/detail" page for the query "id". */
export function MemberProfileView() {
  const params = useSearchParams();
  const id = (params.get("id") ?? "").trim();
  const from = params.get("from");
  const { user } = useAuth({ requireAuth: true });
  if (user && id === user.id) return <ProfileView from={from} />;
  return <MemberProfile id={id} back={backPathOf(from) ?? "/dashboard"} signedIn={user !== null} />;
}

function MemberProfile({ id, back, signedIn }: { id: string; back: string; signedIn: boolean }) {
  const texts = useTexts(accountTexts);
  const navItems = useMainNavItems();
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  useEffect(() => {
    if (!signedIn) return;
    let current = true;
    const shown = (profile: PublicProfile | null) => {
      if (current) setLoaded({ id, profile });
    };
    if (id === "") shown(null);
    else fetchPublicProfile(id).then(shown, () => shown(null));
    return () => {
      current = false;
    };
  }, [id, signedIn]);

  const profile = loaded?.id === id ? loaded.profile : undefined;
  useShellConfig({ title: profile?.name?.trim() || texts.memberTitle, backHref: back, navItems });

  if (!signedIn) return null;
  if (profile === undefined) return <p className="p-6 text-body text-muted">{texts.loading}</p>;
  if (profile === null) {
    return (
      <div className="mx-auto max-w-2xl p-4 lg:p-6">
        <FormMessage tone="error">{texts.memberNotFound}</FormMessage>
      </div>
    );
  }
  const picture = resolveAvatarUrl(profile.avatar_url);
  return (
    <div className="mx-auto flex max-w-2xl flex-col gap-5 p-4 lg:p-6">
      <div className="flex items-center gap-4">
        {picture ? (
          <img src={picture} alt="" className="h-16 w-16 rounded-full object-cover" />
        ) : (
          <span
            aria-hidden
            className="flex h-16 w-16 items-center justify-center rounded-full bg-brand-600 text-title font-semibold text-white"
          >
            {(profile.name?.trim().charAt(0) || "?").toUpperCase()}
          </span>
        )}
        <p className="text-title font-semibold">{profile.name}</p>
      </div>
      <dl className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-2 text-body">
        <dt className="text-muted">{texts.name}</dt>
        <dd>{profile.name}</dd>
        <dt className="text-muted">{texts.email}</dt>
        <dd>{profile.email}</dd>
        <dt className="text-muted">{texts.company}</dt>
        <dd>{profile.company_name || texts.noCompany}</dd>
        <dt className="text-muted">{texts.userId}</dt>
        <dd title={profile.id}>{shortUserId(profile.id)}</dd>
        <dt className="text-muted">{texts.accessMode}</dt>
        <dd>
          {texts.viewOnly}
          <span className="block text-caption text-muted">{texts.viewOnlyHint}</span>
        </dd>
      </dl>
    </div>
  );
}
