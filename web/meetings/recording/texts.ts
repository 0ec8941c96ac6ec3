// Texts of the recording session: every recording error code and the session's own messages.
import type { TextTable } from "@/i18n";
import type { handshakeMessages } from "../stream/handshakeMessages";
import type { RecordingErrorCode } from "@/api/recordingErrors";

/** Messages the session sets as its error; they are stored in English and shown translated. */
export const sessionMessages = {
  notAuthenticated: "Not authenticated",
  couldNotStartRecording: "Could not start recording",
  couldNotStartMeeting: "Could not start meeting.",
  finalizationNotConfirmed: "Recording finalization was not confirmed by the server.",
  couldNotFinalize: "Could not finalize recording.",
} as const;

type SessionMessage = (typeof sessionMessages)[keyof typeof sessionMessages];

/** The texts of one language. */
export type RecordingTexts = {
  codes: Record<RecordingErrorCode, string>;
  permissionDenied: string;
  noAudioInput: string;
  /** Replaces the speech provider's name in any error shown. */
  recordingServer: string;
  messages: Record<SessionMessage, string>;
  /** The owner socket's refusals during the handshake. */
  handshake: Record<keyof typeof handshakeMessages, string>;
  supersededBanner: string;
  /** The link from a microphone or audio-source error to its help. */
  captureHelp: string;
  moveMeetingHere: string;
};

/** The session texts by language. */
export const recordingTexts: TextTable<RecordingTexts> = {
  en: {
    codes: {
      500: "The server restarted while the meeting was in progress. The system ended the meeting and saved the existing transcript to project knowledge; the final 10 seconds may be missing. Resume the meeting to continue.",
      501: "The connection to the recording server was interrupted. The system saved the transcript received so far. Resume the meeting to continue.",
      502: "The meeting did not start recording successfully and was closed automatically. Please try starting it again.",
      510: "The recording server could not authenticate the recording configuration. Check the server configuration and try again.",
      511: "The recording server is currently unavailable. Please try again shortly.",
      512: "The recording server took too long to respond. Please try again.",
      513: "The recording server encountered an error and could not continue the meeting.",
      514: "The recording server usage limit has been exhausted. Contact an administrator to add more capacity before continuing the meeting.",
      520: "The recording server could not process the uploaded audio file.",
      521: "The recording server timed out while processing the uploaded audio file.",
      530: "Microphone access was not granted. Allow microphone access in the browser, then resume the meeting.",
      531: "No microphone was found. Connect a microphone, a headset with a mic, or a virtual audio device, then try again.",
      532: "The audio input device could not be read. Close other apps using it, reconnect the device, then resume the meeting.",
      533: "The selected audio input is no longer available or does not meet the recording requirements. Choose another input device, then resume the meeting.",
      534: "The microphone request timed out after 15 seconds. Check the browser permission prompt and try again.",
      535: "Audio sharing was cancelled or not allowed. Resume and select the shared audio source again.",
      536: "Audio source selection timed out after 60 seconds. Close the old share picker, then resume and select the source again.",
      537: 'No system audio yet. Click Resume meeting, then turn on "Share with system audio" in the share picker before clicking Share.',
      599: "An unknown recording error occurred.",
      600: "This company has reached its monthly recording-time limit. Contact an administrator or wait until next month before starting another meeting.",
      601: "You already have a meeting in progress. End that meeting before starting or resuming another one. You can still create meetings ahead.",
      602: "This meeting is already being recorded on another device or tab.",
      603: "The device recording this meeting runs an older version and cannot hand it over. Reload the page or update the app on that device, or end the meeting there.",
    },
    permissionDenied:
      "Audio permission was denied. Allow input access in the browser and try again.",
    noAudioInput:
      "No audio input was found. Connect a microphone or virtual audio device and try again.",
    recordingServer: "Recording server",
    messages: {
      "Not authenticated": "Not authenticated",
      "Could not start recording": "Could not start recording",
      "Could not start meeting.": "Could not start meeting.",
      "Recording finalization was not confirmed by the server.":
        "Recording finalization was not confirmed by the server.",
      "Could not finalize recording.": "Could not finalize recording.",
    },
    handshake: {
      tokenExpired: "Authentication failed — token expired, please refresh the page.",
      accessDenied: "Project not found or access denied.",
    },
    supersededBanner:
      "This meeting is being recorded on another device or tab. You are viewing it read-only.",
    moveMeetingHere: "Move the meeting to this device",
    captureHelp: "How to fix microphone and audio problems",
  },
  ja: {
    codes: {
      500: "会議の進行中にサーバーが再起動しました。システムは会議を終了し、それまでの文字起こしをプロジェクトのナレッジに保存しました。最後の10秒間が欠けている可能性があります。続けるには会議を再開してください。",
      501: "録音サーバーとの接続が中断されました。システムはそれまでに受信した文字起こしを保存しました。続けるには会議を再開してください。",
      502: "会議の録音が正常に開始されなかったため、自動的に終了しました。もう一度開始してください。",
      510: "録音サーバーが録音設定を認証できませんでした。サーバーの設定を確認して、もう一度お試しください。",
      511: "録音サーバーは現在利用できません。しばらくしてからもう一度お試しください。",
      512: "録音サーバーの応答に時間がかかりすぎました。もう一度お試しください。",
      513: "録音サーバーでエラーが発生し、会議を続行できませんでした。",
      514: "録音サーバーの利用上限に達しました。会議を続ける前に、管理者に連絡して容量を追加してください。",
      520: "録音サーバーはアップロードされた音声ファイルを処理できませんでした。",
      521: "アップロードされた音声ファイルの処理中に録音サーバーがタイムアウトしました。",
      530: "マイクへのアクセスが許可されていません。ブラウザーでマイクへのアクセスを許可してから、会議を再開してください。",
      531: "マイクが見つかりません。マイク、マイク付きヘッドセット、または仮想オーディオデバイスを接続してから、もう一度お試しください。",
      532: "オーディオ入力デバイスを読み取れませんでした。そのデバイスを使用している他のアプリを閉じ、デバイスを接続し直してから、会議を再開してください。",
      533: "選択したオーディオ入力は利用できなくなったか、録音の要件を満たしていません。別の入力デバイスを選択してから、会議を再開してください。",
      534: "マイクの要求が15秒後にタイムアウトしました。ブラウザーの許可の確認を確かめて、もう一度お試しください。",
      535: "音声の共有がキャンセルされたか、許可されませんでした。再開して、共有する音声ソースをもう一度選択してください。",
      536: "音声ソースの選択が60秒後にタイムアウトしました。古い共有の選択画面を閉じてから、再開してソースをもう一度選択してください。",
      537: "システム音声がまだありません。「会議を再開」をクリックし、共有の選択画面で「Share with system audio」をオンにしてから「共有」をクリックしてください。",
      599: "不明な録音エラーが発生しました。",
      600: "この会社は今月の録音時間の上限に達しました。管理者に連絡するか、来月まで待ってから次の会議を開始してください。",
      601: "すでに進行中の会議があります。別の会議を開始または再開する前に、その会議を終了してください。会議の事前作成は引き続き可能です。",
      602: "この会議はすでに別のデバイスまたはタブで録音されています。",
      603: "この会議を録音しているデバイスは古いバージョンのため、会議を引き継げません。そのデバイスでページを再読み込みするかアプリを更新するか、そこで会議を終了してください。",
    },
    permissionDenied:
      "音声の許可が拒否されました。ブラウザーで入力へのアクセスを許可して、もう一度お試しください。",
    noAudioInput:
      "オーディオ入力が見つかりません。マイクまたは仮想オーディオデバイスを接続して、もう一度お試しください。",
    recordingServer: "録音サーバー",
    messages: {
      "Not authenticated": "認証されていません",
      "Could not start recording": "録音を開始できませんでした",
      "Could not start meeting.": "会議を開始できませんでした。",
      "Recording finalization was not confirmed by the server.":
        "録音の終了がサーバーで確認されませんでした。",
      "Could not finalize recording.": "録音を終了できませんでした。",
    },
    handshake: {
      tokenExpired:
        "認証に失敗しました。トークンの有効期限が切れています。ページを再読み込みしてください。",
      accessDenied: "プロジェクトが見つからないか、アクセスが拒否されました。",
    },
    supersededBanner:
      "この会議は別のデバイスまたはタブで録音されています。閲覧専用で表示しています。",
    moveMeetingHere: "会議をこのデバイスに移す",
    captureHelp: "マイクと音声の問題を解決する方法",
  },
  vi: {
    codes: {
      500: "Máy chủ đã khởi động lại khi cuộc họp đang diễn ra. Hệ thống đã kết thúc cuộc họp và lưu bản ghi hiện có vào tri thức dự án; 10 giây cuối có thể bị thiếu. Hãy tiếp tục cuộc họp để ghi tiếp.",
      501: "Kết nối tới máy chủ ghi âm bị gián đoạn. Hệ thống đã lưu bản ghi nhận được cho đến lúc này. Hãy tiếp tục cuộc họp để ghi tiếp.",
      502: "Cuộc họp không bắt đầu ghi âm thành công và đã được tự động đóng. Vui lòng thử bắt đầu lại.",
      510: "Máy chủ ghi âm không xác thực được cấu hình ghi âm. Hãy kiểm tra cấu hình máy chủ và thử lại.",
      511: "Máy chủ ghi âm hiện không khả dụng. Vui lòng thử lại sau ít phút.",
      512: "Máy chủ ghi âm phản hồi quá lâu. Vui lòng thử lại.",
      513: "Máy chủ ghi âm gặp lỗi và không thể tiếp tục cuộc họp.",
      514: "Đã dùng hết hạn mức sử dụng của máy chủ ghi âm. Hãy liên hệ quản trị viên để bổ sung dung lượng trước khi tiếp tục cuộc họp.",
      520: "Máy chủ ghi âm không xử lý được tệp âm thanh đã tải lên.",
      521: "Máy chủ ghi âm đã hết thời gian chờ khi xử lý tệp âm thanh đã tải lên.",
      530: "Chưa được cấp quyền truy cập micro. Hãy cho phép truy cập micro trong trình duyệt, rồi tiếp tục cuộc họp.",
      531: "Không tìm thấy micro. Hãy kết nối micro, tai nghe có micro hoặc thiết bị âm thanh ảo, rồi thử lại.",
      532: "Không đọc được thiết bị đầu vào âm thanh. Hãy đóng các ứng dụng khác đang dùng thiết bị, kết nối lại thiết bị, rồi tiếp tục cuộc họp.",
      533: "Đầu vào âm thanh đã chọn không còn khả dụng hoặc không đáp ứng yêu cầu ghi âm. Hãy chọn thiết bị đầu vào khác, rồi tiếp tục cuộc họp.",
      534: "Yêu cầu micro đã hết thời gian chờ sau 15 giây. Hãy kiểm tra hộp thoại cấp quyền của trình duyệt và thử lại.",
      535: "Việc chia sẻ âm thanh đã bị hủy hoặc không được cho phép. Hãy tiếp tục và chọn lại nguồn âm thanh chia sẻ.",
      536: "Việc chọn nguồn âm thanh đã hết thời gian chờ sau 60 giây. Hãy đóng hộp chọn chia sẻ cũ, rồi tiếp tục và chọn lại nguồn.",
      537: 'Chưa có âm thanh hệ thống. Nhấn Tiếp tục cuộc họp, rồi bật "Share with system audio" trong hộp chọn chia sẻ trước khi nhấn Chia sẻ.',
      599: "Đã xảy ra lỗi ghi âm không xác định.",
      600: "Công ty này đã đạt giới hạn thời gian ghi âm của tháng. Hãy liên hệ quản trị viên hoặc chờ đến tháng sau trước khi bắt đầu cuộc họp khác.",
      601: "Bạn đang có một cuộc họp đang diễn ra. Hãy kết thúc cuộc họp đó trước khi bắt đầu hoặc tiếp tục cuộc họp khác. Bạn vẫn có thể tạo trước các cuộc họp.",
      602: "Cuộc họp này đang được ghi trên một thiết bị hoặc thẻ khác.",
      603: "Thiết bị đang ghi cuộc họp này chạy phiên bản cũ và không thể chuyển giao. Hãy tải lại trang hoặc cập nhật ứng dụng trên thiết bị đó, hoặc kết thúc cuộc họp tại đó.",
    },
    permissionDenied:
      "Quyền âm thanh đã bị từ chối. Hãy cho phép truy cập đầu vào trong trình duyệt và thử lại.",
    noAudioInput:
      "Không tìm thấy đầu vào âm thanh. Hãy kết nối micro hoặc thiết bị âm thanh ảo và thử lại.",
    recordingServer: "Máy chủ ghi âm",
    messages: {
      "Not authenticated": "Chưa xác thực",
      "Could not start recording": "Không thể bắt đầu ghi âm",
      "Could not start meeting.": "Không thể bắt đầu cuộc họp.",
      "Recording finalization was not confirmed by the server.":
        "Máy chủ chưa xác nhận việc hoàn tất bản ghi.",
      "Could not finalize recording.": "Không thể hoàn tất bản ghi.",
    },
    handshake: {
      tokenExpired: "Xác thực thất bại — mã truy cập đã hết hạn, vui lòng tải lại trang.",
      accessDenied: "Không tìm thấy dự án hoặc quyền truy cập bị từ chối.",
    },
    supersededBanner:
      "Cuộc họp này đang được ghi trên một thiết bị hoặc thẻ khác. Bạn đang xem ở chế độ chỉ đọc.",
    moveMeetingHere: "Chuyển cuộc họp sang thiết bị này",
    captureHelp: "Cách khắc phục sự cố micrô và âm thanh",
  },
};
