#pragma once
// Mail as this service sends it: nothing leaves the machine. Each message is written as an RFC
// 5322 .eml file into the data folder's "outbox" folder, where the user can open it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::service {

/// A mailbox: an optional display name and an address.
struct MailAddress {
  std::string name;
  std::string address;
};

/// One message; every text is UTF-8 and may come from users.
struct MailMessage {
  MailAddress from;
  std::vector<MailAddress> to;
  std::string subject;
  std::string body;
};

/// True for a plain `local@domain` address with nothing that could end or add a header field.
bool isMailAddress(std::string_view address);

/// The message as RFC 5322 text with CRLF line ends: names and subject as RFC 2047 words when
/// they are not plain ASCII, the body in base64. Throws std::invalid_argument naming a bad
/// address.
std::string formatMail(const MailMessage& message, std::string_view date,
                       std::string_view messageId);

/// Writes `message` under a generated name into `dataFolder`/outbox; returns the file's path.
std::filesystem::path writeToOutbox(const std::filesystem::path& dataFolder,
                                    const MailMessage& message);

}  // namespace tavrel::service
