#pragma once
// Optional texts in and out of SQLite statements: none is NULL.

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <optional>
#include <string>

namespace tavrel::service {

/// Binds `value`, or NULL when there is none.
inline void bindOptional(SQLite::Statement& statement, int index,
                         const std::optional<std::string>& value) {
  if (value) {
    statement.bind(index, *value);
  } else {
    statement.bind(index);
  }
}

/// The column's text, or none when it is NULL.
inline std::optional<std::string> optionalColumn(const SQLite::Column& column) {
  if (column.isNull()) return std::nullopt;
  return column.getString();
}

}  // namespace tavrel::service
