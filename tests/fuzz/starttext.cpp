// The start text the chat program hands the game: read as the transport's
// settings and the session's options. The host address must come out an
// address or a host name that fits its field, the port 1..65535, and every
// text within its field.
//   input: the start text
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "net/chatstart.h"
#include "net/internet.h"
#include "net/session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::strcpy(InternetHost, "127.0.0.1");
    InternetPort = 1234;
    const char* text = reinterpret_cast<const char*>(data);
    Read_Internet_Start_Settings(text, int(size));
    if (std::memchr(InternetHost, '\0', sizeof(InternetHost)) == nullptr || !Valid_Host_Text(InternetHost)) {
        std::abort();
    }
    if (InternetPort == 0) std::abort();
    Read_Game_Options(text, int(size));
    if (std::memchr(Session.Handle, '\0', sizeof(Session.Handle)) == nullptr ||
        std::memchr(Session.Scenario, '\0', sizeof(Session.Scenario)) == nullptr) {
        std::abort();
    }
    if (Session.Color >= MAX_PLAYERS || Session.MaxAhead < 1 || Session.SendRate < 1) std::abort();
    return 0;
}
