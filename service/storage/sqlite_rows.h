#pragma once
// The shapes every SQLite store repeats: bind values in order, run a statement, read its rows.
// Optional values and JSON go in and out as NULL or text.

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tavrel::service {

/// Binds one value to parameter `index`: none and a JSON null are NULL, a bool is 0 or 1, JSON is
/// its text.
template <typename Value>
void bindValue(SQLite::Statement& statement, int index, const Value& value) {
  if constexpr (std::is_same_v<Value, bool>) {
    statement.bind(index, value ? 1 : 0);
  } else if constexpr (std::is_same_v<Value, nlohmann::json>) {
    if (value.is_null()) {
      statement.bind(index);
    } else {
      statement.bind(index, value.dump());
    }
  } else if constexpr (std::is_same_v<Value, long long>) {
    statement.bind(index, std::int64_t{value});
  } else {
    statement.bind(index, value);
  }
}

template <typename Value>
void bindValue(SQLite::Statement& statement, int index, const std::optional<Value>& value) {
  if (value) {
    bindValue(statement, index, *value);
  } else {
    statement.bind(index);
  }
}

/// Binds `values` to the parameters 1, 2, … in order.
template <typename... Values>
void bindValues(SQLite::Statement& statement, const Values&... values) {
  int index = 0;
  (bindValue(statement, ++index, values), ...);
}

/// Runs `sql` with `values` bound; the number of rows it changed.
template <typename... Values>
int execute(SQLite::Database& db, const std::string& sql, const Values&... values) {
  SQLite::Statement statement(db, sql);
  bindValues(statement, values...);
  return statement.exec();
}

/// Every row `sql` selects with `values` bound, each made by `read(statement)`.
template <typename Read, typename... Values>
auto readRows(SQLite::Database& db, const std::string& sql, Read read, const Values&... values) {
  SQLite::Statement query(db, sql);
  bindValues(query, values...);
  std::vector<std::invoke_result_t<Read&, SQLite::Statement&>> rows;
  while (query.executeStep()) rows.push_back(read(query));
  return rows;
}

/// The first row `sql` selects with `values` bound, made by `read(statement)`; none when it
/// selects none.
template <typename Read, typename... Values>
auto readRow(SQLite::Database& db, const std::string& sql, Read read, const Values&... values)
    -> std::optional<std::invoke_result_t<Read&, SQLite::Statement&>> {
  SQLite::Statement query(db, sql);
  bindValues(query, values...);
  if (!query.executeStep()) return std::nullopt;
  return read(query);
}

/// The column's text, or none when it is NULL.
inline std::optional<std::string> optionalColumn(const SQLite::Column& column) {
  if (column.isNull()) return std::nullopt;
  return column.getString();
}

/// The column's JSON, or `fallback` when it is NULL or not JSON.
inline nlohmann::json jsonColumn(const SQLite::Column& column, nlohmann::json fallback) {
  if (column.isNull()) return fallback;
  nlohmann::json parsed = nlohmann::json::parse(column.getString(), nullptr, false);
  return parsed.is_discarded() ? fallback : parsed;
}

}  // namespace tavrel::service
