// One serial port, with or without a modem on it: a ring of received bytes
// filled by polling, writes that return once queued, and the modem's command
// language (dialling, commands and their reply lines) with an abort callback
// polled while a reply is awaited. Main thread only.
// Asks of its caller (library/hooks.h): the debug log of the modem talk
// (DebugLog).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/registry.h"
#include "platform/serial.h"

class SerialPortClass {
public:
    static constexpr int RING_SIZE = 2048;
    static constexpr int READ_SIZE = 2048;

    using EchoCallback = void (*)(char character);
    using AbortCallback = int (*)(SerialPortClass* port);

    SerialPortClass();
    SerialPortClass(const SerialPortClass&) = delete;
    SerialPortClass& operator=(const SerialPortClass&) = delete;
    virtual ~SerialPortClass();

    // Port 0..7; word length 5..8; stop bits 1 or 2. The handle, or
    // platform::NO_SERIAL when the port cannot be opened or configured.
    virtual platform::SerialHandle Open_Port(int port, int baud, int parity, int word_length, int stop_bits);
    virtual void Set_Pulse_Dial(int flag) { PulseDial = flag != 0; }
    // 0x10 CTS, 0x20 DSR, 0x40 ring, 0x80 carrier.
    virtual int Get_Modem_Status();
    virtual void Set_DTR(int flag);
    // The countdown's time left (non-zero) when a reply line arrived; 0 when
    // the time ran out or the display surfaces were restored; the abort
    // callback's value when it aborted. The line ends up in the buffer
    // without the command's echo and without line ends.
    virtual int Get_Reply(int timeout, char* buffer, int size);
    virtual void Dial(const char* number);
    // 1 "OK" (or a three-digit reply), 2 the numeric "0", 3 "ERROR", else the
    // last Get_Reply result.
    virtual int Send_Command(const char* command, int end_character, char* reply, int reply_size, int timeout,
                             int tries);
    virtual void Set_Echo_Callback(EchoCallback callback) { Echo = callback; }
    virtual void Set_Abort_Callback(AbortCallback callback) { Abort = callback; }

    void Close_Port();
    // Bytes taken from the ring: 0 when no new byte arrived in this call
    // (unless the ring is full), even with older bytes still in it.
    int Read(void* buffer, int size);
    // Queues the bytes after the previous write has gone out (or been given
    // up); the data is copied, so the caller's buffer is free at once.
    void Write(const void* buffer, int size);
    platform::SerialHandle Port_Handle() const { return Port; }

    // Bytes in the ring.
    int Ring_Count() const { return (RingPut - RingTake + RING_SIZE) % RING_SIZE; }

    int32_t FramingErrors = 0;
    int32_t IOErrors = 0;
    int32_t Overruns = 0;
    int32_t InputOverflows = 0;
    int32_t ParityErrors = 0;
    int32_t OutputFullErrors = 0;
    int32_t InputQueue = 0;
    int32_t OutputQueue = 0;

private:
    int Fetch_Input();
    void Append(const uint8_t* bytes, int count);
    int Ring_Room() const { return RING_SIZE - 1 - Ring_Count(); }
    // Pushes what is left of the pending write; true when it has all gone.
    bool Push_Write();
    void Wait_For_Write();

    uint8_t* Ring = nullptr;
    bool ReadPending = false;
    bool WritePending = false;
    int32_t RingTake = 0;
    int32_t RingPut = 0;
    platform::SerialHandle Port = platform::NO_SERIAL;
    bool PulseDial = false;
    EchoCallback Echo = nullptr;
    AbortCallback Abort = nullptr;
    uint8_t ReadBuffer[READ_SIZE] = {};
    // The pending write's own copy of its data and how much of it has gone.
    std::vector<uint8_t> WriteData;
    size_t WriteDone = 0;
};

// The subkey of key whose name equals name ignoring case, opened for
// reading, or 0. With close_parent the key given is closed in either case.
platform::RegistryKey Open_Registry_Subkey(platform::RegistryKey key, const char* name, bool close_parent);
// 1 and the friendly name of the first installed modem (at most size bytes
// with its terminator), 0 when there is none.
int Get_Modem_Name(char* buffer, int size);
