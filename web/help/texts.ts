// The help page's texts in the three interface languages.
import type { TextTable } from "@/i18n";

/** Every text of the help page. */
export type HelpTexts = {
  title: string;
  search: string;
  noResults: string;
  assistantTitle: string;
  greeting: string;
  suggestions: readonly string[];
  question: string;
  send: string;
  answering: string;
  assistantFailed: string;
  you: string;
  assistant: string;
};

export const helpTexts: TextTable<HelpTexts> = {
  en: {
    title: "Help",
    search: "Search help",
    noResults: "No questions match your search.",
    assistantTitle: "Website assistant",
    greeting: "Hi, I can help you learn how to use Tavrel. What would you like to ask?",
    suggestions: [
      "How do I create a project?",
      "How do I create a live meeting?",
      "How do I upload documents?",
      "How do I change one word’s color in a slide?",
    ],
    question: "Your question",
    send: "Send",
    answering: "Answering...",
    assistantFailed: "I could not reach the FAQ assistant. Please try again.",
    you: "You",
    assistant: "Assistant",
  },
  ja: {
    title: "ヘルプ",
    search: "ヘルプを検索",
    noResults: "検索に一致する質問はありません。",
    assistantTitle: "ウェブサイトアシスタント",
    greeting: "こんにちは。Tavrel の使い方をご案内します。何について知りたいですか?",
    suggestions: [
      "プロジェクトを作成するには?",
      "ライブ会議を作成するには?",
      "資料をアップロードするには?",
      "スライド内の 1 つの単語の色を変えるには?",
    ],
    question: "質問",
    send: "送信",
    answering: "回答中...",
    assistantFailed: "FAQ アシスタントに接続できませんでした。もう一度お試しください。",
    you: "あなた",
    assistant: "アシスタント",
  },
  vi: {
    title: "Trợ giúp",
    search: "Tìm trong trợ giúp",
    noResults: "Không có câu hỏi nào khớp với tìm kiếm.",
    assistantTitle: "Trợ lý trang web",
    greeting: "Xin chào, tôi có thể giúp bạn tìm hiểu cách dùng Tavrel. Bạn muốn hỏi gì?",
    suggestions: [
      "Làm sao để tạo dự án?",
      "Làm sao để tạo cuộc họp trực tiếp?",
      "Làm sao để tải tài liệu lên?",
      "Làm sao để đổi màu một từ trong trang trình bày?",
    ],
    question: "Câu hỏi của bạn",
    send: "Gửi",
    answering: "Đang trả lời...",
    assistantFailed: "Không thể kết nối với trợ lý FAQ. Vui lòng thử lại.",
    you: "Bạn",
    assistant: "Trợ lý",
  },
};
