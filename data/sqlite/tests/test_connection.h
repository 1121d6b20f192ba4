#pragma once
// Opens the program's connection on a file of a test folder, with the packet reader registered.

#include <string>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_connection.h"

namespace zf::testkit {

inline void OpenTestConnection(TcvSqlite3Connection& connection, const std::string& file) {
    InitDBXOMDataLayer();
    connection.SetDatabaseName(file);
    connection.Open();
}

} // namespace zf::testkit
