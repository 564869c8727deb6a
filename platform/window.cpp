/*
 * Keeps one process-wide message queue and passes window calls on to the current video backend, or
 * gives a harmless answer when there is none. Pump_Window_Events is the driving step: the backend
 * turns its events into messages, then other instances, the network and the picture get their
 * turn. Peek_Window_Message hands the messages on oldest first. A mutex guards the queue, while
 * the quit flag and the box hook are atomics that stand apart from it.
 */
#include "platform/window.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/input_internal.h"
#include "platform/instance.h"
#include "platform/net.h"
#include "platform/video.h"
#include "platform/video_backend.h"

namespace platform {

namespace {
std::mutex QueueLock;
std::deque<WindowMessage> Queue;
std::atomic<bool> QuitFlag{false};
std::atomic<MessageBoxHook> BoxHook{nullptr};
}  // namespace

int Message_Box(const char* caption, const char* text, unsigned style)
{
    caption = caption != nullptr ? caption : "";
    text = text != nullptr ? text : "";
    // Loaded once into a local, so the pointer tested is the one called even if another thread
    // swaps the hook meanwhile.
    if (MessageBoxHook hook = BoxHook.load()) return hook(caption, text, style);
    // The line is kept where the program was started from, also when the
    // window system shows the box.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    videobackend::Backend* backend = videobackend::Current();
    if (backend != nullptr) {
        // A 0 from the backend means no button was chosen, and the fixed answers below apply.
        if (int chosen = backend->Message_Box(caption, text, style)) return chosen;
    }
    // The low four bits hold the button set and the icon lies above them: MB_YESNO |
    // MB_ICONWARNING is 0x34, masked to 4, so the answer is IDYES.
    switch (style & 0x000Fu) {
    case MB_OKCANCEL: return IDOK;
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

MessageBoxHook Set_Message_Box_Hook(MessageBoxHook hook)
{
    return BoxHook.exchange(hook);
}

bool Create_Main_Window(const char* title, int width, int height)
{
    videobackend::Backend* backend = videobackend::Current();
    if (backend == nullptr || width <= 0 || height <= 0) return false;
    // An open window counts as success and keeps its present title and size.
    if (backend->Window_Open()) return true;
    return backend->Open_Window(title != nullptr ? title : "", width, height);
}

void Destroy_Main_Window()
{
    if (videobackend::Backend* backend = videobackend::Current()) backend->Close_Window();
}

void Raise_Main_Window()
{
    if (videobackend::Backend* backend = videobackend::Current()) backend->Raise_Window();
}

bool Main_Window_Exists()
{
    videobackend::Backend* backend = videobackend::Current();
    return backend != nullptr && backend->Window_Open();
}

bool Set_Window_Client_Size(int width, int height)
{
    videobackend::Backend* backend = videobackend::Current();
    return backend != nullptr && backend->Set_Client_Size(width, height);
}

void Get_Window_Client_Size(int& width, int& height)
{
    width = height = 0;
    if (videobackend::Backend* backend = videobackend::Current()) backend->Client_Size(width, height);
}

void Pump_Window_Events()
{
    if (videobackend::Backend* backend = videobackend::Current()) backend->Pump_Events();
    if (Serve_Instance_Requests() > 0) Raise_Main_Window();
    Net_Post_Notifications();
    Video_Present_If_Pending();
}

bool Post_Window_Message(uint32_t message, uint32_t wparam, int32_t lparam)
{
    std::lock_guard<std::mutex> guard(QueueLock);
    if (Queue.size() >= static_cast<size_t>(WINDOW_QUEUE_LIMIT)) return false;
    Queue.push_back(WindowMessage{message, wparam, lparam});
    return true;
}

void Post_Quit_Message(int code)
{
    Post_Window_Message(WM_QUIT, static_cast<uint32_t>(code), 0);
}

bool Peek_Window_Message(WindowMessage& message, bool remove)
{
    {
        std::lock_guard<std::mutex> guard(QueueLock);
        if (Queue.empty()) return false;
        message = Queue.front();
        if (remove) Queue.pop_front();
    }
    // Runs after the lock is released, and only for a message really taken: a mere look must not
    // move the key states that follow the queue.
    if (remove) input::Note_Taken(message);
    return true;
}

void Clear_Window_Messages()
{
    std::lock_guard<std::mutex> guard(QueueLock);
    Queue.clear();
}

bool Quit_Requested()
{
    return QuitFlag.load();
}

void Set_Quit_Requested(bool on)
{
    QuitFlag.store(on);
}

}  // namespace platform
