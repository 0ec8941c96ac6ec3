// The capture trace's step texts. They are read by support staff, who work in Vietnamese.
export const traceSteps = {
  startRequested: "Yêu cầu bắt đầu ghi âm",
  resumeRequested: "Yêu cầu tiếp tục ghi âm",
  microphoneConnected: "Đã kết nối micro",
  tokenObtained: "Đã lấy token truy cập",
  streamingStarted: "Bắt đầu truyền âm thanh",
  startFailed: "Bắt đầu ghi âm thất bại",
  paused: "Đã tạm dừng",
  resumed: "Đã tiếp tục",
  resumeFailed: "Tiếp tục ghi âm thất bại",
  stopRequested: "Yêu cầu kết thúc cuộc họp",
  statusUnavailable: "Không đọc được trạng thái bản ghi trước khi kết nối lại",
  noAudio: "Không gửi được khung âm thanh nào sau 5 giây",
  clientErrorFailed: "Không báo được lỗi bắt đầu ghi âm cho máy chủ",
  superseded: "Cuộc họp đã được chuyển sang thiết bị hoặc thẻ khác",
  done: "Máy chủ xác nhận kết thúc cuộc họp",
} as const;
