// A scripted chat program for trying internet games by hand and for tests:
// it listens on the chat link in a game's directory, hands the game that
// links up the start text of a file, sends it a heart beat each second, and
// keeps each results packet the game sends as "results-N.bin" in that
// directory. It ends after the first results packet, or after the seconds
// given (default 600). Not installed with the game.
//   vantrel_chat GAME_DIR START_TEXT_FILE [SECONDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "net/chatlink.h"
#include "support/chatside.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vantrel_chat GAME_DIR START_TEXT_FILE [SECONDS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && text.empty()) {
        std::fprintf(stderr, "vantrel_chat: cannot read %s\n", argv[2]);
        return 2;
    }
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 600;
    testsupport::ChatSide chat(dir);
    if (!chat.Listening()) {
        std::fprintf(stderr, "vantrel_chat: cannot listen in %s\n", dir.c_str());
        return 1;
    }
    std::printf("listening on %s/%s\n", dir.c_str(), platform::CHAT_LINK_NAME);
    std::fflush(stdout);
    bool handed = false;
    size_t kept = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (chat.Connected() && !handed) {
            chat.Send(CHAT_START_GAME, text);
            handed = true;
            std::printf("start text handed over (%zu bytes)\n", text.size());
        } else if (chat.Connected()) {
            chat.Send(CHAT_HEART_BEAT, "");
        }
        auto packets = chat.Packets();
        for (; kept < packets.size(); ++kept) {
            const auto& packet = packets[kept];
            std::string name = dir + "/results-" + std::to_string(kept) + ".bin";
            std::ofstream(name, std::ios::binary)
                .write(reinterpret_cast<const char*>(packet.data()) + platform::CHAT_HEADER_SIZE,
                       std::streamsize(packet.size()) - platform::CHAT_HEADER_SIZE);
            std::printf("results packet of %zu bytes kept in %s\n", packet.size() - platform::CHAT_HEADER_SIZE,
                        name.c_str());
        }
        std::fflush(stdout);
        if (kept > 0) return 0;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 3;
}
