// Push streams. A pipe takes bytes through Put, transforms them and puts the
// result into the next pipe of its chain; the last pipe stores them. Pipes
// never report errors: one that cannot go on accepts fewer bytes.
// Asks of its caller: nothing; the chain's pipes are the caller's, linked and
// unlinked by it.
#pragma once

class PipeClass {
public:
    PipeClass() : NextPipe(nullptr), PrevPipe(nullptr) {}
    // Takes the pipe out of its chain and joins its neighbours, flushing what
    // lies behind it. A derived pipe that holds data passes it on in its own
    // destructor when it wants it kept: by the time this runs the pipe is a
    // plain pass-through.
    virtual ~PipeClass();

    // Passes on anything held back, then flushes the rest of the chain;
    // returns the bytes passed on (the base: the next pipe's flush, 0 at the
    // end).
    virtual int Flush();
    // Ends the stream: a flush through the slot.
    virtual int Finish();
    // Links this pipe's output to the pipe (null cuts the chain after this
    // one). The old next pipe is flushed first, so nothing held in the part
    // cut off is lost. Returns the new next pipe.
    virtual PipeClass* Send_To(PipeClass* pipe);
    // Takes length bytes; returns what the rest of the chain accepted (the
    // base passes them on unchanged, and at the end of a chain accepts all).
    virtual int Put(const void* source, int length);

    PipeClass* Next_Pipe() const { return NextPipe; }
    PipeClass* Prev_Pipe() const { return PrevPipe; }

    PipeClass(const PipeClass&) = delete;
    PipeClass& operator=(const PipeClass&) = delete;

protected:
    PipeClass* NextPipe;  // receives this pipe's output; null at the end
    PipeClass* PrevPipe;  // sends into this pipe; null at the head
};
