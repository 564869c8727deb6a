/*
 * Finds the start of the executable's code and samples where a running thread is. A sample is a
 * SIGPROF sent to the thread: the handler stores the interrupted address and raises a counter,
 * while the requester yields in a loop until the counter moves or 5 ms pass.
 */
#include "platform/profile.h"

#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/thread.h"

namespace platform {

namespace {

std::mutex SampleLock;  // one sample at a time
std::atomic<uintptr_t> Answer{0};
std::atomic<uint32_t> Answers{0};
std::once_flag HandlerInstalled;

void Sample_Handler(int, siginfo_t*, void* context)
{
    auto* uc = static_cast<ucontext_t*>(context);
    uintptr_t address = 0;
#if defined(__x86_64__)
    address = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    address = static_cast<uintptr_t>(uc->uc_mcontext.pc);
#elif defined(__i386__)
    address = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#else
    (void)uc;
#endif
    Answer.store(address, std::memory_order_relaxed);
    // The release pairs with the acquire load in Profile_Thread_Address: whoever sees the new
    // count also sees the address stored before it.
    Answers.fetch_add(1, std::memory_order_release);
}

void Install_Handler()
{
    struct sigaction action {};
    action.sa_sigaction = Sample_Handler;
    // SA_RESTART lets many interrupted system calls resume in the sampled thread instead of
    // failing with EINTR.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPROF, &action, nullptr);
}

int Find_Code(dl_phdr_info* info, size_t, void* result)
{
    // The first object listed is the executable itself.
    uintptr_t lowest = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (lowest == 0 || start < lowest) lowest = start;
    }
    *static_cast<uintptr_t*>(result) = lowest;
    // A nonzero return ends the iteration, so no shared library is looked at.
    return 1;
}

}  // namespace

uintptr_t Profile_Code_Base()
{
    uintptr_t base = 0;
    dl_iterate_phdr(Find_Code, &base);
    // Clears the low four bits: 0x401238 becomes 0x401230.
    return base & ~static_cast<uintptr_t>(15);
}

uintptr_t Profile_Thread_Address(uint64_t thread)
{
    if (thread == 0) return 0;
    std::call_once(HandlerInstalled, Install_Handler);
    std::lock_guard<std::mutex> guard(SampleLock);
    // Read before the signal goes out; an answer that came before this load would go unnoticed and
    // end in a timeout.
    uint32_t before = Answers.load(std::memory_order_acquire);
    if (pthread_kill(static_cast<pthread_t>(thread), SIGPROF) != 0) return 0;
    // A thread that signals itself has answered already.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
    while (Answers.load(std::memory_order_acquire) == before) {
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        std::this_thread::yield();
    }
    return Answer.load(std::memory_order_relaxed);
}

}  // namespace platform
