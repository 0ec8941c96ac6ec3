// Records the backend hands to the session layer; only the fields the client relies on are typed.

/** The user's display style. */
export type UiStyle = {
  /** Font size in pixels. */
  font_size: number;
  /** CSS font-family list. */
  font_family: string;
};

/** The meeting page's saved panel layout as the backend keeps it. */
export type RecordingDockLayout = {
  /** Layout format; only 1 is understood. */
  version: number;
  /** The layout object itself. */
  layout: Record<string, unknown>;
};

/** The user record of "/api/v1/auth/me", mirrored in local storage "tavrel_user". */
export type User = {
  /** Identity; keys per-user storage. */
  id: string;
  /** Sign-in name, shown in menus and on the profile. */
  email: string;
  /** Display name. */
  name: string;
  /** Picture address, an API path beginning with "/", or null. */
  avatar_url?: string | null;
  /** Admits to the administration console. */
  is_admin?: boolean;
  /** The company the user belongs to. */
  company_id?: string | null;
  /** The company's name, shown on the profile. */
  company_name?: string | null;
  /** Date-time text of the account's creation. */
  created_at?: string;
  /** Preferred language of the account. */
  language?: string | null;
  /** Preferred time zone of the account. */
  timezone?: string | null;
  /** Display style; absent means the defaults. */
  ui_style?: UiStyle | null;
  /** Saved meeting-page layout. */
  recording_dock_layout?: unknown;
  /** Any further field the backend sends is kept as it came. */
  [field: string]: unknown;
};

/** Body of a sign-in or refresh reply. */
export type SessionReply = {
  /** The new access token. */
  access_token: string;
  /** A new refresh token, when the backend rotates it. */
  refresh_token?: string;
  /** The user record (always present on sign-in). */
  user?: User;
  /** Whether the user must change the password before anything else (sign-in only). */
  force_change_password?: boolean;
};
