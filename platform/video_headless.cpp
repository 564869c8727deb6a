// The headless display: no window system; the last shown picture is kept in
// memory so that tests can see what a player would have seen.
#include <mutex>

#include "platform/video_backend.h"

namespace platform::videobackend {

namespace {

// Records window state and a copy of the last picture instead of drawing. Show replaces that
// picture, and Read_Shown hands it back at its own size, whatever the client size, until
// Close_Window drops it. One mutex covers this state, so a reader gets pixels and dimensions from
// the same Show.
class HeadlessBackend final : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool Start() override { return true; }
    void Stop() override {}
    bool Open_Window(const char*, int width, int height) override
    {
        std::lock_guard<std::mutex> guard(Lock);
        Open = true;
        ClientWidth = width;
        ClientHeight = height;
        return true;
    }
    void Close_Window() override
    {
        std::lock_guard<std::mutex> guard(Lock);
        Open = false;
        // Read_Shown takes an empty Shown as nothing shown, so a closed window yields no picture.
        Shown.clear();
        ShownWidth = ShownHeight = 0;
    }
    bool Window_Open() const override
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Open;
    }
    bool Set_Client_Size(int width, int height) override
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (!Open || width <= 0 || height <= 0) return false;
        ClientWidth = width;
        ClientHeight = height;
        return true;
    }
    void Client_Size(int& width, int& height) const override
    {
        std::lock_guard<std::mutex> guard(Lock);
        // Close_Window leaves the stored size alone, so a closed window is turned into 0 by 0
        // here.
        width = Open ? ClientWidth : 0;
        height = Open ? ClientHeight : 0;
    }
    void Show(const uint32_t* pixels, int width, int height) override
    {
        std::lock_guard<std::mutex> guard(Lock);
        // Copied, so the caller may reuse its buffer on return; 640 by 400 stores 256000 values.
        Shown.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
        ShownWidth = width;
        ShownHeight = height;
    }
    bool Read_Shown(std::vector<uint32_t>& pixels, int& width, int& height) override
    {
        std::lock_guard<std::mutex> guard(Lock);
        // On false the caller's outputs stay untouched.
        if (Shown.empty()) return false;
        pixels = Shown;
        width = ShownWidth;
        height = ShownHeight;
        return true;
    }
    void Pump_Events() override {}
    void Wait_Vertical_Blank() override {}
    int Message_Box(const char*, const char*, unsigned) override { return 0; }
    void Raise_Window() override { ++Raised; }

private:
    // Mutable for the const queries; not recursive, so a method holding it must not call another
    // that locks.
    mutable std::mutex Lock;
    int Raised = 0;
    bool Open = false;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::vector<uint32_t> Shown;
    int ShownWidth = 0;
    int ShownHeight = 0;
};

}  // namespace

std::unique_ptr<Backend> Make_Headless_Backend()
{
    return std::make_unique<HeadlessBackend>();
}

}  // namespace platform::videobackend
