#include "platform/thread.h"

#include <pthread.h>

namespace platform {

uint64_t Current_Thread_Identity()
{
    // pthread_t is an opaque handle; on Linux it is the address of the
    // thread's control block and never 0.
    static_assert(sizeof(pthread_t) <= sizeof(uint64_t));
    return static_cast<uint64_t>(pthread_self());
}

}  // namespace platform
