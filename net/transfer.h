// The scenario file transfer: a joining player who lacks the host's
// scenario asks for it, and the host streams it in numbered pieces before
// the game starts. The same code serves every link: a carrier says how the
// packets travel (the IPX manager's global channel on a LAN or the
// internet, a connection manager's messages over a serial link).
//
// The file comes from another machine, so the receiving side trusts none
// of it: the name must be a plain scenario file name, the length within
// bounds, each piece the next one in order with exactly the bytes the
// announced length leaves for it, and the whole file must carry the digest
// the host announced. The pieces go into a temporary file that takes the
// scenario's name only once it is whole and checked; a transfer that fails
// or is cancelled leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/ipxaddr.h"

class ConnectionManagerClass;
class IPXManagerClass;

enum TransferCode : uint16_t {
    TRANSFER_SCENARIO_REQUEST = 1000,
    TRANSFER_FILE_INFO = 1001,
    TRANSFER_FILE_CHUNK = 1002,
    TRANSFER_SCENARIO_OK = 1003,
};

// A piece: code, index, byte count, then up to 192 file bytes.
constexpr int TRANSFER_CHUNK_PACKET = 198;
constexpr int TRANSFER_CHUNK_HEADER = 6;
constexpr int TRANSFER_CHUNK_BYTES = 192;
// The longest file a transfer takes: far above any scenario's.
constexpr uint32_t TRANSFER_MAX_LENGTH = 4u << 20;
// The name a received file takes when its own name is in use already.
constexpr const char* TRANSFER_DOWNLOAD_NAME = "DOWNLOAD.TMP";
// Where the pieces go until the file is whole and checked.
constexpr const char* TRANSFER_TEMPORARY_NAME = "TRANSFER.$$$";
// A transfer that hears nothing for this many ticks (60 a second) gives up.
constexpr int TRANSFER_SILENCE_TICKS = 600;

// How the transfer's packets travel. The request, the file's name and
// length, and the answer go in the link's set-up packet (of SetupSize
// bytes, the length and name at their offsets); the pieces go as they are.
class TransferCarrier {
public:
    virtual ~TransferCarrier() = default;
    // One packet, acknowledged, to the other side (a joiner's host; each
    // of a host's requesters).
    virtual bool Send(const void* packet, int length) = 0;
    // The next packet from the other side, if one waits; packets from
    // anyone else are dropped here.
    virtual bool Get(void* buffer, int& length) = 0;
    virtual void Service() = 0;
    // Packets sent and not yet acknowledged.
    virtual int Queued() = 0;
    // The most packets the sender keeps unacknowledged at once.
    virtual int Window() const { return 1; }
    virtual int Setup_Size() const = 0;
    virtual int Length_Offset() const = 0;
    virtual int Name_Offset() const = 0;
};

// The IPX manager's global channel (LAN and internet games): 133-byte
// set-up packets with the length at 85 and the name at 89. A joiner talks
// to the host's address; a host to each of its requesters. In an internet
// game a joiner takes the host's packets from any sender.
class IPXTransferCarrier : public TransferCarrier {
public:
    // A joiner's carrier to the host.
    IPXTransferCarrier(IPXManagerClass& manager, const IPXAddressClass& host, bool any_sender);
    // A host's carrier to its requesters.
    IPXTransferCarrier(IPXManagerClass& manager, const std::vector<IPXAddressClass>& requesters);

    bool Send(const void* packet, int length) override;
    bool Get(void* buffer, int& length) override;
    void Service() override;
    int Queued() override;
    int Setup_Size() const override { return 133; }
    int Length_Offset() const override { return 85; }
    int Name_Offset() const override { return 89; }

private:
    IPXManagerClass& Manager;
    std::vector<IPXAddressClass> Peers;
    bool AnySender = false;
};

// Any connection manager's messages to all its connections (a serial
// link has one): by default the 184-byte serial set-up packet with the
// length at 136 and the name at 140.
class ManagerTransferCarrier : public TransferCarrier {
public:
    explicit ManagerTransferCarrier(ConnectionManagerClass& manager, int setup_size = 184, int length_offset = 136,
                                    int name_offset = 140);

    bool Send(const void* packet, int length) override;
    bool Get(void* buffer, int& length) override;
    void Service() override;
    int Queued() override;
    int Window() const override { return 2; }
    int Setup_Size() const override { return SetupSize; }
    int Length_Offset() const override { return LengthOffset; }
    int Name_Offset() const override { return NameOffset; }

private:
    ConnectionManagerClass& Manager;
    int SetupSize;
    int LengthOffset;
    int NameOffset;
};

// A name the transfer may write: a plain file name (no directory, drive or
// leading dot), at most 8 characters, a dot and the scenario extension
// (".MPR", or ".INI" for a name starting "SC"), letter case aside.
bool Is_Transfer_Name(const char* name);

// Counts of what the receiving side dropped: pieces out of order, past the
// end or of the wrong size, and set-up packets not of the transfer.
struct TransferCounts {
    int32_t Dropped = 0;
    int32_t Taken = 0;
};
extern TransferCounts LastTransfer;

// The receiving half of one file, without the dialog: Begin with the
// announced name and length, Take each packet, and Finish once Complete
// holds; every failure removes the temporary file.
class FileReceiverClass {
public:
    ~FileReceiverClass();
    // False (with why) for a name or length the transfer does not take or
    // when the temporary file cannot be made.
    bool Begin(const char* name, uint32_t length, std::string& why);
    // One packet from the sender: a piece in order is written, anything
    // else dropped. False when the file could not be written.
    bool Take(const uint8_t* packet, int length, std::string& why);
    bool Complete() const { return Received == Length; }
    int Percent() const { return Length == 0 ? 100 : int(uint64_t(Received) * 100 / Length); }
    uint32_t Bytes() const { return Received; }
    // Checks the whole file's digest against the announced one (when one
    // was announced; the file must agree with its own digest always) and gives
    // it its name: the announced one, or DOWNLOAD.TMP when that name is in
    // use. False (nothing kept) when the digest differs.
    bool Finish(const char* digest, std::string& stored, std::string& why);
    // Gives up: the temporary file is removed.
    void Abandon();

private:
    std::string Name;
    uint32_t Length = 0;
    uint32_t Received = 0;
    int NextIndex = 0;
    int Handle = -1;
};

// The digest text a scenario file carries ([Digest] "1"), "No Digest" when
// it has none; false when the file's text does not match its own digest.
bool Scenario_File_Digest(const char* name, std::string& digest);

// Joiner: asks the host for the scenario and receives it; true when the
// file is stored, name then holding (room for 13 characters) the name it
// took. digest is the one the host announced.
bool Get_Remote_File(char* name, const char* digest, TransferCarrier& carrier);
// Joiner: the receiving half with the name and length already announced.
bool Receive_Remote_File(char* name, uint32_t length, const char* digest, TransferCarrier& carrier);
// Host: the file to every requester of the carrier; true when every piece
// was delivered, false when the file cannot be read or the player cancelled.
bool Send_Remote_File(const char* name, TransferCarrier& carrier);
