// Pull streams. A straw delivers bytes through Get, drawing them from the
// straw it draws from and transforming them on the way; the first straw of a
// chain reads a file or memory. A result below the length asked for means
// the source is exhausted; straws never report errors.
// Asks of its caller: nothing; the chain's straws are the caller's, linked
// and unlinked by it.
#pragma once

class StrawClass {
public:
    StrawClass() : SourceStraw(nullptr), UserStraw(nullptr) {}
    // Takes the straw out of its chain and joins its neighbours.
    virtual ~StrawClass();

    // Makes this straw draw from the straw (null cuts it from its source).
    // Returns the new source.
    virtual StrawClass* Draw_From(StrawClass* straw);
    // Delivers up to length bytes; the base draws them from its source
    // unchanged, and without a source delivers nothing.
    virtual int Get(void* destination, int length);
    // Lends up to length of the next bytes in place instead of copying them:
    // points bytes at them in the straw's own memory, counts them as
    // delivered and returns how many. They stay valid until the straw is
    // next asked for anything. A straw that keeps no bytes of its own to
    // lend returns 0 (as the base does) and Get must be used; so must it
    // once a straw lends nothing more, to learn whether it is exhausted.
    virtual int Lend(const void*& bytes, int length);

    StrawClass* Source_Straw() const { return SourceStraw; }
    StrawClass* User_Straw() const { return UserStraw; }

    StrawClass(const StrawClass&) = delete;
    StrawClass& operator=(const StrawClass&) = delete;

protected:
    StrawClass* SourceStraw;  // this straw draws from it; null at the source end
    StrawClass* UserStraw;    // draws from this straw; null at the far end
};
