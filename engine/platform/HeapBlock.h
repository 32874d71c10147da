#pragma once
// The usable size of a block the heap handed out, from the system's
// allocator (glibc, the Windows CRT or the Apple allocator).

#include <cstddef>

namespace Vantric::Platform {

// Bytes usable from `block`, which must be the start of a live block from
// `new` or `malloc`.
std::size_t HeapBlockSize(const void* block);

}  // namespace Vantric::Platform
