"use client";

// Whether the web view believes it is online, for pages that skip work while offline.
import { createContext, useContext, useEffect, useState, type ReactNode } from "react";

const NetworkStatusContext = createContext<boolean | null>(null);

/** Tracks the browser's online and offline events. */
export function NetworkStatusProvider({ children }: { children: ReactNode }) {
  const [online, setOnline] = useState(true);
  useEffect(() => {
    const update = () => setOnline(navigator.onLine);
    update();
    window.addEventListener("online", update);
    window.addEventListener("offline", update);
    return () => {
      window.removeEventListener("online", update);
      window.removeEventListener("offline", update);
    };
  }, []);
  return <NetworkStatusContext.Provider value={online}>{children}</NetworkStatusContext.Provider>;
}

/** Whether the browser reports being online; only inside `NetworkStatusProvider`. */
export function useOnline(): boolean {
  const value = useContext(NetworkStatusContext);
  if (value === null) throw new Error("useOnline must be used inside <NetworkStatusProvider>");
  return value;
}
