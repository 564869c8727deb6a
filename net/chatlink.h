// The link to the chat program that can start the game for an internet
// match: whether it listens for packets and the start packet it sent. No
// chat program talks to this build yet: it listens, and no packet comes.
#pragma once

class ChatLinkClass {
public:
    // Starts accepting the chat program's packets.
    void Start_Listening() { IsListening = true; }
    // Stops accepting them (a game other than an internet one runs).
    void Stop_Listening() { IsListening = false; }
    bool Is_Listening() const { return IsListening; }
    // The start-game packet the chat program sent; null while none has
    // arrived.
    const void* Start_Packet() const { return nullptr; }
    // Sends a packet of a type to the chat program; false while no chat
    // program has linked up (none talks to this build yet).
    bool Send_Packet(const void* data, int length, int type)
    {
        (void)data;
        (void)length;
        (void)type;
        return false;
    }

private:
    bool IsListening = false;
};

extern ChatLinkClass ChatLink;
