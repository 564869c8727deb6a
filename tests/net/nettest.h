// What the network tests share: the manual clock with the system timer and
// the game's stopwatch over it, addresses of this test process's own on the
// loopback network, and a wait for datagrams that have been sent.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "library/timer.h"
#include "net/ipxaddr.h"
#include "platform/net.h"
#include "platform/timer.h"
#include "shell/globals.h"

namespace nettest {

// Ticks of the system timer on the manual clock.
class ClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::Manual_Clock_Enable(true);
        Timer = new SystemTimerClass(60);
        TickClock.Reset(0, true);
    }
    void TearDown() override
    {
        TickClock.Reset(0, false);
        delete Timer;
        Timer = nullptr;
        platform::Manual_Clock_Enable(false);
    }
    // Moves the clock on by whole ticks.
    static void Advance_Ticks(int ticks)
    {
        for (int i = 0; i < ticks; ++i) platform::Manual_Clock_Advance(17);
    }

    SystemTimerClass* Timer = nullptr;
};

// 127.a.b.host, with a.b from the process, so that test programs running
// at once never share an address.
inline uint32_t Local_Address(int host)
{
    uint32_t pid = uint32_t(getpid());
    uint32_t value = (127u << 24) | (((pid >> 8) & 0xFFu) << 16) | ((pid & 0xFFu) << 8) | uint32_t(host & 0xFF);
    uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    uint32_t address;
    std::memcpy(&address, bytes, 4);
    return address;
}

inline uint16_t Test_Port() { return uint16_t(20000 + getpid() % 20000); }

// The IPX node of a machine on its loopback address and the test port.
inline IPXAddressClass Node_Of(int host)
{
    uint8_t network[4] = {};
    uint8_t node[6];
    uint32_t address = Local_Address(host);
    std::memcpy(node, &address, 4);
    node[4] = uint8_t(Test_Port() >> 8);
    node[5] = uint8_t(Test_Port());
    return IPXAddressClass(network, node);
}

// Polls until done() holds or about a second of real time has gone:
// datagrams on the loopback network arrive at once, but not within the call
// that sent them.
inline bool Wait_Until(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        usleep(1000);
    }
    return done();
}

}  // namespace nettest
