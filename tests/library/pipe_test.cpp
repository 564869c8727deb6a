#include <gtest/gtest.h>

#include <string>

#include "library/pipe.h"
#include "library/straw.h"

namespace {

// The end of a chain that keeps what it is given and counts its flushes.
class SinkPipe : public PipeClass {
public:
    int Put(const void* source, int length) override
    {
        Data.append(static_cast<const char*>(source), length);
        return length;
    }
    int Flush() override
    {
        ++Flushes;
        return PipeClass::Flush();
    }
    std::string Data;
    int Flushes = 0;
};

// Holds everything back until flushed, as a block codec holds a partial block.
class HoldingPipe : public PipeClass {
public:
    int Put(const void* source, int length) override
    {
        Held.append(static_cast<const char*>(source), length);
        return length;
    }
    int Flush() override
    {
        int passed = 0;
        if (!Held.empty()) passed = PipeClass::Put(Held.data(), static_cast<int>(Held.size()));
        Held.clear();
        PipeClass::Flush();
        return passed;
    }
    std::string Held;
};

// A source straw that delivers the bytes of a text.
class TextStraw : public StrawClass {
public:
    explicit TextStraw(std::string text) : Text(std::move(text)) {}
    int Get(void* destination, int length) override
    {
        int n = std::min<int>(length, static_cast<int>(Text.size() - At));
        Text.copy(static_cast<char*>(destination), n, At);
        At += n;
        return n;
    }
    std::string Text;
    size_t At = 0;
};

}  // namespace

TEST(Pipe, LoneBasePipeAcceptsAndStoresNothing)
{
    PipeClass pipe;
    EXPECT_EQ(pipe.Put("abc", 3), 3);
    EXPECT_EQ(pipe.Flush(), 0);
    EXPECT_EQ(pipe.Finish(), 0);
}

TEST(Pipe, BasePassesBytesOnUnchanged)
{
    PipeClass head;
    SinkPipe sink;
    head.Send_To(&sink);
    EXPECT_EQ(head.Next_Pipe(), &sink);
    EXPECT_EQ(sink.Prev_Pipe(), &head);
    EXPECT_EQ(head.Put("hello", 5), 5);
    EXPECT_EQ(sink.Data, "hello");
}

TEST(Pipe, LinkingAPipeThatHasAPreviousMovesIt)
{
    PipeClass first, second;
    SinkPipe sink;
    first.Send_To(&sink);
    second.Send_To(&sink);
    EXPECT_EQ(first.Next_Pipe(), nullptr);
    EXPECT_EQ(second.Next_Pipe(), &sink);
    EXPECT_EQ(sink.Prev_Pipe(), &second);
}

TEST(Pipe, RelinkingFlushesTheOldNextSoHeldDataArrives)
{
    PipeClass head;
    HoldingPipe holder;
    SinkPipe oldSink, newSink;
    holder.Send_To(&oldSink);
    head.Send_To(&holder);
    head.Put("kept", 4);
    EXPECT_EQ(oldSink.Data, "");
    head.Send_To(&newSink);
    EXPECT_EQ(oldSink.Data, "kept");
    EXPECT_EQ(holder.Prev_Pipe(), nullptr);
    EXPECT_EQ(newSink.Prev_Pipe(), &head);
    // Linking the same pipe again changes nothing and flushes nothing.
    int flushes = newSink.Flushes;
    head.Send_To(&newSink);
    EXPECT_EQ(newSink.Flushes, flushes);
}

TEST(Pipe, FinishTravelsDownTheChain)
{
    HoldingPipe a, b;
    SinkPipe sink;
    a.Send_To(&b);
    b.Send_To(&sink);
    a.Put("xyz", 3);
    EXPECT_EQ(a.Finish(), 3);
    EXPECT_EQ(sink.Data, "xyz");
    EXPECT_EQ(sink.Flushes, 1);
}

TEST(Pipe, DestroyingTheMiddlePipeJoinsItsNeighboursAndFlushesTheRest)
{
    PipeClass first;
    SinkPipe sink;
    {
        HoldingPipe middle;
        first.Send_To(&middle);
        middle.Send_To(&sink);
        first.Put("abc", 3);
    }
    // The held bytes are lost (the middle pipe did not pass them on in its own
    // destructor), but the chain behind it was flushed and stays linked.
    EXPECT_EQ(first.Next_Pipe(), &sink);
    EXPECT_EQ(sink.Prev_Pipe(), &first);
    EXPECT_EQ(sink.Flushes, 1);
    first.Put("de", 2);
    EXPECT_EQ(sink.Data, "de");
}

TEST(Pipe, DestroyingTheEndsClearsTheLinks)
{
    PipeClass middle;
    {
        PipeClass head;
        SinkPipe sink;
        head.Send_To(&middle);
        middle.Send_To(&sink);
    }
    EXPECT_EQ(middle.Next_Pipe(), nullptr);
    EXPECT_EQ(middle.Prev_Pipe(), nullptr);
}

TEST(Straw, LoneBaseStrawDeliversNothing)
{
    StrawClass straw;
    char buffer[4];
    EXPECT_EQ(straw.Get(buffer, 4), 0);
}

TEST(Straw, BaseDrawsFromItsSource)
{
    TextStraw source("hello");
    StrawClass user;
    user.Draw_From(&source);
    EXPECT_EQ(user.Source_Straw(), &source);
    EXPECT_EQ(source.User_Straw(), &user);
    // It passes bytes on through Get only; it has none of its own to lend.
    const void* bytes = &source;
    EXPECT_EQ(user.Lend(bytes, 8), 0);
    EXPECT_EQ(bytes, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(user.Get(buffer, 8), 5);
    EXPECT_STREQ(buffer, "hello");
}

TEST(Straw, DrawingFromAStrawThatHasAUserMovesIt)
{
    TextStraw source("x");
    StrawClass first, second;
    first.Draw_From(&source);
    second.Draw_From(&source);
    EXPECT_EQ(first.Source_Straw(), nullptr);
    EXPECT_EQ(second.Source_Straw(), &source);
    EXPECT_EQ(source.User_Straw(), &second);
    // Re-linking cuts the old source loose.
    TextStraw other("y");
    second.Draw_From(&other);
    EXPECT_EQ(source.User_Straw(), nullptr);
}

TEST(Straw, DestroyingTheMiddleStrawJoinsItsNeighbours)
{
    TextStraw source("abc");
    StrawClass user;
    {
        StrawClass middle;
        middle.Draw_From(&source);
        user.Draw_From(&middle);
    }
    EXPECT_EQ(user.Source_Straw(), &source);
    EXPECT_EQ(source.User_Straw(), &user);
    char buffer[3];
    EXPECT_EQ(user.Get(buffer, 3), 3);
}
