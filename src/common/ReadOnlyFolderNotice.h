#pragma once

namespace db {
class Database;
}

namespace common {

// When the data folder of a file could only be opened for reading (see db::Connection::readOnlyReason), says so in
// one message: no sale, collection or transfer can be saved until it is put right. Answers whether the folder
// can be written. Programs call it where they open their data folder, so that the user hears it once.
bool sayIfReadOnly(const db::Database &anyFileOfTheFolder);

} // namespace common
