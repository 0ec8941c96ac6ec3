// The drawing of each navigation icon name.
import {
  FileText,
  FolderKanban,
  HelpCircle,
  History,
  LayoutDashboard,
  LayoutGrid,
  List,
  Settings,
  Shield,
  User,
  Users,
} from "lucide-react";
import type { NavIconName } from "@/shell/page/navigation";

const icons = {
  dashboard: LayoutDashboard,
  projects: FolderKanban,
  categories: LayoutGrid,
  history: History,
  profile: User,
  help: HelpCircle,
  admin: Shield,
  settings: Settings,
  users: Users,
  list: List,
  documents: FileText,
} as const satisfies Record<NavIconName, unknown>;

/** The icon of a navigation item (a plain list icon when none is named). */
export function NavIcon({ name, size = 18 }: { name: NavIconName | undefined; size?: number }) {
  const Icon = icons[name ?? "list"];
  return <Icon size={size} aria-hidden className="shrink-0" />;
}
