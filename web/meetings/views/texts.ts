// Texts of the meeting page.
import type { TextTable } from "@/i18n";
import type { EndReason, MeetingStateLabel } from "./meetingFailure";

/** The texts of one language. */
export type MeetingTexts = {
  states: Record<MeetingStateLabel, string>;
  loading: string;
  loadFailed: string;
  start: string;
  pause: string;
  resume: string;
  end: string;
  notes: string;
  notePlaceholder: string;
  addNote: string;
  noteFailed: string;
  noNotes: string;
  startFailed: string;
  elapsed: string;
  /** The recording indicator and level meter beside the state. */
  recordingIndicator: string;
  microphoneLevel: string;
  noSound: string;
  /** What a follower of the meeting is told about its host. */
  hostPaused: string;
  hostResumed: string;
  /** A follower is told the host's connection dropped. */
  hostAway: string;
  /** How a finished meeting ended. */
  ending: { title: string; reasons: Record<EndReason, string> };
  /** The page as the workspace hosts it: loading, refusals and its two ways out. */
  view: {
    loading: string;
    loadFailed: string;
    retry: string;
    blocked: string;
    /** The user may not watch the meeting anonymously. */
    observeForbidden: string;
    goBack: string;
    minimize: string;
  };
  takeover: {
    title: string;
    body: string;
    dontMove: string;
    move: string;
    moving: string;
    close: string;
  };
};

/** The meeting page's texts by language. */
export const meetingTexts: TextTable<MeetingTexts> = {
  en: {
    states: {
      connecting: "Connecting",
      recording: "In meeting",
      processing_audio: "Processing audio",
      transcribing: "Transcribing audio",
      paused: "Paused",
      finalizing: "Saving",
      done: "Completed",
      failed: "Failed",
      other: "Meeting Detail",
    },
    loading: "Loading meeting…",
    loadFailed: "Could not load meeting detail.",
    start: "Start",
    pause: "Pause",
    resume: "Resume",
    end: "End meeting",
    notes: "Notes",
    notePlaceholder: "Write a note",
    addNote: "Add note",
    noteFailed: "Could not add the note.",
    noNotes: "No notes yet.",
    startFailed: "Could not start meeting.",
    elapsed: "Elapsed time",
    recordingIndicator: "Recording",
    microphoneLevel: "Microphone level",
    noSound:
      "No sound has reached the meeting for 10 seconds. Check that the right input device is chosen and not muted.",
    hostPaused: "The host paused the meeting.",
    hostResumed: "The host resumed the meeting.",
    hostAway: "The host lost the connection. The meeting continues when the host is back.",
    ending: {
      title: "How the meeting ended",
      reasons: {
        transcript_inactivity:
          "The meeting stopped automatically because there was no new transcript for 15 minutes.",
        owner_disconnected: "The meeting ended because the host stayed disconnected too long.",
        start_abandoned: "The meeting was closed because its recording never started.",
        other: "The system ended the meeting automatically.",
      },
    },
    view: {
      loading: "Loading meeting…",
      loadFailed: "Could not load meeting.",
      retry: "Retry",
      blocked:
        "You are not allowed to join this meeting. Please contact the host or project manager for details.",
      observeForbidden: "You may not view this meeting anonymously.",
      goBack: "Go back",
      minimize: "Minimize",
    },
    takeover: {
      title: "The meeting is connected on another device",
      body: "This meeting is being recorded on another device or tab. Do you want to move the meeting to this device?",
      dontMove: "Don't move",
      move: "Move",
      moving: "Moving...",
      close: "Close",
    },
  },
  ja: {
    states: {
      connecting: "接続中",
      recording: "会議中",
      processing_audio: "音声を処理中",
      transcribing: "文字起こし中",
      paused: "一時停止中",
      finalizing: "保存中",
      done: "完了",
      failed: "失敗",
      other: "会議の詳細",
    },
    loading: "会議を読み込んでいます…",
    loadFailed: "会議の詳細を読み込めませんでした。",
    start: "開始",
    pause: "一時停止",
    resume: "再開",
    end: "会議を終了",
    notes: "メモ",
    notePlaceholder: "メモを入力",
    addNote: "メモを追加",
    noteFailed: "メモを追加できませんでした。",
    noNotes: "まだメモはありません。",
    startFailed: "会議を開始できませんでした。",
    elapsed: "経過時間",
    recordingIndicator: "録音中",
    microphoneLevel: "マイクの音量",
    noSound:
      "10 秒間、音声が届いていません。正しい入力デバイスが選ばれ、ミュートされていないか確認してください。",
    hostPaused: "ホストが会議を一時停止しました。",
    hostResumed: "ホストが会議を再開しました。",
    hostAway: "ホストの接続が切れました。ホストが戻ると会議が続きます。",
    ending: {
      title: "会議の終了について",
      reasons: {
        transcript_inactivity: "15分間新しい文字起こしがなかったため、会議は自動的に停止しました。",
        owner_disconnected: "ホストの切断が長く続いたため、会議は終了しました。",
        start_abandoned: "録音が開始されなかったため、会議は終了しました。",
        other: "システムが会議を自動的に終了しました。",
      },
    },
    view: {
      loading: "会議を読み込んでいます…",
      loadFailed: "Could not load meeting.",
      retry: "Retry",
      blocked:
        "この会議に参加することは許可されていません。詳しくはホストまたはプロジェクトマネージャーにお問い合わせください。",
      observeForbidden: "この会議を匿名で閲覧することはできません。",
      goBack: "戻る",
      minimize: "最小化",
    },
    takeover: {
      title: "会議は別のデバイスで接続されています",
      body: "この会議は別のデバイスまたはタブで録音されています。会議をこのデバイスに移動しますか？",
      dontMove: "移動しない",
      move: "移動",
      moving: "移動中...",
      close: "閉じる",
    },
  },
  vi: {
    states: {
      connecting: "Đang kết nối",
      recording: "Đang họp",
      processing_audio: "Đang xử lý âm thanh",
      transcribing: "Đang chuyển thành văn bản",
      paused: "Đã tạm dừng",
      finalizing: "Đang lưu",
      done: "Đã hoàn tất",
      failed: "Thất bại",
      other: "Chi tiết cuộc họp",
    },
    loading: "Đang tải cuộc họp…",
    loadFailed: "Không thể tải chi tiết cuộc họp.",
    start: "Bắt đầu",
    pause: "Tạm dừng",
    resume: "Tiếp tục",
    end: "Kết thúc cuộc họp",
    notes: "Ghi chú",
    notePlaceholder: "Viết ghi chú",
    addNote: "Thêm ghi chú",
    noteFailed: "Không thể thêm ghi chú.",
    noNotes: "Chưa có ghi chú.",
    startFailed: "Không thể bắt đầu cuộc họp.",
    elapsed: "Thời gian đã trôi qua",
    recordingIndicator: "Đang ghi âm",
    microphoneLevel: "Mức âm micrô",
    noSound:
      "Không có âm thanh nào đến cuộc họp trong 10 giây. Hãy kiểm tra đã chọn đúng thiết bị đầu vào và thiết bị không bị tắt tiếng.",
    hostPaused: "Người chủ trì đã tạm dừng cuộc họp.",
    hostResumed: "Người chủ trì đã tiếp tục cuộc họp.",
    hostAway: "Người chủ trì bị mất kết nối. Cuộc họp sẽ tiếp tục khi người chủ trì quay lại.",
    ending: {
      title: "Cuộc họp đã kết thúc như thế nào",
      reasons: {
        transcript_inactivity: "Cuộc họp đã tự động dừng vì không có bản ghi mới trong 15 phút.",
        owner_disconnected: "Cuộc họp đã kết thúc vì người chủ trì mất kết nối quá lâu.",
        start_abandoned: "Cuộc họp đã được đóng vì việc ghi âm không bắt đầu được.",
        other: "Hệ thống đã tự động kết thúc cuộc họp.",
      },
    },
    view: {
      loading: "Đang tải cuộc họp…",
      loadFailed: "Không tải được cuộc họp.",
      retry: "Thử lại",
      blocked:
        "Bạn không được phép tham gia cuộc họp này. Vui lòng liên hệ chủ trì hoặc quản lý dự án để biết thêm chi tiết.",
      observeForbidden: "Bạn không được xem cuộc họp này ở chế độ ẩn danh.",
      goBack: "Quay lại",
      minimize: "Thu nhỏ",
    },
    takeover: {
      title: "Cuộc họp đang được kết nối trên thiết bị khác",
      body: "Cuộc họp này đang được ghi trên một thiết bị hoặc thẻ khác. Bạn có muốn chuyển cuộc họp sang thiết bị này không?",
      dontMove: "Không chuyển",
      move: "Chuyển",
      moving: "Đang chuyển...",
      close: "Đóng",
    },
  },
};
