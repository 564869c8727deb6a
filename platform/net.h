// Datagram sockets over POSIX, with readiness told as window messages.
//
// A socket asked to notify (Net_Select) gets a message posted to the window
// queue whenever it has a datagram waiting (NET_EVENT_READ) and once after
// the request when it can be written to (NET_EVENT_WRITE): wParam is the
// socket, the low 16 bits of lParam the event and the high 16 bits an error
// (0 = none). Readiness is looked at when the window events are pumped
// (Pump_Window_Events calls Net_Post_Notifications); a read notification is
// posted again only after the socket has been read, so a waiting datagram
// gives one message, not one per pump.
//
// Addresses are IPv4 in network byte order (as they travel), ports in host
// order.
#pragma once

#include <cstdint>

namespace platform {

using NetSocket = int;
constexpr NetSocket NO_NET_SOCKET = -1;

// Error codes, the ones the game's network code tests.
constexpr int NET_ERROR_WOULD_BLOCK = 10035;
constexpr int NET_ERROR_CONNECTION_RESET = 10054;
constexpr int NET_ERROR_OTHER = 10022;

// Notification events.
constexpr uint32_t NET_EVENT_READ = 0x01;
constexpr uint32_t NET_EVENT_WRITE = 0x02;
constexpr uint32_t NET_EVENT_CONNECT = 0x10;
constexpr uint32_t NET_EVENT_CLOSE = 0x20;

// 127.0.0.1 and 0.0.0.0 in network order.
uint32_t Net_Loopback_Address();
constexpr uint32_t NET_ANY_ADDRESS = 0;

// "a.b.c.d" to an address; false for anything else (host names included).
bool Net_Parse_Dotted(const char* text, uint32_t& address);
// The dotted text of an address, in a buffer of at least 16 bytes.
void Net_Dotted(uint32_t address, char* text);

// A non-blocking datagram socket bound to the address and port; broadcast
// allows sending to broadcast addresses. NO_NET_SOCKET when it cannot be made
// (Net_Last_Error tells why).
NetSocket Net_Open_Datagram(uint32_t address, uint16_t port, bool broadcast);
// Sets the socket's receive and send buffer sizes.
bool Net_Set_Buffers(NetSocket socket, int receive_size, int send_size);
void Net_Close(NetSocket socket);

// Sends one datagram: its length, or -1 (Net_Last_Error: NET_ERROR_WOULD_BLOCK
// when the socket cannot take it now).
int Net_Send_To(NetSocket socket, const void* data, int length, uint32_t address, uint16_t port);
// Takes one waiting datagram, cut to size: the bytes copied, 0 when none
// waits, -1 on an error. address and port tell the sender.
int Net_Receive_From(NetSocket socket, void* buffer, int size, uint32_t& address, uint16_t& port);
// The error of the last failed call on this thread.
int Net_Last_Error();
// Reads and clears the socket's pending error.
int Net_Take_Socket_Error(NetSocket socket);

// Asks for (message != 0) or stops (message 0) notifications of the events
// (NET_EVENT_READ | NET_EVENT_WRITE) as the given window message.
bool Net_Select(NetSocket socket, uint32_t message, uint32_t events);
// Posts the notifications that are due. Main thread; the window pump calls it.
void Net_Post_Notifications();

// Looks a host name up on a thread of its own and posts message when done:
// wParam is the look-up's handle, lParam's high 16 bits the error (0 found).
// The handle (never 0), or 0 when the look-up cannot start.
int Net_Lookup_Host(const char* name, uint32_t message);
// The first address a finished look-up found; false when it failed, is not
// finished or is unknown. Taking it forgets the look-up.
bool Net_Lookup_Result(int handle, uint32_t& address);
// Forgets a look-up; its message is not posted any more.
void Net_Cancel_Lookup(int handle);

// The process's number: instances on one machine tell themselves apart by it.
uint32_t Net_Process_Id();

// The settings that let several instances on one machine make a LAN: the
// address sockets bind to (VANTREL_NET_ADDRESS, default 127.0.0.1), the UDP
// port that carries the emulated IPX traffic (VANTREL_IPX_PORT, default
// 34835), and where a broadcast goes (VANTREL_NET_BROADCAST: a dotted
// broadcast address, or a range "127.0.0.1-8" of addresses each sent a copy;
// default 127.0.0.1-8). The setters override the environment.
uint32_t Net_Bind_Address();
void Net_Set_Bind_Address(uint32_t address);
uint16_t Net_IPX_Port();
void Net_Set_IPX_Port(uint16_t port);
// The addresses a broadcast goes to (at most 64); the count.
int Net_Broadcast_Addresses(uint32_t* addresses, int size);
bool Net_Set_Broadcast(const char* text);

}  // namespace platform
