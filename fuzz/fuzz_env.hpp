#pragma once
// Once-per-process set-up shared by the fuzz targets: the shipped assets, a private data
// folder (removed at exit) and a quiet log, since every rejected input logs a line.
#include <sanitizer/asan_interface.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.hpp"
#include "engine/paths.hpp"

namespace rbfuzz {

inline const std::filesystem::path& Env() {
  static const std::filesystem::path dir = [] {
    engine::LogHub::SetStderrEnabled(false);
    engine::LogHub::SetFileSink({});
    engine::SetAssetDir(RB_ASSET_DIR);
    // A memory-backed folder where there is one: the targets that open SQLite files commit
    // on every write, and a sync there costs nothing.
    std::error_code shm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", shm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "rb-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    std::filesystem::path path = made != nullptr ? made : "rb-fuzz-data";
    engine::SetDataDir(path);
    return path;
  }();
  // Registered only once dir is built, so the clean-up runs before dir is destroyed.
  static const bool s_cleanup = [] {
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Env(), ec);
    });
    return true;
  }();
  (void)s_cleanup;
  return dir;
}

// SQLite's heap for the fuzz targets. Each input opens a dozen connections whose tens of
// thousands of small allocations, through the sanitizer's allocator (stack traces,
// quarantine, fresh pages) and libFuzzer's malloc hooks, cost more than the work fuzzed.
// Here they are chunks of a few size classes carved from large blocks. A chunk keeps a
// poisoned redzone behind its bytes and is poisoned while free, so a read past a value SQLite
// hands out, or of one it has freed, is still caught; a double free aborts.
namespace sqliteheap {

struct Header {
  uint32_t sizeClass;  // kDirect: a plain allocation of its own
  uint32_t used;       // bytes asked for
  uint32_t isFree;
  uint32_t pad;
};
static_assert(sizeof(Header) == 16);

constexpr uint32_t kClasses = 12;  // 32 B .. 64 KiB
constexpr uint32_t kDirect = 0xFFFFFFFFu;
constexpr size_t kRedzone = 16;
constexpr size_t kBlock = 1u << 20;

inline size_t ClassSize(uint32_t i_class) { return size_t{32} << i_class; }

struct Heap {
  std::mutex mutex;
  std::vector<void*> free[kClasses];
  char* block = nullptr;
  size_t left = 0;
};
inline Heap& TheHeap() {
  static Heap* s_heap = new Heap;  // lives past every connection closed at exit
  return *s_heap;
}

inline Header* HeaderOf(void* i_user) { return reinterpret_cast<Header*>(static_cast<char*>(i_user) - sizeof(Header)); }

inline void* Malloc(int i_size) {
  if (i_size <= 0) return nullptr;
  const size_t size = static_cast<size_t>(i_size);
  uint32_t c = 0;
  while (c < kClasses && ClassSize(c) < size + sizeof(Header) + kRedzone) ++c;
  Header* h = nullptr;
  if (c == kClasses) {
    h = static_cast<Header*>(std::malloc(size + sizeof(Header)));
    if (!h) return nullptr;
    c = kDirect;
  } else {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    if (!heap.free[c].empty()) {
      h = static_cast<Header*>(heap.free[c].back());
      heap.free[c].pop_back();
    } else {
      if (heap.left < ClassSize(c)) {
        heap.block = static_cast<char*>(std::malloc(kBlock));
        if (!heap.block) return nullptr;
        heap.left = kBlock;
        __asan_poison_memory_region(heap.block, kBlock);
      }
      h = reinterpret_cast<Header*>(heap.block);
      heap.block += ClassSize(c);
      heap.left -= ClassSize(c);
    }
    __asan_unpoison_memory_region(h, sizeof(Header) + size);
  }
  *h = Header{c, static_cast<uint32_t>(size), 0, 0};
  return h + 1;
}

inline void Free(void* i_user) {
  if (!i_user) return;
  Header* h = HeaderOf(i_user);
  if (h->isFree) std::abort();  // a double free
  if (h->sizeClass == kDirect) {
    std::free(h);
    return;
  }
  const uint32_t c = h->sizeClass;
  h->isFree = 1;
  __asan_poison_memory_region(i_user, ClassSize(c) - sizeof(Header));
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  heap.free[c].push_back(h);
}

inline int Size(void* i_user) { return i_user ? static_cast<int>(HeaderOf(i_user)->used) : 0; }

inline void* Realloc(void* i_user, int i_size) {
  if (!i_user) return Malloc(i_size);
  Header* h = HeaderOf(i_user);
  const size_t size = i_size > 0 ? static_cast<size_t>(i_size) : 0;
  if (h->sizeClass != kDirect && size + sizeof(Header) + kRedzone <= ClassSize(h->sizeClass)) {
    __asan_poison_memory_region(i_user, ClassSize(h->sizeClass) - sizeof(Header));
    __asan_unpoison_memory_region(i_user, size);
    h->used = static_cast<uint32_t>(size);
    return i_user;
  }
  void* moved = Malloc(i_size);
  if (!moved) return nullptr;
  std::memcpy(moved, i_user, std::min<size_t>(h->used, size));
  Free(i_user);
  return moved;
}

inline int Roundup(int i_size) { return (i_size + 7) & ~7; }
inline int Init(void*) { return SQLITE_OK; }
inline void Shutdown(void*) {}

}  // namespace sqliteheap

// For the targets that open SQLite files: the heap above, page buffers of SQLite's own
// instead of one allocation per page, a small per-connection lookaside and no memory
// statistics. Call before anything opens a database.
inline void FastSqlite() {
  static const bool s_done = [] {
    static uint64_t s_pages[1024 * (4096 + 256) / sizeof(uint64_t)];
    static const sqlite3_mem_methods s_heap = {
        sqliteheap::Malloc, sqliteheap::Free, sqliteheap::Realloc, sqliteheap::Size,
        sqliteheap::Roundup, sqliteheap::Init, sqliteheap::Shutdown, nullptr};
    sqlite3_config(SQLITE_CONFIG_MALLOC, &s_heap);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, s_pages, 4096 + 256, 1024);
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 128, 64);
    return true;
  }();
  (void)s_done;
}

inline std::string_view AsText(const uint8_t* i_data, size_t i_size) {
  return {reinterpret_cast<const char*>(i_data), i_size};
}

// Takes raw bytes off the front of the input for a value of type T (zero when short).
template <class T>
T Take(std::string_view& io_bytes) {
  T value{};
  const size_t n = io_bytes.size() < sizeof(T) ? io_bytes.size() : sizeof(T);
  std::memcpy(&value, io_bytes.data(), n);
  io_bytes.remove_prefix(n);
  return value;
}

}  // namespace rbfuzz
