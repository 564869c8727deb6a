// The node of the intrusive doubly linked lists of the INI classes. A list
// is a first and a last sentinel node linked to each other; the sentinels
// have their outer pointer null, so a node of the list proper is one whose
// next and previous pointers are both set.
#pragma once

// T is the class that derives from its node (class Entry : public
// ListNodeClass<Entry>).
template <class T>
class ListNodeClass {
public:
    ListNodeClass() = default;
    // A node is not copied with its links: the copy starts unlinked.
    ListNodeClass(const ListNodeClass&) {}
    ListNodeClass& operator=(const ListNodeClass&) { return *this; }
    ~ListNodeClass() { Unlink(); }

    bool Is_Linked() const { return NextNode != nullptr && PrevNode != nullptr; }

    // Takes the node out of its list; an unlinked node is left alone.
    void Unlink()
    {
        if (!Is_Linked()) return;
        PrevNode->NextNode = NextNode;
        NextNode->PrevNode = PrevNode;
        NextNode = nullptr;
        PrevNode = nullptr;
    }

    // The neighbouring element, null at either end of the list.
    T* Next() const { return NextNode != nullptr && NextNode->Is_Linked() ? static_cast<T*>(NextNode) : nullptr; }
    T* Prev() const { return PrevNode != nullptr && PrevNode->Is_Linked() ? static_cast<T*>(PrevNode) : nullptr; }

    // Moves this node into a list just after (or before) the node given, which
    // may be a sentinel on the side that has a neighbour.
    void Link_After(ListNodeClass* node)
    {
        Unlink();
        NextNode = node->NextNode;
        PrevNode = node;
        node->NextNode->PrevNode = this;
        node->NextNode = this;
    }
    void Link_Before(ListNodeClass* node)
    {
        Unlink();
        PrevNode = node->PrevNode;
        NextNode = node;
        node->PrevNode->NextNode = this;
        node->PrevNode = this;
    }

    ListNodeClass* NextNode = nullptr;
    ListNodeClass* PrevNode = nullptr;
};

// A list of T: the two sentinels. It cannot be copied or moved, since its
// nodes point at the sentinels.
template <class T>
class ListClass {
public:
    ListClass()
    {
        FirstNode.NextNode = &LastNode;
        LastNode.PrevNode = &FirstNode;
    }
    ListClass(const ListClass&) = delete;
    ListClass& operator=(const ListClass&) = delete;
    // The nodes still in the list are unlinked, not deleted.
    ~ListClass()
    {
        while (FirstNode.NextNode != &LastNode) FirstNode.NextNode->Unlink();
    }

    T* First() const { return FirstNode.Next(); }
    T* Last() const { return LastNode.Prev(); }
    bool Is_Empty() const { return FirstNode.NextNode == &LastNode; }
    void Add_Head(T& node) { node.Link_After(&FirstNode); }
    void Add_Tail(T& node) { node.Link_Before(&LastNode); }

    ListNodeClass<T> FirstNode;
    ListNodeClass<T> LastNode;
};
