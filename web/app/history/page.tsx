import { LazyHistoryView } from "@/account/LazyAccountViews";

export default function HistoryPage() {
  return <LazyHistoryView />;
}
