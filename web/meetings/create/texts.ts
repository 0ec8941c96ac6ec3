// Texts of the "Create meeting" form and of the audio choice it shares with the takeover dialog.
import type { TextTable } from "@/i18n";
import type { MeetingRefusal } from "./meetingForm";

/** The form's four steps. */
export type CreateStep = "details" | "languages" | "recognition" | "audio";

/** The form's texts of one language. */
export type CreateTexts = {
  title: string;
  close: string;
  steps: Record<CreateStep, string>;
  stepOf(step: number, total: number): string;
  name: string;
  scheduled: string;
  /** Under "Schedule for later" while it is ticked. */
  scheduledHint: string;
  /** Under "Schedule for later" while it is not. */
  instantHint: string;
  textDocuments: string;
  documentName: string;
  documentContent: string;
  addTextDocument: string;
  removeDocument: string;
  files: string;
  speechLanguages: string;
  recognisedHere(languages: string[]): string;
  unrecognised(languages: string[]): string;
  summaryLanguage: string;
  summaryUi: string;
  translation: string;
  noTranslation: string;
  enableTranslation: string;
  translationMode: string;
  oneWay: string;
  twoWay: string;
  translationLanguage: string;
  deepTranslation: string;
  deepTranslationHint: string;
  endOfUtterance: string;
  tuningHint: string;
  /** The placeholder of an empty tuning field: the value the server then uses. */
  tuningDefault(value: number): string;
  maxEndpointDelay: string;
  endpointSensitivity: string;
  latencyLevel: string;
  speechContext: string;
  topic: string;
  domain: string;
  contextNote: string;
  back: string;
  next: string;
  cancel: string;
  create: string;
  creating: string;
  refusals: Record<MeetingRefusal, string>;
  createFailed: string;
  createdAhead: string;
  createdNotOpened: string;
};

/** The form's texts by language. */
export const createTexts: TextTable<CreateTexts> = {
  en: {
    title: "Create meeting",
    close: "Close",
    steps: {
      details: "Details",
      languages: "Languages",
      recognition: "Recognition",
      audio: "Audio",
    },
    stepOf: (step, total) => `Step ${step} of ${total}`,
    name: "Meeting name",
    scheduled: "Schedule for later",
    scheduledHint: "The meeting is created now and started later from its page.",
    instantHint: "The meeting starts recording as soon as it is created.",
    textDocuments: "Text documents",
    documentName: "Document name",
    documentContent: "Content",
    addTextDocument: "Add text document",
    removeDocument: "Remove",
    files: "Attach files",
    speechLanguages: "Spoken languages",
    recognisedHere: (languages) => `This server recognises speech in ${languages.join(", ")}.`,
    unrecognised: (languages) =>
      `This server cannot recognise speech in ${languages.join(", ")}: the meeting still records it, but writes no transcript of it.`,
    summaryLanguage: "Summary language",
    summaryUi: "Same as the app language",
    translation: "Translation",
    noTranslation: "This server offers no translation.",
    enableTranslation: "Translate the meeting",
    translationMode: "Translation mode",
    oneWay: "One way",
    twoWay: "Two way",
    translationLanguage: "Translate into",
    deepTranslation: "Deep translate",
    deepTranslationHint:
      "More careful, accurate translation that automatically fixes misrecognized speech.",
    endOfUtterance: "End of utterance",
    tuningHint: "Leave a value empty to use the recording server's default.",
    tuningDefault: (value) => `Default: ${value}`,
    maxEndpointDelay: "Longest pause before a sentence ends (500–3000 ms)",
    endpointSensitivity: "Sensitivity (-1 to 1)",
    latencyLevel: "Latency adjustment (0 to 3)",
    speechContext: "Speech context",
    topic: "Topic",
    domain: "Domain",
    contextNote: "Notes for recognition",
    back: "Back",
    next: "Next",
    cancel: "Cancel",
    create: "Create meeting",
    creating: "Creating...",
    refusals: {
      instantBlocked: "Leave or end the open meeting before creating an instant meeting.",
      sameLanguages: "Two-way translation languages must be different.",
      incompleteDocument: "Text document needs both a name and content.",
    },
    createFailed: "Could not create meeting.",
    createdAhead: "Meeting created ahead.",
    createdNotOpened:
      "Meeting created but could not be opened. Leave or end the open meeting, then open the new meeting from the list.",
  },
  ja: {
    title: "会議を作成",
    close: "閉じる",
    steps: { details: "詳細", languages: "言語", recognition: "認識", audio: "音声" },
    stepOf: (step, total) => `ステップ ${step} / ${total}`,
    name: "会議名",
    scheduled: "後で開始する",
    scheduledHint: "会議は今作成され、後で会議ページから開始します。",
    instantHint: "会議は作成するとすぐに録音を始めます。",
    textDocuments: "テキスト資料",
    documentName: "資料名",
    documentContent: "内容",
    addTextDocument: "テキスト資料を追加",
    removeDocument: "削除",
    files: "ファイルを添付",
    speechLanguages: "話す言語",
    recognisedHere: (languages) => `このサーバーが認識できる言語：${languages.join("、")}`,
    unrecognised: (languages) =>
      `このサーバーは${languages.join("、")}の音声を認識できません。録音はされますが、文字起こしは作成されません。`,
    summaryLanguage: "要約の言語",
    summaryUi: "アプリの言語と同じ",
    translation: "翻訳",
    noTranslation: "このサーバーは翻訳を提供していません。",
    enableTranslation: "会議を翻訳する",
    translationMode: "翻訳モード",
    oneWay: "一方向",
    twoWay: "双方向",
    translationLanguage: "翻訳先",
    deepTranslation: "ディープ翻訳",
    deepTranslationHint: "誤認識された音声を自動で補正する、より丁寧で正確な翻訳です。",
    endOfUtterance: "発話の終わり",
    tuningHint: "空欄にすると録音サーバーの既定値を使います。",
    tuningDefault: (value) => `既定値：${value}`,
    maxEndpointDelay: "文の終わりとみなす最長の間（500～3000 ms）",
    endpointSensitivity: "感度（-1～1）",
    latencyLevel: "遅延の調整（0～3）",
    speechContext: "音声のコンテキスト",
    topic: "トピック",
    domain: "分野",
    contextNote: "認識のためのメモ",
    back: "戻る",
    next: "次へ",
    cancel: "キャンセル",
    create: "会議を作成",
    creating: "作成中...",
    refusals: {
      instantBlocked:
        "すぐに始める会議を作成する前に、開いている会議から退出するか終了してください。",
      sameLanguages: "双方向翻訳の言語は異なる必要があります。",
      incompleteDocument: "テキスト資料には名前と内容の両方が必要です。",
    },
    createFailed: "会議を作成できませんでした。",
    createdAhead: "会議を事前に作成しました。",
    createdNotOpened:
      "会議は作成されましたが、開けませんでした。開いている会議から退出するか終了してから、一覧から新しい会議を開いてください。",
  },
  vi: {
    title: "Tạo cuộc họp",
    close: "Đóng",
    steps: {
      details: "Chi tiết",
      languages: "Ngôn ngữ",
      recognition: "Nhận dạng",
      audio: "Âm thanh",
    },
    stepOf: (step, total) => `Bước ${step} / ${total}`,
    name: "Tên cuộc họp",
    scheduled: "Lên lịch cho sau",
    scheduledHint: "Cuộc họp được tạo ngay và bắt đầu sau từ trang của nó.",
    instantHint: "Cuộc họp bắt đầu ghi âm ngay khi được tạo.",
    textDocuments: "Tài liệu văn bản",
    documentName: "Tên tài liệu",
    documentContent: "Nội dung",
    addTextDocument: "Thêm tài liệu văn bản",
    removeDocument: "Xóa",
    files: "Đính kèm tệp",
    speechLanguages: "Ngôn ngữ nói",
    recognisedHere: (languages) => `Máy chủ này nhận dạng giọng nói: ${languages.join(", ")}.`,
    unrecognised: (languages) =>
      `Máy chủ này không nhận dạng được giọng nói ${languages.join(", ")}: cuộc họp vẫn ghi âm nhưng không có bản chép lời cho phần đó.`,
    summaryLanguage: "Ngôn ngữ tóm tắt",
    summaryUi: "Giống ngôn ngữ của ứng dụng",
    translation: "Dịch",
    noTranslation: "Máy chủ này không cung cấp tính năng dịch.",
    enableTranslation: "Dịch cuộc họp",
    translationMode: "Chế độ dịch",
    oneWay: "Một chiều",
    twoWay: "Hai chiều",
    translationLanguage: "Dịch sang",
    deepTranslation: "Dịch chuyên sâu",
    deepTranslationHint: "Bản dịch cẩn thận, chính xác hơn, tự động sửa lời nói bị nhận dạng sai.",
    endOfUtterance: "Kết thúc câu nói",
    tuningHint: "Để trống để dùng giá trị mặc định của máy chủ ghi âm.",
    tuningDefault: (value) => `Mặc định: ${value}`,
    maxEndpointDelay: "Khoảng lặng dài nhất trước khi kết thúc câu (500–3000 ms)",
    endpointSensitivity: "Độ nhạy (-1 đến 1)",
    latencyLevel: "Điều chỉnh độ trễ (0 đến 3)",
    speechContext: "Ngữ cảnh giọng nói",
    topic: "Chủ đề",
    domain: "Lĩnh vực",
    contextNote: "Ghi chú cho nhận dạng",
    back: "Quay lại",
    next: "Tiếp",
    cancel: "Hủy",
    create: "Tạo cuộc họp",
    creating: "Đang tạo...",
    refusals: {
      instantBlocked: "Hãy rời hoặc kết thúc cuộc họp đang mở trước khi tạo cuộc họp tức thì.",
      sameLanguages: "Hai ngôn ngữ của bản dịch hai chiều phải khác nhau.",
      incompleteDocument: "Tài liệu văn bản cần có cả tên và nội dung.",
    },
    createFailed: "Không thể tạo cuộc họp.",
    createdAhead: "Đã tạo cuộc họp trước.",
    createdNotOpened:
      "Đã tạo cuộc họp nhưng không thể mở. Hãy rời hoặc kết thúc cuộc họp đang mở, rồi mở cuộc họp mới từ danh sách.",
  },
};

/** The audio choice's texts of one language. */
export type AudioPickerTexts = {
  audioSource: string;
  inputOnly: string;
  inputOnlyNote: string;
  inputPlusShared: string;
  /** The desktop note: before the picker's label, the label, after it. */
  desktopNote: [string, string, string];
  microphone: string;
  defaultDevice: string;
  refresh: string;
  listFailed: string;
};

/** The audio choice's texts by language. */
export const audioPickerTexts: TextTable<AudioPickerTexts> = {
  en: {
    audioSource: "Audio source",
    inputOnly: "Input device only",
    inputOnlyNote:
      "Use a microphone or virtual input such as Stereo Mix, VB-CABLE, or VoiceMeeter.",
    inputPlusShared: "Input device + shared tab/system audio",
    desktopNote: [
      "When it starts, pick any window or screen, then turn on ",
      "Share with system audio",
      " before clicking Share. The app records everything your speakers play (Meet, Zalo, Discord...) with the microphone.",
    ],
    microphone: "Input device (microphone)",
    defaultDevice: "Default input device",
    refresh: "Refresh devices",
    listFailed: "This browser cannot list audio input devices.",
  },
  ja: {
    audioSource: "音声ソース",
    inputOnly: "入力デバイスのみ",
    inputOnlyNote: "マイク、または Stereo Mix、VB-CABLE、VoiceMeeter などの仮想入力を使います。",
    inputPlusShared: "入力デバイス＋共有タブ/システム音声",
    desktopNote: [
      "開始時に任意のウィンドウまたは画面を選び、",
      "Share with system audio",
      " をオンにしてから共有をクリックしてください。スピーカーで再生されるすべての音（Meet、Zalo、Discord など）がマイクと一緒に録音されます。",
    ],
    microphone: "入力デバイス（マイク）",
    defaultDevice: "既定の入力デバイス",
    refresh: "デバイスを更新",
    listFailed: "このブラウザーでは音声入力デバイスを一覧できません。",
  },
  vi: {
    audioSource: "Nguồn âm thanh",
    inputOnly: "Chỉ thiết bị đầu vào",
    inputOnlyNote: "Dùng micro hoặc đầu vào ảo như Stereo Mix, VB-CABLE hoặc VoiceMeeter.",
    inputPlusShared: "Thiết bị đầu vào + âm thanh tab/hệ thống được chia sẻ",
    desktopNote: [
      "Khi bắt đầu, hãy chọn một cửa sổ hoặc màn hình bất kỳ, rồi bật ",
      "Share with system audio",
      " trước khi nhấn Chia sẻ. Ứng dụng ghi lại mọi âm thanh loa phát ra (Meet, Zalo, Discord...) cùng với micro.",
    ],
    microphone: "Thiết bị đầu vào (micro)",
    defaultDevice: "Thiết bị đầu vào mặc định",
    refresh: "Làm mới thiết bị",
    listFailed: "Trình duyệt này không thể liệt kê thiết bị đầu vào âm thanh.",
  },
};

/** The four messages about another meeting that blocks this one. */
export type ActiveMeetingMessages = {
  operatingCreate: string;
  operatingResume: string;
  attendingCreate: string;
  attendingResume: string;
};

/** The notice about another meeting that blocks this one ("{name}" and "{project}" in bold). */
export type ActiveMeetingTexts = {
  activeMeeting: ActiveMeetingMessages;
  openThatMeeting: string;
};

/** The notice's texts by language. */
export const activeMeetingTexts: TextTable<ActiveMeetingTexts> = {
  en: {
    activeMeeting: {
      operatingCreate:
        "You already have the meeting {name} in project {project}. End that meeting before starting another. You can still create meetings ahead.",
      operatingResume:
        "You already have the meeting {name} in project {project}. End that meeting before resuming another one.",
      attendingCreate:
        "You are attending {name}. Leave that meeting before creating a new one. You can still create meetings ahead.",
      attendingResume: "You are attending {name}. Leave that meeting before resuming another one.",
    },
    openThatMeeting: "Open that meeting",
  },
  ja: {
    activeMeeting: {
      operatingCreate:
        "プロジェクト {project} の会議 {name} がすでに進行中です。別の会議を開始する前にその会議を終了してください。会議の事前作成は引き続きできます。",
      operatingResume:
        "プロジェクト {project} の会議 {name} がすでに進行中です。別の会議を再開する前にその会議を終了してください。",
      attendingCreate:
        "{name} に参加中です。新しい会議を作成する前にその会議から退出してください。会議の事前作成は引き続きできます。",
      attendingResume: "{name} に参加中です。別の会議を再開する前にその会議から退出してください。",
    },
    openThatMeeting: "その会議を開く",
  },
  vi: {
    activeMeeting: {
      operatingCreate:
        "Bạn đang có cuộc họp {name} trong dự án {project}. Hãy kết thúc cuộc họp đó trước khi bắt đầu cuộc họp khác. Bạn vẫn có thể tạo trước cuộc họp.",
      operatingResume:
        "Bạn đang có cuộc họp {name} trong dự án {project}. Hãy kết thúc cuộc họp đó trước khi tiếp tục một cuộc họp khác.",
      attendingCreate:
        "Bạn đang tham dự {name}. Hãy rời cuộc họp đó trước khi tạo cuộc họp mới. Bạn vẫn có thể tạo trước cuộc họp.",
      attendingResume:
        "Bạn đang tham dự {name}. Hãy rời cuộc họp đó trước khi tiếp tục một cuộc họp khác.",
    },
    openThatMeeting: "Mở cuộc họp đó",
  },
};
