// The on-screen message list at the top of the tactical view: player and
// game messages, each with its own life time.
#pragma once

class MessageListClass {
public:
    MessageListClass() = default;

    // Drops the messages whose time is up; true when one went.
    bool Expire();
    // The lines shown now.
    int Num_Messages() const { return Count; }

private:
    int Count = 0;
};

// The game's message list, built empty with the global objects.
extern MessageListClass MessageList;
