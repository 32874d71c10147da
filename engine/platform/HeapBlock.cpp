/*
 * Asks the platform's allocator for the size of a live block, which may exceed the size requested
 * because allocators can round up.
 */
#include "platform/HeapBlock.h"

#if defined(_WIN32)
#include <malloc.h>
#elif defined(__APPLE__)
#include <malloc/malloc.h>
#else
#include <malloc.h>
#endif

namespace Vantric::Platform {

std::size_t HeapBlockSize(const void* block)
{
    void* start = const_cast<void*>(block);
#if defined(_WIN32)
    return _msize(start);
#elif defined(__APPLE__)
    return malloc_size(start);
#else
    return malloc_usable_size(start);
#endif
}

}  // namespace Vantric::Platform
