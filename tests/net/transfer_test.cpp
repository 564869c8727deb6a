// The scenario file transfer on the loopback network: this process is the
// joining machine, and a host on a thread of its own with its own IPX
// manager either runs the game's sending half or is a hand-made hostile
// host that speaks the packets itself: a path for a name, a length no file
// has, pieces out of order, past the end or of the wrong size, a file whose
// digest is not the announced one, and a transfer cut in the middle. The
// joiner keeps only a whole file with the host's digest, under a plain
// scenario name, and leaves nothing behind when it refuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "library/buffstraw.h"
#include "model/qvini.h"
#include "library/memfile.h"
#include "net/ipxmgr.h"
#include "net/nettest.h"
#include "net/transfer.h"
#include "support/testsupport.h"

namespace {

using nettest::Local_Address;
using nettest::Node_Of;
using nettest::Test_Port;

std::string Read_File(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scenario text of about the size asked for, sealed with its digest; the
// digest's text as the host announces it.
std::string Scenario_Text(int size, std::string& digest)
{
    QVINIClass ini;
    ini.Put_String("Basic", "Name", "Hand made");
    for (int i = 0; i * 12 < size; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%d", i);
        ini.Put_String("Terrain", key, "T01,None,2");
    }
    std::vector<char> buffer(size_t(size) * 2 + 4096);
    MemoryFileClass file(buffer.data(), int(buffer.size()));
    file.Open(WRITE);
    const int length = ini.Save(file, true);
    std::string text(buffer.data(), size_t(length));
    QVINIClass back;
    BufferStrawClass straw(text.data(), int(text.size()));
    EXPECT_EQ(back.Load_Checked(straw, false), QVINIClass::LOAD_OK);
    char value[33] = {};
    back.Get_String("Digest", "1", "", value, sizeof value);
    digest = value;
    EXPECT_FALSE(digest.empty());
    return text;
}


// The host's machine: its own IPX manager on another loopback address.
class HostMachine {
public:
    explicit HostMachine(int host) : Manager(198, 520, 10, 8, 0x8813, 0xAA00)
    {
        Manager.Set_Network_Address(Local_Address(host), Test_Port());
        Ready = Manager.Init();
    }
    // Waits for the joiner's request; false after a few seconds without.
    bool Await_Request(const IPXAddressClass& joiner)
    {
        for (int i = 0; i < 5000; ++i) {
            Manager.Service();
            uint8_t packet[256];
            int length = 0;
            IPXAddressClass sender;
            uint16_t product = 0;
            if (Manager.Get_Global_Message(packet, &length, &sender, &product)) {
                if (sender == joiner && length == 133 && packet[0] == (TRANSFER_SCENARIO_REQUEST & 0xFF) &&
                    packet[1] == (TRANSFER_SCENARIO_REQUEST >> 8)) {
                    return true;
                }
            }
            usleep(1000);
        }
        return false;
    }
    // One packet to the joiner, waiting until it was taken.
    void Send(const IPXAddressClass& joiner, const std::vector<uint8_t>& packet)
    {
        Manager.Send_Global_Message(packet.data(), int(packet.size()), true, &joiner);
        for (int i = 0; i < 3000 && Manager.Global_Send_Count() > 0; ++i) {
            Manager.Service();
            usleep(200);
        }
    }
    void Info(const IPXAddressClass& joiner, const char* name, uint32_t length)
    {
        std::vector<uint8_t> packet(133, 0);
        packet[0] = uint8_t(TRANSFER_FILE_INFO);
        packet[1] = uint8_t(TRANSFER_FILE_INFO >> 8);
        for (int i = 0; i < 4; ++i) packet[size_t(85 + i)] = uint8_t(length >> (8 * i));
        std::memcpy(&packet[89], name, std::min<size_t>(std::strlen(name), 44));
        Send(joiner, packet);
    }
    // A piece as the host makes it, or with another index or count.
    void Chunk(const IPXAddressClass& joiner, const std::string& file, int index, int count = -1, int from = -1)
    {
        std::vector<uint8_t> packet(TRANSFER_CHUNK_PACKET, 0);
        const size_t at = size_t(from >= 0 ? from : index * TRANSFER_CHUNK_BYTES);
        if (count < 0) count = int(std::min<size_t>(TRANSFER_CHUNK_BYTES, file.size() - at));
        packet[0] = uint8_t(TRANSFER_FILE_CHUNK);
        packet[1] = uint8_t(TRANSFER_FILE_CHUNK >> 8);
        packet[2] = uint8_t(index);
        packet[3] = uint8_t(index >> 8);
        packet[4] = uint8_t(count);
        packet[5] = uint8_t(count >> 8);
        if (at < file.size()) {
            std::memcpy(&packet[6], file.data() + at, std::min<size_t>(size_t(std::min(count, 192)), file.size() - at));
        }
        Send(joiner, packet);
    }
    int Chunks(const std::string& file) const { return int((file.size() + 191) / 192); }

    IPXManagerClass Manager;
    bool Ready = false;
};

// The real clock: the connection layer resends what is lost on its ticks.
class Transfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Timer = new SystemTimerClass(60);
        TickClock.Reset(0, true);
        ASSERT_EQ(chdir(Dir.Path().c_str()), 0);
        // Every joiner and every host on an address of its own: a machine's
        // packets are numbered from its start, and a new one on an old
        // address would be taken for a repeat of the old one's.
        static int next = 10;
        next = next < 99 ? next + 1 : 10;
        JoinerHost = next;
        Joiner.Set_Network_Address(Local_Address(JoinerHost), Test_Port());
        ASSERT_TRUE(Joiner.Init());
        File = Scenario_Text(3000, Digest);
        ASSERT_GT(File.size(), size_t(2000));
    }
    void TearDown() override
    {
        if (Host.joinable()) Host.join();
        ASSERT_EQ(chdir(Home.c_str()), 0);
        TickClock.Reset(0, false);
        delete Timer;
        Timer = nullptr;
    }

    // The joiner's request and transfer against the host's script.
    bool Fetch(const std::function<void(HostMachine&, const IPXAddressClass&)>& script, char* name)
    {
        static int next_host = 100;
        next_host = next_host < 250 ? next_host + 1 : 100;
        HostHost = next_host;
        Host = std::thread([this, script] {
            HostMachine machine(HostHost);
            const IPXAddressClass joiner = Node_Of(JoinerHost);
            if (machine.Ready && machine.Await_Request(joiner)) script(machine, joiner);
            // The joiner's answers are taken before the machine goes.
            for (int i = 0; i < 50; ++i) {
                machine.Manager.Service();
                usleep(1000);
            }
            HostDone = true;
        });
        IPXTransferCarrier carrier(Joiner, Node_Of(HostHost), false);
        const bool got = Get_Remote_File(name, Digest.c_str(), carrier);
        Host.join();
        return got;
    }
    // Nothing of a transfer is left in the directory but what is named.
    void Expect_Only(const std::vector<std::string>& names)
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path())) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> wanted = names;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(found, wanted);
    }

    SystemTimerClass* Timer = nullptr;
    std::string Home = std::filesystem::current_path().string();
    testsupport::TempDir Dir;
    IPXManagerClass Joiner{198, 520, 10, 8, 0x8813, 0xAA00};
    std::thread Host;
    std::atomic<bool> HostDone{false};
    int JoinerHost = 0;
    int HostHost = 0;
    std::string File;
    std::string Digest;
};

TEST_F(Transfer, PiecesInOrderMakeTheFileUnderItsName)
{
    char name[16] = {};
    ASSERT_TRUE(Fetch(
        [&](HostMachine& host, const IPXAddressClass& joiner) {
            host.Info(joiner, "NEWMAP.MPR", uint32_t(File.size()));
            for (int i = 0; i < host.Chunks(File); ++i) host.Chunk(joiner, File, i);
        },
        name));
    EXPECT_STREQ(name, "NEWMAP.MPR");
    EXPECT_EQ(Read_File("NEWMAP.MPR"), File);
    Expect_Only({"NEWMAP.MPR"});
}

// Pieces out of order, repeated, past the end or holding more or fewer
// bytes than the length leaves for them are dropped; the right ones that
// follow make the file whole.
TEST_F(Transfer, PiecesOutOfOrderPastTheEndOrOfTheWrongSizeAreDropped)
{
    char name[16] = {};
    ASSERT_TRUE(Fetch(
        [&](HostMachine& host, const IPXAddressClass& joiner) {
            const int last = host.Chunks(File) - 1;
            host.Info(joiner, "NEWMAP.MPR", uint32_t(File.size()));
            host.Chunk(joiner, File, 1);
            host.Chunk(joiner, File, 0, 191);
            host.Chunk(joiner, File, 0, 193);
            host.Chunk(joiner, File, 0);
            host.Chunk(joiner, File, 0);
            for (int i = 1; i < last; ++i) host.Chunk(joiner, File, i);
            host.Chunk(joiner, File, last, 192);
            host.Chunk(joiner, File, last + 1, 5, 0);
            host.Chunk(joiner, File, last);
        },
        name));
    EXPECT_EQ(Read_File("NEWMAP.MPR"), File);
    EXPECT_GE(LastTransfer.Dropped, 6);
    Expect_Only({"NEWMAP.MPR"});
}

// What the host names and announces decides nothing outside the rules:
// each is refused at once, and nothing is written.
TEST_F(Transfer, APathAForeignNameOrALengthNoFileHasIsRefused)
{
    struct Case {
        const char* Name;
        uint32_t Length;
    };
    for (const Case& c : {Case{"../EVIL.MPR", 3000}, Case{"/tmp/X.MPR", 3000}, Case{"VANTREL.INI", 3000},
                          Case{"NOTES.TXT", 3000}, Case{".MPR", 3000}, Case{"NEWMAP.MPR", 0},
                          Case{"NEWMAP.MPR", 0xFFFFFFFFu}}) {
        char name[16] = {};
        EXPECT_FALSE(Fetch([&](HostMachine& host, const IPXAddressClass& joiner) { host.Info(joiner, c.Name, c.Length); },
                           name))
            << c.Name << " " << c.Length;
        Expect_Only({});
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() + "/../EVIL.MPR"));
}

TEST_F(Transfer, AFileWhoseDigestIsNotTheHostsIsNotKept)
{
    // One byte of the text changed: it no longer agrees with its digest.
    std::string changed = File;
    changed[changed.find("Hand made")] = 'L';
    char name[16] = {};
    EXPECT_FALSE(Fetch(
        [&](HostMachine& host, const IPXAddressClass& joiner) {
            host.Info(joiner, "NEWMAP.MPR", uint32_t(changed.size()));
            for (int i = 0; i < host.Chunks(changed); ++i) host.Chunk(joiner, changed, i);
        },
        name));
    Expect_Only({});
    // A whole file of its own digest, but not the one the host announced.
    std::string other_digest;
    const std::string other = Scenario_Text(2500, other_digest);
    ASSERT_NE(other_digest, Digest);
    EXPECT_FALSE(Fetch(
        [&](HostMachine& host, const IPXAddressClass& joiner) {
            host.Info(joiner, "NEWMAP.MPR", uint32_t(other.size()));
            for (int i = 0; i < host.Chunks(other); ++i) host.Chunk(joiner, other, i);
        },
        name));
    Expect_Only({});
}

TEST_F(Transfer, ATransferCutInTheMiddleLeavesNoFile)
{
    // Once the host has gone, the joiner's wait runs out.
    char name[16] = {};
    EXPECT_FALSE(Fetch(
        [&](HostMachine& host, const IPXAddressClass& joiner) {
            host.Info(joiner, "NEWMAP.MPR", uint32_t(File.size()));
            for (int i = 0; i < host.Chunks(File) / 2; ++i) host.Chunk(joiner, File, i);
        },
        name));
    Expect_Only({});
}

// The game's own sending half: a file whose name is taken here already is
// stored as DOWNLOAD.TMP, and the speed on loopback is told.
TEST_F(Transfer, TheHostsSendingHalfDeliversEveryPiece)
{
    std::string digest;
    const std::string big = Scenario_Text(64 * 1024, digest);
    Digest = digest;
    {
        std::ofstream out(Dir.File("BIGMAP.MPR"), std::ios::binary);
        out << big;
    }
    const auto start = std::chrono::steady_clock::now();
    bool sent = false;
    char name[16] = {};
    ASSERT_TRUE(Fetch(
        [&](HostMachine& host, const IPXAddressClass& joiner) {
            IPXTransferCarrier carrier(host.Manager, std::vector<IPXAddressClass>{joiner});
            sent = Send_Remote_File("BIGMAP.MPR", carrier);
        },
        name));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(sent);
    EXPECT_STREQ(name, TRANSFER_DOWNLOAD_NAME);
    EXPECT_EQ(Read_File(TRANSFER_DOWNLOAD_NAME), big);
    Expect_Only({"BIGMAP.MPR", TRANSFER_DOWNLOAD_NAME});
    std::printf("%zu bytes in %.3f s on loopback: %.0f KB/s\n", big.size(), seconds, big.size() / 1024.0 / seconds);
}

TEST(TransferNames, OnlyPlainScenarioNamesAreTaken)
{
    for (const char* name : {"NEWMAP.MPR", "newmap.mpr", "SCM02EA.INI", "A.MPR"}) EXPECT_TRUE(Is_Transfer_Name(name)) << name;
    for (const char* name : {"", "../A.MPR", "A/B.MPR", "C:A.MPR", "RULES.INI", "VANTREL.INI", "A.MPR.EXE", "LONGNAME9.MPR",
                             "A B.MPR", "A.EXE", ".MPR", "A*.MPR"}) {
        EXPECT_FALSE(Is_Transfer_Name(name)) << name;
    }
}

}  // namespace
