#pragma once
// The user record as the client reads it, and the public view other users get.

#include <nlohmann/json.hpp>

#include "service/storage/accounts.h"

namespace tavrel::service {

/// The full record of the signed-in user, with the spoken languages the service recognises.
nlohmann::json userRecord(const Account& account);
/// What other users see: id, name, e-mail, avatar.
nlohmann::json publicUser(const Account& account);

}  // namespace tavrel::service
