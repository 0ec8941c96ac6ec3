"use client";

// The standard main navigation in the current language, for pages that draw the sidebar.
import { useTexts } from "@/i18n/LanguageProvider";
import { mainNavItems, type NavItem } from "./navigation";
import { navTexts } from "./navTexts";

/** "Dashboard", "All Projects" and "History", labelled in the current language. */
export function useMainNavItems(): NavItem[] {
  return mainNavItems(useTexts(navTexts));
}
