/*
 * Opens serial devices through termios and serves them without blocking reads or writes. A port
 * number gives a device path, from the caller's setting, the environment or a built-in name;
 * Serial_Open takes such a path and returns the descriptor itself as the handle. What must be
 * remembered about an open port lives in Ports under that descriptor, from open to close, guarded
 * by Lock. Modem status can be overridden for the whole process.
 */
#include "platform/serial.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {

namespace {

// Dtr starts true because Serial_Open raises the line. Counts holds the driver's error totals as
// last seen and means something only while HaveCounts is true.
struct PortState {
    bool Dtr = true;
    bool HaveCounts = false;
    serial_icounter_struct Counts{};
};

std::mutex Lock;
std::string Paths[SERIAL_PORTS];
bool PathSet[SERIAL_PORTS] = {};
std::map<int, PortState> Ports;
std::atomic<int> InjectedStatus{-1};

// The variable's number is one above the port's, and an empty value counts as unset. Without it
// port 3 gives /dev/ttyS3 and port 5 gives /dev/ttyUSB1.
std::string Default_Path(int port)
{
    char name[32];
    std::snprintf(name, sizeof(name), "VANTREL_COM%d", port + 1);
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    if (port < 4) {
        std::snprintf(name, sizeof(name), "/dev/ttyS%d", port);
    } else {
        std::snprintf(name, sizeof(name), "/dev/ttyUSB%d", port - 4);
    }
    return name;
}

speed_t Speed_Code(int baud)
{
    switch (baud) {
        case 110: return B110;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        // Serial_Open refuses 0 before touching the device, as a speed of 0 (B0) would hang up the
        // line.
        default: return 0;
    }
}

tcflag_t Size_Code(int bits)
{
    switch (bits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

}  // namespace

std::string Serial_Device_Path(int port)
{
    if (port < 0 || port >= SERIAL_PORTS) return "";
    std::lock_guard<std::mutex> guard(Lock);
    return PathSet[port] ? Paths[port] : Default_Path(port);
}

void Serial_Set_Device_Path(int port, const char* path)
{
    if (port < 0 || port >= SERIAL_PORTS) return;
    std::lock_guard<std::mutex> guard(Lock);
    // Null or an empty path returns the port to its default path.
    PathSet[port] = path != nullptr && *path != '\0';
    Paths[port] = PathSet[port] ? path : "";
}

SerialHandle Serial_Open(const char* path, const SerialSettings& settings)
{
    if (path == nullptr) return NO_SERIAL;
    speed_t speed = Speed_Code(settings.Baud);
    if (speed == 0 || settings.WordLength < 5 || settings.WordLength > 8 || settings.StopBits < 1 ||
        settings.StopBits > 2) {
        return NO_SERIAL;
    }
    int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return NO_SERIAL;
    termios tio{};
    bool ok = ::ioctl(fd, TIOCEXCL) == 0 && ::tcgetattr(fd, &tio) == 0;
    if (ok) {
        // cfmakeraw clears PARENB, so the device's own parity choice is saved first and put back
        // below. A port set to odd parity stays odd; CheckParity only decides whether input is
        // checked.
        tcflag_t parity_scheme = tio.c_cflag & (PARENB | PARODD);
        ::cfmakeraw(&tio);
        // With IGNPAR and PARMRK both off, a byte that fails the parity check is read as 0 rather
        // than dropped or marked.
        tio.c_iflag &= ~(IXON | IXOFF | IXANY | IGNPAR | PARMRK);
        if (settings.CheckParity) tio.c_iflag |= INPCK;
        else tio.c_iflag &= ~INPCK;
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
        tio.c_cflag |= Size_Code(settings.WordLength) | parity_scheme | CREAD | CLOCAL | CRTSCTS | HUPCL;
        if (settings.StopBits == 2) tio.c_cflag |= CSTOPB;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ok = ::cfsetispeed(&tio, speed) == 0 && ::cfsetospeed(&tio, speed) == 0 &&
             ::tcsetattr(fd, TCSANOW, &tio) == 0;
    }
    if (!ok) {
        ::close(fd);
        return NO_SERIAL;
    }
    PortState state;
    int bits = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &bits);  // a pseudo-terminal has no lines to raise
    // The totals may run on from earlier use, so this reading is the baseline. A device without
    // counters opens all the same and later reports no errors.
    state.HaveCounts = ::ioctl(fd, TIOCGICOUNT, &state.Counts) == 0;
    std::lock_guard<std::mutex> guard(Lock);
    Ports[fd] = state;
    return fd;
}

void Serial_Close(SerialHandle handle)
{
    if (handle == NO_SERIAL) return;
    {
        std::lock_guard<std::mutex> guard(Lock);
        // The entry goes before the descriptor is closed: once the number is free, another
        // thread's open may get it and store its own entry there. A second close finds nothing and
        // returns.
        if (Ports.erase(handle) == 0) return;
    }
    ::close(handle);
}

int Serial_Read(SerialHandle handle, void* buffer, int size)
{
    if (handle == NO_SERIAL || buffer == nullptr || size <= 0) return handle == NO_SERIAL ? -1 : 0;
    ssize_t got = ::read(handle, buffer, static_cast<size_t>(size));
    if (got >= 0) return static_cast<int>(got);
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

int Serial_Write(SerialHandle handle, const void* buffer, int size)
{
    if (handle == NO_SERIAL) return -1;
    if (buffer == nullptr || size <= 0) return 0;
    ssize_t put = ::write(handle, buffer, static_cast<size_t>(size));
    if (put >= 0) return static_cast<int>(put);
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

bool Serial_Line_State(SerialHandle handle, SerialLineState& state)
{
    state = {};
    if (handle == NO_SERIAL) return false;
    int waiting = 0;
    if (::ioctl(handle, FIONREAD, &waiting) == 0) state.InputQueue = waiting;
    if (::ioctl(handle, TIOCOUTQ, &waiting) == 0) state.OutputQueue = waiting;
    std::lock_guard<std::mutex> guard(Lock);
    auto port = Ports.find(handle);
    if (port == Ports.end()) return false;
    if (port->second.HaveCounts) {
        serial_icounter_struct now{};
        if (::ioctl(handle, TIOCGICOUNT, &now) == 0) {
            const serial_icounter_struct& before = port->second.Counts;
            // Totals are compared with the last reading: framing errors going from 3 to 5 set the
            // flag once, and the next call starts from 5.
            if (now.frame != before.frame) state.Errors |= SERIAL_ERROR_FRAME;
            if (now.overrun != before.overrun) state.Errors |= SERIAL_ERROR_OVERRUN;
            if (now.buf_overrun != before.buf_overrun) state.Errors |= SERIAL_ERROR_INPUT_OVERFLOW;
            if (now.parity != before.parity) state.Errors |= SERIAL_ERROR_PARITY;
            port->second.Counts = now;
        }
    }
    return true;
}

unsigned Serial_Modem_Status(SerialHandle handle)
{
    int injected = InjectedStatus.load();
    // An override answers even for NO_SERIAL. Only the bits in 0xF0 pass, so 0x1F reads as 0x10.
    if (injected >= 0) return static_cast<unsigned>(injected) & 0xF0;
    int lines = 0;
    if (handle == NO_SERIAL || ::ioctl(handle, TIOCMGET, &lines) != 0) return 0;
    unsigned status = 0;
    if (lines & TIOCM_CTS) status |= SERIAL_CTS;
    if (lines & TIOCM_DSR) status |= SERIAL_DSR;
    if (lines & TIOCM_RNG) status |= SERIAL_RING;
    if (lines & TIOCM_CAR) status |= SERIAL_CARRIER;
    return status;
}

bool Serial_Set_DTR(SerialHandle handle, bool on)
{
    std::lock_guard<std::mutex> guard(Lock);
    auto port = Ports.find(handle);
    if (port == Ports.end()) return false;
    // The wanted state is kept even when the ioctl fails, as on a pseudo-terminal; Serial_DTR
    // reports this value, not the line.
    port->second.Dtr = on;
    int bits = TIOCM_DTR;
    ::ioctl(handle, on ? TIOCMBIS : TIOCMBIC, &bits);
    return true;
}

bool Serial_DTR(SerialHandle handle)
{
    std::lock_guard<std::mutex> guard(Lock);
    auto port = Ports.find(handle);
    return port != Ports.end() && port->second.Dtr;
}

void Serial_Inject_Modem_Status(int status)
{
    InjectedStatus.store(status);
}

}  // namespace platform
