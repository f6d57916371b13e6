/*
 * Wraps libpq so that connections and results free themselves and failures arrive as PgError. A
 * PgConnection connects in its constructor; Exec sends one statement with its parameters apart
 * from the SQL text and hands the result to a PgResult, which owns it. The two functions at the
 * end prepare text: a connection setting for the log and a list as an array parameter.
 */
#include "server/PgConnection.h"

#include <libpq-fe.h>

#include "platform/services/DatabasePath.h"

namespace bh::server {

PgResult::~PgResult() {
  if (r_) PQclear(r_);
}
int PgResult::rows() const { return PQntuples(r_); }
bool PgResult::null(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
std::string PgResult::text(int row, int col) const {
  // Takes the length from libpq instead of looking for a terminator. An SQL NULL also reads as an
  // empty string, so call null() where the difference matters.
  return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
}
long long PgResult::integer(int row, int col) const { return std::stoll(text(row, col)); }

PgConnection::PgConnection(const std::string& conninfo) {
  c_ = PQconnectdb(conninfo.c_str());
  if (!c_ || PQstatus(c_) != CONNECTION_OK) {
    // libpq's message names the host and the failure, never the password.
    std::string why = c_ ? PQerrorMessage(c_) : "out of memory";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    if (c_) PQfinish(c_);
    c_ = nullptr;
    throw PgError("", "cannot connect to PostgreSQL: " + why);
  }
  PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
  if (c_) PQfinish(c_);
}

bool PgConnection::healthy() const {
  if (!c_) return false;
  // Reads what arrived without blocking: a connection PostgreSQL closed (a restart) shows
  // as bad here, before a request is sent on it.
  PQconsumeInput(c_);
  return PQstatus(c_) == CONNECTION_OK;
}

PgResult PgConnection::Exec(const char* sql, const std::vector<PgParam>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  // An empty parameter becomes an SQL NULL. The pointers borrow from `params`, which outlives the
  // call.
  for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
  PGresult* r = PQexecParams(c_, sql, static_cast<int>(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
  const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return PgResult(r);
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(c_);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  std::string code = state ? state : "";
  if (r) PQclear(r);
  // A lost connection is reported with an empty code, as in the constructor, even if the server
  // sent an SQLSTATE before it closed.
  if (PQstatus(c_) != CONNECTION_OK) code.clear();
  throw PgError(code, message);
}

// Ignores a failed ROLLBACK and skips a dead connection, whose open transaction the server ends
// itself.
void PgConnection::RollbackQuietly() noexcept {
  if (!healthy()) return;
  if (PGresult* r = PQexec(c_, "ROLLBACK")) PQclear(r);
}

std::string DescribeConninfo(const std::string& conninfo) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  if (err) PQfreemem(err);
  if (!opts) return "postgresql://(unreadable connection setting)";
  std::string host, port, db;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    if (!o->val) continue;
    const std::string k = o->keyword;
    if (k == "host") host = o->val;
    else if (k == "port") port = o->val;
    else if (k == "dbname") db = o->val;
  }
  PQconninfoFree(opts);
  return RedactCredentials("postgresql://" + (host.empty() ? std::string("localhost") : host) + (port.empty() ? "" : ":" + port) + "/" + db);
}

// Quotes each item, so commas, braces and the word NULL stay plain text: a"b and c give
// {"a\"b","c"}, and an empty list gives {}.
std::string PgTextArray(const std::vector<std::string>& items) {
  std::string s = "{";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) s += ',';
    s += '"';
    for (char c : items[i]) {
      if (c == '"' || c == '\\') s += '\\';
      s += c;
    }
    s += '"';
  }
  return s + "}";
}

}  // namespace bh::server
