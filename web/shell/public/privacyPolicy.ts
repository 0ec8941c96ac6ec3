// The service's privacy policy in the three interface languages.
import type { TextTable } from "@/i18n";

/** One section of the policy. */
export type PolicySection = { heading: string; paragraphs: string[] };

/** The whole policy in one language. */
export type PrivacyPolicy = {
  title: string;
  updated: string;
  intro: string;
  sections: PolicySection[];
  back: string;
  language: string;
};

/** The date of the policy's last change, shown under its title. */
export const policyDate = "2026-12-01";

/** The policy by language. */
export const privacyPolicies: TextTable<PrivacyPolicy> = {
  en: {
    title: "Privacy Policy",
    updated: `Last updated: ${policyDate}`,
    intro:
      "Tavrel is a meeting assistant made by Quorix. It records meetings, transcribes and translates them while they run, summarises them and keeps them in projects shared by the members of your company. This policy explains what information we handle when you use Tavrel on the web, on mobile devices or in the desktop app, why we handle it, and the choices you have.",
    sections: [
      {
        heading: "Information we collect",
        paragraphs: [
          "Account information: your name, e-mail address, password (stored only as a salted hash), profile picture, company, preferred language, time zone and display style.",
          "Meeting content: the audio you choose to record (your microphone and, when you share a screen, its system audio), the transcripts, translations, notes, speaker labels and summaries made from it, and the documents, schedules, issues and other material you add to projects.",
          "Technical information: a device identifier created by the app, the app's version and platform, the date of your last visit, sign-in and access logs with IP addresses, and error reports needed to keep the service working.",
        ],
      },
      {
        heading: "How we use information",
        paragraphs: [
          "We use your information to provide the service: to sign you in, to transcribe, translate and summarise your meetings, to show projects to their members, to send notifications and meeting reminders, and to keep the service secure.",
          "We do not sell your personal information and we do not use your meeting content for advertising.",
        ],
      },
      {
        heading: "Speech and language processing",
        paragraphs: [
          "Live transcription is performed by a speech-recognition provider (Soniox) acting on our behalf; translations, spoken translations and summaries are produced by language-processing providers acting on our behalf. They receive only the audio or text needed for the task and may not use it for their own purposes.",
        ],
      },
      {
        heading: "Sharing",
        paragraphs: [
          "Project content is visible to the members of that project. A meeting or presentation you share by link can be opened by anyone who holds the link until you revoke it.",
          "Administrators of your company can manage accounts of the company. We disclose information to authorities only where the law requires it.",
        ],
      },
      {
        heading: "Retention",
        paragraphs: [
          "We keep your account and project content for as long as your account exists. Deleted meetings can be restored by an administrator for a limited time and are then removed. When you delete your account, your personal information is deleted or anonymised, except where we must keep it by law.",
        ],
      },
      {
        heading: "Security",
        paragraphs: [
          "All traffic between the apps and the service is encrypted. Access to content is limited to the members of a project and to staff who need it to run the service. The desktop app installs only updates that carry our digital signature.",
        ],
      },
      {
        heading: "The desktop app",
        paragraphs: [
          "The desktop app keeps your session, language and display choices in its local storage on your computer. It asks our update server whether a new version exists; that request carries no personal information. Screen annotations are drawn on your computer and are not recorded by us.",
        ],
      },
      {
        heading: "Your rights",
        paragraphs: [
          "You can see and correct your profile at any time, export or delete your meetings, and delete your account from your profile page. You may also ask us for a copy of your information, object to its use or ask for its deletion by writing to privacy@quorix.app.",
        ],
      },
      {
        heading: "Changes to this policy",
        paragraphs: [
          "When we change this policy we update the date above and, for important changes, tell you in the app before they take effect.",
        ],
      },
    ],
    back: "Back",
    language: "Language",
  },
  ja: {
    title: "プライバシーポリシー",
    updated: `最終更新日: ${policyDate}`,
    intro:
      "Tavrel は Quorix が提供する会議アシスタントです。会議を録音し、進行中に文字起こしと翻訳を行い、要約を作成して、会社のメンバーが共有するプロジェクトに保存します。本ポリシーは、ウェブ、モバイル端末、デスクトップアプリで Tavrel をご利用いただく際に当社が扱う情報、その目的、およびお客様が選択できる事項について説明します。",
    sections: [
      {
        heading: "収集する情報",
        paragraphs: [
          "アカウント情報: 氏名、メールアドレス、パスワード (ソルト付きハッシュとしてのみ保存)、プロフィール画像、会社、使用言語、タイムゾーン、表示スタイル。",
          "会議の内容: お客様が録音を選んだ音声 (マイク、および画面共有時のシステム音声)、そこから作成される文字起こし、翻訳、メモ、話者ラベル、要約、ならびにプロジェクトに追加されたドキュメント、スケジュール、課題などの資料。",
          "技術情報: アプリが作成する端末識別子、アプリのバージョンとプラットフォーム、最終訪問日、IP アドレスを含むサインインおよびアクセスのログ、サービスの維持に必要なエラー報告。",
        ],
      },
      {
        heading: "情報の利用目的",
        paragraphs: [
          "当社は、サインイン、会議の文字起こし・翻訳・要約、プロジェクトのメンバーへの表示、通知や会議のリマインダーの送信、サービスの安全確保など、サービスの提供のために情報を利用します。",
          "当社はお客様の個人情報を販売せず、会議の内容を広告に利用することはありません。",
        ],
      },
      {
        heading: "音声・言語処理",
        paragraphs: [
          "リアルタイムの文字起こしは、当社の委託を受けた音声認識事業者 (Soniox) が行います。翻訳、音声翻訳、要約は、当社の委託を受けた言語処理事業者が作成します。これらの事業者は処理に必要な音声またはテキストのみを受け取り、独自の目的に利用することはできません。",
        ],
      },
      {
        heading: "共有",
        paragraphs: [
          "プロジェクトの内容は、そのプロジェクトのメンバーに表示されます。リンクで共有した会議やプレゼンテーションは、共有を取り消すまでリンクを持つ人が閲覧できます。",
          "会社の管理者は、その会社のアカウントを管理できます。当社は法律で求められる場合に限り、当局に情報を開示します。",
        ],
      },
      {
        heading: "保存期間",
        paragraphs: [
          "アカウントとプロジェクトの内容は、アカウントが存在する限り保存します。削除された会議は一定期間管理者が復元でき、その後消去されます。アカウントを削除すると、法律により保存が必要な場合を除き、個人情報は削除または匿名化されます。",
        ],
      },
      {
        heading: "安全管理",
        paragraphs: [
          "アプリとサービス間の通信はすべて暗号化されます。内容へのアクセスは、プロジェクトのメンバーとサービスの運営に必要な担当者に限られます。デスクトップアプリは、当社の電子署名のある更新のみをインストールします。",
        ],
      },
      {
        heading: "デスクトップアプリ",
        paragraphs: [
          "デスクトップアプリは、セッション、言語、表示設定をお使いのコンピューターのローカルストレージに保存します。新しいバージョンの有無を当社の更新サーバーに問い合わせますが、この問い合わせに個人情報は含まれません。画面への書き込みはお使いのコンピューター上で描画され、当社が記録することはありません。",
        ],
      },
      {
        heading: "お客様の権利",
        paragraphs: [
          "プロフィールはいつでも確認・修正でき、会議のエクスポートや削除、プロフィールページからのアカウント削除が可能です。また、privacy@quorix.app までご連絡いただくことで、情報の写しの請求、利用への異議、削除の請求ができます。",
        ],
      },
      {
        heading: "本ポリシーの変更",
        paragraphs: [
          "本ポリシーを変更する場合は上記の日付を更新し、重要な変更については発効前にアプリ内でお知らせします。",
        ],
      },
    ],
    back: "戻る",
    language: "言語",
  },
  vi: {
    title: "Chính sách quyền riêng tư",
    updated: `Cập nhật lần cuối: ${policyDate}`,
    intro:
      "Tavrel là trợ lý cuộc họp do Quorix phát triển. Tavrel ghi âm cuộc họp, chép lời và dịch ngay trong khi họp, tóm tắt và lưu chúng trong các dự án được chia sẻ giữa các thành viên trong công ty của bạn. Chính sách này giải thích những thông tin chúng tôi xử lý khi bạn dùng Tavrel trên web, trên thiết bị di động hoặc trong ứng dụng máy tính, lý do xử lý và các lựa chọn của bạn.",
    sections: [
      {
        heading: "Thông tin chúng tôi thu thập",
        paragraphs: [
          "Thông tin tài khoản: họ tên, địa chỉ email, mật khẩu (chỉ lưu dưới dạng băm có muối), ảnh đại diện, công ty, ngôn ngữ ưa dùng, múi giờ và kiểu hiển thị.",
          "Nội dung cuộc họp: âm thanh bạn chọn ghi (micrô và, khi chia sẻ màn hình, âm thanh hệ thống), bản chép lời, bản dịch, ghi chú, nhãn người nói và bản tóm tắt được tạo từ đó, cùng tài liệu, lịch trình, vấn đề và các nội dung khác bạn thêm vào dự án.",
          "Thông tin kỹ thuật: mã thiết bị do ứng dụng tạo, phiên bản và nền tảng của ứng dụng, ngày truy cập gần nhất, nhật ký đăng nhập và truy cập kèm địa chỉ IP, và báo cáo lỗi cần thiết để dịch vụ hoạt động.",
        ],
      },
      {
        heading: "Cách chúng tôi sử dụng thông tin",
        paragraphs: [
          "Chúng tôi dùng thông tin để cung cấp dịch vụ: đăng nhập, chép lời, dịch và tóm tắt cuộc họp, hiển thị dự án cho thành viên, gửi thông báo và nhắc lịch họp, và giữ an toàn cho dịch vụ.",
          "Chúng tôi không bán thông tin cá nhân của bạn và không dùng nội dung cuộc họp cho quảng cáo.",
        ],
      },
      {
        heading: "Xử lý giọng nói và ngôn ngữ",
        paragraphs: [
          "Việc chép lời trực tiếp do một nhà cung cấp nhận dạng giọng nói (Soniox) thực hiện thay mặt chúng tôi; bản dịch, bản dịch đọc thành tiếng và bản tóm tắt do các nhà cung cấp xử lý ngôn ngữ tạo ra thay mặt chúng tôi. Họ chỉ nhận âm thanh hoặc văn bản cần cho công việc và không được dùng cho mục đích riêng.",
        ],
      },
      {
        heading: "Chia sẻ",
        paragraphs: [
          "Nội dung dự án hiển thị cho các thành viên của dự án đó. Cuộc họp hoặc bài trình bày bạn chia sẻ bằng liên kết có thể được mở bởi bất kỳ ai có liên kết cho đến khi bạn thu hồi.",
          "Quản trị viên của công ty bạn có thể quản lý các tài khoản của công ty. Chúng tôi chỉ cung cấp thông tin cho cơ quan chức năng khi pháp luật yêu cầu.",
        ],
      },
      {
        heading: "Thời gian lưu giữ",
        paragraphs: [
          "Chúng tôi lưu tài khoản và nội dung dự án trong suốt thời gian tài khoản còn tồn tại. Cuộc họp đã xóa có thể được quản trị viên khôi phục trong một thời gian giới hạn, sau đó bị xóa hẳn. Khi bạn xóa tài khoản, thông tin cá nhân sẽ bị xóa hoặc ẩn danh hóa, trừ khi pháp luật buộc chúng tôi phải lưu giữ.",
        ],
      },
      {
        heading: "Bảo mật",
        paragraphs: [
          "Mọi dữ liệu truyền giữa ứng dụng và dịch vụ đều được mã hóa. Quyền truy cập nội dung chỉ dành cho thành viên dự án và nhân viên cần thiết để vận hành dịch vụ. Ứng dụng máy tính chỉ cài đặt các bản cập nhật có chữ ký số của chúng tôi.",
        ],
      },
      {
        heading: "Ứng dụng máy tính",
        paragraphs: [
          "Ứng dụng máy tính lưu phiên đăng nhập, ngôn ngữ và lựa chọn hiển thị trong bộ nhớ cục bộ trên máy của bạn. Ứng dụng hỏi máy chủ cập nhật của chúng tôi xem có phiên bản mới không; yêu cầu này không chứa thông tin cá nhân. Các nét vẽ chú thích trên màn hình được vẽ trên máy của bạn và không được chúng tôi ghi lại.",
        ],
      },
      {
        heading: "Quyền của bạn",
        paragraphs: [
          "Bạn có thể xem và sửa hồ sơ bất cứ lúc nào, xuất hoặc xóa cuộc họp, và xóa tài khoản từ trang hồ sơ. Bạn cũng có thể yêu cầu bản sao thông tin, phản đối việc sử dụng hoặc yêu cầu xóa bằng cách viết thư đến privacy@quorix.app.",
        ],
      },
      {
        heading: "Thay đổi chính sách",
        paragraphs: [
          "Khi thay đổi chính sách này, chúng tôi cập nhật ngày ở trên và, với thay đổi quan trọng, thông báo cho bạn trong ứng dụng trước khi có hiệu lực.",
        ],
      },
    ],
    back: "Quay lại",
    language: "Ngôn ngữ",
  },
};
