// Texts of the meeting workspace: the floating card, the end-of-meeting overlay, the reconnect
// notice and the notice that another meeting holds the workspace.
import type { TextTable } from "@/i18n";
import type { CardStateLabel } from "./cardRules";

/** The texts of one language. */
export type WorkspaceTexts = {
  card: {
    states: Record<CardStateLabel, string>;
    waitingForTranscript: string;
    reopen: string;
    dismiss: string;
    leave: string;
    leaving: string;
    leaveFailed: string;
  };
  completed: { message: string; backToMeetings: string };
  reconnect: {
    waiting: string;
    groupCall: string;
    continueMeeting: string;
    join: string;
    dismiss: string;
  };
  view: {
    otherMeetingOpen: string;
    openThatMeeting: string;
  };
};

// The card's buttons keep the same accessible names in every language.
const cardButtonNames = { reopen: "Mở lại cuộc họp", dismiss: "Đóng thông báo cuộc họp" };

/** The workspace's texts by language. */
export const workspaceTexts: TextTable<WorkspaceTexts> = {
  en: {
    card: {
      states: {
        connecting: "Connecting",
        recording: "Recording",
        paused: "Paused",
        saving: "Saving",
        done: "Done",
        ready: "Ready",
      },
      waitingForTranscript: "Đang chờ transcript mới...",
      ...cardButtonNames,
      leave: "Leave",
      leaving: "Leaving...",
      leaveFailed: "Could not leave the meeting. Please try again.",
    },
    completed: {
      message: "Meeting ended. Opening meeting details...",
      backToMeetings: "Back to meetings",
    },
    reconnect: {
      waiting: "Your meeting is waiting to reconnect",
      groupCall: "Group meeting in progress",
      continueMeeting: "Continue",
      join: "Join",
      dismiss: "Dismiss meeting notice",
    },
    view: {
      otherMeetingOpen: "Another meeting is open. Leave or end it before opening this one.",
      openThatMeeting: "Open that meeting",
    },
  },
  ja: {
    card: {
      states: {
        connecting: "接続中",
        recording: "録音中",
        paused: "一時停止中",
        saving: "保存中",
        done: "完了",
        ready: "準備完了",
      },
      waitingForTranscript: "新しい文字起こしを待っています...",
      ...cardButtonNames,
      leave: "退出",
      leaving: "退出中...",
      leaveFailed: "会議から退出できませんでした。もう一度お試しください。",
    },
    completed: {
      message: "会議が終了しました。会議の詳細を開いています...",
      backToMeetings: "会議一覧に戻る",
    },
    reconnect: {
      waiting: "会議が再接続を待っています",
      groupCall: "グループ会議が進行中です",
      continueMeeting: "続ける",
      join: "参加",
      dismiss: "会議のお知らせを閉じる",
    },
    // The loading failure reads the same as in English.
    view: {
      otherMeetingOpen:
        "別の会議が開いています。この会議を開く前に、その会議から退出するか終了してください。",
      openThatMeeting: "その会議を開く",
    },
  },
  vi: {
    card: {
      states: {
        connecting: "Đang kết nối",
        recording: "Đang ghi",
        paused: "Đã tạm dừng",
        saving: "Đang lưu",
        done: "Hoàn tất",
        ready: "Sẵn sàng",
      },
      waitingForTranscript: "Đang chờ transcript mới...",
      ...cardButtonNames,
      leave: "Rời cuộc họp",
      leaving: "Đang rời...",
      leaveFailed: "Không thể rời cuộc họp. Vui lòng thử lại.",
    },
    completed: {
      message: "Cuộc họp đã kết thúc. Đang mở chi tiết cuộc họp...",
      backToMeetings: "Quay lại danh sách cuộc họp",
    },
    reconnect: {
      waiting: "Cuộc họp của bạn đang chờ kết nối lại",
      groupCall: "Cuộc họp nhóm đang diễn ra",
      continueMeeting: "Tiếp tục",
      join: "Tham gia",
      dismiss: "Đóng thông báo cuộc họp",
    },
    view: {
      otherMeetingOpen:
        "Một cuộc họp khác đang mở. Hãy rời hoặc kết thúc cuộc họp đó trước khi mở cuộc họp này.",
      openThatMeeting: "Mở cuộc họp đó",
    },
  },
};
