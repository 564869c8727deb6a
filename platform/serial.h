// Serial ports over POSIX terminals. A port number 0..7 names a device path:
// by default 0..3 are /dev/ttyS0../dev/ttyS3 and 4..7 /dev/ttyUSB0..3; the
// environment variables VANTREL_COM1..VANTREL_COM8 (port + 1) name another
// device, and Serial_Set_Device_Path does the same from the program (tests
// point a port at a pseudo-terminal).
//
// Every transfer is non-blocking: a read gives what has arrived (0 when
// nothing has), a write takes what the driver accepts at once. Completion is
// polled, never awaited.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using SerialHandle = int;
constexpr SerialHandle NO_SERIAL = -1;
constexpr int SERIAL_PORTS = 8;

// The device path of a port number; "" for a number outside 0..7.
std::string Serial_Device_Path(int port);
// Sets (or with null or "" resets to the environment's or the default) the
// device path of a port number.
void Serial_Set_Device_Path(int port, const char* path);

struct SerialSettings {
    int Baud;          // bits per second, one of the standard rates
    bool CheckParity;  // check the parity of received bytes (the scheme is left as the port has it)
    int WordLength;    // 5..8 data bits
    int StopBits;      // 1 or 2
};

// Opens the device exclusively for reading and writing and configures it as
// a raw line with hardware (CTS) output flow control, DTR raised and
// XON/XOFF off. NO_SERIAL when the device cannot be opened or refuses the
// settings (the device is then closed again).
SerialHandle Serial_Open(const char* path, const SerialSettings& settings);
void Serial_Close(SerialHandle handle);

// Up to size bytes that have arrived: the count, 0 when none has, -1 on an
// error of the line.
int Serial_Read(SerialHandle handle, void* buffer, int size);
// The bytes the driver accepted at once (0..size), -1 on an error.
int Serial_Write(SerialHandle handle, const void* buffer, int size);

// Line error bits.
constexpr unsigned SERIAL_ERROR_FRAME = 0x01;
constexpr unsigned SERIAL_ERROR_IO = 0x02;
constexpr unsigned SERIAL_ERROR_OVERRUN = 0x04;
constexpr unsigned SERIAL_ERROR_INPUT_OVERFLOW = 0x08;
constexpr unsigned SERIAL_ERROR_PARITY = 0x10;
constexpr unsigned SERIAL_ERROR_OUTPUT_FULL = 0x20;

struct SerialLineState {
    unsigned Errors;   // the error bits that came up since the last call
    int InputQueue;    // bytes waiting to be read
    int OutputQueue;   // bytes written but not yet sent
};
// Reads and clears the line errors and reads the queue counts.
bool Serial_Line_State(SerialHandle handle, SerialLineState& state);

// Modem status bits.
constexpr unsigned SERIAL_CTS = 0x10;
constexpr unsigned SERIAL_DSR = 0x20;
constexpr unsigned SERIAL_RING = 0x40;
constexpr unsigned SERIAL_CARRIER = 0x80;

// The modem status lines of the port. A pseudo-terminal has none: there
// the injected status (below) stands in, else 0.
unsigned Serial_Modem_Status(SerialHandle handle);
// Raises or drops DTR. The level is remembered, also where the device has no
// such line (Serial_DTR reads it back).
bool Serial_Set_DTR(SerialHandle handle, bool on);
bool Serial_DTR(SerialHandle handle);

// Tests: the status lines every port reports from now on; -1 returns to the
// device's own lines.
void Serial_Inject_Modem_Status(int status);

}  // namespace platform
