#include "library/pipe.h"

PipeClass::~PipeClass()
{
    PipeClass* next = NextPipe;
    PipeClass* prev = PrevPipe;
    if (next != nullptr) next->PrevPipe = prev;
    // The previous pipe's re-link cuts it from this one, which flushes this
    // one as a plain pipe (that is, the rest of the chain), then joins it to
    // the next.
    if (prev != nullptr) prev->Send_To(next);
    NextPipe = nullptr;
    PrevPipe = nullptr;
}

int PipeClass::Flush()
{
    return NextPipe != nullptr ? NextPipe->Flush() : 0;
}

int PipeClass::Finish()
{
    return Flush();
}

PipeClass* PipeClass::Send_To(PipeClass* pipe)
{
    if (pipe == NextPipe) return NextPipe;
    if (pipe != nullptr && pipe->PrevPipe != nullptr) {
        pipe->PrevPipe->Send_To(nullptr);
        pipe->PrevPipe = nullptr;
    }
    if (NextPipe != nullptr) {
        PipeClass* old = NextPipe;
        old->PrevPipe = nullptr;
        NextPipe = nullptr;
        old->Flush();
    }
    NextPipe = pipe;
    if (pipe != nullptr) pipe->PrevPipe = this;
    return NextPipe;
}

int PipeClass::Put(const void* source, int length)
{
    return NextPipe != nullptr ? NextPipe->Put(source, length) : length;
}
