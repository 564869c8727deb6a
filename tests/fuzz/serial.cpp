// The bytes a serial line brings: reassembled into frames by the null-modem
// manager, each packet delivered read as a set-up packet, a host's options
// taken into the session, and sorted as a running game sorts the link's
// messages. Nothing the other end sends may crash the program, overrun a
// buffer, leave a text unterminated or an option out of its range.
//   input: a run of chunks, each a length byte and that many line bytes
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "net/netsetup.h"
#include "net/nullmgr.h"
#include "net/serialdlg.h"
#include "net/serialhost.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "platform/serial.h"

namespace {

NullModemManagerClass* Manager = nullptr;
int Master = -1;

// The acknowledgements the manager writes go nowhere: they are read off
// the line, so that its writes never wait.
void Drain()
{
    char buffer[4096];
    while (read(Master, buffer, sizeof buffer) > 0) {
    }
}

void Check(bool holds)
{
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    // The manager opens a pseudo-terminal's end; the line's bytes are given
    // to it directly, as its service gives what it reads.
    int slave = -1;
    char name[128] = {};
    if (openpty(&Master, &slave, name, nullptr, nullptr) != 0) std::abort();
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    platform::Serial_Set_Device_Path(1, name);
    Manager = new NullModemManagerClass(16, 16, 247, 0x1234);
    if (!Manager->Init(0x2F8, 3, 19200, 0, 8, 1)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    Manager->BuildCount = 0;
    while (at < size) {
        const size_t wanted = data[at];
        ++at;
        const size_t chunk = std::min(wanted, size - at);
        Manager->Take_Bytes(data + at, int(chunk));
        at += chunk;
        Drain();
        Check(Manager->BuildCount >= 0 && Manager->BuildCount <= Manager->BuildSize);
        uint8_t packet[256];
        int length = 0;
        while (Manager->Get(packet, &length)) {
            Check(length >= 0 && length <= Manager->MaxLength);
            SerialPacketType setup{};
            if (Read_Serial_Packet(packet, length, setup)) {
                Check(std::strlen(setup.Name) < sizeof setup.Name);
                Check(std::strlen(setup.Description) < sizeof setup.Description);
                Check(std::strlen(setup.Message) < sizeof setup.Message);
                if (setup.Command == SERIAL_GAME_OPTIONS) {
                    Take_Host_Options(setup);
                    Check(std::strlen(Session.Scenario) < sizeof Session.Scenario);
                    Check(Session.ScenarioFileName[0] == '\0' || Is_Plain_File_Name(Session.ScenarioFileName));
                    Check(Session.UnitCount >= Unit_Count_Minimum(Session.Bases) &&
                          Session.UnitCount <= Unit_Count_Maximum(Session.Bases));
                    Check(Session.AIPlayers >= 0 && Session.AIPlayers < MAX_PLAYERS);
                    Check(Session.Credits >= 0);
                }
            }
            // A chat line would go to the game's message list, which this
            // target has not made.
            if (length >= 2 && (packet[0] | packet[1] << 8) == SERIAL_MESSAGE) continue;
            Session.NumPlayers = 1;
            int sorted = Sort_Serial_Message(packet, length, (length & 1) != 0, 12);
            Check(sorted == SERIAL_GAME_PACKET || sorted == SERIAL_HANDLED || sorted == SERIAL_LEFT ||
                  sorted == SERIAL_ECHO);
        }
    }
    return 0;
}
