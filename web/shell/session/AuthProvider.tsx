"use client";

// The session as React state for every page, and the page-side wrapper that adds navigation.
import { useRouter } from "next/navigation";
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useState,
  type ReactNode,
} from "react";
import { AUTH_EXPIRED_EVENT } from "@/api/events";
import {
  isSigningOut,
  onSessionCounterChange,
  sessionCounter as currentCounter,
} from "@/api/sessionState";
import type { SessionReply, User } from "@/api/types";
import { profileHref, safeInternalPath } from "@/lib/routes";
import {
  applySessionReply,
  replaceUser,
  requestNewAccount,
  restoreSession,
  signInWithPassword,
  signOutSession,
} from "./sessionActions";

/** Where the session stands. */
export type AuthStatus = "loading" | "signed-in" | "signed-out";

/** What `AuthProvider` offers through `useAuthContext`. */
export type AuthContextValue = {
  /** The signed-in user, or null. */
  user: User | null;
  /** True until the stored session has been restored. */
  isLoading: boolean;
  /** Whether a user is signed in. */
  isAuthenticated: boolean;
  /** The three states in one value. */
  status: AuthStatus;
  /** Increases when a sign-out begins and when a session is applied. */
  sessionCounter: number;
  /** Signs in; resolves to whether the user must change the password. */
  login(email: string, password: string): Promise<boolean>;
  /** Applies a session reply obtained elsewhere. */
  applySession(reply: SessionReply): void;
  /** Requests an account and stays signed out; resolves to the backend's reply. */
  register(email: string, name: string, password: string): Promise<unknown>;
  /** Signs out at once; the backend is told in the background. */
  logout(): Promise<void>;
  /** Replaces the user record (profile and style saves). */
  updateUser(user: User): void;
  /** Shows a record that a background load has already stored; ignored when signed out. */
  showStoredUser(user: User): void;
};

const AuthContext = createContext<AuthContextValue | null>(null);

/** Holds the session for the pages below it. */
export function AuthProvider({ children }: { children: ReactNode }) {
  const [user, setUser] = useState<User | null>(null);
  const [isLoading, setIsLoading] = useState(true);
  const [sessionCounter, setSessionCounter] = useState(currentCounter);

  useEffect(() => onSessionCounterChange(setSessionCounter), []);

  useEffect(() => {
    let mounted = true;
    void restoreSession().then((result) => {
      if (!mounted) return;
      if (result !== "superseded") setUser(result);
      setIsLoading(false);
    });
    return () => {
      mounted = false;
    };
  }, []);

  useEffect(() => {
    const signedOut = () => setUser(null);
    window.addEventListener(AUTH_EXPIRED_EVENT, signedOut);
    return () => window.removeEventListener(AUTH_EXPIRED_EVENT, signedOut);
  }, []);

  const login = useCallback(async (email: string, password: string) => {
    const result = await signInWithPassword(email, password);
    setUser(result.user);
    setIsLoading(false);
    return result.forceChangePassword;
  }, []);

  const applySession = useCallback((reply: SessionReply) => {
    setUser(applySessionReply(reply));
    setIsLoading(false);
  }, []);

  const register = useCallback(async (email: string, name: string, password: string) => {
    const reply = await requestNewAccount(email, name, password);
    setUser(null);
    return reply;
  }, []);

  const logout = useCallback(async () => {
    const done = signOutSession();
    setUser(null);
    await done;
  }, []);

  const updateUser = useCallback((next: User) => {
    replaceUser(next);
    setUser(next);
  }, []);

  const showStoredUser = useCallback((next: User) => {
    setUser((current) => (current !== null && current.id === next.id ? next : current));
  }, []);

  const value = useMemo<AuthContextValue>(
    () => ({
      user,
      isLoading,
      isAuthenticated: user !== null,
      status: isLoading ? "loading" : user !== null ? "signed-in" : "signed-out",
      sessionCounter,
      login,
      applySession,
      register,
      logout,
      updateUser,
      showStoredUser,
    }),
    [
      user,
      isLoading,
      sessionCounter,
      login,
      applySession,
      register,
      logout,
      updateUser,
      showStoredUser,
    ],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

/** The provider's session; fails outside `AuthProvider`. */
export function useAuthContext(): AuthContextValue {
  const value = useContext(AuthContext);
  if (value === null) throw new Error("useAuthContext must be used inside <AuthProvider>");
  return value;
}

/** Options of `useAuth`. */
export type UseAuthOptions = {
  /** Send a visitor who is not signed in to "/auth/login", with this page as "next". */
  requireAuth?: boolean;
};

/** The sign-in page that returns to `page` (path, query and fragment) afterwards. */
export function signInHrefFor(page: Pick<Location, "pathname" | "search" | "hash">): string {
  const here = `${page.pathname}${page.search}${page.hash}`;
  return `/auth/login?next=${encodeURIComponent(here)}`;
}

/** The session for pages: the provider's state with operations that also navigate. */
export type PageAuth = Pick<
  AuthContextValue,
  "user" | "isLoading" | "isAuthenticated" | "status" | "sessionCounter" | "updateUser"
> & {
  /** Signs in, then opens the password tab when demanded, else `next` (default "/dashboard"). */
  signIn(email: string, password: string, next?: string | null): Promise<void>;
  /** Applies a session reply, then opens `next` (default "/dashboard"). */
  applySession(reply: SessionReply, next?: string | null): void;
  /** Requests an account; the visitor stays signed out. */
  requestAccount(email: string, name: string, password: string): Promise<unknown>;
  /** Signs out and opens "/auth/login". */
  signOut(): Promise<void>;
};

/** The page-side session wrapper. */
export function useAuth(options: UseAuthOptions = {}): PageAuth {
  const auth = useAuthContext();
  const router = useRouter();
  const mustSignIn = options.requireAuth === true && auth.status === "signed-out";

  useEffect(() => {
    if (!mustSignIn) return;
    // After the user's own sign-out the sign-in page opens plainly; a lost session keeps the page.
    router.replace(isSigningOut() ? "/auth/login" : signInHrefFor(window.location));
  }, [mustSignIn, router]);

  const { login, applySession: apply, logout } = auth;

  const signIn = useCallback(
    async (email: string, password: string, next?: string | null) => {
      const mustChangePassword = await login(email, password);
      router.push(mustChangePassword ? profileHref({ tab: "password" }) : safeInternalPath(next));
    },
    [login, router],
  );

  const applySession = useCallback(
    (reply: SessionReply, next?: string | null) => {
      apply(reply);
      router.push(safeInternalPath(next));
    },
    [apply, router],
  );

  const signOut = useCallback(async () => {
    const done = logout();
    router.replace("/auth/login");
    await done;
  }, [logout, router]);

  return {
    user: auth.user,
    isLoading: auth.isLoading,
    isAuthenticated: auth.isAuthenticated,
    status: auth.status,
    sessionCounter: auth.sessionCounter,
    updateUser: auth.updateUser,
    signIn,
    applySession,
    requestAccount: auth.register,
    signOut,
  };
}
