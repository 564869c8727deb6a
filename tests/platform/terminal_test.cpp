// The terminal behind a file descriptor: told apart from a pipe and from no
// descriptor at all, and written whole however the bytes are taken.
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(Ends), 0); }
    ~Pipe()
    {
        for (int end : Ends) {
            if (end >= 0) ::close(end);
        }
    }
    int Ends[2] = {-1, -1};
};

TEST(Terminal, APseudoTerminalIsOneAndAPipeOrNoDescriptorIsNot)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(platform::Is_Terminal(slave));
    Pipe pipe;
    EXPECT_FALSE(platform::Is_Terminal(pipe.Ends[1]));
    EXPECT_FALSE(platform::Is_Terminal(-1));
    ::close(slave);
    EXPECT_FALSE(platform::Is_Terminal(slave));  // closed
    ::close(master);
}

TEST(Terminal, AWriteGoesOutWholePastAFullPipeAndFailsOnADescriptorNotForWriting)
{
    // Four times what a pipe holds, taken by a slow reader: the writes come
    // back short and the rest follows.
    std::string text(256 * 1024, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    Pipe pipe;
    std::string received;
    std::thread reader([&] {
        char chunk[4096];
        ssize_t got = 0;
        while ((got = ::read(pipe.Ends[0], chunk, sizeof(chunk))) > 0) received.append(chunk, size_t(got));
    });
    EXPECT_TRUE(platform::Write_To_Terminal(pipe.Ends[1], text.data(), text.size()));
    ::close(pipe.Ends[1]);
    pipe.Ends[1] = -1;
    reader.join();
    EXPECT_EQ(received, text);

    Pipe other;
    EXPECT_FALSE(platform::Write_To_Terminal(other.Ends[0], "x", 1));  // the read end
    EXPECT_FALSE(platform::Write_To_Terminal(-1, "x", 1));
}

}  // namespace
