// The release notes compiled into the client, newest first.
import type { TextTable } from "@/i18n";

/** A text in every offered language. */
export type LocalisedText = TextTable<string>;

/** One change of a release. */
export type ReleaseItem = {
  /** Under which heading the release-notes page lists it. */
  readonly group: "added" | "changed";
  /** Shown first, as a card. */
  readonly featured?: boolean;
  /** Only in the web and desktop clients. */
  readonly webOnly?: boolean;
  /** Only in the mobile app; never shown here. */
  readonly appOnly?: boolean;
  /** Only on the release-notes page, never in the dialog. */
  readonly detailsOnly?: boolean;
  /** Icon drawn beside the item. */
  readonly icon?: "desktop" | "languages" | "smartphone";
  /** A link to the place where the change can be tried. */
  readonly action?: { readonly href: string; readonly label: LocalisedText };
  /** A short how-to. */
  readonly guide?: LocalisedText;
  /** Title and description in every language. */
  readonly text: TextTable<{ readonly title: string; readonly description: string }>;
};

/** One version's notes. */
export type Release = {
  /** The client version, for example "1.0.9". */
  readonly version: string;
  /** Release day, "YYYY-MM-DD". */
  readonly date: string;
  /** The changes. */
  readonly items: readonly ReleaseItem[];
};

/** Every release, newest first. */
export const releases: readonly Release[] = [
  {
    version: "1.0.9",
    date: "2026-12-01",
    items: [
      {
        group: "added",
        featured: true,
        icon: "desktop",
        text: {
          en: {
            title: "Updates inside the desktop app",
            description:
              "The app downloads new versions in the background and asks before it restarts. Use the update button in the title bar to check at any time.",
          },
          ja: {
            title: "デスクトップアプリ内でのアップデート",
            description:
              "新しいバージョンをバックグラウンドでダウンロードし、再起動の前に確認します。タイトルバーの更新ボタンでいつでも確認できます。",
          },
          vi: {
            title: "Cập nhật ngay trong ứng dụng máy tính",
            description:
              "Ứng dụng tải bản mới ở chế độ nền và hỏi trước khi khởi động lại. Bạn có thể kiểm tra bất cứ lúc nào bằng nút cập nhật trên thanh tiêu đề.",
          },
        },
      },
      {
        group: "added",
        featured: true,
        icon: "languages",
        action: {
          href: "/dashboard",
          label: { en: "Set it now", ja: "今すぐ設定", vi: "Thiết lập ngay" },
        },
        guide: {
          en: "Open the dashboard and choose “Language and time zone”.",
          ja: "ダッシュボードで「言語とタイムゾーン」を選んでください。",
          vi: "Mở bảng điều khiển và chọn “Ngôn ngữ và múi giờ”.",
        },
        text: {
          en: {
            title: "Your language and time zone",
            description:
              "Meeting reminder mails and the times we show now follow your own settings.",
          },
          ja: {
            title: "言語とタイムゾーンの設定",
            description:
              "会議のリマインダーメールと表示される時刻が、あなたの設定に従うようになりました。",
          },
          vi: {
            title: "Ngôn ngữ và múi giờ của bạn",
            description: "Email nhắc cuộc họp và giờ hiển thị giờ đây theo cài đặt của riêng bạn.",
          },
        },
      },
      {
        group: "changed",
        text: {
          en: {
            title: "Quicker switching between pages",
            description: "A running meeting keeps recording while you open other projects.",
          },
          ja: {
            title: "ページ切り替えの高速化",
            description: "会議の録音を続けたまま、ほかのプロジェクトを開けます。",
          },
          vi: {
            title: "Chuyển trang nhanh hơn",
            description: "Cuộc họp đang ghi vẫn tiếp tục khi bạn mở các dự án khác.",
          },
        },
      },
      {
        group: "added",
        appOnly: true,
        icon: "smartphone",
        text: {
          en: {
            title: "Scan to sign in",
            description: "Sign in on your phone by scanning a code.",
          },
          ja: {
            title: "スキャンでサインイン",
            description: "コードをスキャンしてスマートフォンでサインインできます。",
          },
          vi: {
            title: "Quét để đăng nhập",
            description: "Đăng nhập trên điện thoại bằng cách quét mã.",
          },
        },
      },
      {
        group: "changed",
        detailsOnly: true,
        text: {
          en: {
            title: "Smaller fixes",
            description: "Many small corrections to texts and layouts.",
          },
          ja: {
            title: "細かな修正",
            description: "文言とレイアウトの細かな修正を多数行いました。",
          },
          vi: { title: "Sửa lỗi nhỏ", description: "Nhiều chỉnh sửa nhỏ về nội dung và bố cục." },
        },
      },
    ],
  },
  {
    version: "1.0.8",
    date: "2026-11-03",
    items: [
      {
        group: "added",
        featured: true,
        icon: "desktop",
        text: {
          en: {
            title: "Draw on your shared screen",
            description:
              "While you share a screen, draw, point and zoom into a region that everyone in the meeting sees enlarged.",
          },
          ja: {
            title: "共有画面への書き込み",
            description:
              "画面共有中に書き込み、指し示し、範囲を拡大できます。拡大した範囲は参加者全員に表示されます。",
          },
          vi: {
            title: "Vẽ trên màn hình đang chia sẻ",
            description:
              "Khi chia sẻ màn hình, bạn có thể vẽ, chỉ và phóng to một vùng để mọi người trong cuộc họp cùng thấy.",
          },
        },
      },
      {
        group: "changed",
        text: {
          en: {
            title: "Notifications by day",
            description: "The notification menu groups its entries by day.",
          },
          ja: {
            title: "日ごとの通知",
            description: "通知メニューが日付ごとにまとめて表示されます。",
          },
          vi: {
            title: "Thông báo theo ngày",
            description: "Menu thông báo được nhóm theo từng ngày.",
          },
        },
      },
    ],
  },
  {
    version: "1.0.7",
    date: "2026-10-26",
    items: [
      {
        group: "added",
        text: {
          en: {
            title: "My QR",
            description: "Sign in on another device by scanning a one-time code.",
          },
          ja: {
            title: "マイQR",
            description: "ワンタイムコードをスキャンして別の端末でサインインできます。",
          },
          vi: {
            title: "Mã QR của tôi",
            description: "Đăng nhập trên thiết bị khác bằng cách quét mã dùng một lần.",
          },
        },
      },
      {
        group: "changed",
        text: {
          en: {
            title: "Personal style",
            description: "Choose the font size and family of your account.",
          },
          ja: {
            title: "個人スタイル",
            description: "アカウントの文字サイズとフォントを選べます。",
          },
          vi: {
            title: "Phong cách cá nhân",
            description: "Chọn cỡ chữ và phông chữ cho tài khoản của bạn.",
          },
        },
      },
    ],
  },
  {
    version: "1.0.6",
    date: "2026-10-19",
    items: [
      {
        group: "added",
        text: {
          en: {
            title: "Summary templates",
            description: "Shape meeting summaries with your own templates.",
          },
          ja: {
            title: "要約テンプレート",
            description: "独自のテンプレートで会議の要約を作成できます。",
          },
          vi: { title: "Mẫu tóm tắt", description: "Tạo tóm tắt cuộc họp theo mẫu của riêng bạn." },
        },
      },
      {
        group: "changed",
        webOnly: true,
        text: {
          en: { title: "Download page", description: "Get the desktop apps from one page." },
          ja: {
            title: "ダウンロードページ",
            description: "デスクトップアプリを一つのページから入手できます。",
          },
          vi: {
            title: "Trang tải xuống",
            description: "Tải ứng dụng máy tính từ một trang duy nhất.",
          },
        },
      },
    ],
  },
];
