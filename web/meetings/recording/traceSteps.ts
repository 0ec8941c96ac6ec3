// The capture trace's step texts. They are read by support staff, who work in Vietnamese.
export const traceSteps = {
  startRequested: "Yêu cầu bắt đầu ghi âm",
  resumeRequested: "Yêu cầu tiếp tục ghi âm",
  microphoneConnected: "Đã kết nối micro",
  tokenObtained: "Đã lấy token truy cập",
  connecting: (base: string) => `Đang kết nối tới máy chủ ${base}`,
  serverReady: (recordingId: string | null) =>
    `Máy chủ đã sẵn sàng (bản ghi ${recordingId ?? "?"})`,
  streamingStarted: "Bắt đầu truyền âm thanh",
  startFailed: "Bắt đầu ghi âm thất bại",
  paused: "Đã tạm dừng",
  resumed: "Đã tiếp tục",
  resumeFailed: "Tiếp tục ghi âm thất bại",
  stopRequested: "Yêu cầu kết thúc cuộc họp",
  disconnected: (code: number, clean: boolean, visibility: string, online: boolean) =>
    `Mất kết nối (mã ${code}, đóng sạch: ${clean ? "có" : "không"}, hiển thị: ${visibility}, trực tuyến: ${online ? "có" : "không"})`,
  reconnectAttempt: "Thử kết nối lại",
  reconnected: "Đã kết nối lại máy chủ",
  noAudio: "Không gửi được khung âm thanh nào sau 5 giây",
  superseded: "Cuộc họp đã được chuyển sang thiết bị hoặc thẻ khác",
  done: "Máy chủ xác nhận kết thúc cuộc họp",
} as const;
