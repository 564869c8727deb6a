/*
 * Keeps the two-way links of a chain of straws consistent as straws are joined, moved or
 * destroyed, and passes read requests along towards the source.
 */
#include "library/straw.h"

StrawClass::~StrawClass()
{
    StrawClass* source = SourceStraw;
    StrawClass* user = UserStraw;
    if (source != nullptr) source->UserStraw = user;
    if (user != nullptr) user->Draw_From(source);
    SourceStraw = nullptr;
    UserStraw = nullptr;
}

StrawClass* StrawClass::Draw_From(StrawClass* straw)
{
    if (straw == SourceStraw) return SourceStraw;
    // A straw has one user at most, so a source already in use is cut from its old user first.
    if (straw != nullptr && straw->UserStraw != nullptr) {
        straw->UserStraw->Draw_From(nullptr);
        straw->UserStraw = nullptr;
    }
    // Straws hold nothing that must be pushed on, so cutting needs no flush.
    if (SourceStraw != nullptr) SourceStraw->UserStraw = nullptr;
    SourceStraw = straw;
    if (straw != nullptr) straw->UserStraw = this;
    return SourceStraw;
}

int StrawClass::Get(void* destination, int length)
{
    return SourceStraw != nullptr ? SourceStraw->Get(destination, length) : 0;
}

int StrawClass::Lend(const void*& bytes, int)
{
    bytes = nullptr;
    return 0;
}
