// A read inside a write whose failure makes SQLite roll the whole
// transaction back (an I/O error, memory exhausted): the route must answer the
// failure instead of going on, or its later writes would commit one by one
// outside any transaction.
//
// The failure is made by a VFS wrapped around the default one, which fails
// the first read of any of a few chosen database pages once it is armed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <set>

#include "native/store_snapshot.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

constexpr std::string_view now = "2024-01-10 09:30:00";

// The file offsets of which the next read fails (the first one read, once),
// and how many reads failed.
struct ReadFailures {
  std::set<sqlite3_int64> offsets;
  int failed = 0;
};
ReadFailures read_failures;

sqlite3_vfs* default_vfs = nullptr;

struct WrappedFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default VFS's file, allocated right after this struct
  bool main_database;
};

sqlite3_file* real_of(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->real; }

int wrapped_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  auto* wrapped = reinterpret_cast<WrappedFile*>(file);
  if (wrapped->main_database && read_failures.offsets.contains(offset)) {
    read_failures.offsets.clear();
    ++read_failures.failed;
    return SQLITE_IOERR_READ;
  }
  return wrapped->real->pMethods->xRead(wrapped->real, buffer, amount, offset);
}

int wrapped_close(sqlite3_file* file) { return real_of(file)->pMethods->xClose(real_of(file)); }
int wrapped_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  return real_of(file)->pMethods->xWrite(real_of(file), buffer, amount, offset);
}
int wrapped_truncate(sqlite3_file* file, sqlite3_int64 size) { return real_of(file)->pMethods->xTruncate(real_of(file), size); }
int wrapped_sync(sqlite3_file* file, int flags) { return real_of(file)->pMethods->xSync(real_of(file), flags); }
int wrapped_file_size(sqlite3_file* file, sqlite3_int64* size) {
  return real_of(file)->pMethods->xFileSize(real_of(file), size);
}
int wrapped_lock(sqlite3_file* file, int level) { return real_of(file)->pMethods->xLock(real_of(file), level); }
int wrapped_unlock(sqlite3_file* file, int level) { return real_of(file)->pMethods->xUnlock(real_of(file), level); }
int wrapped_check_reserved_lock(sqlite3_file* file, int* out) {
  return real_of(file)->pMethods->xCheckReservedLock(real_of(file), out);
}
int wrapped_file_control(sqlite3_file* file, int op, void* argument) {
  return real_of(file)->pMethods->xFileControl(real_of(file), op, argument);
}
int wrapped_sector_size(sqlite3_file* file) { return real_of(file)->pMethods->xSectorSize(real_of(file)); }
int wrapped_device_characteristics(sqlite3_file* file) {
  return real_of(file)->pMethods->xDeviceCharacteristics(real_of(file));
}

// Version 1: no shared memory (the store does not use WAL) and no mapping.
sqlite3_io_methods make_wrapped_methods() {
  sqlite3_io_methods methods{};
  methods.iVersion = 1;
  methods.xClose = wrapped_close;
  methods.xRead = wrapped_read;
  methods.xWrite = wrapped_write;
  methods.xTruncate = wrapped_truncate;
  methods.xSync = wrapped_sync;
  methods.xFileSize = wrapped_file_size;
  methods.xLock = wrapped_lock;
  methods.xUnlock = wrapped_unlock;
  methods.xCheckReservedLock = wrapped_check_reserved_lock;
  methods.xFileControl = wrapped_file_control;
  methods.xSectorSize = wrapped_sector_size;
  methods.xDeviceCharacteristics = wrapped_device_characteristics;
  return methods;
}
const sqlite3_io_methods wrapped_methods = make_wrapped_methods();

int wrapped_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  auto* wrapped = reinterpret_cast<WrappedFile*>(file);
  wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
  wrapped->main_database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  const int code = default_vfs->xOpen(default_vfs, name, wrapped->real, flags, out_flags);
  file->pMethods = wrapped->real->pMethods != nullptr ? &wrapped_methods : nullptr;
  return code;
}

// Every other call goes to the default VFS as it is.
sqlite3_vfs wrapped_vfs() {
  sqlite3_vfs vfs = *default_vfs;
  vfs.iVersion = 1;
  vfs.szOsFile = static_cast<int>(sizeof(WrappedFile)) + default_vfs->szOsFile;
  vfs.zName = "vora-failing-read";
  vfs.pAppData = nullptr;
  vfs.xOpen = wrapped_open;
  vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return default_vfs->xDelete(default_vfs, name, sync); };
  vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return default_vfs->xAccess(default_vfs, name, flags, out);
  };
  vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
    return default_vfs->xFullPathname(default_vfs, name, size, out);
  };
  vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return default_vfs->xDlOpen(default_vfs, name); };
  vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { default_vfs->xDlError(default_vfs, size, out); };
  vfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) {
    return default_vfs->xDlSym(default_vfs, handle, symbol);
  };
  vfs.xDlClose = [](sqlite3_vfs*, void* handle) { default_vfs->xDlClose(default_vfs, handle); };
  vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return default_vfs->xRandomness(default_vfs, size, out); };
  vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return default_vfs->xSleep(default_vfs, microseconds); };
  vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return default_vfs->xCurrentTime(default_vfs, out); };
  vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
    return default_vfs->xGetLastError(default_vfs, size, out);
  };
  return vfs;
}

// Makes the wrapped VFS the default for the whole test, so that the request
// cycle's own connections use it.
class TransactionLostOnRead : public ::testing::Test {
 protected:
  void SetUp() override {
    default_vfs = sqlite3_vfs_find(nullptr);
    vfs_ = wrapped_vfs();
    ASSERT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    read_failures = {};
  }
  void TearDown() override {
    sqlite3_vfs_unregister(&vfs_);
    read_failures = {};
  }

  // The next read of a root page of the movements table or of its indexes
  // fails, once: the payment total is the first read of them in a payment or
  // a modification, and later reads succeed.
  void fail_next_read_of_the_movements() const {
    const auto db = store_.open();
    const auto page_size = store::query_integer(db, "PRAGMA page_size");
    ASSERT_TRUE(page_size && *page_size);
    auto pages = db.prepare("SELECT rootpage FROM sqlite_master WHERE tbl_name = 'rental_movements' AND rootpage > 0");
    ASSERT_TRUE(pages.has_value());
    while (true) {
      const auto row = pages->step();
      ASSERT_TRUE(row.has_value());
      if (!*row) break;
      read_failures.offsets.insert((pages->column_int(0) - 1) * **page_size);
    }
    ASSERT_FALSE(read_failures.offsets.empty());
  }

  sqlite3_vfs vfs_{};
  TempStore store_{now};
};

struct LostTransactionCase {
  const char* name;
  const char* method;
  const char* path;
  json body;
};

TEST_F(TransactionLostOnRead, PaymentAndModificationAnswerTheFailureAndWriteNothing) {
  // At a rate of 0 nothing remains, so the payment would also close the
  // dossier: a write that must not happen on its own.
  const json dossier = {{"name", "Rakoto"},         {"brand", "Honda"},           {"daily_rate", 0},
                        {"type", "moto"},           {"start_date", "2024-01-01"}, {"end_date", "2024-01-31"},
                        {"contract_days", 10}};
  ASSERT_EQ(expect_answer(store_.post("/api/rentals", dossier))["status"], 200);
  const LostTransactionCase cases[] = {
      {"payment", "POST", "/api/rentals/1/payment", {{"amount", 5000}, {"date", "2024-01-10"}}},
      {"modification", "PUT", "/api/rentals/1", {{"name", "Rabe"}, {"brand", "Vélo"}, {"daily_rate", 4000}}},
  };
  for (const LostTransactionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const json before = store_snapshot(store_);
    fail_next_read_of_the_movements();
    const json answer = store_.request(c.method, c.path, c.body);
    EXPECT_EQ(read_failures.failed, 1) << "the payment total was read";
    read_failures = {};
    EXPECT_EQ(answer, (json{{"failure", "disk I/O error"}}));
    EXPECT_EQ(store_snapshot(store_), before);
  }
}

}  // namespace
}  // namespace vora::testing
