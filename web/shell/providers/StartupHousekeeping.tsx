"use client";

// Once per page load, before the session is restored: stale storage is removed and a fresh
// installation is marked as having seen this version's release notes.
import { useEffect } from "react";
import { buildSettings } from "@/lib/config";
import { storageArea } from "@/lib/storage";
import { seedReleaseNotesMarker } from "@/shell/release-notes/releaseNotes";
import { cleanUpStorage } from "./storageCleanup";

let done = false;

/** Renders nothing; place it before the session provider so that its effect runs first. */
export function StartupHousekeeping() {
  useEffect(() => {
    if (done) return;
    done = true;
    const storage = storageArea();
    if (storage === null) return;
    cleanUpStorage(storage, Date.now());
    seedReleaseNotesMarker(storage, buildSettings.clientVersion);
  }, []);
  return null;
}
