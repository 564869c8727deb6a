/*
 * Moves a scenario file from the host to its joiners in numbered pieces, over whichever carrier
 * the caller passes. A joiner runs Get_Remote_File, which sends a request, waits for the name and
 * length, and hands over to Receive_Remote_File; that feeds packets to a FileReceiverClass until
 * it is complete, then has the file checked and renamed. The host runs Send_Remote_File, which
 * reads the file whole, announces it, and paces the pieces by the carrier's count of
 * unacknowledged packets. The modal loops share one pattern: service the carrier, poll the box for
 * a cancel, test the silence limit, then move a packet or sleep.
 */
#include "net/transfer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "library/buffer.h"
#include "library/buffstraw.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/keyboard.h"
#include "library/timer.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "net/connect.h"
#include "net/ipxmgr.h"
#include "net/netsetup.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "shell/loop.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/scheme.h"
#include "ui/slider.h"

// Get_Remote_File resets these counts; Receive_Remote_File called on its own adds to whatever they
// hold.
TransferCounts LastTransfer;

namespace {

constexpr uint16_t SETUP_PRODUCT = 0xAA00;
constexpr int TXT_CANCEL = 19;
constexpr int CANCEL_ID = 100;
constexpr int GAUGE_ID = 101;
constexpr int NAME_FIELD = 12;

// Numbers in the packets are little-endian and read a byte at a time, so the host's byte order and
// alignment do not matter: bytes E8 03 give 1000.
uint16_t Get16(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }
uint32_t Get32(const uint8_t* at)
{
    // The bytes are widened before the shift, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
void Put16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}
void Put32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

// Signed, so that the loops can subtract two readings and compare the difference with the silence
// limit.
int32_t Ticks() { return int32_t(TickClock.Time()); }

// The box a transfer shows over the title picture: its line of text, the
// gauge of its progress and the button that cancels it.
class TransferBox {
public:
    // Coordinates are laid out for a 320-pixel-wide screen and doubled from 640 pixels up.
    explicit TransferBox(const char* text)
        : Text(text),
          Scale(ScreenWidth >= 640 ? 2 : 1),
          Gauge(GAUGE_ID, 110 * Scale, 100 * Scale, 100 * Scale, 10 * Scale),
          Cancel(CANCEL_ID, TXT_CANCEL, STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER, 140 * Scale, 125 * Scale,
                 40 * Scale, 9 * Scale)
    {
        Gauge.Set_Maximum(100);
        Gauge.Set_Value(0);
        Gauge.Use_Thumb(false);
        Gauge.IsHorizontal = true;
        // The gauge heads the gadget chain and the button hangs behind it, so one Input call on
        // List serves both.
        List = &Gauge;
        Cancel.Add_Tail(*List);
        // With no visible page nothing is drawn, and Cancelled only watches the keyboard.
        Show = VisiblePage.Get_Width() > 0;
        Drawn = false;
    }
    ~TransferBox()
    {
        Gauge.Remove();
        Cancel.Remove();
    }
    TransferBox(const TransferBox&) = delete;
    TransferBox& operator=(const TransferBox&) = delete;

    void Set(int percent)
    {
        if (Gauge.Set_Value(std::clamp(percent, 0, 100))) Gauge.Mark_For_Redraw();
    }
    // One pass: draws what is due and reads the button; true when the
    // player cancelled (the button, or Escape).
    bool Cancelled()
    {
        // Without a display, one queued key event is consumed per call; anything but Escape is
        // discarded.
        if (!Show) {
            if (TheKeyboard != nullptr && TheKeyboard->Queued() > 0) {
                return TheKeyboard->Next_Event() == KEY_ESCAPE;
            }
            return false;
        }
        // Restored surfaces have lost their picture, so the whole box is drawn again, not just the
        // gadgets.
        if (!Drawn || TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            Draw();
        }
        const int key = List->Input();
        // The button reports itself as its id combined with the control bit, which keeps it apart
        // from ordinary key codes.
        return key == KEY_ESCAPE || key == (CANCEL_ID | CONTROL_KEY_BIT);
    }

private:
    void Draw()
    {
        Drawn = true;
        Hide_Mouse_Cursor();
        Draw_Dialog_Frame(85 * Scale, 55 * Scale, 150 * Scale, 90 * Scale);
        Print_Text(Text, 160 * Scale, 80 * Scale, GadgetScheme, 0,
                   STYLE_FONT_6POINT | STYLE_NO_SHADOW | STYLE_CENTER);
        // The frame has just been painted over the gadgets, so the chain must be marked or they
        // would stay covered.
        List->Mark_List_For_Redraw();
        Show_Mouse_Cursor();
    }

    // Kept as a pointer, so the text must outlive the box; the callers here pass string literals.
    const char* Text;
    // Must stay declared before Gauge and Cancel: members are initialised in declaration order,
    // and both take their positions from Scale.
    int Scale;
    GaugeClass Gauge;
    TextButtonClass Cancel;
    GadgetClass* List = nullptr;
    bool Show = false;
    bool Drawn = false;
};

// The whole of a file through the game's file class (disk or archives).
bool Read_Game_File(const char* name, std::vector<uint8_t>& bytes)
{
    QVFileClass file(name);
    if (!file.Exists()) return false;
    const int32_t size = file.Size();
    // The negative test comes first because the cast would turn -1 into a huge unsigned length.
    // The limit is applied before the resize, so memory use stays bounded at 4 MB.
    if (size < 0 || uint32_t(size) > TRANSFER_MAX_LENGTH || !file.Open(READ)) return false;
    bytes.resize(size_t(size));
    // An empty file counts as read, with no bytes.
    const int got = size > 0 ? file.Read(bytes.data(), size) : 0;
    file.Close();
    return got == size;
}

}  // namespace

// ---------------------------------------------------------------------------
// Carriers.

IPXTransferCarrier::IPXTransferCarrier(IPXManagerClass& manager, const IPXAddressClass& host, bool any_sender)
    : Manager(manager), Peers{host}, AnySender(any_sender)
{
}

IPXTransferCarrier::IPXTransferCarrier(IPXManagerClass& manager, const std::vector<IPXAddressClass>& requesters)
    : Manager(manager), Peers(requesters)
{
}

// A peer that refuses the packet does not stop the others from getting it. After a false result
// the sender repeats the packet to all peers; those who had it already drop the copy by its index.
bool IPXTransferCarrier::Send(const void* packet, int length)
{
    bool all = true;
    for (const IPXAddressClass& peer : Peers) {
        if (!Manager.Send_Global_Message(packet, length, true, &peer)) all = false;
    }
    return all;
}

bool IPXTransferCarrier::Get(void* buffer, int& length)
{
    uint8_t bytes[600];
    for (;;) {
        int got = 0;
        IPXAddressClass sender;
        uint16_t product = 0;
        if (!Manager.Get_Global_Message(bytes, &got, &sender, &product)) return false;
        // Messages of another product, or too large for the caller's 198-byte packet buffer, are
        // skipped without being counted. The set-up packet of 133 bytes fits that limit.
        if (product != SETUP_PRODUCT || got <= 0 || got > TRANSFER_CHUNK_PACKET) continue;
        const bool known = AnySender || std::any_of(Peers.begin(), Peers.end(),
                                                    [&](const IPXAddressClass& peer) { return peer == sender; });
        // A transfer packet from a stranger is counted as dropped, and the loop goes on to the
        // next message, so it cannot hide a good one queued behind it.
        if (!known) {
            ++LastTransfer.Dropped;
            continue;
        }
        std::memcpy(buffer, bytes, size_t(got));
        length = got;
        return true;
    }
}

void IPXTransferCarrier::Service() { Manager.Service(); }

int IPXTransferCarrier::Queued() { return Manager.Global_Send_Count(); }

ManagerTransferCarrier::ManagerTransferCarrier(ConnectionManagerClass& manager, int setup_size, int length_offset,
                                               int name_offset)
    : Manager(manager), SetupSize(setup_size), LengthOffset(length_offset), NameOffset(name_offset)
{
}

bool ManagerTransferCarrier::Send(const void* packet, int length) { return Manager.Send_Message(packet, length, true); }

bool ManagerTransferCarrier::Get(void* buffer, int& length)
{
    uint8_t bytes[600];
    int got = 0;
    int id = 0;
    if (!Manager.Get_Message(bytes, &got, &id)) return false;
    // An oversized message ends this call as if nothing had waited; the next call reaches the
    // message behind it. The limit protects the caller's buffer, which is smaller than the local
    // one.
    if (got <= 0 || got > TRANSFER_CHUNK_PACKET) {
        ++LastTransfer.Dropped;
        return false;
    }
    std::memcpy(buffer, bytes, size_t(got));
    length = got;
    return true;
}

void ManagerTransferCarrier::Service() { Manager.Service(); }

// Both queues are added, so the sender sees zero only when neither holds anything.
int ManagerTransferCarrier::Queued() { return Manager.Private_Send_Count(-1) + Manager.Global_Send_Count(); }

// ---------------------------------------------------------------------------
// Names and digests.

bool Is_Transfer_Name(const char* name)
{
    if (!Is_Plain_File_Name(name)) return false;
    // Scanning stops at 13 characters, enough to tell that a name is longer than the 12 allowed.
    const size_t length = strnlen(name, NAME_FIELD + 1);
    if (length > NAME_FIELD) return false;
    const char* dot = std::strchr(name, '.');
    // Exactly one dot is required: "A.B.MPR" fails because its first and last dots differ.
    if (dot == nullptr || dot != std::strrchr(name, '.')) return false;
    const size_t base = size_t(dot - name);
    if (base == 0 || base > 8) return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == ' ' || *c == '*' || *c == '?') return false;
    }
    if (strcasecmp(dot, ".MPR") == 0) return true;
    // "SCG01EA.INI" passes, while "RULES.INI" is refused, so a transfer cannot write other INI
    // files under their own names.
    return strcasecmp(dot, ".INI") == 0 && strncasecmp(name, "SC", 2) == 0;
}

bool Scenario_File_Digest(const char* name, std::string& digest)
{
    std::vector<uint8_t> bytes;
    if (!Read_Game_File(name, bytes)) return false;
    QVINIClass ini;
    {
        BufferStrawClass straw(bytes.data(), int(bytes.size()));
        // This first load does not enforce the digest; it only makes the digest text readable.
        if (ini.Load_Checked(straw, false) == QVINIClass::LOAD_FAILED) return false;
    }
    char text[33] = {};
    ini.Get_String("Digest", "1", "No Digest", text, sizeof text);
    digest = text;
    // A file without the section passes with the text "No Digest"; the caller decides whether that
    // matches what was announced.
    if (ini.Find_Section("Digest") == nullptr) return true;
    // A file that carries a digest must agree with it: a copy changed by a
    // byte is not the file it claims to be.
    QVINIClass check;
    // A second straw starts again at the first byte, for a load that does enforce the digest.
    BufferStrawClass straw(bytes.data(), int(bytes.size()));
    return check.Load_Checked(straw, true) == QVINIClass::LOAD_OK;
}

// ---------------------------------------------------------------------------
// The receiving half.

FileReceiverClass::~FileReceiverClass()
{
    // This cleans up after a cancel or timeout in Receive_Remote_File. After a successful Finish
    // the handle is already cleared, so the stored file is left alone.
    if (Handle != platform::NO_FILE_HANDLE) Abandon();
}

bool FileReceiverClass::Begin(const char* name, uint32_t length, std::string& why)
{
    // A receiver may be begun again: any transfer still open is closed and its temporary file
    // removed.
    Abandon();
    if (!Is_Transfer_Name(name)) {
        why = "the host named no scenario file";
        return false;
    }
    // Zero is refused because Complete would then hold before a single piece had arrived.
    if (length == 0 || length > TRANSFER_MAX_LENGTH) {
        why = "the host announced a length no scenario has";
        return false;
    }
    Name = name;
    Length = length;
    Received = 0;
    NextIndex = 0;
    platform::File_Delete(TRANSFER_TEMPORARY_NAME);
    Handle = platform::File_Open(TRANSFER_TEMPORARY_NAME, platform::FileOpenMode::WRITE);
    if (Handle == platform::NO_FILE_HANDLE) {
        why = "the scenario cannot be written here";
        return false;
    }
    return true;
}

// True means the transfer may go on, not that a piece was stored; callers compare Bytes before and
// after to see progress. Stray, repeated and late packets are therefore harmless to the state.
bool FileReceiverClass::Take(const uint8_t* packet, int length, std::string& why)
{
    if (Handle == platform::NO_FILE_HANDLE || packet == nullptr || length < TRANSFER_CHUNK_HEADER ||
        Get16(packet) != TRANSFER_FILE_CHUNK || Complete()) {
        ++LastTransfer.Dropped;
        return true;
    }
    const int index = Get16(packet + 2);
    const uint32_t count = Get16(packet + 4);
    // The piece must be the next one, and hold exactly what the announced
    // length leaves for it.
    const uint32_t left = Length - Received;
    // A file of 500 bytes must arrive as pieces of 192, 192 and 116 bytes.
    const uint32_t expected = std::min<uint32_t>(TRANSFER_CHUNK_BYTES, left);
    // The packet may be longer than its count needs, because the sender pads the last piece to the
    // full packet size.
    if (index != NextIndex || count != expected || length < TRANSFER_CHUNK_HEADER + int(count)) {
        ++LastTransfer.Dropped;
        return true;
    }
    // A short write counts as a failure, since the following pieces would land at the wrong place.
    if (platform::File_Write(Handle, packet + TRANSFER_CHUNK_HEADER, int(count)) != int(count)) {
        why = "the scenario cannot be written here";
        Abandon();
        return false;
    }
    Received += count;
    ++NextIndex;
    ++LastTransfer.Taken;
    return true;
}

bool FileReceiverClass::Finish(const char* digest, std::string& stored, std::string& why)
{
    if (Handle == platform::NO_FILE_HANDLE || !Complete()) {
        why = "the scenario did not arrive whole";
        Abandon();
        return false;
    }
    // The close is tried even when the flush failed, so the handle is not leaked. The file must be
    // closed before it is read back and renamed below.
    bool ok = platform::File_Flush(Handle);
    if (!platform::File_Close(Handle)) ok = false;
    // Cleared at once, so that neither Abandon nor the destructor closes the handle a second time.
    Handle = platform::NO_FILE_HANDLE;
    std::string got;
    if (!ok) {
        why = "the scenario cannot be written here";
    } else if (!Scenario_File_Digest(TRANSFER_TEMPORARY_NAME, got) ||
               (digest != nullptr && digest[0] != '\0' && got != digest)) {
        // A host that announced no digest (a package's scenario) gets a
        // file that at least agrees with its own.
        why = "the scenario's digest is not the host's";
        ok = false;
    }
    if (ok) {
        // A name in use (on disk or in an archive) is never written over.
        stored = QVFileClass(Name.c_str()).Exists() ? TRANSFER_DOWNLOAD_NAME : Name;
        if (!platform::File_Rename(TRANSFER_TEMPORARY_NAME, stored.c_str())) {
            why = "the scenario cannot be stored here";
            ok = false;
        }
    }
    // Failures after the close end here; a success has already renamed the temporary file away.
    if (!ok) platform::File_Delete(TRANSFER_TEMPORARY_NAME);
    return ok;
}

void FileReceiverClass::Abandon()
{
    if (Handle != platform::NO_FILE_HANDLE) {
        platform::File_Close(Handle);
        Handle = platform::NO_FILE_HANDLE;
    }
    // Removed even when no handle is open, which is how Begin clears a leftover of an earlier run.
    platform::File_Delete(TRANSFER_TEMPORARY_NAME);
}

// ---------------------------------------------------------------------------
// The modal halves.

bool Get_Remote_File(char* name, const char* digest, TransferCarrier& carrier)
{
    LastTransfer = TransferCounts();
    // The request fills in the code alone; the rest of the set-up packet stays zero.
    std::vector<uint8_t> request(size_t(carrier.Setup_Size()), 0);
    Put16(request.data(), TRANSFER_SCENARIO_REQUEST);
    carrier.Send(request.data(), int(request.size()));

    // The host answers with the file's name and length.
    TransferBox box("Receiving scenario from host.");
    uint8_t packet[TRANSFER_CHUNK_PACKET];
    // Set once and not renewed by other packets, so the answer must come within 600 ticks, ten
    // seconds, however much else arrives.
    int32_t heard = Ticks();
    for (;;) {
        carrier.Service();
        if (box.Cancelled()) return false;
        if (Ticks() - heard > TRANSFER_SILENCE_TICKS) return false;
        int length = 0;
        if (!carrier.Get(packet, length)) {
            Background_Service();
            platform::Sleep_Milliseconds(1);
            continue;
        }
        // At least one byte of the name must be present. The length field is covered too, since it
        // lies before the name in the IPX layout (85 and 89) and in the default serial one (136
        // and 140).
        if (length < 2 || Get16(packet) != TRANSFER_FILE_INFO || length < carrier.Name_Offset() + 1) {
            ++LastTransfer.Dropped;
            continue;
        }
        // One byte longer than the most that is copied, so the name ends in a NUL even when the
        // packet's does not.
        char announced[NAME_FIELD + 1] = {};
        std::memcpy(announced, packet + carrier.Name_Offset(),
                    size_t(std::min(NAME_FIELD, length - carrier.Name_Offset())));
        // All 13 bytes are written, and the caller's name is replaced even if the transfer then
        // fails.
        std::memcpy(name, announced, sizeof announced);
        return Receive_Remote_File(name, Get32(packet + carrier.Length_Offset()), digest, carrier);
    }
}

bool Receive_Remote_File(char* name, uint32_t length, const char* digest, TransferCarrier& carrier)
{
    FileReceiverClass receiver;
    std::string why;
    if (!receiver.Begin(name, length, why)) {
        platform::Debug_Printf("Scenario transfer refused: %s\n", why.c_str());
        return false;
    }
    TransferBox box("Receiving scenario from host.");
    uint8_t packet[TRANSFER_CHUNK_PACKET];
    int32_t heard = Ticks();
    // Starts at -1 so that the first pass always sets the gauge.
    int shown = -1;
    while (!receiver.Complete()) {
        carrier.Service();
        // Leaving early is enough: the receiver's destructor closes and removes the temporary
        // file.
        if (box.Cancelled()) return false;
        if (Ticks() - heard > TRANSFER_SILENCE_TICKS) {
            platform::Debug_Printf("Scenario transfer: the host fell silent\n");
            return false;
        }
        int got = 0;
        if (!carrier.Get(packet, got)) {
            Background_Service();
            platform::Sleep_Milliseconds(1);
            continue;
        }
        const uint32_t before = receiver.Bytes();
        if (!receiver.Take(packet, got, why)) {
            platform::Debug_Printf("Scenario transfer failed: %s\n", why.c_str());
            return false;
        }
        // Only a stored piece renews the clock, so a stream of dropped packets still runs into the
        // silence limit.
        if (receiver.Bytes() != before) heard = Ticks();
        // The gauge moves in steps of 4 percent: 4 to 7 all give 1, and 8 gives 2.
        if (receiver.Percent() / 4 != shown) {
            shown = receiver.Percent() / 4;
            box.Set(receiver.Percent());
        }
    }
    box.Set(100);
    std::string stored;
    if (!receiver.Finish(digest, stored, why)) {
        platform::Debug_Printf("Scenario transfer failed: %s\n", why.c_str());
        return false;
    }
    // The caller learns the name really used; "DOWNLOAD.TMP" fills the 12 characters and its NUL
    // exactly.
    std::snprintf(name, NAME_FIELD + 1, "%s", stored.c_str());
    // The new file is offered among the scenarios from now on.
    Session.Read_Scenario_Descriptions();
    return true;
}

bool Send_Remote_File(const char* name, TransferCarrier& carrier)
{
    // The whole file first: a read that comes back short sends nothing.
    std::vector<uint8_t> bytes;
    if (name == nullptr || !Read_Game_File(name, bytes)) return false;

    std::vector<uint8_t> info(size_t(carrier.Setup_Size()), 0);
    Put16(info.data(), TRANSFER_FILE_INFO);
    Put32(info.data() + carrier.Length_Offset(), uint32_t(bytes.size()));
    std::strncpy(reinterpret_cast<char*>(info.data() + carrier.Name_Offset()), name, NAME_FIELD - 1);
    carrier.Send(info.data(), int(info.size()));

    TransferBox box("Sending scenario to remote players.");
    // Rounded up: 500 bytes make 3 pieces. The longest file allowed makes 21846, which still fits
    // the 16-bit index.
    const int chunks = int((bytes.size() + TRANSFER_CHUNK_BYTES - 1) / TRANSFER_CHUNK_BYTES);
    int sent = 0;
    int32_t moved = Ticks();
    int last_queued = 0;
    for (;;) {
        carrier.Service();
        if (box.Cancelled()) return false;
        const int queued = carrier.Queued();
        // A shrinking queue is the sign that the other side is acknowledging, so it renews the
        // silence clock.
        if (queued < last_queued) moved = Ticks();
        last_queued = queued;
        // Sending the last piece is not enough; the queue must also drain before the transfer
        // counts as delivered.
        if (queued == 0 && sent == chunks) break;
        // Every requester stopped taking the pieces: the transfer ends.
        if (Ticks() - moved > TRANSFER_SILENCE_TICKS) return false;
        // The announcement is in the queue as well, so with a window of 1 the first piece waits
        // until it is acknowledged.
        if (sent < chunks && queued < carrier.Window()) {
            uint8_t packet[TRANSFER_CHUNK_PACKET] = {};
            const size_t at = size_t(sent) * TRANSFER_CHUNK_BYTES;
            const uint16_t count = uint16_t(std::min<size_t>(TRANSFER_CHUNK_BYTES, bytes.size() - at));
            Put16(packet, TRANSFER_FILE_CHUNK);
            Put16(packet + 2, uint16_t(sent));
            Put16(packet + 4, count);
            std::memcpy(packet + TRANSFER_CHUNK_HEADER, bytes.data() + at, count);
            // Full packet size even for a short last piece, whose tail stays zero. A refused send
            // leaves the index unchanged, and the same piece is tried again.
            if (carrier.Send(packet, TRANSFER_CHUNK_PACKET)) {
                ++sent;
                // Read again after the send, so that an acknowledgement arriving during the next
                // Service shows as a drop from the new level.
                last_queued = carrier.Queued();
                if (sent % 8 == 0) box.Set(sent * 100 / chunks);
            }
            // Skips the sleep, so the window is filled without delay.
            continue;
        }
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
    box.Set(100);
    return true;
}
